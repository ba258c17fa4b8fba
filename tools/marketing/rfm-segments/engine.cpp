/*
 * Turns order lines of client, date and amount into scored customer segments and a CSV export.
 * lireCommandesRfm splits the text and sets aside lines it cannot read, with a reason for each;
 * segmenterRfm groups the orders by client, ranks the clients on recency, frequency and amount,
 * and names a segment from the three scores; csvRfm writes that result. Dates travel as day counts
 * from 1970-01-01, so recency is a plain subtraction. Scores are relative to the other clients in
 * the same data, so adding or removing clients can change everyone's.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "csv.h"
#include "utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace quorix::marketing {

using engine::EngineError;

namespace {

// Bounds the absolute value, so negative amounts down to −1e12 are accepted and lower a client's
// total.
constexpr double kMontantMax = 1e12;
// Limits the refused lines kept as examples; the counts by reason still cover them all.
constexpr std::size_t kExemples = 5;
constexpr std::size_t kExempleLongueur = 120;

// The result is a view into the caller's characters, which must outlive it.
std::string_view couper(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// One line's fields. A quote opens or closes a quoted stretch wherever it stands; inside
// one, a doubled quote is a literal quote and the separator is text.
std::vector<std::string> champs(std::string_view ligne, char separateur) {
    std::vector<std::string> out;
    std::string courant;
    bool cite = false;
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        const char c = ligne[i];
        // With ';' as separator, `"A;B";5` gives the fields A;B and 5, and `"a""b"` gives a"b.
        if (cite) {
            if (c != '"') courant += c;
            else if (i + 1 < ligne.size() && ligne[i + 1] == '"') {
                courant += '"';
                ++i;
            } else cite = false;
        } else if (c == '"') cite = true;
        else if (c == separateur) {
            out.emplace_back(couper(courant));
            courant.clear();
        } else courant += c;
    }
    // The last field has no separator after it, so `a;b;` gives three fields, the last one empty,
    // and even an empty line gives one.
    out.emplace_back(couper(courant));
    return out;
}

// Ties go to the semicolon first, then to the tab: "a;b;12,5" has two semicolons against one
// comma, so its decimal comma does not split the amount. A line with none of the three also gives
// ';'.
char detecter(std::string_view ligne) {
    const auto compte = [&](char c) { return std::count(ligne.begin(), ligne.end(), c); };
    const long pointVirgule = compte(';'), tab = compte('\t'), virgule = compte(',');
    if (tab > pointVirgule && tab >= virgule) return '\t';
    if (virgule > pointVirgule && virgule > tab) return ',';
    return ';';
}

// The line cut to at most kExempleLongueur characters, never inside a UTF-8 sequence.
std::string extrait(std::string_view ligne) {
    // fin counts bytes and n counts characters; the inner loop carries fin past the continuation
    // bytes (10xxxxxx) of the current character.
    std::size_t fin = 0, n = 0;
    while (fin < ligne.size() && n < kExempleLongueur) {
        ++fin;
        while (fin < ligne.size() && (static_cast<unsigned char>(ligne[fin]) & 0xC0) == 0x80) ++fin;
        ++n;
    }
    std::string s(ligne.substr(0, fin));
    if (fin < ligne.size()) s += "…";
    return s;
}

// An empty string is refused, so a missing date part is not read as zero.
bool chiffres(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only and has no overflow check; lireDateRfm calls it on four digits at most.
int entier(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// Days from 1970-01-01 of a proleptic Gregorian date (the civil-from-days inverse below).
long joursDepuisEpoque(int a, int m, int j) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month formula regular.
    a -= m <= 2;
    const long era = (a >= 0 ? a : a - 399) / 400;
    const long yoe = a - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: era 4, yoe 369, doy 306, doe 135,080, so 584,388 + 135,080 − 719,468 = 0.
    return era * 146097 + doe - 719468;
}

bool dateReelle(int a, int m, int j) {
    static constexpr int longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a < 1 || a > 9999 || m < 1 || m > 12 || j < 1) return false;
    const bool bissextile = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    // The bool adds one day in a leap February: 2024-02-29 passes, 1900-02-29 does not.
    return j <= longueurs[m - 1] + (m == 2 && bissextile);
}

// Splits "a<sep>b<sep>c" on one separator used twice; nothing otherwise.
bool troisParties(std::string_view s, char sep, std::string_view& a, std::string_view& b, std::string_view& c) {
    const auto p = s.find(sep);
    if (p == std::string_view::npos) return false;
    const auto q = s.find(sep, p + 1);
    if (q == std::string_view::npos || s.find(sep, q + 1) != std::string_view::npos) return false;
    a = s.substr(0, p);
    b = s.substr(p + 1, q - p - 1);
    c = s.substr(q + 1);
    return true;
}

}  // namespace

// Reads year-month-day with '-' or '/', and day-month-year with '-', '/' or '.'. Once the digit
// counts fit a layout, an impossible date ends the search with nothing.
std::optional<long> lireDateRfm(std::string_view texte) {
    // The threshold of 8 below is the length of the shortest full date, "1/1/2024"; an earlier
    // space is not taken as the start of a time.
    std::string_view s = couper(texte);
    // A time after the date ("2024-03-05T14:30", "05/03/2024 14:30") is not the date's.
    if (const auto t = s.find_first_of("T "); t != std::string_view::npos && t >= 8) s = s.substr(0, t);
    std::string_view x, y, z;
    for (char sep : {'-', '/', '.'}) {
        if (!troisParties(s, sep, x, y, z) || !chiffres(x) || !chiffres(y) || !chiffres(z)) continue;
        if (x.size() == 4 && sep != '.' && y.size() <= 2 && z.size() <= 2) {
            const int a = entier(x), m = entier(y), j = entier(z);
            if (dateReelle(a, m, j)) return joursDepuisEpoque(a, m, j);
            return std::nullopt;
        }
        if (z.size() == 4 && x.size() <= 2 && y.size() <= 2) {
            // "03/25/2024" is swapped to 25 March, while the ambiguous "03/04/2024" stays 3 April.
            int j = entier(x), m = entier(y);
            // Day first, unless only the other order makes sense.
            if (m > 12 && j <= 12) std::swap(j, m);
            const int a = entier(z);
            if (dateReelle(a, m, j)) return joursDepuisEpoque(a, m, j);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<double> lireMontantRfm(std::string_view texte) {
    std::string s;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const auto rest = texte.substr(i);
        if (texte[i] == ' ' || texte[i] == '\t' || texte[i] == '$') continue;
        // These characters take two bytes in UTF-8 and those on the next line three; the loop's
        // own ++i skips the remaining byte.
        if (rest.rfind("\u00a0", 0) == 0 || rest.rfind("\u00a3", 0) == 0) { ++i; continue; }
        if (rest.rfind("\u202f", 0) == 0 || rest.rfind("\u20ac", 0) == 0) { i += 2; continue; }
        s += texte[i];
    }
    // "1.234,56" and "12,5": a decimal comma; otherwise commas group thousands ("1,234.56").
    const auto virgule = s.rfind(',');
    // One or two digits after the last comma make it decimal: "12,50" is 12.50, but "1,234" is
    // 1234.
    const bool decimale = virgule != std::string::npos && s.size() - virgule - 1 >= 1 && s.size() - virgule - 1 <= 2 &&
                          chiffres(std::string_view(s).substr(virgule + 1));
    std::string n;
    for (char c : s) {
        if (decimale && c == '.') continue;
        if (c == ',') {
            // Every comma becomes a point here, so "1,234,56" turns into "1.234.56" and is refused
            // below for its second point.
            if (decimale) n += '.';
            continue;
        }
        n += c;
    }
    // A signed decimal: digits, at most one point, at least one digit.
    std::size_t i = (!n.empty() && (n[0] == '-' || n[0] == '+')) ? 1 : 0;
    // This scan runs before strtod because strtod would also take exponents, hexadecimal and
    // "inf", or stop quietly at trailing text.
    std::size_t nbChiffres = 0, points = 0;
    for (std::size_t k = i; k < n.size(); ++k) {
        if (n[k] >= '0' && n[k] <= '9') ++nbChiffres;
        else if (n[k] == '.' && ++points <= 1) continue;
        else return std::nullopt;
    }
    if (nbChiffres == 0 || nbChiffres > 30) return std::nullopt;
    // strtod reads "12.5" the same in every locale only for the "C" locale, the one the
    // runner and the wasm module keep.
    const double v = std::strtod(n.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > kMontantMax) return std::nullopt;
    return v;
}

// Inverse of joursDepuisEpoque: day 0 gives "1970-01-01".
std::string dateIso(long jour) {
    // Howard Hinnant's civil_from_days.
    const long z = jour + 719468;
    // Division truncates toward zero, so negative values are shifted first to round down to the
    // right 400-year era.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    // The internal year starts in March, so January and February belong to the next calendar year.
    const long y = yoe + era * 400 + (m <= 2);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y, m, d);
    return buf;
}

// A bad line is counted and skipped; only a text or a line count over the limit throws.
LectureRfm lireCommandesRfm(std::string_view brut, const OptionsRfm& options) {
    if (brut.size() > kRfmTexteMax)
        throw EngineError("texteTropLong", "Le fichier dépasse 20 Mo : découpez-le avant de l'analyser.", {{"max", kRfmTexteMax}});
    // Left in place, the byte order mark would stick to the first field, and so to a client's name
    // when there is no header.
    if (brut.rfind("\xEF\xBB\xBF", 0) == 0) brut.remove_prefix(3);
    // The line views below point into this string, so it must stay unchanged while they are in
    // use.
    const std::string texte = core::toValidUtf8(brut);

    // The lines, each ended by LF, CR LF or CR.
    std::vector<std::string_view> lignes;
    // The <= adds a last empty line when the text ends with a line break, and lets an empty text
    // give one line. Blank lines count toward the limit.
    for (std::size_t debut = 0; debut <= texte.size();) {
        std::size_t fin = texte.find_first_of("\r\n", debut);
        if (fin == std::string::npos) fin = texte.size();
        lignes.emplace_back(texte.data() + debut, fin - debut);
        if (lignes.size() > kRfmLignesMax)
            throw EngineError("tropDeLignes", "Le fichier compte plus de 500 000 lignes : découpez-le avant de l'analyser.", {{"max", kRfmLignesMax}});
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line and shift the
        // reported line numbers.
        if (fin < texte.size() && texte[fin] == '\r' && fin + 1 < texte.size() && texte[fin + 1] == '\n') ++fin;
        debut = fin + 1;
    }

    LectureRfm r;
    r.separateur = options.separateur;
    bool enteteSautee = !options.entete;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const std::string_view ligne = lignes[i];
        // Blank lines are dropped before the header is skipped, so a header below empty lines is
        // still found.
        if (couper(ligne).empty()) continue;
        // The first non-blank line, header included, settles the separator for the whole text.
        if (r.separateur == 0) r.separateur = detecter(ligne);
        if (!enteteSautee) {
            enteteSautee = true;
            continue;
        }
        ++r.lignesLues;
        const auto c = champs(ligne, r.separateur);
        std::string raison;
        std::optional<long> jour;
        std::optional<double> montant;
        // The size test must come first because the later ones index c[1] and c[2]. The first
        // failure names the reason, and columns past the third are ignored.
        if (c.size() < 3) raison = "champs";
        else if (c[0].empty()) raison = "client";
        else if (!(jour = lireDateRfm(c[1]))) raison = "date";
        else if (!(montant = lireMontantRfm(c[2]))) raison = "montant";
        if (raison.empty()) {
            r.commandes.push_back({c[0], *jour, *montant});
            continue;
        }
        ++r.ignorees[raison];
        ++r.totalIgnorees;
        // i + 1 counts blank lines and the header, so it matches the line's position in the
        // submitted text.
        if (r.exemples.size() < kExemples) r.exemples.push_back({i + 1, extrait(ligne), raison});
    }
    if (r.separateur == 0) r.separateur = ';';
    return r;
}

// Holds the twelve codes segmentRfm can return; a new code must be added here and in csvRfm's
// French labels.
const std::vector<std::string>& segmentsRfm() {
    static const std::vector<std::string> segments = {"champions", "fideles", "prometteurs", "nouveaux", "aConfirmer", "attention",
                                                      "aReconquerir", "aRisque", "grosPaniersEndormis", "perdus", "endormis", "occasionnels"};
    return segments;
}

// The first matching rule wins, so the order matters: scores 5, 5, 5 also satisfy "fideles", and
// 1, 1, 5 would be "perdus" if that test came before "grosPaniersEndormis".
std::string segmentRfm(int r, int f, int m) {
    if (r >= 4 && f >= 4 && m >= 4) return "champions";
    if (r >= 3 && f >= 4) return "fideles";
    if (r >= 4 && f <= 2 && m >= 3) return "prometteurs";
    if (r == 5 && f <= 2) return "nouveaux";
    if (r >= 3 && f <= 2 && m <= 2) return "aConfirmer";
    if (r == 3 && f >= 3) return "attention";
    if (r <= 2 && f >= 4 && m >= 4) return "aReconquerir";
    if (r <= 2 && f >= 3) return "aRisque";
    if (r <= 2 && m >= 4) return "grosPaniersEndormis";
    if (r == 1 && f <= 2) return "perdus";
    // What gets here is r = 2 with f ≤ 2 and m ≤ 3, or r = 3 with f = 1 and m ≥ 3.
    if (r + f <= 4) return "endormis";
    // Left over are r ≥ 4 with f = 3, and r = 3 with f = 2 and m ≥ 3.
    return "occasionnels";
}

namespace {

// The scores of `valeurs` by rank: for each, k = the values strictly below it (found by
// bisection in the sorted copy, so that equal values share the lowest rank of their
// group), and min(5, 1 + ⌊5k ÷ n⌋).
std::vector<int> notes(const std::vector<double>& valeurs) {
    // Sorting a copy keeps `valeurs` in client order, so out[i] is the score of valeurs[i].
    std::vector<double> triees = valeurs;
    std::sort(triees.begin(), triees.end());
    const std::size_t n = valeurs.size();
    std::vector<int> out;
    out.reserve(n);
    for (double v : valeurs) {
        const std::size_t k = std::size_t(std::lower_bound(triees.begin(), triees.end(), v) - triees.begin());
        // Frequencies 1, 1, 1, 2, 3 have k = 0, 0, 0, 3, 4 and score 1, 1, 1, 4, 5; when all
        // values are equal, every score is 1.
        out.push_back(int(std::min<std::size_t>(5, 1 + 5 * k / n)));
    }
    return out;
}

}  // namespace

SegmentationRfm segmenterRfm(const std::vector<CommandeRfm>& commandes, std::optional<long> reference) {
    SegmentationRfm s;
    long derniere = 0;
    // Day counts before 1970 are negative, so the initial 0 cannot stand for "no order yet".
    bool une = false;
    for (const auto& c : commandes)
        if (!une || c.jour > derniere) {
            derniere = c.jour;
            une = true;
        }
    s.reference = reference ? *reference : derniere;

    std::unordered_map<std::string, std::size_t> index;
    for (const auto& c : commandes) {
        // Happens only with a reference given by the caller; dropping these orders keeps recence
        // from going negative.
        if (c.jour > s.reference) {
            ++s.posterieures;
            continue;
        }
        // The index stores positions, not pointers, because push_back may move the clients. Names
        // must match exactly to be grouped.
        auto [it, nouveau] = index.try_emplace(c.client, s.clients.size());
        if (nouveau) s.clients.push_back({c.client, 0, 0, 0, 0, c.jour, c.jour});
        auto& cl = s.clients[it->second];
        cl.frequence += 1;
        cl.montant += c.montant;
        cl.premiere = std::min(cl.premiere, c.jour);
        cl.derniere = std::max(cl.derniere, c.jour);
    }
    for (auto& cl : s.clients) {
        cl.recence = s.reference - cl.derniere;
        // Each client was created by an order, so frequence is at least 1.
        cl.panier = cl.montant / cl.frequence;
    }
    // Quintiles need five clients; below that the list goes back unscored and unsorted, which also
    // covers an empty input.
    if (s.clients.size() < 5) {
        s.insuffisant = true;
        return s;
    }
    std::vector<double> r, f, m;
    for (const auto& cl : s.clients) {
        // notes gives high scores to high values, so the sign is flipped: 2 days since the last
        // order must outrank 200.
        r.push_back(-double(cl.recence));
        f.push_back(cl.frequence);
        m.push_back(cl.montant);
    }
    const auto nr = notes(r), nf = notes(f), nm = notes(m);
    for (std::size_t i = 0; i < s.clients.size(); ++i) {
        auto& cl = s.clients[i];
        cl.r = nr[i];
        cl.f = nf[i];
        cl.m = nm[i];
        cl.segment = segmentRfm(cl.r, cl.f, cl.m);
    }
    // Sorting waits until the scores are stored, because nr, nf and nm follow the unsorted
    // positions. Equal sums go by amount, and full ties keep the order of first appearance.
    std::stable_sort(s.clients.begin(), s.clients.end(), [](const ClientRfm& a, const ClientRfm& b) {
        const int sa = a.r + a.f + a.m, sb = b.r + b.f + b.m;
        return sa != sb ? sa > sb : a.montant > b.montant;
    });
    return s;
}

std::string csvRfm(const SegmentationRfm& s, const std::map<std::string, std::string>& libelles) {
    // Unscored clients have been given no segment, which the label lookup below depends on.
    if (s.insuffisant)
        throw EngineError("clientsInsuffisants", "Pas assez de clients pour une notation en quintiles : aucun fichier à exporter.",
                          {{"count", s.clients.size()}});
    static const std::map<std::string, std::string> francais = {
        {"champions", "Champions"}, {"fideles", "Fidèles"}, {"prometteurs", "Prometteurs"}, {"nouveaux", "Nouveaux clients"},
        {"aConfirmer", "Clients à confirmer"}, {"attention", "Attention requise"}, {"aReconquerir", "À reconquérir en priorité"},
        {"aRisque", "À risque"}, {"grosPaniersEndormis", "Gros paniers endormis"}, {"perdus", "Perdus"}, {"endormis", "Endormis"},
        {"occasionnels", "Occasionnels"}};
    std::vector<core::LigneCsv> lignes;
    lignes.push_back({"client", "recence_jours", "frequence", "montant_total", "panier_moyen", "note_R", "note_F", "note_M", "score_RFM", "segment"});
    for (const auto& c : s.clients) {
        const auto l = libelles.find(c.segment);
        // A missing or empty label falls back to the French one; `at` throws for a code that the
        // map lacks.
        const std::string nom = l != libelles.end() && !l->second.empty() ? l->second : francais.at(c.segment);
        // Cells must follow the header's order; scores 5, 4 and 3 are joined as the text "543",
        // not added up.
        lignes.push_back({c.client, core::CelluleCsv(double(c.recence), 0), core::CelluleCsv(c.frequence, 0), core::CelluleCsv::fixe(c.montant, 2),
                          core::CelluleCsv::fixe(c.panier, 2), c.r, c.f, c.m, std::to_string(c.r * 100 + c.f * 10 + c.m), nom});
    }
    return core::ecrireCsv(lignes);
}

}  // namespace quorix::marketing
