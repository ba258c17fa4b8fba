#include "engine.h"

#include <algorithm>
#include <cmath>

namespace quorix::finance {

using engine::EngineError;

double npv(const std::vector<double>& flows, double rate) {
    double s = 0;
    for (std::size_t k = 0; k < flows.size(); ++k) s += flows[k] / std::pow(1 + rate, double(k));
    return s;
}

int signChanges(const std::vector<double>& flows) {
    int n = 0, avant = 0;
    for (double f : flows) {
        const int s = f > 0 ? 1 : f < 0 ? -1 : 0;
        if (s == 0) continue;
        if (avant != 0 && s != avant) ++n;
        avant = s;
    }
    return n;
}

namespace {

// The midpoint of a bracket [a, b] whose ends have opposite signs.
double bissection(const std::vector<double>& flows, double a, double b) {
    double fa = npv(flows, a);
    for (int i = 0; i < 200 && b - a > 1e-13; ++i) {
        const double m = (a + b) / 2, fm = npv(flows, m);
        if (fm == 0) return m;
        if ((fa < 0) != (fm < 0)) b = m;
        else {
            a = m;
            fa = fm;
        }
    }
    return (a + b) / 2;
}

double derivee(const std::vector<double>& flows, double r) {
    double d = 0;
    for (std::size_t k = 1; k < flows.size(); ++k) d += -double(k) * flows[k] / std::pow(1 + r, double(k) + 1);
    return d;
}

// Where |npv| is smallest on [a, b], which holds one local extremum of the npv. The extremum
// is a simple root of the derivative, found by bisection to a width of 1e-13: |npv| itself is
// flat there (it grows with the square of the distance), and comparing its values would only
// place the point to the square root of the rounding noise. A bracket the derivative does not
// straddle falls back to a ternary search on |npv|. Both loops are bounded.
double minimumAbsolu(const std::vector<double>& flows, double a, double b) {
    double da = derivee(flows, a);
    const double db = derivee(flows, b);
    if (std::isfinite(da) && std::isfinite(db) && (da < 0) != (db < 0)) {
        for (int i = 0; i < 200 && b - a > 1e-13; ++i) {
            const double m = (a + b) / 2, dm = derivee(flows, m);
            if (dm == 0) return m;
            if ((da < 0) != (dm < 0)) b = m;
            else {
                a = m;
                da = dm;
            }
        }
        return (a + b) / 2;
    }
    for (int i = 0; i < 200 && b - a > 1e-13; ++i) {
        const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
        if (std::fabs(npv(flows, m1)) <= std::fabs(npv(flows, m2))) b = m2;
        else a = m1;
    }
    return (a + b) / 2;
}

}  // namespace

Racines allIrr(const std::vector<double>& flows, int steps) {
    Racines r;
    if (steps < 3) steps = 3;
    double plusGrand = 0;
    for (double f : flows) plusGrand = std::max(plusGrand, std::fabs(f));
    const double tolerance = 1e-9 * plusGrand;
    const auto x = [&](int s) { return -0.9 + 10.9 * double(s) / double(steps); };
    // Scan values: index s holds npv(x_s); x_0 = −0.9 is outside the interval and only
    // serves as the left end of the first bracket.
    std::vector<double> f(static_cast<std::size_t>(steps) + 1);
    for (int s = 0; s <= steps; ++s) f[std::size_t(s)] = npv(flows, x(s));
    for (int s = 1; s <= steps; ++s) {
        const double avant = f[std::size_t(s - 1)], ici = f[std::size_t(s)];
        if (!std::isfinite(ici)) continue;
        if (ici == 0) {
            r.roots.push_back(x(s));
            continue;
        }
        if (std::isfinite(avant) && avant != 0 && (avant < 0) != (ici < 0)) {
            r.roots.push_back(bissection(flows, x(s - 1), x(s)));
            continue;
        }
        // A touch of zero without a sign change: |npv| falls to the scan point s − 1 and rises
        // after it, all three values of one sign. The minimum lies between x(s − 2) and x(s).
        if (s >= 2) {
            const double a = f[std::size_t(s - 2)];
            if (std::isfinite(a) && std::isfinite(avant) && a != 0 && avant != 0 && (a < 0) == (avant < 0) && (avant < 0) == (ici < 0) &&
                std::fabs(avant) < std::fabs(a) && std::fabs(avant) <= std::fabs(ici)) {
                const double m = minimumAbsolu(flows, x(s - 2), x(s));
                if (m > -0.9 && m <= 10 && std::fabs(npv(flows, m)) <= tolerance) {
                    r.roots.push_back(m);
                    r.tangents.push_back(m);
                }
            }
        }
    }
    std::sort(r.roots.begin(), r.roots.end());
    // A root met twice (a touch found next to a bracket of the same root) is kept once.
    r.roots.erase(std::unique(r.roots.begin(), r.roots.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }), r.roots.end());
    return r;
}

std::optional<double> payback(const std::vector<double>& flows, double rate) {
    double cumul = 0;
    for (std::size_t k = 0; k < flows.size(); ++k) {
        const double d = flows[k] / std::pow(1 + rate, double(k));
        const double avant = cumul;
        cumul += d;
        if (k > 0 && avant < 0 && cumul >= 0 && d != 0) return double(k) - 1 + (-avant) / d;
    }
    return std::nullopt;
}

Appraisal appraise(const std::vector<double>& flows, double rate) {
    Appraisal a;
    a.npv = npv(flows, rate);
    a.changes = signChanges(flows);
    a.racines = allIrr(flows);
    if (a.racines.roots.size() == 1) a.irr = a.racines.roots.front();
    for (std::size_t k = 0; k < flows.size(); ++k) {
        const double d = flows[k] / std::pow(1 + rate, double(k));
        if (k >= 1 && flows[k] > 0) a.pvIn += d;
        if (flows[k] < 0) a.pvOut -= d;
    }
    if (a.pvOut > 0) a.profitability = a.pvIn / a.pvOut;
    a.paybackSimple = payback(flows, 0);
    a.paybackDiscounted = payback(flows, rate);
    return a;
}

namespace {
Json ouNul(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }
}  // namespace

Json calculerVanTri(const Json& args) {
    const double investissement = figure(args, "investment", std::nan(""));
    if (!(investissement == investissement)) refuserIncomplet("investment");
    const double taux = figure(args, "rate", std::nan(""), kTauxMax);
    if (!(taux > -100)) refuserIncomplet("rate");
    const Json& liste = args.value("flows", Json(nullptr));
    if (!liste.is_null() && !liste.is_array()) throw EngineError("argument", "Liste de flux attendue : flows.", {{"champ", "flows"}});
    if (liste.is_array() && liste.size() > 20) throw EngineError("argument", "Au plus 20 flux de trésorerie.", {{"champ", "flows"}});
    std::vector<double> flux{-std::fabs(investissement)};
    if (liste.is_array())
        for (const Json& f : liste) {
            if (!f.is_number() || !std::isfinite(f.get<double>())) throw EngineError("argument", "Valeur numérique attendue : flows.", {{"champ", "flows"}});
            if (std::fabs(f.get<double>()) > kMontantMax) refuserHorsLimites("flows");
            flux.push_back(f.get<double>());
        }
    if (flux.size() < 2) refuserIncomplet("flows");
    const double r = taux / 100;
    const Appraisal a = appraise(flux, r);
    Json table = Json::array();
    double cumul = 0, cumulActualise = 0, somme = 0;
    for (std::size_t k = 0; k < flux.size(); ++k) {
        const double facteur = 1 / std::pow(1 + r, double(k));
        cumul += flux[k];
        cumulActualise += flux[k] * facteur;
        somme += flux[k];
        table.push_back({{"k", k}, {"flow", flux[k]}, {"factor", facteur}, {"discounted", flux[k] * facteur}, {"cumulative", cumul},
                         {"cumulativeDiscounted", cumulActualise}});
    }
    return {{"flows", flux},
            {"npv", a.npv},
            {"changes", a.changes},
            {"roots", a.racines.roots},
            {"tangents", a.racines.tangents},
            {"irr", ouNul(a.irr)},
            {"residual", a.irr ? Json(npv(flux, *a.irr)) : Json(nullptr)},
            {"profitability", ouNul(a.profitability)},
            {"paybackSimple", ouNul(a.paybackSimple)},
            {"paybackDiscounted", ouNul(a.paybackDiscounted)},
            {"pvIn", a.pvIn},
            {"pvOut", a.pvOut},
            {"sum", somme},
            {"table", table}};
}

}  // namespace quorix::finance
