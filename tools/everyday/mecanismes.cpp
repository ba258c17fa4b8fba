/*
 * Draws names and numbers at random, counts working days, writes calendar event files, measures
 * countdowns and converts local times to instants. The entry points near the end read arguments,
 * call the plain functions above them and wrap the outcome in a Result; the last function
 * registers them. Dates travel as day numbers counted from 1970-01-01, so the holiday, event,
 * countdown and clock code share one calendar arithmetic. Validation throws EngineError, so a
 * caller gets either a full result or a refusal. Nothing here keeps state between calls.
 */
#include "mecanismes.h"

#include "engine.h"
#include "money.h"
#include "registre.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <sys/random.h>
#else
#include <unistd.h>
#endif

namespace quorix::everyday::mecanismes {

using engine::EngineError;

// ---- Random draw ----------------------------------------------------------------------

std::vector<std::string> melanger(std::vector<std::string> liste, const SourceAleatoire& source) {
    // The test runs before the decrement, so the body sees size - 1 down to 1, and lists of zero
    // or one item skip the loop. Drawing among i + 1 values lets an item stay where it is; drawing
    // among i would make some orders impossible.
    for (std::size_t i = liste.size(); i-- > 1;) {
        const auto j = static_cast<std::size_t>(entierAleatoire(i + 1, source));
        std::swap(liste[i], liste[j]);
    }
    return liste;
}

std::vector<std::string> lireNoms(const std::string& texte) {
    std::vector<std::string> noms;
    std::size_t debut = 0;
    // The bound is inclusive so that an empty text still gets one pass. Setting debut to fin + 1
    // after the last line moves it past the size and ends the loop.
    while (debut <= texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        // Counting "\r" as white space is what makes "\r\n" texts work, since the split is on "\n"
        // alone. The test covers ASCII only, so a no-break space stays part of the name.
        const auto espace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
        while (!ligne.empty() && espace(ligne.back())) ligne.pop_back();
        std::size_t p = 0;
        while (p < ligne.size() && espace(ligne[p])) ++p;
        // Reaching the end of the line means it held nothing but white space, so no name is added.
        // Duplicates are kept as separate entries.
        if (p < ligne.size()) noms.push_back(ligne.substr(p));
        debut = fin + 1;
    }
    return noms;
}

namespace {
// Both the refusal in tirerNombres and the {max} figure in its message come from this constant.
constexpr int kTiragesMax = 10000;

// Rounds and clamps a typed count to bas…haut. NaN and both infinities give bas, even plus
// infinity. Clamping comes before the cast because converting an out-of-range double to int is
// undefined. Callers must ensure bas <= haut, which is why the list checks run first.
int borne(double v, int bas, int haut) {
    if (!std::isfinite(v)) return bas;
    return static_cast<int>(std::clamp(std::round(v), double(bas), double(haut)));
}

void exigerNoms(const std::vector<std::string>& noms) {
    if (noms.empty()) throw EngineError("listeVide", "Saisissez au moins un nom, un par ligne.");
}
}  // namespace

std::vector<std::int64_t> tirerNombres(double min, double max, double nombre, const SourceAleatoire& source) {
    // The limit of 9e15 sits just under 2^53, where a double still holds each whole number
    // exactly. It also keeps haut - bas, at most 1.8e16, well inside 64 bits.
    if (!std::isfinite(min) || !std::isfinite(max) || std::fabs(min) > 9e15 || std::fabs(max) > 9e15)
        throw EngineError("bornesTropEloignees", "L’écart entre les bornes est trop grand.");
    const auto bas = static_cast<std::int64_t>(std::round(min));
    const auto haut = static_cast<std::int64_t>(std::round(max));
    if (haut < bas)
        throw EngineError("bornesInvalides", "Le maximum doit être supérieur ou égal au minimum.");
    // Checked before borne, which would otherwise quietly cut the count to the maximum. A count
    // that is not finite skips this test and becomes 1.
    if (std::isfinite(nombre) && std::round(nombre) > kTiragesMax)
        throw EngineError("tropDeTirages", "Tirez au plus {max} nombres à la fois.", {{"max", kTiragesMax}});
    const int n = borne(nombre, 1, kTiragesMax);
    // Both bounds can be drawn, hence the + 1: 1 to 6 gives a width of 6, and equal bounds give 1.
    const auto largeur = static_cast<std::uint64_t>(haut - bas) + 1;
    if (largeur > (std::uint64_t{1} << 32))
        throw EngineError("bornesTropEloignees", "L’écart entre les bornes est trop grand.");
    std::vector<std::int64_t> valeurs;
    valeurs.reserve(n);
    // The draw falls in 0…largeur - 1, so adding bas covers the range from bas to haut, negative
    // bounds included.
    for (int i = 0; i < n; ++i) valeurs.push_back(bas + static_cast<std::int64_t>(entierAleatoire(largeur, source)));
    return valeurs;
}

TirageNoms tirerNoms(const std::vector<std::string>& noms, double nombre, const SourceAleatoire& source) {
    exigerNoms(noms);
    const int n = borne(nombre, 1, static_cast<int>(noms.size()));
    // The whole list is shuffled and then cut, so one entry cannot win twice. A name typed on two
    // lines is two entries and can.
    auto ordre = melanger(noms, source);
    ordre.resize(n);
    return {std::move(ordre), core::arrondi(100.0 / static_cast<double>(noms.size()), 2)};
}

std::vector<std::vector<std::string>> formerEquipes(const std::vector<std::string>& noms, double equipes,
                                                    const SourceAleatoire& source) {
    exigerNoms(noms);
    if (noms.size() < 2) throw EngineError("pasAssezDeNoms", "Il faut au moins deux noms pour former des équipes.");
    // At least two names are present here, so the clamp has a valid range and there are never more
    // teams than names.
    const int n = borne(equipes, 2, static_cast<int>(noms.size()));
    std::vector<std::vector<std::string>> resultat(n);
    const auto ordre = melanger(noms, source);
    // Dealing in turn keeps team sizes within one of each other and leaves no team empty: 7 names
    // in 3 teams give 3, 2 and 2.
    for (std::size_t i = 0; i < ordre.size(); ++i) resultat[i % n].push_back(ordre[i]);
    return resultat;
}

// ---- Working days -----------------------------------------------------------------------

namespace {
// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool bissextile(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }
// The month must already be known to lie in 1…12, since it indexes the table directly.
int joursDuMois(int a, int m) {
    static const int j[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && bissextile(a) ? 29 : j[m - 1];
}
void refuserDate() { throw EngineError("dateInvalide", "Saisissez une date valide (entre 1583 et 9999)."); }
// Positions past the end count as non-digits, so a short string returns false instead of being
// read out of bounds.
bool chiffres(const std::string& s, std::size_t debut, std::size_t n) {
    for (std::size_t i = debut; i < debut + n; ++i)
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    return true;
}
// Call only after chiffres has accepted the same range: std::stoi throws its own exception type on
// text without digits.
int valeur(const std::string& s, std::size_t debut, std::size_t n) { return std::stoi(s.substr(debut, n)); }
}  // namespace

Date lireDate(const std::string& t) {
    // The exact length and fixed separators refuse forms such as "2024-5-1". refuserDate throws,
    // so the conversions below only ever see digits.
    if (t.size() != 10 || !chiffres(t, 0, 4) || t[4] != '-' || !chiffres(t, 5, 2) || t[7] != '-' || !chiffres(t, 8, 2))
        refuserDate();
    const Date d{valeur(t, 0, 4), valeur(t, 5, 2), valeur(t, 8, 2)};
    // The month tests come before joursDuMois so that short-circuiting protects its table. No
    // upper year test is needed, as four digits stop at 9999.
    if (d.annee < 1583 || d.mois < 1 || d.mois > 12 || d.jour < 1 || d.jour > joursDuMois(d.annee, d.mois)) refuserDate();
    return d;
}

std::string ecrireDate(const Date& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.annee, d.mois, d.jour);
    return b;
}

// Days from civil and back (proleptic Gregorian), by eras of 400 years.
std::int64_t jourNumero(const Date& d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no later month.
    const std::int64_t y = d.annee - (d.mois <= 2);
    // Integer division truncates towards zero; subtracting 399 first makes negative years round
    // down to the right era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    const std::int64_t doy = (153 * (d.mois + (d.mois > 2 ? -3 : 9)) + 2) / 5 + d.jour - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years always has 146097 days. The last constant puts zero at 1970-01-01: that
    // date gives 4 * 146097 + 135080 = 719468.
    return era * 146097 + doe - 719468;
}

// Exact inverse of jourNumero; both must keep the same March-based year and the same shift, or
// dates would no longer survive the round trip.
Date dateDuJour(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Removes the leap days before dividing by 365: one per 1460 days, less those that century
    // years skip. The last term keeps the final day of an era, 146096, in year 399 instead of 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 10 and 11 counted from March are January and February, which is also why the year
    // gets one more on the next line.
    const int mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (mois <= 2)), mois, jour};
}

int jourSemaine(const Date& d) {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t n = jourNumero(d);
    // Day 0 gives 3 + 1 = 4. The extra + 7 and % 7 are for days before 1970, where % can be
    // negative: day -4 gives -1, then 6, then 7, a Sunday.
    return static_cast<int>(((n + 3) % 7 + 7) % 7) + 1;
}

// All divisions are whole-number ones and must stay so. For 2024, h = 4, l = 5 and m = 0, so x =
// 123; 123 / 31 = 3 and 123 % 31 + 1 = 31, which is 31 March.
Date paques(int Y) {
    const int a = Y % 19, b = Y / 100, c = Y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int x = h + l - 7 * m + 114;
    return {Y, x / 31, x % 31 + 1};
}

std::vector<JourFerie> joursFeries(int annee, const std::string& pays) {
    // Refused before any date is built, so an unknown code cannot pass for a country without
    // holidays. "aucun" is the way to ask for none.
    if (pays != "fr" && pays != "be" && pays != "lu" && pays != "ch" && pays != "aucun")
        throw EngineError("argument", "Pays inconnu : " + pays + ".", {{"champ", "pays"}});
    std::vector<JourFerie> f;
    if (pays == "aucun") return f;
    const std::int64_t e = jourNumero(paques(annee));
    const auto fixe = [&](int mois, int jour, const char* cle) { f.push_back({{annee, mois, jour}, cle}); };
    // Offsets count from Easter Sunday and go through day numbers, so month ends need no care:
    // Easter on 31 March 2024 plus 39 gives 9 May.
    const auto mobile = [&](int decalage, const char* cle) { f.push_back({dateDuJour(e + decalage), cle}); };
    fixe(1, 1, "nouvelAn");
    if (pays == "ch") mobile(-2, "vendrediSaint");
    mobile(1, "lundiPaques");
    mobile(39, "ascension");
    mobile(50, "lundiPentecote");
    fixe(12, 25, "noel");
    if (pays == "ch") {
        fixe(8, 1, "feteNationaleSuisse");
    } else {
        fixe(8, 15, "assomption");
        fixe(5, 1, "feteTravail");
        fixe(11, 1, "toussaint");
    }
    if (pays == "fr") {
        fixe(5, 8, "victoire1945");
        fixe(7, 14, "feteNationale");
        fixe(11, 11, "armistice");
    } else if (pays == "be") {
        fixe(7, 21, "feteNationaleBelge");
        fixe(11, 11, "armistice");
    } else if (pays == "lu") {
        fixe(5, 9, "journeeEurope");
        fixe(6, 23, "feteNationaleLuxembourg");
        fixe(12, 26, "saintEtienne");
    }
    // Entries were added by kind, not by date, and compterJoursOuvres needs them in order. The
    // stable sort keeps the order of insertion on a shared date: on 1 May 2008, "ascension" stays
    // before "feteTravail".
    std::stable_sort(f.begin(), f.end(), [](const JourFerie& a, const JourFerie& b) { return jourNumero(a.date) < jourNumero(b.date); });
    return f;
}

// Walks the range day by day and sorts each day into the counts. For "fr" from 1 to 12 May 2024,
// the 1st, 8th and 9th are weekday holidays, which gives 5 ouvres, 7 ouvrables, 12 calendaires and
// 3 feriesDeduits.
JoursOuvres compterJoursOuvres(Date debut, Date fin, const std::string& pays) {
    std::int64_t a = jourNumero(debut), b = jourNumero(fin);
    if (b < a) {
        // The numbers and the dates are swapped together: the walk uses the numbers, while the
        // year loop and the reported range use the dates.
        std::swap(a, b);
        std::swap(debut, fin);
    }
    // 36525 is 100 years of 365.25 days. The bound also limits the length of the walk below.
    if (b - a >= 36525) throw EngineError("periodeTropLongue", "La période ne peut pas dépasser 100 ans.");
    JoursOuvres r;
    r.debut = debut;
    r.fin = fin;
    r.calendaires = static_cast<int>(b - a + 1);
    // The holidays of every year met, then a walk over the days. Two holidays may fall on
    // the same date (Ascension on 1 May): both are listed, the day counts once.
    std::vector<JourFerie> feries;
    // Years are taken in rising order and each list is sorted, so feries ends up in date order.
    // The walk depends on that, because its index k only moves forward.
    for (int annee = debut.annee; annee <= fin.annee; ++annee)
        for (auto& f : joursFeries(annee, pays))
            if (const auto n = jourNumero(f.date); n >= a && n <= b) feries.push_back(f);
    std::size_t k = 0;
    for (std::int64_t n = a; n <= b; ++n) {
        const Date d = dateDuJour(n);
        const int js = jourSemaine(d);
        bool ferie = false;
        // A loop rather than a single test, so that k passes both holidays of a shared date.
        // Otherwise the second one would block all that follow.
        while (k < feries.size() && jourNumero(feries[k].date) == n) {
            r.feries.push_back({feries[k], js >= 6});
            ferie = true;
            ++k;
        }
        if (ferie) {
            // Runs once per date, however many holidays fall on it. A holiday on a Saturday is not
            // counted here, though it does lower ouvrables.
            if (js <= 5) ++r.feriesDeduits;
            continue;
        }
        if (js <= 5) ++r.ouvres;
        if (js <= 6) ++r.ouvrables;
    }
    return r;
}

// ---- Calendar event file ------------------------------------------------------------------

std::string echapperTexteIcs(const std::string& t) {
    std::string s;
    s.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        // Escaping happens in one pass over the input, so backslashes added to the output are
        // never escaped again.
        if (c == '\\' || c == ';' || c == ',') {
            s += '\\';
            s += c;
        } else if (c == '\r') {
            s += "\\n";
            // Skips the "\n" of a "\r\n" pair, which would otherwise give two line breaks.
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            s += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            // Other control characters are not allowed in a content line: dropped.
        } else {
            // UTF-8 bytes arrive here unchanged because the control test compares as unsigned; as
            // signed chars they could be negative and be dropped.
            s += c;
        }
    }
    return s;
}

std::string plierLigneIcs(const std::string& ligne) {
    std::string s;
    std::size_t p = 0;
    // The limit is in bytes, not characters. Later pieces get 74 because their leading space takes
    // one: 200 ASCII bytes split into 75, 74 and 51.
    std::size_t max = 75;
    // The body runs at least once, so an empty line still yields its CRLF.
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

std::string nomFichierIcs(const std::string& titre) {
    std::string s;
    bool tiret = false;
    for (const char c0 : titre) {
        char c = c0;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            // The dash waits for the next kept character, so none starts or ends the name and a
            // run gives only one. Accented letters count as outside: "Fête d'été" becomes
            // "f-te-d-t.ics".
            if (tiret && !s.empty()) s += '-';
            tiret = false;
            s += c;
        } else {
            tiret = true;
        }
    }
    return (s.empty() ? std::string("evenement") : s) + ".ics";
}

std::string uuidAleatoire(const SourceAleatoire& source) {
    unsigned char o[16];
    for (int i = 0; i < 16; i += 4) {
        // Four draws of 32 bits fill the 16 bytes, lowest byte first, so a fixed source gives the
        // same UUID on any platform.
        const std::uint32_t v = source();
        for (int k = 0; k < 4; ++k) o[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // These two lines overwrite six bits with the version (4) and the variant, leaving 122 random
    // bits.
    o[6] = static_cast<unsigned char>((o[6] & 0x0F) | 0x40);
    o[8] = static_cast<unsigned char>((o[8] & 0x3F) | 0x80);
    char b[40];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", o[0], o[1], o[2], o[3],
                  o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12], o[13], o[14], o[15]);
    return b;
}

namespace {
std::string formatUtc(std::int64_t secondes) {
    // Rounds down for instants before 1970, so the remainder stays in 0…86399: second -1 gives day
    // -1 and 23:59:59.
    const std::int64_t jours = (secondes >= 0 ? secondes : secondes - 86399) / 86400;
    const std::int64_t reste = secondes - jours * 86400;
    const Date d = dateDuJour(jours);
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02dZ", d.annee, d.mois, d.jour, static_cast<int>(reste / 3600),
                  static_cast<int>(reste / 60 % 60), static_cast<int>(reste % 60));
    return b;
}

struct Moment {
    Date date;
    int minutes = 0;  // since midnight
};

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]" (seconds ignored).
Moment lireMoment(const std::string& t, bool heureExigee) {
    // Too short to hold a date is reported as missing rather than invalid. It also guarantees the
    // ten characters that substr takes below.
    if (t.size() < 10) throw EngineError("datesManquantes", "Indiquez une date de début et une date de fin.");
    Moment m{lireDate(t.substr(0, 10)), 0};
    if (t.size() == 10) {
        // A bare date means midnight for an all-day event, but a timed one must not get an hour
        // nobody typed.
        if (heureExigee) throw EngineError("datesManquantes", "Indiquez une date de début et une date de fin.");
        return m;
    }
    if ((t[10] != 'T' && t[10] != ' ') || t.size() < 16 || !chiffres(t, 11, 2) || t[13] != ':' || !chiffres(t, 14, 2))
        refuserDate();
    const int h = valeur(t, 11, 2), mi = valeur(t, 14, 2);
    if (h > 23 || mi > 59) refuserDate();
    m.minutes = h * 60 + mi;
    return m;
}

// Name and value are folded together, so the byte limit covers both. The value is written as
// given; free text has to be escaped before the call.
std::string ligne(const std::string& nom, const std::string& valeur) { return plierLigneIcs(nom + ":" + valeur); }

// A URI is not TEXT: no backslash escaping. Spaces are percent-encoded and a line break
// or other control character is refused, so a link can never start a property of its own.
std::string lienSur(const std::string& lien) {
    std::string s;
    for (const char c : lien) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw EngineError("lienInvalide", "Le lien ne doit contenir ni retour à la ligne ni caractère de contrôle.");
        if (c == ' ') s += "%20";
        else s += c;
    }
    return s;
}

// Text made only of blanks comes back empty, which the required and optional field checks in
// genererIcs rely on.
std::string sansEspaces(const std::string& t) {
    std::size_t a = 0, b = t.size();
    while (a < b && (t[a] == ' ' || t[a] == '\t' || t[a] == '\r' || t[a] == '\n')) ++a;
    while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t' || t[b - 1] == '\r' || t[b - 1] == '\n')) --b;
    return t.substr(a, b - a);
}
}  // namespace

std::string horodatageMaintenant() {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return formatUtc(static_cast<std::int64_t>(s));
}

// Checks the options first, then writes the properties in order; date errors surface midway. A
// throw discards the partial text, so no incomplete calendar is returned.
std::string genererIcs(const EvenementIcs& e) {
    const std::string titre = sansEspaces(e.titre);
    if (titre.empty()) throw EngineError("titreManquant", "Donnez un titre à l’événement.");
    if (sansEspaces(e.debut).empty() || sansEspaces(e.fin).empty())
        throw EngineError("datesManquantes", "Indiquez une date de début et une date de fin.");
    static const std::vector<int> rappels = {0, 10, 15, 30, 60, 1440};
    if (std::find(rappels.begin(), rappels.end(), e.rappel) == rappels.end())
        throw EngineError("argument", "Rappel inconnu.", {{"champ", "rappel"}});
    static const std::vector<std::pair<std::string, std::string>> frequences = {
        {"quotidienne", "DAILY"}, {"hebdomadaire", "WEEKLY"}, {"mensuelle", "MONTHLY"}, {"annuelle", "YEARLY"}};
    // Empty stands for no repetition, and also marks an unknown name after the search. The count
    // is checked only for events that repeat.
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
    const std::string lien = lienSur(sansEspaces(e.lien));

    std::string s;
    for (const char* l : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quorix//Generateur ICS//FR", "CALSCALE:GREGORIAN",
                          "METHOD:PUBLISH", "BEGIN:VEVENT"})
        s += plierLigneIcs(l);
    s += ligne("UID", e.uid);
    s += ligne("DTSTAMP", e.horodatage);
    if (e.journee) {
        const Moment a = lireMoment(e.debut, false), b = lireMoment(e.fin, false);
        const auto na = jourNumero(a.date), nb = jourNumero(b.date);
        // An all-day event may end on the day it starts: 1 May to 1 May is written as 20240501 and
        // 20240502.
        if (nb < na) throw EngineError("finAvantDebut", "La fin doit être postérieure au début.");
        std::string da = ecrireDate(a.date), db = ecrireDate(dateDuJour(nb + 1));
        da.erase(std::remove(da.begin(), da.end(), '-'), da.end());
        db.erase(std::remove(db.begin(), db.end(), '-'), db.end());
        s += ligne("DTSTART;VALUE=DATE", da);
        s += ligne("DTEND;VALUE=DATE", db);  // exclusive: the day after the last one
    } else {
        const Moment a = lireMoment(e.debut, true), b = lireMoment(e.fin, true);
        // Each end is brought to UTC with its own offset: 10:00 at 120 minutes becomes 08:00.
        // Comparing afterwards is what allows a trip whose arrival reads earlier on the local
        // clock than its departure.
        const std::int64_t ta = (jourNumero(a.date) * 1440 + a.minutes - e.decalageDebut) * 60;
        const std::int64_t tb = (jourNumero(b.date) * 1440 + b.minutes - e.decalageFin) * 60;
        if (tb <= ta) throw EngineError("finAvantDebut", "La fin doit être postérieure au début.");
        s += ligne("DTSTART", formatUtc(ta));
        s += ligne("DTEND", formatUtc(tb));
    }
    s += ligne("SUMMARY", echapperTexteIcs(titre));
    if (const auto lieu = sansEspaces(e.lieu); !lieu.empty()) s += ligne("LOCATION", echapperTexteIcs(lieu));
    if (const auto description = sansEspaces(e.description); !description.empty())
        s += ligne("DESCRIPTION", echapperTexteIcs(description));
    if (!lien.empty()) s += ligne("URL", lien);
    // COUNT includes the first occurrence, so weekly with 10 means the event itself and nine more.
    if (!frequence.empty()) s += ligne("RRULE", "FREQ=" + frequence + ";COUNT=" + std::to_string(e.occurrences));
    s += ligne("STATUS", statut);
    s += ligne("TRANSP", e.occupe ? "OPAQUE" : "TRANSPARENT");
    // Zero means no reminder, so the whole alarm block is left out.
    if (e.rappel > 0) {
        s += plierLigneIcs("BEGIN:VALARM");
        s += ligne("ACTION", "DISPLAY");
        // A display alarm needs its own description, separate from the event's; the title serves
        // here.
        s += ligne("DESCRIPTION", echapperTexteIcs(titre));
        s += ligne("TRIGGER", "-PT" + std::to_string(e.rappel) + "M");
        s += plierLigneIcs("END:VALARM");
    }
    s += plierLigneIcs("END:VEVENT");
    s += plierLigneIcs("END:VCALENDAR");
    return s;
}

// ---- Countdown ---------------------------------------------------------------------------

Ecart ecartEntre(double maintenantMs, double cibleMs) {
    constexpr double kLimite = 8.64e15;  // the range of a JavaScript date
    if (!std::isfinite(maintenantMs) || !std::isfinite(cibleMs) || std::fabs(maintenantMs) > kLimite || std::fabs(cibleMs) > kLimite)
        throw EngineError("dateInvalide", "Saisissez une date valide (entre 1583 et 9999).");
    const auto a = static_cast<std::int64_t>(std::floor(maintenantMs));
    const auto b = static_cast<std::int64_t>(std::floor(cibleMs));
    Ecart e{};
    // Equal instants count as passed, so a countdown that reaches zero reports passe. Taking the
    // difference by case keeps totalMs at zero or above.
    e.passe = b <= a;
    e.totalMs = e.passe ? a - b : b - a;
    // Leftover milliseconds are dropped, not rounded: 999 ms shows zero seconds. 90061000 ms
    // splits into 1 day, 1 hour, 1 minute and 1 second.
    std::int64_t s = e.totalMs / 1000;
    e.jours = s / 86400;
    s %= 86400;
    e.heures = s / 3600;
    e.minutes = s / 60 % 60;
    e.secondes = s % 60;
    return e;
}

// ---- World clock -------------------------------------------------------------------------

double heureLocaleMs(const std::string& texte) {
    const Moment m = lireMoment(sansEspaces(texte), true);
    return static_cast<double>((jourNumero(m.date) * 1440 + m.minutes) * 60000);
}

double instantSelonDecalage(double localMs, double decalageMinutes) {
    if (!std::isfinite(localMs) || !std::isfinite(decalageMinutes) || std::fabs(decalageMinutes) > 18 * 60)
        throw EngineError("argument", "Décalage horaire invalide.", {{"champ", "decalage"}});
    // Offsets are positive east of UTC, hence the subtraction: a wall time of 10:00 at 120 minutes
    // is 08:00 UTC.
    return localMs - decalageMinutes * 60000;
}

double instantDepuisLocal(double localMs, const DecalageZone& decalage) {
    const double d1 = decalage(localMs);
    const double premier = instantSelonDecalage(localMs, d1);
    const double d2 = decalage(premier);
    const double instant = instantSelonDecalage(localMs, d2);
    // Reads the answer back as a wall time. In Paris on 31 March 2024, 02:30 does not exist: the
    // offsets met are 120 then 60, and the candidate 01:30 UTC reads back as 03:30.
    if (instant + decalage(instant) * 60000 == localMs) return instant;
    // Only skipped times get here. Taking the smaller offset, 60 in the Paris case, gives 01:30
    // UTC, shown there as 03:30. The larger would give 00:30 UTC, shown as 01:30, before the gap.
    return instantSelonDecalage(localMs, std::min(d1, d2));
}

// ---- Entry points -------------------------------------------------------------------------

namespace {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::number;
using engine::text;

Result tirage(const Call& c) {
    const std::string mode = text(c.args, "mode", "nombres");
    const SourceAleatoire source = aleaSysteme;
    if (mode == "nombres") {
        const auto v = tirerNombres(number(c.args, "min"), number(c.args, "max"), number(c.args, "nombre", 1), source);
        return {{{"nombres", v}}, {}};
    }
    const auto noms = lireNoms(text(c.args, "liste"));
    if (mode == "noms") {
        const auto r = tirerNoms(noms, number(c.args, "nombre", 1), source);
        return {{{"gagnants", r.gagnants}, {"chance", r.chance}, {"participants", noms.size()}}, {}};
    }
    if (mode == "ordre") {
        // Needed here because melanger accepts an empty list; the other name modes make this check
        // themselves.
        exigerNoms(noms);
        return {{{"ordre", melanger(noms, source)}}, {}};
    }
    if (mode == "equipes") return {{{"equipes", formerEquipes(noms, number(c.args, "equipes", 2), source)}}, {}};
    throw EngineError("argument", "Mode inconnu : " + mode + ".", {{"champ", "mode"}});
}

Result joursOuvres(const Call& c) {
    const auto r = compterJoursOuvres(lireDate(text(c.args, "debut")), lireDate(text(c.args, "fin")), text(c.args, "pays", "fr"));
    Json feries = Json::array();
    for (const auto& f : r.feries)
        feries.push_back({{"date", ecrireDate(f.ferie.date)}, {"cle", f.ferie.cle}, {"weekEnd", f.weekEnd}});
    return {{{"ouvres", r.ouvres}, {"ouvrables", r.ouvrables}, {"calendaires", r.calendaires}, {"feriesDeduits", r.feriesDeduits},
             {"feries", feries}, {"debut", ecrireDate(r.debut)}, {"fin", ecrireDate(r.fin)}},
            {}};
}

Result paquesEntree(const Call& c) {
    const double a = number(c.args, "annee");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. A
    // fraction is cut off by the cast.
    if (!(a >= 1583 && a <= 9999)) throw EngineError("dateInvalide", "Saisissez une date valide (entre 1583 et 9999).");
    return {{{"date", ecrireDate(paques(static_cast<int>(a)))}}, {}};
}

bool booleen(const Json& args, const char* cle, bool defaut) {
    // An explicit null counts as absent. Other types are refused rather than converted, so the
    // text "false" cannot pass for true.
    if (!args.contains(cle) || args[cle].is_null()) return defaut;
    if (!args[cle].is_boolean()) throw EngineError("argument", std::string("Valeur vraie ou fausse attendue : ") + cle + ".", {{"champ", cle}});
    return args[cle].get<bool>();
}

int entier(const Json& args, const char* cle, int defaut) {
    const double v = number(args, cle, defaut);
    // The finiteness test comes first, and the limit of 1e6 keeps the cast to int in range.
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e6)
        throw EngineError("argument", std::string("Nombre entier attendu : ") + cle + ".", {{"champ", cle}});
    return static_cast<int>(v);
}

Result ics(const Call& c) {
    EvenementIcs e;
    e.titre = text(c.args, "titre");
    e.lieu = text(c.args, "lieu");
    e.description = text(c.args, "description");
    e.lien = text(c.args, "lien");
    e.debut = text(c.args, "debut");
    e.fin = text(c.args, "fin");
    e.decalageDebut = entier(c.args, "decalageDebut", 0);
    e.decalageFin = entier(c.args, "decalageFin", 0);
    e.journee = booleen(c.args, "journee", false);
    e.occupe = booleen(c.args, "occupe", true);
    e.rappel = entier(c.args, "rappel", 0);
    e.repetition = text(c.args, "repetition", "aucune");
    e.occurrences = entier(c.args, "occurrences", 10);
    e.statut = text(c.args, "statut", "confirme");
    e.uid = text(c.args, "uid");
    // A caller may pass its own UID and time stamp, which makes the output repeatable; a fresh UID
    // would make a calendar see a new event.
    if (e.uid.empty()) e.uid = uuidAleatoire(aleaSysteme);
    e.horodatage = text(c.args, "horodatage");
    if (e.horodatage.empty()) e.horodatage = horodatageMaintenant();
    const std::string contenu = genererIcs(e);
    const std::string nom = nomFichierIcs(e.titre);
    // The same content goes out twice: as text in the values and as bytes in the attached file,
    // under the same name.
    return {{{"texte", contenu}, {"nom", nom}}, {{nom, "text/calendar", std::vector<std::uint8_t>(contenu.begin(), contenu.end())}}};
}

Result compteARebours(const Call& c) {
    const auto e = ecartEntre(number(c.args, "maintenant"), number(c.args, "cible"));
    return {{{"passe", e.passe}, {"totalMs", e.totalMs}, {"jours", e.jours}, {"heures", e.heures}, {"minutes", e.minutes},
             {"secondes", e.secondes}},
            {}};
}

// One pass of the conversion; the page makes two, reading the offset between them.
Result fuseau(const Call& c) {
    const double local = heureLocaleMs(text(c.args, "local"));
    const double decalage = number(c.args, "decalage", 0);
    return {{{"localMs", local}, {"instant", instantSelonDecalage(local, decalage)}}, {}};
}

}  // namespace
}  // namespace quorix::everyday::mecanismes

namespace quorix::everyday {

// The first string is distinct for each entry; the second is shared by entries of the same tool,
// as "business-days.easter" does with "business-days".
void enregistrerMecanismes(engine::Registry& registry) {
    using namespace mecanismes;
    registry.add({"random-draw", "random-draw",
                  "Tirage au sort : {mode: nombres|noms|ordre|equipes, min, max, nombre, liste, equipes}", tirage});
    registry.add({"business-days", "business-days",
                  "Jours ouvrés : {debut, fin (AAAA-MM-JJ), pays: fr|be|lu|ch|aucun} → {ouvres, ouvrables, calendaires, feriesDeduits, feries}",
                  joursOuvres});
    registry.add({"business-days.easter", "business-days", "Date de Pâques : {annee} → {date}", paquesEntree});
    registry.add({"countdown", "countdown",
                  "Compte à rebours : {maintenant, cible (ms depuis 1970)} → {passe, totalMs, jours, heures, minutes, secondes}",
                  compteARebours});
    registry.add({"timezone", "timezone",
                  "Heure dans le monde, un passage : {local: AAAA-MM-JJTHH:MM, decalage (minutes)} → {localMs, instant}", fuseau});
    registry.add({"ics-generator.uid", "ics-generator", "Fichier ICS : un UID aléatoire → {uid}",
                  [](const engine::Call&) { return engine::Result{{{"uid", uuidAleatoire(aleaSysteme)}}, {}}; }});
    registry.add({"ics-generator", "ics-generator",
                  "Fichier ICS : {titre, lieu, description, lien, debut, fin, decalageDebut, decalageFin, journee, occupe, rappel, "
                  "repetition, occurrences, statut} → {texte, nom} + le fichier .ics",
                  ics});
}

}  // namespace quorix::everyday
