/*
 * Validates the request, builds the yearly rows, then turns them into JSON. The sum-of-digits
 * method has its own loop; straight line and declining balance share another, differing in
 * first-year prorata, basis and rate. Each loop carries what remains and what has accumulated,
 * rounded at every step, and its last row absorbs the rounding differences. The finished plan is
 * then checked against its base in whole cents.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::finance {

using engine::EngineError;

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long jours(int a, int m, int j) {
    // January and February are counted with the previous year, which puts the leap day last.
    a -= m <= 2;
    const long ere = (a >= 0 ? a : a - 399) / 400;
    const long annee = a - ere * 400;
    const long jourAnnee = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const long jourEre = annee * 365 + annee / 4 - annee / 100 + jourAnnee;
    return ere * 146097 + jourEre - 719468;
}

bool bissextile(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }
int joursDuMois(int a, int m) {
    static const int n[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && bissextile(a) ? 29 : n[m - 1];
}

// Rounds instead of truncating: 0.29 × 100 is slightly under 29 in binary and would be cut to 28.
long long c(double v) { return std::llround(v * 100); }

}  // namespace

std::optional<Plan> buildPlan(const PlanArgs& p) {
    const double base = cents(p.value - p.residual);
    // These negated tests also turn away NaN.
    if (!(base > 0) || !(p.years > 0)) return std::nullopt;
    Plan plan;
    plan.base = base;
    plan.mode = p.mode;
    const int moisService = p.service.mois - 1;
    // A service month before the fiscal start belongs to the year already running: February 2024
    // with an April start gives 2023.
    const int premierExercice = p.service.annee - (moisService < p.startMonth0 ? 1 : 0);

    if (p.mode == "decroissant") {
        const int n = std::max(1, static_cast<int>(std::lround(p.years)));
        // For 5 years D is 15, so a base of 1500 is spread as 500, 400, 300, 200 and 100.
        const int D = n * (n + 1) / 2;
        double reste = base, cum = 0;
        for (int k = 1; k <= n && reste > 0; ++k) {
            PlanRow r;
            r.label = premierExercice + k - 1;
            r.method = "rang";
            r.rank = n - k + 1;
            r.denominator = D;
            r.basis = base;
            const double taux = double(r.rank) / D;
            r.baseRate = taux * 100;
            r.rate = taux * 100;
            // The last year takes the remainder, and min keeps rounded-up earlier annuities from
            // exceeding it.
            r.annuity = k == n ? reste : std::min(cents(base * taux), reste);
            reste = cents(reste - r.annuity);
            cum = cents(cum + r.annuity);
            r.cum = cum;
            r.nbv = cents(p.value - cum);
            plan.rows.push_back(r);
        }
    } else {
        const bool degressif = p.mode == "degressif";
        const double lineaire = 1 / p.years;
        const double tauxDegressif = lineaire * p.coefficient;
        double facteur0;
        if (degressif) {
            // The month of service counts whole. Service in April gives 9 months (0.75) in a
            // January year, and 3 months (0.25) in a July year.
            const int restants = 12 - ((moisService - p.startMonth0 + 12) % 12);
            facteur0 = restants / 12.0;
        } else {
            // The fiscal year runs from the 1st of its first month to the same day a year later.
            const long debut = jours(premierExercice, p.startMonth0 + 1, 1);
            const long fin = jours(premierExercice + 1, p.startMonth0 + 1, 1);
            const long service = jours(p.service.annee, p.service.mois, p.service.jour);
            // fin is the first day of the next fiscal year, so the day of service itself is
            // counted: 1 July 2023 in a January year gives 184 ÷ 365.
            facteur0 = std::clamp(double(fin - service) / double(fin - debut), 0.0, 1.0);
        }
        double reste = base, cum = 0, anneesRestantes = p.years;
        // A life of whole years started midway spills into one extra row; the cap also guarantees
        // that the loop ends.
        const int maxLignes = static_cast<int>(std::ceil(p.years)) + 2;
        bool bascule = false;
        for (int y = 0; y < maxLignes && reste > 0; ++y) {
            PlanRow r;
            r.label = premierExercice + y;
            // The fraction lost in the first year comes back at the end: 5 years started at 0.5
            // leave 4.5, 3.5, 2.5, 1.5, then a sixth row at 0.5.
            const double f = y == 0 ? facteur0 : std::min(1.0, anneesRestantes);
            double taux = lineaire;
            r.method = "lineaire";
            r.basis = base;
            if (degressif) {
                r.basis = reste;
                const double residuel = anneesRestantes > 0 ? 1 / anneesRestantes : 1;
                // Switches once the remaining balance spread evenly over the remaining life is at
                // least as fast, and never switches back. With base 1000, 5 years, coefficient 2
                // and a full first year, the annuities are 400, 240 and 144; then 1 ÷ 2 passes 0.4
                // and the last 216 splits into 108 and 108.
                if (!bascule && residuel >= tauxDegressif) {
                    bascule = true;
                    r.switched = true;
                }
                taux = bascule ? residuel : tauxDegressif;
                r.method = bascule ? "residuel" : "degressif";
            }
            r.baseRate = taux * 100;
            r.prorata = y == 0 ? facteur0 : 1;
            r.rate = taux * f * 100;
            double annuite = cents(r.basis * taux * f);
            // The row closes the plan when at most half a cent would remain, the cap is reached,
            // or the life runs out this year. The first row is exempt from that last test because
            // anneesRestantes is not yet reduced: a one-year life started at 0.5 still needs its
            // second row.
            const bool derniere = reste - annuite <= 0.005 || y == maxLignes - 1 || (y > 0 && anneesRestantes <= 1);
            if (derniere || annuite > reste) annuite = reste;
            r.annuity = annuite;
            reste = cents(reste - annuite);
            cum = cents(cum + annuite);
            r.cum = cum;
            r.nbv = cents(p.value - cum);
            // Must follow the tests above, which read the life remaining at the start of the year.
            anneesRestantes -= f;
            plan.rows.push_back(r);
            if (derniere) break;
        }
    }
    long long somme = 0;
    for (const PlanRow& r : plan.rows) somme += c(r.annuity);
    plan.total = double(somme) / 100;
    // Compared as integers, since a sum of doubles could differ from the base by a tiny binary
    // error.
    plan.totalMatches = somme == c(base);
    plan.closesAtResidual = !plan.rows.empty() && c(plan.rows.back().nbv) == c(cents(p.residual));
    return plan;
}

Json calculerPlan(const Json& args) {
    PlanArgs p;
    p.value = figure(args, "value", std::nan(""));
    if (!(p.value > 0)) refuserIncomplet("value");
    p.residual = figure(args, "residual", 0);
    if (p.residual < 0) throw EngineError("montantNegatif", "Les montants saisis ne peuvent pas être négatifs.", {{"champ", "residual"}});
    if (p.residual >= p.value) refuserIncomplet("residual");
    p.years = figure(args, "years", std::nan(""), 1e6);
    if (!(p.years > 0)) refuserIncomplet("years");
    if (p.years > 100) refuserHorsLimites("years");
    p.mode = choix(args, "mode", {"lineaire", "degressif", "decroissant"});
    p.coefficient = figure(args, "coefficient", 1, 1e6);
    // The coefficient is held to its minimum only in the mode that uses it for the annuities.
    if (p.mode == "degressif" && !(p.coefficient >= 1))
        throw EngineError("coefficientInvalide", "Le coefficient dégressif vaut au moins 1.", {{"champ", "coefficient"}});
    const double mois0 = figure(args, "startMonth0", 0, 1e6);
    // The floor test refuses fractions such as 2.5, which the cast below would silently cut.
    if (mois0 != std::floor(mois0) || mois0 < 0 || mois0 > 11)
        throw EngineError("argument", "Premier mois de l'exercice inconnu.", {{"champ", "startMonth0"}});
    p.startMonth0 = static_cast<int>(mois0);
    const std::string service = engine::text(args, "service", "");
    if (service.empty()) refuserIncomplet("service");
    bool ok = service.size() == 10 && service[4] == '-' && service[7] == '-';
    // The length is tested again at each position so that a shorter text is never indexed.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) ok = ok && service.size() == 10 && service[std::size_t(i)] >= '0' && service[std::size_t(i)] <= '9';
    if (ok) {
        p.service = {std::stoi(service.substr(0, 4)), std::stoi(service.substr(5, 2)), std::stoi(service.substr(8, 2))};
        // The month is checked before joursDuMois, which uses it as an array index.
        ok = p.service.mois >= 1 && p.service.mois <= 12 && p.service.jour >= 1 && p.service.jour <= joursDuMois(p.service.annee, p.service.mois);
    }
    if (!ok) throw EngineError("dateInvalide", "Date de mise en service invalide.", {{"champ", "service"}});

    const std::optional<Plan> plan = buildPlan(p);
    // A value just above the residual, by 0.001 for instance, passes the earlier checks but leaves
    // a base of zero cents and no plan.
    if (!plan) refuserIncomplet("value");
    Json rows = Json::array();
    for (const PlanRow& r : plan->rows)
        rows.push_back({{"label", r.label}, {"basis", r.basis}, {"rate", r.rate}, {"annuity", r.annuity}, {"cum", r.cum}, {"nbv", r.nbv},
                        {"method", r.method}, {"baseRate", r.baseRate}, {"prorata", r.prorata}, {"rank", r.rank},
                        {"denominator", r.denominator}, {"switched", r.switched}});
    return {{"base", plan->base},
            {"straightRate", 100 / p.years},
            {"decliningRate", 100 / p.years * p.coefficient},
            {"total", plan->total},
            {"mode", plan->mode},
            {"rows", rows},
            {"checks", {{"totalMatches", plan->totalMatches}, {"closesAtResidual", plan->closesAtResidual}}}};
}

}  // namespace quorix::finance
