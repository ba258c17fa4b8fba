#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "calendrier.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quorix::everyday::mecanismes {

using engine::EngineError;

namespace {

bool estSeparateurLigne(const std::string& t, std::size_t i) {  // U+2028 or U+2029 at i
    return i + 2 < t.size() && static_cast<unsigned char>(t[i]) == 0xE2 && static_cast<unsigned char>(t[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(t[i + 2]) == 0xA8 || static_cast<unsigned char>(t[i + 2]) == 0xA9);
}

// Whether `t` holds a character that could end a content line or hide in it: C0 (tab
// included), DEL, C1, U+2028, U+2029. With `saut`, CR, LF, U+2028 and U+2029 are line
// breaks of the value and pass.
bool porteCaractereInterdit(const std::string& t, bool saut) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c == '\r' || c == '\n') {
            if (!saut) return true;
        } else if (c < 0x20 || c == 0x7F) {
            return true;
        } else if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(t[i + 1]) <= 0x9F) {
            return true;
        } else if (estSeparateurLigne(t, i) && !saut) {
            return true;
        }
    }
    return false;
}

void verifierTexte(const std::string& valeur, const char* champ, const char* message, bool saut = false) {
    if (porteCaractereInterdit(valeur, saut)) throw EngineError("caractereInterdit", message, {{"champ", champ}});
}

}  // namespace

std::string echapperTexteIcs(const std::string& t) {
    std::string s;
    s.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\\' || c == ';' || c == ',') {
            s += '\\';
            s += c;
        } else if (c == '\r') {
            s += "\\n";
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            s += "\\n";
        } else if (estSeparateurLigne(t, i)) {
            s += "\\n";
            i += 2;
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            // Other control characters are not allowed in a content line: dropped.
        } else {
            s += c;
        }
    }
    return s;
}

std::string plierLigneIcs(const std::string& ligne) {
    std::string s;
    std::size_t p = 0;
    std::size_t max = 75;
    do {
        std::size_t fin = std::min(ligne.size(), p + max);
        // Never cut inside a UTF-8 sequence: back off over continuation bytes.
        while (fin < ligne.size() && fin > p && (static_cast<unsigned char>(ligne[fin]) & 0xC0) == 0x80) --fin;
        if (p > 0) s += ' ';
        s.append(ligne, p, fin - p);
        s += "\r\n";
        p = fin;
        max = 74;
    } while (p < ligne.size());
    return s;
}

namespace {

// Latin letters with a diacritic or of their own shape, and the plain letters a file name
// spells them with (lower case: the name is).
struct Translitteration {
    char32_t premier, dernier;
    const char* lettres;
};
constexpr Translitteration kTranslitterations[] = {
    {0xC0, 0xC5, "a"},     {0xC6, 0xC6, "ae"},    {0xC7, 0xC7, "c"},     {0xC8, 0xCB, "e"},     {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},     {0xD1, 0xD1, "n"},     {0xD2, 0xD6, "o"},     {0xD8, 0xD8, "o"},     {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},     {0xDE, 0xDE, "th"},    {0xDF, 0xDF, "ss"},    {0xE0, 0xE5, "a"},     {0xE6, 0xE6, "ae"},
    {0xE7, 0xE7, "c"},     {0xE8, 0xEB, "e"},     {0xEC, 0xEF, "i"},     {0xF0, 0xF0, "d"},     {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},     {0xF8, 0xF8, "o"},     {0xF9, 0xFC, "u"},     {0xFD, 0xFD, "y"},     {0xFE, 0xFE, "th"},
    {0xFF, 0xFF, "y"},     {0x100, 0x105, "a"},   {0x106, 0x10D, "c"},   {0x10E, 0x111, "d"},   {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"},   {0x124, 0x127, "h"},   {0x128, 0x131, "i"},   {0x132, 0x133, "ij"},  {0x134, 0x135, "j"},
    {0x136, 0x138, "k"},   {0x139, 0x142, "l"},   {0x143, 0x149, "n"},   {0x14A, 0x14B, "ng"},  {0x14C, 0x151, "o"},
    {0x152, 0x153, "oe"},  {0x154, 0x159, "r"},   {0x15A, 0x161, "s"},   {0x162, 0x167, "t"},   {0x168, 0x173, "u"},
    {0x174, 0x175, "w"},   {0x176, 0x178, "y"},   {0x179, 0x17E, "z"},   {0x17F, 0x17F, "s"},   {0x1A0, 0x1A1, "o"},
    {0x1AF, 0x1B0, "u"},   {0x218, 0x219, "s"},   {0x21A, 0x21B, "t"},   {0x1E9E, 0x1E9E, "ss"}, {0x1EA0, 0x1EB7, "a"},
    {0x1EB8, 0x1EC7, "e"}, {0x1EC8, 0x1ECB, "i"}, {0x1ECC, 0x1EE3, "o"}, {0x1EE4, 0x1EF1, "u"}, {0x1EF2, 0x1EF9, "y"},
    {0xFB00, 0xFB00, "ff"}, {0xFB01, 0xFB01, "fi"}, {0xFB02, 0xFB02, "fl"}, {0xFB03, 0xFB03, "ffi"}, {0xFB04, 0xFB04, "ffl"},
};

// Combining accents (a title typed in decomposed form): they belong to the letter before.
bool estAccentCombinant(char32_t c) { return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF); }

// The code point at `i`, moving `i` past it; a byte that starts no valid sequence stands
// for itself (it is then neither a letter nor an accent).
char32_t pointSuivant(const std::string& t, std::size_t& i) {
    const auto b = static_cast<unsigned char>(t[i]);
    const int n = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (n == 0 || i + static_cast<std::size_t>(n) >= t.size()) {
        ++i;
        return b;
    }
    char32_t c = b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const auto suite = static_cast<unsigned char>(t[i + k]);
        if ((suite & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (suite & 0x3F);
    }
    i += n + 1;
    return c;
}

constexpr std::size_t kLongueurNom = 60;

}  // namespace

std::string nomFichierIcs(const std::string& titre) {
    std::string s;
    bool tiret = false;
    const auto ajouter = [&](const char* lettres) {
        if (tiret && !s.empty()) s += '-';
        tiret = false;
        s += lettres;
    };
    for (std::size_t i = 0; i < titre.size();) {
        const char32_t c = pointSuivant(titre, i);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            const char l[2] = {static_cast<char>(c), 0};
            ajouter(l);
        } else if (c >= 'A' && c <= 'Z') {
            const char l[2] = {static_cast<char>(c - 'A' + 'a'), 0};
            ajouter(l);
        } else if (estAccentCombinant(c)) {
            // Part of the letter before: neither a letter nor a break.
        } else {
            const auto t = std::find_if(std::begin(kTranslitterations), std::end(kTranslitterations),
                                        [c](const Translitteration& x) { return c >= x.premier && c <= x.dernier; });
            if (t != std::end(kTranslitterations)) ajouter(t->lettres);
            else tiret = true;
        }
    }
    // Nothing but digits (a title in another script with a year): the default name leads.
    if (std::none_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; })) s = s.empty() ? "evenement" : "evenement-" + s;
    if (s.size() > kLongueurNom) {
        // After the last whole word that fits; inside the first word when it alone is longer.
        const auto coupe = s.rfind('-', kLongueurNom);
        s.resize(coupe == std::string::npos || coupe == 0 ? kLongueurNom : coupe);
    }
    return s + ".ics";
}

std::string uuidAleatoire(const SourceAleatoire& source) {
    unsigned char o[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t v = source();
        for (int k = 0; k < 4; ++k) o[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    o[6] = static_cast<unsigned char>((o[6] & 0x0F) | 0x40);
    o[8] = static_cast<unsigned char>((o[8] & 0x3F) | 0x80);
    char b[40];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", o[0], o[1], o[2], o[3],
                  o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12], o[13], o[14], o[15]);
    return b;
}

namespace {

constexpr std::int64_t kJour = 86400;

std::int64_t jourDe(std::int64_t secondes) { return (secondes >= 0 ? secondes : secondes - (kJour - 1)) / kJour; }

// "YYYYMMDDTHHMMSS", with a "Z" for a UTC instant.
std::string formatDateHeure(std::int64_t secondes, bool utc) {
    const std::int64_t jours = jourDe(secondes);
    const std::int64_t reste = secondes - jours * kJour;
    const Date d = dateDuJour(jours);
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02d%s", d.annee, d.mois, d.jour, static_cast<int>(reste / 3600),
                  static_cast<int>(reste / 60 % 60), static_cast<int>(reste % 60), utc ? "Z" : "");
    return b;
}
std::string formatUtc(std::int64_t secondes) { return formatDateHeure(secondes, true); }

std::string ligne(const std::string& nom, const std::string& valeur) { return plierLigneIcs(nom + ":" + valeur); }

[[noreturn]] void refuserLienNonWeb() {
    throw EngineError("lienNonWeb", "Le lien doit être une adresse web complète, commençant par http:// ou https://.");
}

bool lettreOuChiffre(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A URI is not TEXT: no backslash escaping. Only web addresses pass (another scheme could
// run a script or read a file when the link is opened), spaces are percent-encoded, and a
// line break or other control character is refused, so a link can never start a property
// of its own.
std::string lienSur(const std::string& lien) {
    if (lien.empty()) return lien;
    if (porteCaractereInterdit(lien, false))
        throw EngineError("lienInvalide", "Le lien ne doit contenir ni retour à la ligne ni caractère de contrôle.");
    const auto deux = lien.find(':');
    if (deux == std::string::npos) refuserLienNonWeb();
    std::string schema = lien.substr(0, deux);
    std::transform(schema.begin(), schema.end(), schema.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    if ((schema != "http" && schema != "https") || lien.compare(deux, 3, "://") != 0) refuserLienNonWeb();
    const std::size_t debut = deux + 3;
    const std::size_t fin = std::min(lien.find_first_of("/?#\\", debut), lien.size());
    std::string autorite = lien.substr(debut, fin - debut);
    if (const auto a = autorite.rfind('@'); a != std::string::npos) autorite.erase(0, a + 1);
    std::string hote = autorite, port;
    if (!autorite.empty() && autorite[0] == '[') {
        const auto f = autorite.find(']');
        if (f == std::string::npos || f == 1) refuserLienNonWeb();
        for (std::size_t i = 1; i < f; ++i) {
            const char c = autorite[i];
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') refuserLienNonWeb();
        }
        hote = autorite.substr(0, f + 1);
        const std::string reste = autorite.substr(f + 1);
        if (!reste.empty() && reste[0] != ':') refuserLienNonWeb();
        if (!reste.empty()) port = reste.substr(1);
    } else if (const auto p = autorite.rfind(':'); p != std::string::npos) {
        hote = autorite.substr(0, p);
        port = autorite.substr(p + 1);
        if (port.empty()) refuserLienNonWeb();
    }
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) || port.size() > 5) refuserLienNonWeb();
    if (hote.empty() || hote[0] != '[') {
        bool lettre = false;
        for (const char c0 : hote) {
            const auto c = static_cast<unsigned char>(c0);
            if (lettreOuChiffre(c) || c >= 0x80) lettre = true;
            else if (c != '-' && c != '.') refuserLienNonWeb();
        }
        if (!lettre) refuserLienNonWeb();
    }
    std::string s = schema;
    for (std::size_t i = deux; i < lien.size(); ++i) {
        if (lien[i] == ' ') s += "%20";
        else s += lien[i];
    }
    return s;
}

bool chiffres(const std::string& t, std::size_t debut, std::size_t n) {
    for (std::size_t i = debut; i < debut + n; ++i)
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    return true;
}

// DTSTAMP: "YYYYMMDDTHHMMSSZ", an instant that exists.
void verifierHorodatage(const std::string& h) {
    const auto refuser = [] {
        throw EngineError("argument", "Horodatage invalide : AAAAMMJJTHHMMSSZ attendu.", {{"champ", "horodatage"}});
    };
    if (h.size() != 16 || !chiffres(h, 0, 8) || h[8] != 'T' || !chiffres(h, 9, 6) || h[15] != 'Z') refuser();
    try {
        lireDate(h.substr(0, 4) + "-" + h.substr(4, 2) + "-" + h.substr(6, 2));
    } catch (const EngineError&) {
        refuser();
    }
    if (std::stoi(h.substr(9, 2)) > 23 || std::stoi(h.substr(11, 2)) > 59 || std::stoi(h.substr(13, 2)) > 60) refuser();
}

// ---- The zone of a repeating event ----------------------------------------------------

int joursDuMois(int annee, int mois) {
    const Date suivant = mois == 12 ? Date{annee + 1, 1, 1} : Date{annee, mois + 1, 1};
    return static_cast<int>(jourNumero(suivant) - jourNumero(Date{annee, mois, 1}));
}
int jourSemaine(std::int64_t jour) { return static_cast<int>(((jour + 4) % 7 + 7) % 7); }  // 0 = Sunday
const char* const kJours[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Wall seconds since 1970-01-01T00:00 of a local date and minute of the day.
std::int64_t mur(const Date& d, int minutes) { return (jourNumero(d) * 1440 + minutes) * 60; }

[[noreturn]] void refuserTransitions(const char* message) { throw EngineError("argument", message, {{"champ", "transitions"}}); }

void verifierFuseau(const EvenementIcs& e) {
    const auto& f = e.fuseau;
    const bool forme = f.size() <= 64 && f[0] != '/' && std::all_of(f.begin(), f.end(), [](char c) {
        return lettreOuChiffre(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '+' || c == '-' || c == '.';
    });
    if (!forme) throw EngineError("argument", "Fuseau horaire mal écrit (par exemple Europe/Paris).", {{"champ", "fuseau"}});
    if (e.transitions.size() > 10000) refuserTransitions("Trop de changements d’heure : 10 000 au plus.");
    const std::int64_t premier = jourNumero(Date{1, 1, 1}) * kJour, dernier = jourNumero(Date{9999, 12, 31}) * kJour + kJour - 1;
    for (std::size_t i = 0; i < e.transitions.size(); ++i) {
        const auto& t = e.transitions[i];
        if (t.instant < premier || t.instant > dernier) refuserTransitions("Changement d’heure hors des années 1 à 9999.");
        if (std::abs(t.avant) > 18 * 60 || std::abs(t.apres) > 18 * 60 || t.avant == t.apres)
            refuserTransitions("Changement d’heure invalide : deux décalages différents, de ±18 h au plus.");
        if (i > 0 && (t.instant <= e.transitions[i - 1].instant || t.avant != e.transitions[i - 1].apres))
            refuserTransitions("Les changements d’heure doivent se suivre dans l’ordre, chacun partant du décalage du précédent.");
    }
}

// The offset in force at a UTC instant, by the transitions (the given one when there are
// none).
int decalageA(const std::vector<TransitionFuseau>& t, std::int64_t instant, int sansTransition) {
    if (t.empty()) return sansTransition;
    const auto it = std::upper_bound(t.begin(), t.end(), instant, [](std::int64_t x, const TransitionFuseau& y) { return x < y.instant; });
    return it == t.begin() ? t.front().avant : std::prev(it)->apres;
}

// Whether `decalage` is in force within a day of the instant that it gives the wall time
// (a wall time skipped or repeated by a change has two readings); without transitions the
// zone keeps `fixe`.
bool decalageConcorde(const std::vector<TransitionFuseau>& t, std::int64_t murSecondes, int decalage, int fixe) {
    const std::int64_t instant = murSecondes - decalage * 60;
    if (decalageA(t, instant - kJour, fixe) == decalage) return true;
    for (const auto& x : t)
        if (x.instant > instant - kJour && x.instant <= instant + kJour && x.apres == decalage) return true;
    return false;
}

// The date of the last of `n` occurrences from `d`: a month or a year without that day
// (31 April, 29 February of a common year) has none, as a calendar expands the rule.
Date derniereOccurrence(const Date& d, const std::string& frequence, int n) {
    if (frequence == "DAILY") return dateDuJour(jourNumero(d) + (n - 1));
    if (frequence == "WEEKLY") return dateDuJour(jourNumero(d) + 7 * static_cast<std::int64_t>(n - 1));
    Date x = d;
    for (int compte = 1; compte < n;) {
        if (frequence == "MONTHLY") {
            x.mois = x.mois == 12 ? 1 : x.mois + 1;
            if (x.mois == 1) ++x.annee;
        } else {
            ++x.annee;
        }
        if (x.annee > 9999) return Date{9999, 12, 31};
        if (d.jour <= joursDuMois(x.annee, x.mois)) ++compte;
    }
    return x;
}

// Where each yearly rule stands in the set of rules a change can follow: for weekday w,
// bit 32·w + k − 1 is "the first w on or after day k" (k = 1…31, kept only when all seven
// candidate days exist that month) and bit 32·w + 31 "the last w of the month"; bit
// 224 + d − 1 is "day d".
using Regles = std::bitset<256>;
constexpr int kDernier = 31, kJourFixe = 224;

Regles reglesDe(const Date& d, int semaine) {
    Regles r;
    const int longueur = joursDuMois(d.annee, d.mois);
    for (int k = std::max(1, d.jour - 6); k <= d.jour; ++k)
        if (k + 6 <= longueur) r.set(static_cast<std::size_t>(32 * semaine + k - 1));
    if (d.jour + 7 > longueur) r.set(static_cast<std::size_t>(32 * semaine + kDernier));
    r.set(static_cast<std::size_t>(kJourFixe + d.jour - 1));
    return r;
}

// Changes of the same kind that recur one year after another on a common rule.
struct Serie {
    bool ete;
    int avant, apres, mois;
    std::int64_t secondeDuJour;
    int derniereAnnee;
    Regles regles;
    std::int64_t premierMur;  // the first onset, as a wall time in the offset before
    std::size_t nombre = 1;
};

// The rule a series is written with, among those all its changes follow: the first,
// second or third weekday, the last weekday, the fourth, a weekday on or after another
// day, a fixed day. Gives the RRULE's day parts and the date it names in `annee`.
std::pair<std::string, Date> regleEtDate(const Serie& s, int annee) {
    const int longueur = joursDuMois(annee, s.mois);
    for (int w = 0; w < 7; ++w) {
        // The last weekday before the fourth: changes on days 22 to 28 fit both, and the
        // rules in use name the last.
        int choisi = -1;
        for (const int k : {1, 8, 15})
            if (choisi < 0 && s.regles.test(static_cast<std::size_t>(32 * w + k - 1))) choisi = k;
        if (choisi < 0 && s.regles.test(static_cast<std::size_t>(32 * w + kDernier))) choisi = kDernier + 1;
        if (choisi < 0 && s.regles.test(static_cast<std::size_t>(32 * w + 22 - 1))) choisi = 22;
        for (int k = 1; choisi < 0 && k <= 31; ++k)
            if (s.regles.test(static_cast<std::size_t>(32 * w + k - 1))) choisi = k;
        if (choisi < 0) continue;
        const std::int64_t premierDuMois = jourNumero(Date{annee, s.mois, 1});
        if (choisi == kDernier + 1) {
            const std::int64_t dernierJour = premierDuMois + longueur - 1;
            const Date d = dateDuJour(dernierJour - (jourSemaine(dernierJour) - w + 7) % 7);
            return {std::string("BYDAY=-1") + kJours[w], d};
        }
        const std::int64_t depart = premierDuMois + choisi - 1;
        const Date d = dateDuJour(depart + (w - jourSemaine(depart) + 7) % 7);
        if (choisi % 7 == 1) return {"BYDAY=" + std::to_string(choisi / 7 + 1) + kJours[w], d};
        std::string jours;
        for (int k = choisi; k < choisi + 7; ++k) jours += (k > choisi ? "," : "") + std::to_string(k);
        return {std::string("BYDAY=") + kJours[w] + ";BYMONTHDAY=" + jours, d};
    }
    for (int j = 1; j <= 31; ++j)
        if (s.regles.test(static_cast<std::size_t>(kJourFixe + j - 1)))
            return {"BYMONTHDAY=" + std::to_string(j), Date{annee, s.mois, std::min(j, longueur)}};
    return {"", Date{annee, s.mois, 1}};  // not reached: a series follows at least its own day
}

std::string decalageTexte(int minutes) {
    char b[16];
    const int a = std::abs(minutes);
    std::snprintf(b, sizeof b, "%c%02d%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
    return b;
}

// The VTIMEZONE of the zone over the span that the event's repetition covers, from a year
// before its first start (wall time `debutMur`) to a year after its last end (`finMur`).
std::string ecrireFuseau(const EvenementIcs& e, std::int64_t debutMur, std::int64_t finMur) {
    const Date premier = dateDuJour(jourDe(debutMur));
    const Date veille{premier.annee - 1, premier.mois, std::min(premier.jour, joursDuMois(premier.annee - 1, premier.mois))};
    const std::int64_t ouvertureMur = mur(veille, 0);
    const std::int64_t ouverture = ouvertureMur - e.decalageDebut * 60;
    const std::int64_t cloture = finMur + 366 * kJour - e.decalageFin * 60;
    const std::int64_t debut = debutMur - e.decalageDebut * 60;

    std::vector<TransitionFuseau> t;
    for (const auto& x : e.transitions)
        if (x.instant >= ouverture && x.instant <= cloture) t.push_back(x);

    std::vector<Serie> series;
    std::vector<std::size_t> ouvertes;  // the series whose last change was a year ago or less
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::int64_t m = t[i].instant + t[i].avant * 60;
        const std::int64_t jour = jourDe(m);
        const Date d = dateDuJour(jour);
        const bool ete = t[i].apres > t[i].avant && (i + 1 == t.size() || t[i + 1].apres < t[i].apres);
        const Regles regles = reglesDe(d, jourSemaine(jour));
        const std::int64_t seconde = m - jour * kJour;
        ouvertes.erase(std::remove_if(ouvertes.begin(), ouvertes.end(), [&](std::size_t k) { return series[k].derniereAnnee < d.annee - 1; }),
                       ouvertes.end());
        const auto k = std::find_if(ouvertes.begin(), ouvertes.end(), [&](std::size_t j) {
            const Serie& x = series[j];
            return x.ete == ete && x.avant == t[i].avant && x.apres == t[i].apres && x.mois == d.mois && x.secondeDuJour == seconde &&
                   x.derniereAnnee == d.annee - 1 && (x.regles & regles).any();
        });
        if (k != ouvertes.end()) {
            Serie& x = series[*k];
            x.regles &= regles;
            x.derniereAnnee = d.annee;
            ++x.nombre;
        } else {
            series.push_back({ete, t[i].avant, t[i].apres, d.mois, seconde, d.annee, regles, m});
            ouvertes.push_back(series.size() - 1);
        }
    }

    std::string s = plierLigneIcs("BEGIN:VTIMEZONE") + ligne("TZID", e.fuseau);
    const auto observance = [&](bool ete, std::int64_t debutObservance, int de, int vers, const std::string& regle) {
        const char* nom = ete ? "DAYLIGHT" : "STANDARD";
        s += ligne("BEGIN", nom);
        s += ligne("DTSTART", formatDateHeure(debutObservance, false));
        s += ligne("TZOFFSETFROM", decalageTexte(de));
        s += ligne("TZOFFSETTO", decalageTexte(vers));
        if (!regle.empty()) s += ligne("RRULE", regle);
        s += ligne("END", nom);
    };
    if (t.empty() || t.front().instant > debut) {
        // Nothing changes before the start: the offset of the start holds from a year before.
        const int d = t.empty() ? decalageA(e.transitions, debut, e.decalageDebut) : t.front().avant;
        observance(false, ouvertureMur, d, d, "");
    }
    for (const auto& x : series) {
        std::string regle;
        if (x.nombre > 1) {
            const auto [jours, suivante] = regleEtDate(x, x.derniereAnnee + 1);
            regle = "FREQ=YEARLY;BYMONTH=" + std::to_string(x.mois) + ";" + jours;
            // Open when its next change would fall past the span, as the platform carries its
            // last rules on; bounded when the data shows it stop within the span.
            if (mur(suivante, 0) + x.secondeDuJour - x.avant * 60 <= cloture) regle += ";COUNT=" + std::to_string(x.nombre);
        }
        observance(x.ete, x.premierMur, x.avant, x.apres, regle);
    }
    s += plierLigneIcs("END:VTIMEZONE");
    return s;
}

}  // namespace

std::string horodatageMaintenant() {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return formatUtc(static_cast<std::int64_t>(s));
}

std::string genererIcs(const EvenementIcs& e) {
    const std::string titre = sansEspaces(e.titre);
    if (titre.empty()) throw EngineError("titreManquant", "Donnez un titre à l’événement.");
    const std::string lieu = sansEspaces(e.lieu), description = sansEspaces(e.description);
    verifierTexte(titre, "titre", "Le titre ne doit contenir ni retour à la ligne ni caractère de contrôle.");
    verifierTexte(lieu, "lieu", "Le lieu ne doit contenir ni retour à la ligne ni caractère de contrôle.");
    verifierTexte(description, "description",
                  "La description ne doit contenir aucun caractère de contrôle (les retours à la ligne sont permis).", true);
    verifierTexte(e.uid, "uid", "L’identifiant (UID) ne doit contenir ni retour à la ligne ni caractère de contrôle.");
    if (sansEspaces(e.debut).empty() || sansEspaces(e.fin).empty())
        throw EngineError("datesManquantes", "Indiquez une date de début et une date de fin.");
    static const std::vector<int> rappels = {0, 10, 15, 30, 60, 1440};
    if (std::find(rappels.begin(), rappels.end(), e.rappel) == rappels.end())
        throw EngineError("argument", "Rappel inconnu.", {{"champ", "rappel"}});
    static const std::vector<std::pair<std::string, std::string>> frequences = {
        {"quotidienne", "DAILY"}, {"hebdomadaire", "WEEKLY"}, {"mensuelle", "MONTHLY"}, {"annuelle", "YEARLY"}};
    std::string frequence;
    if (e.repetition != "aucune") {
        for (const auto& [k, v] : frequences)
            if (k == e.repetition) frequence = v;
        if (frequence.empty()) throw EngineError("argument", "Répétition inconnue.", {{"champ", "repetition"}});
        if (e.occurrences < 1 || e.occurrences > 999)
            throw EngineError("occurrences", "Le nombre de répétitions doit être compris entre 1 et 999.");
    }
    std::string statut;
    if (e.statut == "confirme") statut = "CONFIRMED";
    else if (e.statut == "provisoire") statut = "TENTATIVE";
    else if (e.statut == "annule") statut = "CANCELLED";
    else throw EngineError("argument", "Statut inconnu.", {{"champ", "statut"}});
    if (std::abs(e.decalageDebut) > 18 * 60 || std::abs(e.decalageFin) > 18 * 60)
        throw EngineError("argument", "Décalage horaire invalide.", {{"champ", "decalage"}});
    verifierHorodatage(e.horodatage);
    const std::string lien = lienSur(sansEspaces(e.lien));

    std::string dates, fuseau;
    if (e.journee) {
        const Moment a = lireMoment(e.debut, false), b = lireMoment(e.fin, false);
        const auto na = jourNumero(a.date), nb = jourNumero(b.date);
        if (nb < na) throw EngineError("finAvantDebut", "La fin doit être postérieure au début.");
        std::string da = ecrireDate(a.date), db = ecrireDate(dateDuJour(nb + 1));
        da.erase(std::remove(da.begin(), da.end(), '-'), da.end());
        db.erase(std::remove(db.begin(), db.end(), '-'), db.end());
        dates += ligne("DTSTART;VALUE=DATE", da);
        dates += ligne("DTEND;VALUE=DATE", db);  // exclusive: the day after the last one
    } else {
        const Moment a = lireMoment(e.debut, true), b = lireMoment(e.fin, true);
        const std::int64_t ma = mur(a.date, a.minutes), mb = mur(b.date, b.minutes);
        const std::int64_t ta = ma - e.decalageDebut * 60, tb = mb - e.decalageFin * 60;
        if (tb <= ta) throw EngineError("finAvantDebut", "La fin doit être postérieure au début.");
        if (!frequence.empty() && !e.fuseau.empty()) {
            // Local times in the zone, so that each occurrence keeps its hour across the
            // changes of clock.
            verifierFuseau(e);
            if (!decalageConcorde(e.transitions, ma, e.decalageDebut, e.decalageDebut) ||
                !decalageConcorde(e.transitions, mb, e.decalageFin, e.decalageDebut))
                refuserTransitions("Les changements d’heure du fuseau ne concordent pas avec les décalages du début et de la fin.");
            const Date derniere = derniereOccurrence(a.date, frequence, e.occurrences);
            fuseau = ecrireFuseau(e, ma, mur(derniere, a.minutes) + (mb - ma));
            dates += ligne("DTSTART;TZID=" + e.fuseau, formatDateHeure(ma, false));
            dates += ligne("DTEND;TZID=" + e.fuseau, formatDateHeure(mb, false));
        } else {
            dates += ligne("DTSTART", formatUtc(ta));
            dates += ligne("DTEND", formatUtc(tb));
        }
    }

    std::string s;
    for (const char* l : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quorix//Generateur ICS//FR", "CALSCALE:GREGORIAN", "METHOD:PUBLISH"})
        s += plierLigneIcs(l);
    s += fuseau;
    s += plierLigneIcs("BEGIN:VEVENT");
    s += ligne("UID", e.uid);
    s += ligne("DTSTAMP", e.horodatage);
    s += dates;
    s += ligne("SUMMARY", echapperTexteIcs(titre));
    if (!lieu.empty()) s += ligne("LOCATION", echapperTexteIcs(lieu));
    if (!description.empty()) s += ligne("DESCRIPTION", echapperTexteIcs(description));
    if (!lien.empty()) s += ligne("URL", lien);
    if (!frequence.empty()) s += ligne("RRULE", "FREQ=" + frequence + ";COUNT=" + std::to_string(e.occurrences));
    s += ligne("STATUS", statut);
    s += ligne("TRANSP", e.occupe ? "OPAQUE" : "TRANSPARENT");
    if (e.rappel > 0) {
        s += plierLigneIcs("BEGIN:VALARM");
        s += ligne("ACTION", "DISPLAY");
        s += ligne("DESCRIPTION", echapperTexteIcs(titre));
        s += ligne("TRIGGER", "-PT" + std::to_string(e.rappel) + "M");
        s += plierLigneIcs("END:VALARM");
    }
    s += plierLigneIcs("END:VEVENT");
    s += plierLigneIcs("END:VCALENDAR");
    return s;
}

}  // namespace quorix::everyday::mecanismes
