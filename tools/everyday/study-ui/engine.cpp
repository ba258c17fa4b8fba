#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "csv.h"
#include "limites.h"
#include "lignes.h"
#include "money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorix::everyday {

using core::arrondi;
using core::LigneCsv;
using core::ecrireCsv;
using engine::EngineError;

// ---- Grade needed at the next exam --------------------------------------------------------

NoteFinaleResultat noteFinaleNecessaire(const NoteFinaleEntree& e) {
    for (double v : {e.moyenneActuelle, e.poidsActuel, e.poidsSuivant, e.objectif, e.maximum})
        if (!std::isfinite(v)) throw EngineError("nombresInvalides", "Indiquez des nombres valides.");
    if (!(e.poidsActuel > 0) || !(e.poidsSuivant > 0) || !(e.maximum > 0)) throw EngineError("nombresInvalides", "Indiquez des nombres valides.");
    if (e.objectif < 0 || e.objectif > e.maximum || e.moyenneActuelle < 0 || e.moyenneActuelle > e.maximum)
        throw EngineError("horsBareme", "Les valeurs doivent rester dans le barème.");
    const double x = (e.objectif * (e.poidsActuel + e.poidsSuivant) - e.moyenneActuelle * e.poidsActuel) / e.poidsSuivant;
    exigerFini(x);
    // Compared on the figure shown, so that a required 20.000000001 printed "20" is reachable.
    const double necessaire = arrondi(x, 2);
    return {necessaire, necessaire > 0 && necessaire <= e.maximum, necessaire <= 0, e.maximum};
}

// ---- Revision plan ------------------------------------------------------------------------

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long joursDepuisEpoque(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string dateDeJours(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y, m, d);
    return buf;
}

// Days since the epoch of a strict YYYY-MM-DD date that exists, or false.
bool lireDate(const std::string& iso, long& jours) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!chiffre(iso[i])) return false;
    const int y = std::atoi(iso.substr(0, 4).c_str()), m = std::atoi(iso.substr(5, 2).c_str()), d = std::atoi(iso.substr(8, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    jours = joursDepuisEpoque(y, m, d);
    // The date must come back unchanged: 30 February would come back as 2 March.
    return dateDeJours(jours) == iso;
}

// A sort key that orders names as a reader expects: case and the accents of Latin
// letters folded ("Écologie" beside "ecologie"); other characters keep their bytes.
std::string cleTri(const std::string& s) {
    static const char* const kLatin1 = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0…U+00FF, ß at 0xDF
    std::string k;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            k += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        } else if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char n = static_cast<unsigned char>(s[++i]);
            if (n == 0x9F) {
                k += "ss";
                continue;
            }
            if (n >= 0x80 && n <= 0x9E) n += 0x20;  // upper case to lower case
            if (n >= 0xA0 && n <= 0xBF && n != 0xB7) k += kLatin1[n - 0xA0];
            else k += "\xC3", k += static_cast<char>(n);
        } else if (c == 0xC5 && i + 1 < s.size() && (s[i + 1] == '\x92' || s[i + 1] == '\x93')) {
            k += "oe";
            ++i;
        } else {
            k += static_cast<char>(c);
        }
    }
    return k;
}

}  // namespace

bool dateRevisionValide(const std::string& iso) {
    long j;
    return lireDate(iso, j);
}

const std::vector<int>& intervallesRevision() {
    static const std::vector<int> v = {0, 1, 3, 7, 14, 30};
    return v;
}

Plan planifierRevisions(const PlanEntree& e) {
    Plan p{};
    for (const auto& l : lignes(e.chapitres)) {
        std::string c = rogner(l);
        if (c.empty()) continue;
        if (static_cast<int>(p.chapitres.size()) < kChapitresMax) p.chapitres.push_back(std::move(c));
        else ++p.chapitresIgnores;
    }
    if (p.chapitres.empty()) throw EngineError("aucunChapitre", "Ajoutez au moins un chapitre.");
    long debut, examen;
    if (!lireDate(e.debut, debut)) throw EngineError("dateDebutInvalide", "Date de début invalide.");
    if (!lireDate(e.examen, examen)) throw EngineError("dateExamenInvalide", "Date d'examen invalide.");
    if (examen < debut) throw EngineError("examenAvantDebut", "La date d'examen doit suivre le début des révisions.");
    if (!std::isfinite(e.minutes) || e.minutes < 5 || e.minutes > 480)
        throw EngineError("dureeInvalide", "La durée doit être comprise entre 5 et 480 minutes.");
    p.minutes = static_cast<int>(arrondi(e.minutes, 0));
    p.examen = e.examen;

    // Chapter i starts on day i (one new chapter a day), then comes back after each interval.
    // With more chapters than days, chapter i starts on day ⌊i × jours ÷ chapitres⌋: the
    // starts share the days evenly and the last chapter still starts on the exam day at
    // the latest, never after it.
    const auto& iv = intervallesRevision();
    const long jours = examen - debut + 1;
    const long n = static_cast<long>(p.chapitres.size());
    p.joursDisponibles = static_cast<int>(jours);
    long precedent = -1, memeJour = 0;
    for (long i = 0; i < n; ++i) {
        const long jour = n <= jours ? i : i * jours / n;
        memeJour = jour == precedent ? memeJour + 1 : 1;
        precedent = jour;
        p.chapitresParJour = std::max(p.chapitresParJour, static_cast<int>(memeJour));
        for (int k = 0; k < static_cast<int>(iv.size()); ++k) {
            const long date = debut + jour + iv[k];
            if (date > examen) break;
            p.seances.push_back({dateDeJours(date), p.chapitres[i], static_cast<int>(i), k + 1, p.minutes});
        }
    }
    std::vector<std::string> cles;
    for (const auto& c : p.chapitres) cles.push_back(cleTri(c));
    std::stable_sort(p.seances.begin(), p.seances.end(), [&](const Seance& a, const Seance& b) {
        if (a.date != b.date) return a.date < b.date;
        const auto& ka = cles[a.indexChapitre];
        const auto& kb = cles[b.indexChapitre];
        if (ka != kb) return ka < kb;
        return a.chapitre < b.chapitre;
    });
    return p;
}

std::string csvPlanning(const std::vector<Seance>& seances, const std::vector<std::string>& entetes) {
    static const std::vector<std::string> kFrancais = {"Date", "Chapitre", "Séance", "Durée (min)"};
    const auto& t = entetes.size() == 4 ? entetes : kFrancais;
    std::vector<LigneCsv> lignesCsv;
    lignesCsv.push_back({t[0], t[1], t[2], t[3]});
    for (const auto& s : seances) lignesCsv.push_back({s.date, s.chapitre, s.cycle, s.minutes});
    return ecrireCsv(lignesCsv);
}

}  // namespace quorix::everyday
