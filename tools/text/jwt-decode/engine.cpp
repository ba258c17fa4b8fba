/*
 * Splits a JWT at its dots, parses the first two parts as JSON objects and fills one result with
 * the claims, the dates and the signature data. Each part goes through base64UrlDecode and then a
 * depth-limited parse, and a failure in either step ends in the same EngineError. Dates go from
 * seconds to milliseconds and are measured against a "now" given by the caller, so no clock is
 * read here. sansBearer has to run first, because lireJwt trims nothing itself. No signature is
 * verified: lireJwt names its kind and returns the signed text with the decoded bytes.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "base64.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quorix::text {

using engine::EngineError;
using Ordonne = nlohmann::ordered_json;

namespace {

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view rogner(std::string_view s) {
    while (!s.empty() && blanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && blanc(s.back())) s.remove_suffix(1);
    return s;
}

// Deeper documents are refused: re-serialising recurses once per level, and a token is
// small data that never nests this far unless it was built to exhaust the stack.
constexpr int kProfondeurMax = 256;

// Not derived from nlohmann's exceptions, so partieJson needs a catch clause of its own for it.
struct TropProfond : std::runtime_error {
    TropProfond() : std::runtime_error("trop profond") {}
};

[[noreturn]] void illisible() {
    throw EngineError("illisible",
                      "Jeton illisible : l'en-tête ou la charge utile n'est pas un JSON valide en base64url.");
}

// The parser reports depth 0 for the outermost container, and the callback throws at the first
// event above 256, before the deeper levels are built.
Ordonne partieJson(std::string_view partie) {
    const std::optional<std::string> octets = base64UrlDecode(partie);
    if (!octets) illisible();
    try {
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
// 100 million days of 86,400,000 ms on either side of 1970.
constexpr double kDateMaxMs = 8.64e15;

// `v` must be a number, which callers check first, since get<double>() throws on other types. A
// claim of 1e300 becomes a finite 1e303 and fails the range test; a still larger one can reach
// infinity and fails isfinite.
Instant instant(const Ordonne& v, double maintenantMs) {
    Instant i;
    i.ms = v.get<double>() * 1000.0;
    i.representable = std::isfinite(i.ms) && std::fabs(i.ms) <= kDateMaxMs;
    i.ecart = ecartDepuis(i.ms, maintenantMs);
    return i;
}

const char* libelleConnu(const std::string& nom) {
    static const char* const kConnus[] = {"iss", "sub",   "aud", "exp",  "nbf",   "iat", "jti", "scope",
                                          "azp", "email", "name", "role", "roles", "typ"};
    if (nom == "scp") return "scope";
    for (const char* c : kConnus)
        if (nom == c) return c;
    return nullptr;
}

}  // namespace

// The result is a view into `saisie`, whose characters must outlive it.
std::string_view sansBearer(std::string_view saisie) {
    std::string_view s = rogner(saisie);
    constexpr std::string_view kBearer = "bearer";
    // The strict size comparison makes the character after the prefix readable. As `s` is already
    // trimmed, a blank there means that a token follows, so the result of a match is not empty.
    if (s.size() > kBearer.size() && blanc(s[kBearer.size()])) {
        bool egal = true;
        for (std::size_t k = 0; k < kBearer.size(); ++k) egal = egal && majuscule(s[k]) == majuscule(kBearer[k]);
        if (egal) s = rogner(s.substr(kBearer.size()));
    }
    return s;
}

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
    // One leftover character carries 6 bits, too few for a byte. Other lengths are padded:
    // "3q2-7w" becomes "3q2+7w==" and gives four bytes.
    if (standard.size() % 4 == 1) return std::nullopt;
    while (standard.size() % 4 != 0) standard.push_back('=');
    return core::base64Decode(standard);
}

Ecart ecartDepuis(double instantMs, double maintenantMs) {
    const double d = instantMs - maintenantMs;
    const double a = std::fabs(d);
    Ecart e;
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
    // The magnitude was floored before the sign is applied, so the past rounds towards zero: 61
    // seconds ago gives -1 minute, not -2.
    e.valeur = static_cast<long long>(n) * (d < 0 ? -1 : 1);
    return e;
}

LectureJwt lireJwt(std::string_view jeton, double maintenantMs) {
    std::vector<std::string_view> parties;
    std::size_t debut = 0;
    // Empty pieces are kept, so "e30.e30." has three parts and ".." has three empty ones.
    for (;;) {
        const std::size_t point = jeton.find('.', debut);
        parties.push_back(jeton.substr(debut, point == std::string_view::npos ? std::string_view::npos : point - debut));
        if (point == std::string_view::npos) break;
        debut = point + 1;
    }
    if (parties.size() != 3)
        throw EngineError("parties", "Un JWT compte exactement trois parties séparées par un point.");

    // Both parts are JSON objects; an array, a string or a number in their place is no token.
    const Ordonne entete = partieJson(parties[0]);
    if (!entete.is_object())
        throw EngineError("entetePasObjet", "Jeton illisible : l'en-tête n'est pas un objet JSON.");
    const Ordonne charge = partieJson(parties[1]);
    if (!charge.is_object())
        throw EngineError("chargePasObjet", "Jeton illisible : la charge utile n'est pas un objet JSON.");

    LectureJwt r;
    r.entete = entete.dump(2, ' ', false, Ordonne::error_handler_t::replace);
    r.charge = charge.dump(2, ' ', false, Ordonne::error_handler_t::replace);

    for (const auto& [nom, v] : charge.items()) {
        Champ c;
        c.nom = nom;
        c.valeur = v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, Ordonne::error_handler_t::replace);
        if (const char* l = libelleConnu(nom)) c.libelle = l;
        if ((nom == "exp" || nom == "iat" || nom == "nbf") && v.is_number()) c.date = instant(v, maintenantMs);
        r.champs.push_back(std::move(c));
    }
    const auto exp = charge.find("exp");
    if (exp != charge.end() && exp->is_number()) {
        r.expiration = instant(*exp, maintenantMs);
        // Expired from the instant of exp on, valid from the instant of nbf on.
        r.expire = r.expiration->ms <= maintenantMs;
    }
    const auto nbf = charge.find("nbf");
    if (nbf != charge.end() && nbf->is_number()) {
        const Instant i = instant(*nbf, maintenantMs);
        // An nbf already reached leaves pasAvant empty, so its presence alone means "not yet
        // valid".
        if (i.ms > maintenantMs) r.pasAvant = i;
    }

    const auto alg = entete.find("alg");
    if (alg != entete.end()) {
        std::string a = alg->is_string() ? alg->get<std::string>() : alg->dump(-1, ' ', false, Ordonne::error_handler_t::replace);
        for (char& c : a) c = majuscule(c);
        r.alg = std::move(a);
    }
    // Comparing an empty optional with a string is false, so a header without alg keeps the
    // default Publique.
    if (r.alg == "NONE") r.genre = GenreSignature::Aucune;
    else if (r.alg == "HS256" || r.alg == "HS384" || r.alg == "HS512") {
        r.genre = GenreSignature::Hmac;
        r.hachage = "SHA-" + r.alg->substr(2);
    }
    // Taken from the token's own characters and not from the re-serialised JSON, because the
    // signature covers the encoded text exactly as it was sent.
    r.donneesSignees = std::string(parties[0]) + "." + std::string(parties[1]);
    // A third part that does not decode leaves this empty and is no error; the header and claims
    // are still returned.
    r.signature = base64UrlDecode(parties[2]);
    return r;
}

}  // namespace quorix::text
