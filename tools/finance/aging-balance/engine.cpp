/*
 * Sorts receivables into buckets by days late and totals them per client and overall.
 * calculerBalanceAgee reads and checks the arguments, sets unusable rows aside by number, hands
 * the rest to buildAging, then derives shares, average ages and provisions from the result.
 * Amounts are summed as whole cents and become euros again on the way out, so the closing checks
 * can compare integers exactly. buildAging does no checking of its own and relies on the rows
 * having been filtered.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quorix::finance {

using engine::EngineError;

// With a step of 30, day 30 is in bucket 1, day 31 in bucket 2, day 90 in bucket 3 and day 91 in
// bucket 4.
int trancheAge(long jours, int pas) {
    if (jours <= 0) return 0;
    if (jours <= pas) return 1;
    if (jours <= 2L * pas) return 2;
    if (jours <= 3L * pas) return 3;
    return 4;
}

BalanceAgee buildAging(const std::vector<Creance>& rows, long asOf, int pas) {
    std::map<std::string, LigneBalance> parClient;
    BalanceAgee b;
    for (const Creance& c : rows) {
        const long jours = std::max(0L, asOf - c.echeance);
        // cents() may still leave a double a hair off once multiplied by 100; llround brings it to
        // the exact whole number of cents.
        const long long centimes = std::llround(cents(c.montant) * 100);
        const int t = trancheAge(jours, pas);
        // Each row is added to its client and to the whole balance by the same statements, so the
        // two cannot drift apart. The map creates a zeroed line the first time a client appears.
        for (LigneBalance* l : {&parClient[c.client], &b.ensemble}) {
            l->cellules[std::size_t(t)] += centimes;
            l->total += centimes;
            if (jours > 0) {
                l->echu += centimes;
                l->pondere += double(centimes) / 100 * double(jours);
            }
        }
    }
    for (auto& [nom, l] : parClient) {
        l.client = nom;
        b.clients.push_back(l);
    }
    // The map delivers clients in name order and the sort is stable, so equal totals stay ordered
    // by name. std::sort would not guarantee that.
    std::stable_sort(b.clients.begin(), b.clients.end(), [](const LigneBalance& a, const LigneBalance& c) { return a.total > c.total; });
    return b;
}

namespace {

double euros(long long centimes) { return double(centimes) / 100; }

// The average is weighted by amount: 100 € 10 days late and 300 € 50 days late give 16,000 / 400 =
// 40 days. With nothing overdue there is no average, hence null and no division by zero.
Json ageMoyen(const LigneBalance& l) { return l.echu > 0 ? Json(l.pondere / euros(l.echu)) : Json(nullptr); }

}  // namespace

Json calculerBalanceAgee(const Json& args) {
    const Json dateArrete = args.is_object() ? args.value("dateArrete", Json(nullptr)) : Json(nullptr);
    const auto arrete = jourCivil(dateArrete);
    if (!arrete) throw EngineError("dateInvalide", "Renseignez une date d'arrêté valide.", {{"champ", "dateArrete"}});
    const int pas = baseJours(args, "pas", 30, {15, 30, 60});
    std::array<double, 5> taux{};
    if (args.contains("taux") && !args["taux"].is_null()) {
        const Json& t = args["taux"];
        if (!t.is_array() || t.size() != 5) throw EngineError("argument", "Cinq taux de provision attendus.", {{"champ", "taux"}});
        for (std::size_t i = 0; i < 5; ++i) {
            // The type is tested before get<double>(), which would otherwise throw the JSON
            // library's own error for a text.
            if (!t[i].is_number() || !std::isfinite(t[i].get<double>())) throw EngineError("argument", "Valeur numérique attendue : taux.", {{"champ", "taux"}});
            taux[i] = t[i].get<double>();
            if (taux[i] < 0 || taux[i] > 100) throw EngineError("horsLimites", "Un taux de provision va de 0 à 100 %.", {{"champ", "taux"}});
        }
    }
    const Json& liste = lignes(args, "creances");
    std::vector<Creance> rows;
    Json ignorees = Json::array();
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& l = liste[i];
        Creance c;
        c.client = texteLigne(l, "client", i + 1);
        // The reference is read but goes no further: neither Creance nor the answer has a place
        // for it.
        texteLigne(l, "reference", i + 1);
        c.montant = figureLigne(l, "montant", i + 1);
        const auto jour = jourCivil(l.is_object() ? l.value("echeance", Json(nullptr)) : Json(nullptr));
        // The amount is tested after rounding, so 0.004 counts as zero and is set aside. Row
        // numbers reported start at 1.
        if (!jour || !(cents(c.montant) > 0)) {
            ignorees.push_back(i + 1);
            continue;
        }
        // A name typed with blanks around it is the same client.
        const auto debut = c.client.find_first_not_of(" \t\n\r");
        c.client = debut == std::string::npos ? "" : c.client.substr(debut, c.client.find_last_not_of(" \t\n\r") - debut + 1);
        c.echeance = *jour;
        rows.push_back(c);
    }
    const BalanceAgee b = buildAging(rows, *arrete, pas);
    const LigneBalance& e = b.ensemble;
    // Each row kept is worth at least one cent, so a zero total means no row was kept. The
    // divisions by total and clients.front() below rely on stopping here.
    if (e.total == 0) refuserIncomplet("creances");

    const double total = euros(e.total);
    Json clients = Json::array();
    long long sommeClients = 0, top3 = 0;
    for (std::size_t i = 0; i < b.clients.size(); ++i) {
        const LigneBalance& l = b.clients[i];
        Json cellules = Json::array();
        for (long long c : l.cellules) cellules.push_back(euros(c));
        clients.push_back({{"client", l.client}, {"cellules", cellules}, {"total", euros(l.total)}, {"echu", euros(l.echu)},
                           {"pondere", l.pondere}, {"ageMoyen", ageMoyen(l)}, {"part", euros(l.total) / total}});
        sommeClients += l.total;
        if (i < 3) top3 += l.total;
    }
    Json cellules = Json::array(), provisions = Json::array();
    double provision = 0;
    long long sommeTranches = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        cellules.push_back(euros(e.cellules[i]));
        // Each bucket is rounded for display, but the total adds unrounded values: two buckets of
        // 0.40 € at 1 % show 0.00 each, while their total of 0.008 gives 0.01.
        provisions.push_back(cents(euros(e.cellules[i]) * taux[i] / 100));
        provision += euros(e.cellules[i]) * taux[i] / 100;
        sommeTranches += e.cellules[i];
    }
    return {{"dateArrete", texteJour(*arrete)},
            {"pas", pas},
            {"clients", clients},
            {"cellules", cellules},
            {"provisions", provisions},
            {"total", total},
            {"echu", euros(e.echu)},
            {"pondere", e.pondere},
            {"ageMoyen", ageMoyen(e)},
            {"provision", cents(provision)},
            {"partTop1", euros(b.clients.front().total) / total},
            {"partTop3", euros(top3) / total},
            {"partEchu", euros(e.echu) / total},
            {"partAuDela", euros(e.cellules[3] + e.cellules[4]) / total},
            {"bouclage", {{"tranches", sommeTranches == e.total}, {"clients", sommeClients == e.total}}},
            {"ignorees", ignorees}};
}

}  // namespace quorix::finance
