/*
 * Computes weighted averages, the grade needed at a next exam, spaced revision calendars, video
 * sizes and print dimensions. Each calculation takes a plain input structure, throws an
 * EngineError with a code and a French message when a value is out of range, and returns figures
 * rounded for display. The handlers read JSON arguments, fill in defaults, call the calculation
 * and turn its result back into JSON, with a CSV file added for the calendar. enregistrerEtudes
 * ties the handlers to their ids. Nothing is kept between calls except constant tables built on
 * first use.
 */
#include "etudes.h"

#include "csv.h"
#include "engine.h"
#include "money.h"
#include "registre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorix::everyday {

using core::arrondi;
using engine::EngineError;
using core::CelluleCsv;
using core::LigneCsv;
using core::champCsv;
using core::ecrireCsv;

namespace {

// Inputs can pass their own checks and still overflow once multiplied or summed, so results go
// through here too. NaN is refused like infinity.
void exigerFini(double v) {
    if (!std::isfinite(v)) throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.");
}

// Explicit comparisons leave the bytes of UTF-8 letters alone, which are negative where char is
// signed, and do not depend on the locale.
bool espace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Narrows the half-open range [a, b) from both ends and copies once. Both loops retry after each
// removal, so a mix of plain and no-break spaces goes entirely. A string of blanks gives "".
std::string rogner(const std::string& s) {
    std::size_t a = 0, b = s.size();
    // Also drops no-break spaces (U+00A0, U+202F) that a copy from a web page brings.
    auto nbsp = [&](std::size_t i, bool debut) {
        // Returns the byte length of the no-break space found at i, or 0. Near the end of the
        // string compare sees fewer bytes and simply reports a difference.
        if (debut) {
            if (s.compare(i, 2, "\xC2\xA0") == 0) return 2;
            if (s.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
        } else {
            // The whole sequence is tested, never its last byte alone: "à" is C3 A0, and dropping
            // a lone A0 would cut that letter in half.
            if (i >= 2 && s.compare(i - 2, 2, "\xC2\xA0") == 0) return 2;
            if (i >= 3 && s.compare(i - 3, 3, "\xE2\x80\xAF") == 0) return 3;
        }
        return 0;
    };
    for (;;) {
        if (a < b && espace(s[a])) ++a;
        else if (int n = a < b ? nbsp(a, true) : 0) a += n;
        else break;
    }
    for (;;) {
        if (b > a && espace(s[b - 1])) --b;
        else if (int n = b > a ? nbsp(b, false) : 0) b -= n;
        else break;
    }
    return s.substr(a, b - a);
}

// Accepts line feeds, carriage returns and the pair of both. Empty lines are kept and the last
// piece is added even without a line break, so "" gives one empty line and "a\n" gives "a" and "".
// Both callers skip lines that hold nothing useful.
std::vector<std::string> lignes(const std::string& texte) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            // Steps over the line feed of a pair, which would otherwise produce an extra empty
            // line.
            if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The numbers of a line, each with the offset where it starts: digits with at most one
// decimal point or comma between digits ("8,5", "12.25"); a sign is never part of it.
struct NombreLu {
    std::size_t debut;
    double valeur;
};
// Scans from left to right and restarts after each number, so "8,5,3" gives 8.5 and 3: the second
// comma follows a finished number. A minus sign is skipped like other text, hence "-5" gives 5 and
// no value is ever negative.
std::vector<NombreLu> nombres(const std::string& l) {
    std::vector<NombreLu> out;
    std::size_t i = 0;
    while (i < l.size()) {
        if (!chiffre(l[i])) {
            ++i;
            continue;
        }
        const std::size_t debut = i;
        std::string n;
        while (i < l.size() && chiffre(l[i])) n += l[i++];
        // The separator counts when a digit follows it. In "12, coef 3" the comma is followed by a
        // space, so the result is 12 and 3. The comma is stored as a point, the form strtod
        // expects.
        if (i + 1 < l.size() && (l[i] == '.' || l[i] == ',') && chiffre(l[i + 1])) {
            n += '.';
            ++i;
            while (i < l.size() && chiffre(l[i])) n += l[i++];
        }
        // strtod reads "12.5" the same in every locale only for the "C" locale, which is
        // the one a program starts in and the one our builds never change.
        out.push_back({debut, std::strtod(n.c_str(), nullptr)});
    }
    return out;
}

}  // namespace

// ---- Weighted average -------------------------------------------------------------------

namespace {
// Arabic-Indic and Eastern Arabic-Indic digits (U+0660…, U+06F0…) and the Arabic decimal
// separator (U+066B) as their ASCII counterparts, so "٨٫٥" reads as 8.5.
std::string chiffresAscii(const std::string& l) {
    std::string out;
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Without the unsigned type, bytes from 0x80 up could be negative and the comparisons with
        // 0xD9 and 0xDB would fail.
        const unsigned char c = static_cast<unsigned char>(l[i]);
        if ((c == 0xD9 || c == 0xDB) && i + 1 < l.size()) {
            const unsigned char n = static_cast<unsigned char>(l[i + 1]);
            if ((c == 0xD9 && n >= 0xA0 && n <= 0xA9) || (c == 0xDB && n >= 0xB0 && n <= 0xB9)) {
                // In both digit ranges the low four bits of the second byte hold the digit: U+0668
                // is D9 A8, which gives 8.
                out += static_cast<char>('0' + (n & 0x0F));
                ++i;
                continue;
            }
            if (c == 0xD9 && n == 0xAB) {
                // nombres takes a comma between digits as a decimal separator, so this joins the
                // two halves of the number.
                out += ',';
                ++i;
                continue;
            }
        }
        // Arabic letters share the lead byte 0xD9 with the digits. When the second byte is not a
        // digit or the separator, the lead byte is copied here and the second one on the next
        // turn.
        out += static_cast<char>(c);
    }
    return out;
}
}  // namespace

// On a line, the first number is the grade, the next one above zero is the coefficient, and the
// text before the grade is the label. "Maths : 14,5 x 3" gives "Maths", 14.5 and 3. Lines without
// a number are skipped, so headings and blank lines do no harm.
std::vector<NoteLue> lireNotes(const std::string& texte) {
    std::vector<NoteLue> out;
    for (const auto& brute : lignes(texte)) {
        // Conversion comes first because nombres knows ASCII digits alone. It shortens the line,
        // so the label must be cut from this converted copy, to which the offsets belong.
        const std::string l = chiffresAscii(brute);
        const auto ns = nombres(l);
        if (ns.empty()) continue;
        // A line without a coefficient counts once, and a zero is passed over. Every coefficient
        // is therefore positive, which calculerMoyenne needs to divide by their sum.
        double coef = 1;
        for (std::size_t k = 1; k < ns.size(); ++k)
            if (ns[k].valeur > 0) {
                coef = ns[k].valeur;
                break;
            }
        std::string libelle = rogner(l.substr(0, ns[0].debut));
        // "Contrôle : 12" reads as the label "Contrôle".
        while (!libelle.empty() && (libelle.back() == ':' || libelle.back() == '=')) libelle = rogner(libelle.substr(0, libelle.size() - 1));
        out.push_back({libelle, ns[0].valeur, coef});
    }
    return out;
}

// Returns the average, the extremes and the grade needed next to reach the target. Sums stay exact
// until the end, and rounding is applied to the returned fields.
MoyenneResultat calculerMoyenne(const MoyenneEntree& e) {
    if (!std::isfinite(e.bareme) || !(e.bareme > 0)) throw EngineError("baremeInvalide", "Le barème doit être un nombre supérieur à zéro.");
    if (!std::isfinite(e.objectif) || e.objectif < 0 || e.objectif > e.bareme)
        throw EngineError("objectifInvalide", "La moyenne visée doit rester dans le barème.");
    // The lower bound also keeps the divisor of the needed grade well away from zero.
    if (!std::isfinite(e.coefSuivant) || e.coefSuivant < 0.5)
        throw EngineError("coefSuivantInvalide", "Le coefficient du prochain devoir doit valoir au moins 0,5.");
    MoyenneResultat r{};
    r.notes = lireNotes(e.texte);
    if (r.notes.empty()) throw EngineError("aucuneNote", "Saisissez au moins une note, une par ligne.");
    r.meilleure = r.notes.front().note;
    r.pire = r.notes.front().note;
    for (const auto& n : r.notes) {
        // Very long digit strings are read as infinity. Testing this before the scale gives the
        // message about oversized values instead of the one about the scale.
        exigerFini(n.note);
        exigerFini(n.coef);
        // An upper bound is enough, since the reader never yields a negative grade.
        if (n.note > e.bareme)
            throw EngineError("noteHorsBareme", "Une note dépasse le barème : " + champCsv(CelluleCsv(n.note, 2)) + " pour un barème de " +
                                                    champCsv(CelluleCsv(e.bareme, 2)) + ".",
                              {{"note", n.note}, {"bareme", e.bareme}});
        r.sommeProduits += n.note * n.coef;
        r.sommeCoefs += n.coef;
        r.meilleure = std::max(r.meilleure, n.note);
        r.pire = std::min(r.pire, n.note);
    }
    exigerFini(r.sommeProduits);
    exigerFini(r.sommeCoefs);
    const double moyenne = r.sommeProduits / r.sommeCoefs;
    // Solves (sum + x × next) / (coefs + next) = target for x. Grades 12 and 8 with coefficient 1,
    // a target of 12 and a next coefficient of 2 give (12 × 4 − 20) / 2 = 14; indeed (20 + 28) / 4
    // = 12.
    const double x = (e.objectif * (r.sommeCoefs + e.coefSuivant) - r.sommeProduits) / e.coefSuivant;
    exigerFini(x);
    r.moyenne = arrondi(moyenne, 2);
    r.pourcentage = arrondi(moyenne / e.bareme * 100, 1);
    r.necessaire = arrondi(x, 2);
    // Both flags use the rounded figure, so they agree with what is shown: a need of 0.004 becomes
    // 0 and the target counts as reached.
    r.objectifAtteint = r.necessaire <= 0;
    r.horsBareme = r.necessaire > e.bareme;
    r.sommeProduits = arrondi(r.sommeProduits, 4);
    r.sommeCoefs = arrondi(r.sommeCoefs, 4);
    return r;
}

// ---- Grade needed at the next exam --------------------------------------------------------

NoteFinaleResultat noteFinaleNecessaire(const NoteFinaleEntree& e) {
    for (double v : {e.moyenneActuelle, e.poidsActuel, e.poidsSuivant, e.objectif, e.maximum})
        if (!std::isfinite(v)) throw EngineError("nombresInvalides", "Indiquez des nombres valides.");
    // Written as !(x > 0). The divisor poidsSuivant is thereby strictly positive.
    if (!(e.poidsActuel > 0) || !(e.poidsSuivant > 0) || !(e.maximum > 0)) throw EngineError("nombresInvalides", "Indiquez des nombres valides.");
    if (e.objectif < 0 || e.objectif > e.maximum || e.moyenneActuelle < 0 || e.moyenneActuelle > e.maximum)
        throw EngineError("horsBareme", "Les valeurs doivent rester dans le barème.");
    // Same equation as in calculerMoyenne, with one average standing for the past grades. An
    // average of 9 with weight 60, a next weight of 40 and a target of 10 give (10 × 100 − 540) /
    // 40 = 11.5.
    const double x = (e.objectif * (e.poidsActuel + e.poidsSuivant) - e.moyenneActuelle * e.poidsActuel) / e.poidsSuivant;
    exigerFini(x);
    // Compared on the figure shown, so that a required 20.000000001 printed "20" is reachable.
    const double necessaire = arrondi(x, 2);
    // Three outcomes: at or below zero is already reached, up to the maximum is attainable, and
    // above it both flags are false. The values follow the field order of NoteFinaleResultat.
    return {necessaire, necessaire > 0 && necessaire <= e.maximum, necessaire <= 0, e.maximum};
}

// ---- Revision plan ------------------------------------------------------------------------

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long joursDepuisEpoque(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the previous one and the
    // leap day comes last, where it shifts no other month.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years too, since C++
    // division rounds towards zero.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // (153 × month + 2) / 5 is the number of days before a month counted from March: 0 for March,
    // 31 for April, 61 for May.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 moves the origin to 1970. For 1970-01-01 the era is 4
    // and the day within it 135080: 584388 + 135080 − 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Exact inverse of joursDepuisEpoque. lireDate relies on the pair to detect dates that do not
// exist, so a change to one needs the same change in the other.
std::string dateDeJours(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era, from 0 to 399.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    char buf[80];
    // Zero padding gives four-digit years a fixed width, so comparing two such strings compares
    // the dates. The session sort depends on it.
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y, m, d);
    return buf;
}

// Days since the epoch of a strict YYYY-MM-DD date that exists, or false.
bool lireDate(const std::string& iso, long& jours) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!chiffre(iso[i])) return false;
    // atoi reads in base ten, so "08" is 8. The digits were checked above, which rules out signs
    // and spaces.
    const int y = std::atoi(iso.substr(0, 4).c_str()), m = std::atoi(iso.substr(5, 2).c_str()), d = std::atoi(iso.substr(8, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // jours is written even when the date turns out not to exist, so a caller may use it only
    // after a true result.
    jours = joursDepuisEpoque(y, m, d);
    // The date must come back unchanged: 30 February would come back as 2 March.
    return dateDeJours(jours) == iso;
}

// A sort key that orders names as a reader expects: case and the accents of Latin
// letters folded ("Écologie" beside "ecologie"); other characters keep their bytes.
std::string cleTri(const std::string& s) {
    // Indexed by the second UTF-8 byte minus 0xA0. The "/" fills the slot of the division sign,
    // which the test on 0xB7 keeps from being read.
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
            // "É" is C3 89: 0x89 becomes 0xA9, entry 9 of the table, which is "e". The accented
            // capital thus gets the key of its plain lower-case letter.
            if (n >= 0x80 && n <= 0x9E) n += 0x20;  // upper case to lower case
            if (n >= 0xA0 && n <= 0xBF && n != 0xB7) k += kLatin1[n - 0xA0];
            else k += "\xC3", k += static_cast<char>(n);
        } else if (c == 0xC5 && i + 1 < s.size() && (s[i + 1] == '\x92' || s[i + 1] == '\x93')) {
            // The ligature sorts as two letters, so "Œuvre" falls beside "oeuvre".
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
    // Days after a chapter's first session; the leading 0 is that session itself. The values must
    // stay in ascending order, because the planner stops at the first one past the exam.
    static const std::vector<int> v = {0, 1, 3, 7, 14, 30};
    return v;
}

// Checks chapters, dates and duration in turn, so the first problem found decides the error. The
// sessions are then generated chapter by chapter and sorted into calendar order.
Plan planifierRevisions(const PlanEntree& e) {
    Plan p{};
    for (const auto& l : lignes(e.chapitres)) {
        std::string c = rogner(l);
        if (c.empty()) continue;
        // Chapters beyond the cap are counted so that the caller can report them. Repeated names
        // stay separate chapters.
        if (static_cast<int>(p.chapitres.size()) < kChapitresMax) p.chapitres.push_back(std::move(c));
        else ++p.chapitresIgnores;
    }
    if (p.chapitres.empty()) throw EngineError("aucunChapitre", "Ajoutez au moins un chapitre.");
    long debut, examen;
    if (!lireDate(e.debut, debut)) throw EngineError("dateDebutInvalide", "Date de début invalide.");
    if (!lireDate(e.examen, examen)) throw EngineError("dateExamenInvalide", "Date d'examen invalide.");
    // An exam on the starting day is accepted and leaves room for the first chapter's first
    // session.
    if (examen < debut) throw EngineError("examenAvantDebut", "La date d'examen doit suivre le début des révisions.");
    if (!std::isfinite(e.minutes) || e.minutes < 5 || e.minutes > 480)
        throw EngineError("dureeInvalide", "La durée doit être comprise entre 5 et 480 minutes.");
    // Rounding after the range check cannot leave the range, as both bounds are whole numbers.
    p.minutes = static_cast<int>(arrondi(e.minutes, 0));
    p.examen = e.examen;

    // Chapter i starts on day i (one new chapter a day), then comes back after each interval.
    const auto& iv = intervallesRevision();
    for (int i = 0; i < static_cast<int>(p.chapitres.size()); ++i)
        for (int k = 0; k < static_cast<int>(iv.size()); ++k) {
            // With a start on 1 June, the second chapter (i = 1) falls on 2, 3, 5, 9 and 16 June
            // and 2 July. An exam on 10 June keeps the first four.
            const long jour = debut + iv[k] + i;
            // The exam day itself is allowed. A chapter whose first day is already past the exam
            // gets no session but stays in the chapter list.
            if (jour > examen) break;
            p.seances.push_back({dateDeJours(jour), p.chapitres[i], i, k + 1, p.minutes});
        }
    // Keys are computed once per chapter and looked up by index, instead of being rebuilt at each
    // comparison.
    std::vector<std::string> cles;
    for (const auto& c : p.chapitres) cles.push_back(cleTri(c));
    std::stable_sort(p.seances.begin(), p.seances.end(), [&](const Seance& a, const Seance& b) {
        if (a.date != b.date) return a.date < b.date;
        const auto& ka = cles[a.indexChapitre];
        const auto& kb = cles[b.indexChapitre];
        if (ka != kb) return ka < kb;
        // Reached when two names fold to the same key, such as "Été" and "ete"; their bytes then
        // decide. Identical names compare equal, and the stable sort leaves them in chapter order.
        return a.chapitre < b.chapitre;
    });
    return p;
}

std::string csvPlanning(const std::vector<Seance>& seances, const std::vector<std::string>& entetes) {
    static const std::vector<std::string> kFrancais = {"Date", "Chapitre", "Séance", "Durée (min)"};
    // Any count other than four falls back to the French headings, so the accesses t[0] to t[3]
    // stay in range. Both operands are lvalues of one type, so this binds a reference without a
    // copy.
    const auto& t = entetes.size() == 4 ? entetes : kFrancais;
    std::vector<LigneCsv> lignesCsv;
    lignesCsv.push_back({t[0], t[1], t[2], t[3]});
    for (const auto& s : seances) lignesCsv.push_back({s.date, s.chapitre, s.cycle, s.minutes});
    return ecrireCsv(lignesCsv);
}

// ---- Entry points -------------------------------------------------------------------------

namespace {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

Result moyenne(const Call& c) {
    // The values fill MoyenneEntree by position, so their order must follow its fields.
    const auto r = calculerMoyenne({text(c.args, "texte"), number(c.args, "bareme", 20), number(c.args, "objectif", 12),
                                    number(c.args, "coefSuivant", 2)});
    Json notes = Json::array();
    for (const auto& n : r.notes) notes.push_back({{"libelle", n.libelle}, {"note", n.note}, {"coef", n.coef}});
    return {{{"notes", notes}, {"sommeProduits", r.sommeProduits}, {"sommeCoefs", r.sommeCoefs}, {"moyenne", r.moyenne},
             {"pourcentage", r.pourcentage}, {"meilleure", r.meilleure}, {"pire", r.pire}, {"necessaire", r.necessaire},
             {"objectifAtteint", r.objectifAtteint}, {"horsBareme", r.horsBareme}},
            {}};
}

Result noteFinale(const Call& c) {
    // Missing or non-numeric values get the tool's own message rather than the generic one.
    auto lire = [&](const char* k, double defaut) {
        // An explicit null counts as missing and takes the default.
        if (!c.args.contains(k) || c.args[k].is_null()) return defaut;
        if (!c.args[k].is_number()) throw EngineError("nombresInvalides", "Indiquez des nombres valides.");
        return c.args[k].get<double>();
    };
    const auto r = noteFinaleNecessaire({lire("moyenneActuelle", 10), lire("poidsActuel", 1), lire("poidsSuivant", 1), lire("objectif", 10),
                                         lire("maximum", 20)});
    return {{{"necessaire", r.necessaire}, {"atteignable", r.atteignable}, {"dejaAtteint", r.dejaAtteint}, {"maximum", r.maximum}}, {}};
}

Result plan(const Call& c) {
    std::vector<std::string> entetes;
    // Without headings the vector stays empty and csvPlanning uses the French ones. A list that is
    // present must hold exactly four strings; a wrong one is refused, not replaced.
    if (c.args.contains("entetes") && !c.args["entetes"].is_null()) {
        const Json& h = c.args["entetes"];
        if (!h.is_array() || h.size() != 4) throw EngineError("argument", "Quatre intitulés de colonnes attendus : entetes.", {{"champ", "entetes"}});
        for (const auto& x : h) {
            if (!x.is_string()) throw EngineError("argument", "Texte attendu : entetes.", {{"champ", "entetes"}});
            entetes.push_back(x.get<std::string>());
        }
    }
    double minutes = 30;
    if (c.args.contains("minutes") && !c.args["minutes"].is_null()) {
        if (!c.args["minutes"].is_number()) throw EngineError("dureeInvalide", "La durée doit être comprise entre 5 et 480 minutes.");
        minutes = c.args["minutes"].get<double>();
    }
    const auto p = planifierRevisions({text(c.args, "chapitres"), text(c.args, "debut"), text(c.args, "examen"), minutes});
    Json seances = Json::array();
    for (const auto& s : p.seances)
        seances.push_back({{"date", s.date}, {"chapitre", s.chapitre}, {"cycle", s.cycle}, {"minutes", s.minutes}});
    const std::string csv = csvPlanning(p.seances, entetes);
    return {{{"seances", seances}, {"chapitres", p.chapitres}, {"chapitresIgnores", p.chapitresIgnores}, {"examen", p.examen},
             {"minutes", p.minutes}, {"intervalles", intervallesRevision()}},
            {{"planning-revisions.csv", "text/csv;charset=utf-8", std::vector<std::uint8_t>(csv.begin(), csv.end())}}};
}

Result video(const Call& c) {
    const std::string mode = text(c.args, "mode", "taille");
    VideoEntree e;
    if (mode == "taille") e.mode = ModeVideo::Taille;
    else if (mode == "debit") e.mode = ModeVideo::Debit;
    else if (mode == "carte") e.mode = ModeVideo::Carte;
    else throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
    const std::string def = text(c.args, "definition", "fhd");
    if (def == "perso") {
        // The range is tested on the floating-point values, before rounding to int, because a huge
        // number would not fit the conversion.
        const double l = number(c.args, "largeur"), h = number(c.args, "hauteur");
        if (l < 16 || h < 16 || l > 65536 || h > 65536)
            throw EngineError("definitionInvalide", "La largeur et la hauteur doivent être comprises entre 16 et 65 536 pixels.");
        e.largeur = static_cast<int>(std::lround(l));
        e.hauteur = static_cast<int>(std::lround(h));
    } else {
        const auto& d = definitionsVideo();
        const auto it = std::find_if(d.begin(), d.end(), [&](const DefinitionVideo& x) { return x.id == def; });
        // An unknown id falls back to Full HD, entry 5 of definitionsVideo. Inserting or moving a
        // row above it changes this default.
        const auto& choisie = it != d.end() ? *it : d[5];
        e.largeur = choisie.largeur;
        e.hauteur = choisie.hauteur;
    }
    e.fps = number(c.args, "fps", 25);
    e.videoMbps = number(c.args, "videoMbps", 12);
    e.audioKbps = number(c.args, "audioKbps", 256);
    e.secondes = number(c.args, "secondes", 600);
    e.cibleOctets = number(c.args, "cibleOctets", 25e6);
    e.carteGo = number(c.args, "carteGo", 128);
    e.partUtile = number(c.args, "partUtile", 97);
    const auto r = calculerVideo(e);
    auto taille = [](double o) {
        const auto t = tailleLisible(o);
        return Json{{"palier", t.palier}, {"decimal", t.decimal}, {"binaire", t.binaire}};
    };
    return {{{"octets", r.octets}, {"taille", taille(r.octets)}, {"secondes", r.secondes}, {"hms", hms(r.secondes)},
             {"videoMbps", r.videoMbps}, {"totalMbps", r.totalMbps}, {"bitsParPixel", r.bitsParPixel}, {"verdict", r.verdict},
             {"largeur", e.largeur}, {"hauteur", e.hauteur}, {"parMinute", taille(r.octetsParMinute)}, {"parHeure", taille(r.octetsParHeure)},
             {"pixelsParSeconde", r.pixelsParSeconde}, {"brut8", taille(r.brut8)}, {"brut10", taille(r.brut10)},
             {"compression", r.compression}, {"hms128Go", hms(r.secondes128Go)}, {"hms1To", hms(r.secondes1To)}},
            {}};
}

Result impression(const Call& c) {
    const std::string mode = text(c.args, "mode", "taille");
    ImpressionEntree e;
    if (mode == "taille") e.mode = ModeImpression::Taille;
    else if (mode == "pixels") e.mode = ModeImpression::Pixels;
    else if (mode == "resolution") e.mode = ModeImpression::Resolution;
    else throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
    e.pxLargeur = number(c.args, "pxLargeur", 6000);
    e.pxHauteur = number(c.args, "pxHauteur", 4000);
    e.ppi = number(c.args, "ppi", 300);
    const std::string papier = text(c.args, "papier", "perso");
    // A known paper id wins over mmLargeur and mmHauteur, which are then not read. Another id,
    // including the default "perso", takes the two dimensions from the arguments.
    const auto& f = formatsPapier();
    const auto it = std::find_if(f.begin(), f.end(), [&](const FormatPapier& x) { return x.id == papier; });
    if (it != f.end()) {
        e.mmLargeur = it->largeur;
        e.mmHauteur = it->hauteur;
    } else {
        e.mmLargeur = number(c.args, "mmLargeur", 300);
        e.mmHauteur = number(c.args, "mmHauteur", 200);
    }
    e.distance = number(c.args, "distance", 0.35);
    e.fondPerdu = number(c.args, "fondPerdu", 0);
    const auto r = calculerImpression(e);
    return {{{"pxLargeur", r.pxLargeur}, {"pxHauteur", r.pxHauteur}, {"mmLargeur", r.mmLargeur}, {"mmHauteur", r.mmHauteur}, {"ppi", r.ppi},
             {"ppiNecessaire", r.ppiNecessaire}, {"marge", r.marge}, {"verdict", r.verdict}, {"ppiA2m", r.ppiA2m}, {"megapixels", r.megapixels},
             {"pxFondPerduL", r.pxFondPerduL}, {"pxFondPerduH", r.pxFondPerduH}, {"ppi03", r.ppi03}, {"ppi1", r.ppi1}, {"ppi3", r.ppi3},
             {"ppi10", r.ppi10}, {"px300L", r.px300L}, {"px300H", r.px300H}, {"px150L", r.px150L}, {"px150H", r.px150H}},
            {}};
}

Result impressionPresets(const Call&) {
    Json papiers = Json::array();
    for (const auto& p : formatsPapier()) papiers.push_back({{"id", p.id}, {"nom", p.nom}, {"largeur", p.largeur}, {"hauteur", p.hauteur}});
    return {{{"papiers", papiers}}, {}};
}

Result videoPresets(const Call&) {
    Json defs = Json::array();
    for (const auto& d : definitionsVideo()) defs.push_back({{"id", d.id}, {"nom", d.nom}, {"largeur", d.largeur}, {"hauteur", d.hauteur}});
    // The frame rates come from the list that calculerVideo accepts, so a rate picked from these
    // presets is used as it is.
    return {{{"definitions", defs}, {"cadences", cadencesVideo()}, {"cartes", cartesGo()}}, {}};
}

}  // namespace

void enregistrerEtudes(engine::Registry& registry) {
    // Entries with a suffix share their second string with a main entry or with each other, as
    // study-ui.plan and study-ui.final do.
    registry.add({"video-bitrate", "video-bitrate",
                  "Poids vidéo : {mode: taille|debit|carte, definition|largeur+hauteur, fps, videoMbps, audioKbps, secondes, cibleOctets, carteGo, partUtile}",
                  video});
    registry.add({"print-size", "print-size",
                  "Impression : {mode: taille|pixels|resolution, pxLargeur, pxHauteur, ppi, papier|mmLargeur+mmHauteur, distance, fondPerdu}", impression});
    registry.add({"print-size.presets", "print-size", "Impression : les formats de papier proposés", impressionPresets});
    registry.add({"video-bitrate.presets", "video-bitrate", "Poids vidéo : définitions, cadences et cartes proposées", videoPresets});
    registry.add({"grade-average", "grade-average",
                  "Moyenne pondérée : {texte, bareme, objectif, coefSuivant} → {notes, moyenne, pourcentage, meilleure, pire, necessaire…}", moyenne});
    registry.add({"study-ui.plan", "study-ui", "Planning de révisions : {chapitres, debut, examen, minutes, entetes?} → {seances…} + planning-revisions.csv", plan});
    registry.add({"study-ui.final", "study-ui",
                  "Note nécessaire : {moyenneActuelle, poidsActuel, poidsSuivant, objectif, maximum} → {necessaire, atteignable, dejaAtteint}", noteFinale});
}

}  // namespace quorix::everyday

// ---- Video file size, bit rate and card runtime ---------------------------------------------

namespace quorix::everyday {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<DefinitionVideo>& definitionsVideo() {
    static const std::vector<DefinitionVideo> v = {
        {"8k-uhd", "8K UHD", 7680, 4320}, {"6k", "6K", 6144, 3456},       {"4k-dci", "4K DCI", 4096, 2160},
        {"4k-uhd", "4K UHD", 3840, 2160}, {"2k-dci", "2K DCI", 2048, 1080}, {"fhd", "Full HD", 1920, 1080},
        {"hd", "HD", 1280, 720},          {"vertical", "1080 × 1920", 1080, 1920}, {"carre", "1080 × 1080", 1080, 1080},
    };
    return v;
}
const std::vector<double>& cadencesVideo() {
    static const std::vector<double> v = {23.976, 24, 25, 29.97, 30, 48, 50, 59.94, 60, 100, 120};
    return v;
}
const std::vector<double>& cartesGo() {
    static const std::vector<double> v = {32, 64, 128, 256, 512, 1000, 2000, 4000};
    return v;
}


TailleLisible tailleLisible(double octets) {
    // Both figures are divided at the tier chosen in decimal units: 25,000,000 bytes is tier 2 and
    // gives 25 decimal and 23.84 binary. Sizes under a million stay in tier 1, so 500 bytes reads
    // 0.5.
    int palier = octets >= 1e12 ? 4 : octets >= 1e9 ? 3 : octets >= 1e6 ? 2 : 1;
    return {palier, arrondi(octets / std::pow(1000.0, palier), 2), arrondi(octets / std::pow(1024.0, palier), 2)};
}

std::string hms(double secondes) {
    // The negated test also sends NaN to zero, along with negative values.
    if (!(secondes > 0)) secondes = 0;
    // Rounding comes before the split, so 59.6 seconds gives 00:01:00 and never a seconds field of
    // 60. Hours are not wrapped: 360000 seconds gives 100:00:00.
    const long long t = static_cast<long long>(std::floor(secondes + 0.5));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", t / 3600, (t / 60) % 60, t % 60);
    return buf;
}

// The mode decides which of size, duration and bit rate is derived from the others. The code after
// the branches works on the resulting rate and duration, whichever was computed.
VideoResultat calculerVideo(const VideoEntree& e) {
    if (e.largeur < 16 || e.hauteur < 16 || e.largeur > 65536 || e.hauteur > 65536)
        throw EngineError("definitionInvalide", "La largeur et la hauteur doivent être comprises entre 16 et 65 536 pixels.");
    if (!std::isfinite(e.videoMbps) || e.videoMbps < 0 || e.videoMbps > 12000)
        throw EngineError("debitInvalide", "Le débit vidéo doit être compris entre 0,1 et 12 000 Mbit/s.");
    if (!std::isfinite(e.audioKbps) || e.audioKbps < 0 || e.audioKbps > 12288)
        throw EngineError("audioInvalide", "Le débit audio doit être compris entre 0 et 12 288 kbit/s.");
    if (!std::isfinite(e.secondes) || e.secondes <= 0 || e.secondes > 1e7)
        throw EngineError("dureeVideoInvalide", "Indiquez une durée supérieure à zéro.");
    double fps = 25;
    // A rate outside the list is replaced by 25. The tolerance absorbs floating-point noise in
    // values such as 23.976.
    for (double f : cadencesVideo())
        if (std::fabs(f - e.fps) < 1e-9) fps = f;
    const double part = std::clamp(std::isfinite(e.partUtile) ? e.partUtile : 97.0, 50.0, 100.0) / 100;
    const double secondes = std::max(0.1, e.secondes);
    const double audio = e.audioKbps / 1000;

    VideoResultat r{};
    // This floor keeps the total rate above zero in the size and card modes. The Debit branch
    // replaces it and may reach zero.
    double video = std::max(0.01, e.videoMbps);
    if (e.mode == ModeVideo::Debit) {
        if (!std::isfinite(e.cibleOctets) || !(e.cibleOctets > 0) || e.cibleOctets > 1e15)
            throw EngineError("cibleInvalide", "Indiquez une taille cible supérieure à zéro.");
        // What the audio leaves; a target smaller than the audio stream leaves nothing.
        video = arrondi(std::max(0.0, mbpsPourTaille(e.cibleOctets, secondes) - audio), 3);
        // The requested size is reported as given, although the rate was rounded to three
        // decimals.
        r.octets = e.cibleOctets;
        r.secondes = secondes;
    } else if (e.mode == ModeVideo::Carte) {
        if (!std::isfinite(e.carteGo) || !(e.carteGo > 0) || e.carteGo > 1e6)
            throw EngineError("carteInvalide", "Indiquez une capacité de carte supérieure à zéro.");
        // Card capacity is in decimal gigabytes, reduced to the usable share: 128 at 97 % leaves
        // 124.16e9 bytes.
        r.octets = e.carteGo * 1e9 * part;
        r.secondes = secondesSurCarte(r.octets, video + audio);
    } else {
        r.octets = octetsDeFlux(video + audio, secondes);
        r.secondes = secondes;
    }
    r.videoMbps = video;
    r.totalMbps = video + audio;
    const double bpp = bitsParPixel(video, e.largeur, e.hauteur, fps);
    r.bitsParPixel = arrondi(bpp, 3);
    // The thresholds apply to the unrounded value, so 0.1199 is shown as 0.12 but still gets
    // "serre265".
    r.verdict = bpp >= 0.6 ? "genereux" : bpp >= 0.25 ? "confortable" : bpp >= 0.12 ? "correct" : bpp >= 0.06 ? "serre265" : bpp >= 0.03 ? "serre" : "insuffisant";
    r.octetsParMinute = octetsDeFlux(r.totalMbps, 60);
    r.octetsParHeure = octetsDeFlux(r.totalMbps, 3600);
    // The cast makes the product floating-point; 65536 × 65536 would not fit a 32-bit int.
    r.pixelsParSeconde = double(e.largeur) * e.hauteur * fps;
    r.brut8 = octetsBruts(e.largeur, e.hauteur, fps, 8, 3, r.secondes);
    r.brut10 = octetsBruts(e.largeur, e.hauteur, fps, 10, 3, r.secondes);
    const double octetsVideo = octetsDeFlux(video, r.secondes);
    // The video rate is zero when the audio alone fills the target size. Zero then stands for no
    // ratio and avoids a division by zero.
    r.compression = octetsVideo > 0 ? arrondi(r.brut8 / octetsVideo, 1) : 0;
    r.secondes128Go = r.totalMbps > 0 ? secondesSurCarte(128e9 * part, r.totalMbps) : 0;
    r.secondes1To = r.totalMbps > 0 ? secondesSurCarte(1e12 * part, r.totalMbps) : 0;
    for (double v : {r.octets, r.secondes, r.brut8, r.brut10, r.compression, r.secondes128Go, r.secondes1To}) exigerFini(v);
    r.octets = std::floor(r.octets + 0.5);
    return r;
}

}  // namespace quorix::everyday

// ---- Print size and resolution ------------------------------------------------------------------

namespace quorix::everyday {

// Width comes first, in millimetres. Rows are upright except the 4 × 3 m panel; the resolution
// mode turns the paper when needed.
const std::vector<FormatPapier>& formatsPapier() {
    static const std::vector<FormatPapier> v = {
        {"a0", "A0", 841, 1189},          {"a1", "A1", 594, 841},           {"a2", "A2", 420, 594},
        {"a3", "A3", 297, 420},           {"a4", "A4", 210, 297},           {"a5", "A5", 148, 210},
        {"a6", "A6", 105, 148},           {"photo-10x15", "10 × 15 cm", 100, 150}, {"photo-13x18", "13 × 18 cm", 130, 180},
        {"photo-20x30", "20 × 30 cm", 200, 300}, {"tirage-30x40", "30 × 40 cm", 300, 400}, {"poster-50x70", "50 × 70 cm", 500, 700},
        {"poster-60x90", "60 × 90 cm", 600, 900}, {"grand-100x150", "100 × 150 cm", 1000, 1500}, {"panneau-4x3", "4 × 3 m", 4000, 3000},
    };
    return v;
}


namespace {
// ceil that forgives the last bit of binary noise: 2480.0000000001 px is 2480 px.
double plafond(double v) { return std::ceil(v - 1e-9); }
}  // namespace

ImpressionResultat calculerImpression(const ImpressionEntree& e) {
    // Each mode computes one of pixels, paper and resolution from the other two. The computed one
    // is not validated, so a caller may leave anything in it.
    const bool avecPixels = e.mode != ModeImpression::Pixels;
    const bool avecPapier = e.mode != ModeImpression::Taille;
    const bool avecPpi = e.mode != ModeImpression::Resolution;
    // Conditions are stated positively and then negated, so NaN, for which every comparison is
    // false, is refused.
    if (avecPixels && !(e.pxLargeur >= 1 && e.pxHauteur >= 1 && e.pxLargeur <= 1e6 && e.pxHauteur <= 1e6))
        throw EngineError("pixelsInvalides", "Indiquez une largeur et une hauteur en pixels comprises entre 1 et 1 000 000.");
    if (avecPpi && !(e.ppi >= 10 && e.ppi <= 2400)) throw EngineError("ppiInvalide", "La résolution doit être comprise entre 10 et 2 400 ppp.");
    if (avecPapier && !(e.mmLargeur > 0 && e.mmHauteur > 0 && e.mmLargeur <= 1e6 && e.mmHauteur <= 1e6))
        throw EngineError("formatInvalide", "Indiquez une largeur et une hauteur de papier supérieures à zéro.");
    if (!(e.distance >= 0.05 && e.distance <= 50)) throw EngineError("distanceInvalide", "La distance de vue doit être comprise entre 0,05 et 50 m.");
    if (!(e.fondPerdu >= 0 && e.fondPerdu <= 1000)) throw EngineError("fondPerduInvalide", "Le fond perdu doit être compris entre 0 et 1 000 mm.");

    ImpressionResultat r{};
    double pxL = e.pxLargeur, pxH = e.pxHauteur, mmL = e.mmLargeur, mmH = e.mmHauteur, ppi = e.ppi;
    switch (e.mode) {
        case ModeImpression::Taille:
            mmL = pxVersMm(pxL, ppi);
            mmH = pxVersMm(pxH, ppi);
            break;
        case ModeImpression::Pixels:
            // Rounding up keeps the print from falling below the requested resolution.
            pxL = plafond(mmVersPx(mmL, ppi));
            pxH = plafond(mmVersPx(mmH, ppi));
            break;
        case ModeImpression::Resolution:
            // Turns the paper to match the image: 6000 × 4000 on 210 × 297 becomes 297 × 210. A
            // square counts as landscape.
            if ((pxL >= pxH) != (mmL >= mmH)) std::swap(mmL, mmH);
            // Image and paper may differ in proportion; the lower of the two densities is kept, so
            // neither side is worse than the reported figure.
            ppi = std::min(ppiDe(pxL, mmL), ppiDe(pxH, mmH));
            break;
    }
    r.pxLargeur = pxL;
    r.pxHauteur = pxH;
    r.mmLargeur = arrondi(mmL, 2);
    r.mmHauteur = arrondi(mmH, 2);
    r.ppi = arrondi(ppi, 1);
    const double besoin = ppiPourDistance(e.distance);
    r.ppiNecessaire = arrondi(besoin, 0);
    const double marge = ppi / besoin;
    r.marge = arrondi(marge, 2);
    // The verdict uses the unrounded margin: 0.996 is shown as 1 yet stays "acceptable".
    r.verdict = marge >= 1 ? "suffisant" : marge >= 0.7 ? "acceptable" : "insuffisant";
    r.ppiA2m = arrondi(ppiPourDistance(2), 0);
    r.megapixels = arrondi(pxL * pxH / 1e6, 2);
    // The bleed is added on both sides, hence twice: 3 mm around a 210 mm width makes 216 mm. The
    // unrounded dimensions are used, after any turn of the paper.
    r.pxFondPerduL = plafond(mmVersPx(mmL + 2 * e.fondPerdu, ppi));
    r.pxFondPerduH = plafond(mmVersPx(mmH + 2 * e.fondPerdu, ppi));
    r.ppi03 = arrondi(ppiPourDistance(0.3), 0);
    r.ppi1 = arrondi(ppiPourDistance(1), 0);
    r.ppi3 = arrondi(ppiPourDistance(3), 0);
    r.ppi10 = arrondi(ppiPourDistance(10), 0);
    r.px300L = plafond(mmVersPx(mmL, 300));
    r.px300H = plafond(mmVersPx(mmH, 300));
    r.px150L = plafond(mmVersPx(mmL, 150));
    r.px150H = plafond(mmVersPx(mmH, 150));
    // Runs last, over results that combine several inputs, so that an overflow becomes an error
    // instead of reaching the JSON.
    for (double v : {r.mmLargeur, r.mmHauteur, r.ppi, r.megapixels, r.pxFondPerduL, r.pxFondPerduH, r.px300L, r.px300H}) exigerFini(v);
    return r;
}

}  // namespace quorix::everyday
