// Engine entries of the text family: the JWT reader, the regular-expression explanation and passwords.
#include "jeton.h"

#include "base64.h"
#include "registre.h"

#include <cmath>
#include <stdexcept>

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::text;
using Ordonne = nlohmann::ordered_json;

namespace {

// A fixed ASCII list does not depend on the locale, and unlike std::isspace it accepts negative
// char values, which UTF-8 bytes can be.
bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Changes ASCII letters only, so the bytes of a multi-byte character pass through untouched.
char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Returns a view into the caller's text, without a copy: that text must outlive the result. Text
// made only of blanks gives an empty view.
std::string_view rogner(std::string_view s) {
    while (!s.empty() && blanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && blanc(s.back())) s.remove_suffix(1);
    return s;
}

// Deeper documents are refused: re-serialising recurses once per level, and a token is
// small data that never nests this far unless it was built to exhaust the stack.
constexpr int kProfondeurMax = 256;

// Not a JSON exception, so partieJson needs a catch of its own for it.
struct TropProfond : std::runtime_error {
    TropProfond() : std::runtime_error("trop profond") {}
};

[[noreturn]] void illisible() {
    throw EngineError("illisible",
                      "Jeton illisible : l'en-tête ou la charge utile n'est pas un JSON valide en base64url.");
}

// Decodes and parses the header or the payload. Bad base64url, bad JSON and excessive depth all
// end in the same "illisible" error. The ordered JSON type keeps the keys in the order the token
// wrote them.
Ordonne partieJson(std::string_view partie) {
    const std::optional<std::string> octets = base64UrlDecode(partie);
    if (!octets) illisible();
    try {
        // The callback runs during parsing, so a document that nests too far is abandoned before
        // it is fully built. Returning true keeps every value.
        return Ordonne::parse(*octets, [](int profondeur, Ordonne::parse_event_t, Ordonne&) {
            if (profondeur > kProfondeurMax) throw TropProfond();
            return true;
        });
    } catch (const nlohmann::json::exception&) {
        illisible();
    } catch (const TropProfond&) {
        illisible();
    }
}

constexpr double kJourMs = 86400000.0;
// A hundred million days of kJourMs on either side of 1970; instants beyond it are marked as not
// representable.
constexpr double kDateMaxMs = 8.64e15;

// Claims are in seconds and everything else here in milliseconds: 1700000000 becomes
// 1700000000000. The value must be a number, which the callers check, since get throws on other
// types.
Instant instant(const Ordonne& v, double maintenantMs) {
    Instant i;
    i.ms = v.get<double>() * 1000.0;
    // A claim of 1e308 overflows to infinity when multiplied, and one of 1e300 stays finite but
    // far out of range; both fail this test.
    i.representable = std::isfinite(i.ms) && std::fabs(i.ms) <= kDateMaxMs;
    i.ecart = ecartDepuis(i.ms, maintenantMs);
    return i;
}

// Gives the label key of a claim, "scp" sharing that of "scope", or null for an unlisted name. The
// strings are literals, so the pointer stays valid.
const char* libelleConnu(const std::string& nom) {
    static const char* const kConnus[] = {"iss", "sub",   "aud", "exp",  "nbf",   "iat", "jti", "scope",
                                          "azp", "email", "name", "role", "roles", "typ"};
    if (nom == "scp") return "scope";
    for (const char* c : kConnus)
        if (nom == c) return c;
    return nullptr;
}

}  // namespace

std::string_view sansBearer(std::string_view saisie) {
    std::string_view s = rogner(saisie);
    constexpr std::string_view kBearer = "bearer";
    // The length test is strict so that the character after the word exists, and it must be blank:
    // "Bearer abc" gives "abc", while "bearerabc" is left whole.
    if (s.size() > kBearer.size() && blanc(s[kBearer.size()])) {
        bool egal = true;
        for (std::size_t k = 0; k < kBearer.size(); ++k) egal = egal && majuscule(s[k]) == majuscule(kBearer[k]);
        if (egal) s = rogner(s.substr(kBearer.size()));
    }
    return s;
}

// Padding is optional in base64url, so what is there is removed and rebuilt below. The plain
// base64 signs + and / are refused, as is any blank.
std::optional<std::string> base64UrlDecode(std::string_view texte) {
    while (!texte.empty() && texte.back() == '=') texte.remove_suffix(1);
    std::string standard;
    standard.reserve(texte.size() + 3);
    for (char c : texte) {
        if (c == '-') standard.push_back('+');
        else if (c == '_') standard.push_back('/');
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) standard.push_back(c);
        else return std::nullopt;
    }
    // One character left over carries 6 bits, less than a byte, so no valid text has this length.
    // The other lengths are padded: "-_8" becomes "+/8=", which decodes to the bytes FB FF.
    if (standard.size() % 4 == 1) return std::nullopt;
    while (standard.size() % 4 != 0) standard.push_back('=');
    return core::base64Decode(standard);
}

// Expresses the gap in the largest unit that fits, positive for the future and negative for the
// past. An instant 90 minutes ago gives "hour" and -1.
Ecart ecartDepuis(double instantMs, double maintenantMs) {
    const double d = instantMs - maintenantMs;
    const double a = std::fabs(d);
    Ecart e;
    // Written as a negation because every comparison with NaN is false; a plain "less than" would
    // let NaN through to the conversion below.
    if (!(a >= 1000.0)) {  // also NaN
        e.unite = "instant";
        return e;
    }
    double n;
    if (a >= kJourMs) e.unite = "day", n = a / kJourMs;
    else if (a >= 3600000.0) e.unite = "hour", n = a / 3600000.0;
    else if (a >= 60000.0) e.unite = "minute", n = a / 60000.0;
    else e.unite = "second", n = a / 1000.0;
    // Days beyond any calendar (a claim of 1e300) are clamped rather than overflowed.
    n = std::min(std::floor(n), 1e15);
    // The rounding down was done on the absolute gap, so it goes toward zero on both sides: 90
    // seconds ago is -1 minute, not -2. The clamp keeps the cast within long long, even for an
    // infinite gap.
    e.valeur = static_cast<long long>(n) * (d < 0 ? -1 : 1);
    return e;
}

// Splits the token, decodes header and payload, then derives the fields, the dates and the kind of
// signature. It does not verify the signature: it returns the signed text and the signature bytes
// for that.
LectureJwt lireJwt(std::string_view jeton, double maintenantMs) {
    std::vector<std::string_view> parties;
    std::size_t debut = 0;
    // Empty parts are kept: "a.b." has three parts, the last one empty, while "a.b" has two and is
    // refused.
    for (;;) {
        const std::size_t point = jeton.find('.', debut);
        parties.push_back(jeton.substr(debut, point == std::string_view::npos ? std::string_view::npos : point - debut));
        if (point == std::string_view::npos) break;
        debut = point + 1;
    }
    if (parties.size() != 3)
        throw EngineError("parties", "Un JWT compte exactement trois parties séparées par un point.");

    const Ordonne entete = partieJson(parties[0]);
    const Ordonne charge = partieJson(parties[1]);

    LectureJwt r;
    // The replace handler writes U+FFFD for ill-formed UTF-8, where the default one would throw.
    r.entete = entete.dump(2, ' ', false, Ordonne::error_handler_t::replace);
    r.charge = charge.dump(2, ' ', false, Ordonne::error_handler_t::replace);

    // A payload may be valid JSON without being an object, such as an array; it is then shown as
    // text, with no fields and no dates.
    if (charge.is_object()) {
        for (const auto& [nom, v] : charge.items()) {
            Champ c;
            c.nom = nom;
            // Strings are taken without their quotes; other values are written as compact JSON.
            c.valeur = v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, Ordonne::error_handler_t::replace);
            if (const char* l = libelleConnu(nom)) c.libelle = l;
            // A date claim written as a string gets no date, only its value.
            if ((nom == "exp" || nom == "iat" || nom == "nbf") && v.is_number()) c.date = instant(v, maintenantMs);
            r.champs.push_back(std::move(c));
        }
        const auto exp = charge.find("exp");
        if (exp != charge.end() && exp->is_number()) {
            r.expiration = instant(*exp, maintenantMs);
            r.expire = r.expiration->ms < maintenantMs;
        }
        const auto nbf = charge.find("nbf");
        if (nbf != charge.end() && nbf->is_number()) {
            const Instant i = instant(*nbf, maintenantMs);
            // Set only while the start is still ahead; a start already reached leaves it empty,
            // like a missing claim.
            if (i.ms > maintenantMs) r.pasAvant = i;
        }
    }

    if (entete.is_object()) {
        const auto alg = entete.find("alg");
        if (alg != entete.end()) {
            // Upper case makes "hs256" and "None" match the names below. A value that is not a
            // string is written as JSON and so matches none of them.
            std::string a = alg->is_string() ? alg->get<std::string>() : alg->dump(-1, ' ', false, Ordonne::error_handler_t::replace);
            for (char& c : a) c = majuscule(c);
            r.alg = std::move(a);
        }
    }
    // Names outside these two branches, and a missing one, leave the kind as LectureJwt
    // initialises it. For HS256, substr(2) gives "256", hence "SHA-256".
    if (r.alg == "NONE") r.genre = GenreSignature::Aucune;
    else if (r.alg == "HS256" || r.alg == "HS384" || r.alg == "HS512") {
        r.genre = GenreSignature::Hmac;
        r.hachage = "SHA-" + r.alg->substr(2);
    }
    // A JWT signature covers the encoded parts as received, not their JSON; the re-indented texts
    // above would not verify.
    r.donneesSignees = std::string(parties[0]) + "." + std::string(parties[1]);
    // A signature that cannot be decoded leaves this empty without refusing the token, whose
    // contents stay readable.
    r.signature = base64UrlDecode(parties[2]);
    return r;
}

// ---- Regular expressions ----------------------------------------------------------------

std::string filtrerOptions(std::string_view options) {
    // Keeps the known letters once each, in order of first appearance: "gxgi" gives "gi".
    std::string r;
    for (char c : options)
        if (std::string_view("gimsuy").find(c) != std::string_view::npos && r.find(c) == std::string::npos) r.push_back(c);
    return r;
}

namespace {

// Bytes of the UTF-8 sequence led by c (1 for a stray continuation byte, so the reader
// always moves on).
std::size_t longueurSequence(unsigned char c) {
    // Only the lead byte is looked at, so callers must cap the result by the bytes that remain.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// "{n}", "{n,}" or "{n,m}" at `i`: the sentence and the length read, or nothing (a brace
// of any other shape is an ordinary character).
std::optional<std::pair<Phrase, std::size_t>> accolades(std::string_view m, std::size_t i) {
    // Here i is on the brace, and the length returned counts from it: "{12}" gives 4. The numbers
    // stay text, so a very long one cannot overflow.
    std::size_t j = i + 1;
    const std::size_t a = j;
    while (j < m.size() && chiffre(m[j])) ++j;
    if (j == a || j >= m.size()) return std::nullopt;
    const std::string min(m.substr(a, j - a));
    if (m[j] == '}') return std::pair{Phrase{"exactement", {{"count", min}}}, j + 1 - i};
    if (m[j] != ',') return std::nullopt;
    ++j;
    const std::size_t b = j;
    while (j < m.size() && chiffre(m[j])) ++j;
    if (j >= m.size() || m[j] != '}') return std::nullopt;
    if (j == b) return std::pair{Phrase{"auMoins", {{"count", min}}}, j + 1 - i};
    return std::pair{Phrase{"entre", {{"min", min}, {"max", std::string(m.substr(b, j - b))}}}, j + 1 - i};
}

}  // namespace

// Reads the pattern from left to right into a flat list of phrases. It does not validate: an
// unclosed group or class still gives phrases, and each branch moves i forward, so the loop ends.
std::vector<Phrase> lireMotif(std::string_view m) {
    std::vector<Phrase> phrases;
    std::string texte;  // the run of ordinary characters being read
    int groupes = 0;
    // Ordinary characters gather in one run, which has to be written out before any other phrase
    // to keep the pattern's order.
    auto finirTexte = [&] {
        if (texte.empty()) return;
        phrases.push_back({"texte", {{"text", texte}}});
        texte.clear();
    };
    auto dire = [&](std::string cle, Ordonne valeurs = Ordonne::object()) {
        finirTexte();
        phrases.push_back({std::move(cle), std::move(valeurs)});
    };
    // A "?" right after a quantifier makes it lazy.
    auto auPlusCourt = [&](std::size_t& i) {
        // Marks the last phrase, so it must directly follow the dire call of the quantifier: "a+?"
        // gives the text "a", then "unOuPlus" with court set.
        if (i < m.size() && m[i] == '?') {
            phrases.back().court = true;
            ++i;
        }
    };

    std::size_t i = 0;
    while (i < m.size()) {
        const char c = m[i];
        switch (c) {
        case '\\': {
            // A backslash at the very end has nothing to escape and is read as itself.
            if (i + 1 >= m.size()) {
                dire("litteral", {{"character", "\\"}});
                i = m.size();
                break;
            }
            static constexpr std::pair<char, const char*> kClasses[] = {
                {'d', "chiffre"}, {'D', "nonChiffre"}, {'w', "mot"},    {'W', "nonMot"},     {'s', "espace"},
                {'S', "nonEspace"}, {'b', "limite"},  {'B', "nonLimite"}, {'n', "sautLigne"}, {'t', "tabulation"}};
            const char e = m[i + 1];
            const char* cle = nullptr;
            for (const auto& [lettre, nom] : kClasses)
                if (e == lettre) cle = nom;
            if (cle) {
                dire(cle);
                i += 2;
            } else {
                // An escaped character may take several bytes. Half of one would be invalid UTF-8,
                // on which the plain dump() in regexTest throws.
                const std::size_t n = std::min(longueurSequence(static_cast<unsigned char>(e)), m.size() - i - 1);
                dire("litteral", {{"character", std::string(m.substr(i + 1, n))}});
                i += 1 + n;
            }
            break;
        }
        case '^': dire("debut"); ++i; break;
        case '$': dire("fin"); ++i; break;
        case '.': dire("point"); ++i; break;
        case '|': dire("ouBien"); ++i; break;
        case ')': dire("finGroupe"); ++i; break;
        case '[': {
            std::size_t j = i + 1;
            const bool sauf = j < m.size() && m[j] == '^';
            if (sauf) ++j;
            const std::size_t a = j;
            while (j < m.size() && m[j] != ']') j += m[j] == '\\' ? 2 : 1;
            // Skipping an escaped character can step one past the end, as when the pattern stops
            // on a backslash, so j is brought back before it is used. In "[a\]b]" the escaped
            // bracket is skipped and the characters read are "a\]b".
            j = std::min(j, m.size());
            dire(sauf ? "sauf" : "unDes", {{"characters", std::string(m.substr(a, j - a))}});
            i = j < m.size() ? j + 1 : j;
            break;
        }
        case '(': {
            const std::string_view reste = m.substr(i);
            // Tried before the named group, because "(?<=" and "(?<!" also begin with "(?<" and
            // would otherwise be taken for a name.
            static constexpr std::pair<std::string_view, const char*> kOuvertures[] = {
                {"(?:", "sansCapture"}, {"(?=", "suiviDe"},     {"(?!", "pasSuiviDe"},
                {"(?<=", "precedeDe"},  {"(?<!", "pasPrecedeDe"}};
            const char* cle = nullptr;
            std::size_t longueur = 0;
            for (const auto& [debut, nom] : kOuvertures)
                if (reste.substr(0, debut.size()) == debut) cle = nom, longueur = debut.size();
            if (cle) {
                dire(cle);
                i += longueur;
            } else if (reste.substr(0, 3) == "(?<") {
                const std::size_t fin = reste.find('>', 3);
                const std::string nom(reste.substr(3, fin == std::string_view::npos ? std::string_view::npos : fin - 3));
                // Named and plain groups share one count, in order of opening; the forms in
                // kOuvertures take no number. In "(a)(?:b)(?<n>c)" the named group is number 2.
                // Without a closing ">", the rest of the pattern is the name.
                dire("groupeNomme", {{"name", nom}, {"number", ++groupes}});
                i = fin == std::string_view::npos ? m.size() : i + fin + 1;
            } else {
                dire("groupe", {{"number", ++groupes}});
                ++i;
            }
            break;
        }
        case '*':
        case '+':
        case '?':
            dire(c == '*' ? "zeroOuPlus" : c == '+' ? "unOuPlus" : "facultatif");
            ++i;
            if (c != '?') auPlusCourt(i);
            break;
        case '{':
            if (auto q = accolades(m, i)) {
                dire(std::move(q->first.cle), std::move(q->first.valeurs));
                i += q->second;
                auPlusCourt(i);
                break;
            }
            // A brace that opens no quantifier joins the current run, so "x{y" stays a single
            // text.
            texte.push_back(c);
            ++i;
            break;
        default: {
            const std::size_t n = std::min(longueurSequence(static_cast<unsigned char>(c)), m.size() - i);
            texte.append(m.substr(i, n));
            i += n;
        }
        }
    }
    finirTexte();
    return phrases;
}

// ---- Passwords --------------------------------------------------------------------------

std::string reserve(const JeuxCaracteres& jeux) {
    // The page's figures depend on this pool: its size is both the range of each draw and the base
    // of the entropy.
    std::string r;
    if (jeux.majuscules) r += kMajuscules;
    if (jeux.minuscules) r += kMinuscules;
    if (jeux.chiffres) r += kChiffres;
    if (jeux.symboles) r += kSymboles;
    return r;
}

std::string genererMotDePasse(int longueur, const JeuxCaracteres& jeux, const core::SourceAleatoire& source) {
    if (longueur < kLongueurMin || longueur > kLongueurMax)
        throw EngineError("longueur", "La longueur va de 8 à 64 caractères.", {{"min", kLongueurMin}, {"max", kLongueurMax}});
    const std::string pool = reserve(jeux);
    // An empty pool leaves no character to draw, so it is refused before the first draw.
    if (pool.empty()) throw EngineError("aucunJeu", "Sélectionnez au moins un type de caractère.");
    std::string mot;
    mot.reserve(static_cast<std::size_t>(longueur));
    // Rejection sampling rather than a plain modulo: with 70 characters, the 46 values at
    // the top of the 32-bit range would otherwise favour the first 46 characters.
    for (int k = 0; k < longueur; ++k) mot.push_back(pool[core::entierAleatoire(pool.size(), source)]);
    return mot;
}

int entropie(int longueur, std::size_t tailleReserve) {
    // The logarithm of an empty pool is minus infinity, which must not reach the conversion to
    // int. Otherwise each character adds log2 of the pool size: 20 characters out of 70 give
    // 122.6, rounded to 123 bits.
    if (tailleReserve == 0 || longueur <= 0) return 0;
    return static_cast<int>(std::lround(longueur * std::log2(static_cast<double>(tailleReserve))));
}

std::string niveauEntropie(int bits) {
    // Tested from the top down, each bound belonging to the higher level. With a pool of 70, 8
    // characters make 49 bits, "faible", and 12 make 74, "correct".
    if (bits >= 100) return "excellent";
    if (bits >= 75) return "solide";
    if (bits >= 60) return "correct";
    return "faible";
}

// ---- Entries ----------------------------------------------------------------------------

namespace {

Json instantJson(const std::optional<Instant>& i) {
    if (!i) return nullptr;
    return {{"ms", i->ms}, {"representable", i->representable},
            {"ecart", {{"unite", i->ecart.unite}, {"valeur", i->ecart.valeur}}}};
}

// {jeton, maintenant (ms since 1970)} → {vide} or {entete, charge, champs [{nom, valeur,
// libelle, date}], expiration, expire, pasAvant, signature {genre, alg, hachage, donnees,
// octets}}
Result jwtDecode(const Call& c) {
    // This string has to live until the token is read: the trimmed token and its parts are views
    // into it.
    const std::string saisie = text(c.args, "jeton");
    const double maintenant = engine::number(c.args, "maintenant");
    const std::string_view jeton = sansBearer(saisie);
    // Blank input is an answer of its own, not an error.
    if (jeton.empty()) return {{{"vide", true}}, {}};
    const LectureJwt r = lireJwt(jeton, maintenant);

    Json champs = Json::array();
    for (const auto& ch : r.champs)
        champs.push_back({{"nom", ch.nom}, {"valeur", ch.valeur},
                          {"libelle", ch.libelle.empty() ? Json(nullptr) : Json(ch.libelle)}, {"date", instantJson(ch.date)}});
    // Null means the signature could not be decoded; otherwise it is the list of its bytes.
    Json octets = nullptr;
    if (r.signature) {
        octets = Json::array();
        // Taken as unsigned, since a plain char may be signed and would turn bytes above 127 into
        // negative numbers.
        for (unsigned char b : *r.signature) octets.push_back(b);
    }
    const char* genre = r.genre == GenreSignature::Aucune ? "aucune" : r.genre == GenreSignature::Hmac ? "hmac" : "publique";
    return {{{"vide", false}, {"entete", r.entete}, {"charge", r.charge}, {"champs", std::move(champs)},
             {"expiration", instantJson(r.expiration)}, {"expire", r.expire}, {"pasAvant", instantJson(r.pasAvant)},
             {"signature", {{"genre", genre}, {"alg", r.alg ? Json(*r.alg) : Json(nullptr)}, {"hachage", r.hachage},
                            {"donnees", r.donneesSignees}, {"octets", std::move(octets)}}}}, {}};
}

// {motif, options} → {options (kept letters), drapeaux (with "g"), phrases [{cle, valeurs, court}]}
Result regexTest(const Call& c) {
    const std::string options = filtrerOptions(text(c.args, "options"));
    // "i" becomes "gi" here, while options keeps only what the caller chose.
    const std::string drapeaux = options.find('g') == std::string::npos ? "g" + options : options;
    Json phrases = Json::array();
    // The phrases hold ordered JSON and the answer the ordinary type, so the values pass from one
    // to the other as text.
    for (const auto& p : lireMotif(text(c.args, "motif")))
        phrases.push_back({{"cle", p.cle}, {"valeurs", Json::parse(p.valeurs.dump())}, {"court", p.court}});
    return {{{"options", options}, {"drapeaux", drapeaux}, {"phrases", std::move(phrases)}}, {}};
}

bool caseCochee(const Json& args, const char* cle) {
    // A missing or null box counts as ticked, so a call without options uses all four sets;
    // anything else that is not a boolean is refused.
    if (!args.contains(cle) || args[cle].is_null()) return true;
    if (!args[cle].is_boolean())
        throw EngineError("argument", std::string("Case à cocher attendue : ") + cle + ".", {{"champ", cle}});
    return args[cle].get<bool>();
}

// {longueur, majuscules, minuscules, chiffres, symboles} → {motDePasse, taille, entropie, niveau}
Result motDePasse(const Call& c) {
    const double l = engine::number(c.args, "longueur", 20);
    // The checks are made on the double because casting one outside the range of int is undefined.
    // 20.5 is refused here, not cut to 20, and NaN fails the first comparison.
    if (l != std::floor(l) || l < kLongueurMin || l > kLongueurMax)
        throw EngineError("longueur", "La longueur va de 8 à 64 caractères.", {{"min", kLongueurMin}, {"max", kLongueurMax}});
    // Filled by position: the order of these calls must match the order of the structure's fields.
    const JeuxCaracteres jeux{caseCochee(c.args, "majuscules"), caseCochee(c.args, "minuscules"),
                              caseCochee(c.args, "chiffres"), caseCochee(c.args, "symboles")};
    const int longueur = static_cast<int>(l);
    const std::string mot = genererMotDePasse(longueur, jeux, core::aleaSysteme);
    const std::size_t taille = reserve(jeux).size();
    const int bits = entropie(longueur, taille);
    return {{{"motDePasse", mot}, {"taille", taille}, {"entropie", bits}, {"niveau", niveauEntropie(bits)}}, {}};
}

}  // namespace

void enregistrerJeton(engine::Registry& registry) {
    registry.add({"jwt-decode", "jwt-decode",
                  "JWT : {jeton, maintenant (ms)} → {entete, charge, champs, expiration, pasAvant, signature}", jwtDecode});
    registry.add({"regex-test", "regex-test", "Expression régulière : {motif, options} → {options, drapeaux, phrases}",
                  regexTest});
    registry.add({"password", "password",
                  "Mot de passe : {longueur 8…64, majuscules?, minuscules?, chiffres?, symboles?} → {motDePasse, entropie, niveau}",
                  motDePasse});
}

}  // namespace quorix::text
