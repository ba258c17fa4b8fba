// JWT reader: a JSON Web Token decoded into its header, its payload and its claims, with the
// validity dates measured from a given instant and what checking its signature needs.
//
// sansBearer(saisie) is the token without white space around it nor a leading "Bearer" (any
// case, any white space after it).
//
// base64UrlDecode(texte) decodes base64url (the padding may be present or not); nothing on any
// other character or on a lone last character.
//
// lireJwt(jeton, maintenantMs) reads a token (after sansBearer) at the instant `maintenantMs`
// (milliseconds since 1970): the header and the payload re-serialised with two-space
// indentation, one row per claim of the payload, the numeric exp, iat and nbf as instants, the
// kind of signature the header's algorithm calls for, the signed data and the decoded
// signature. Safe for untrusted input: a token without exactly three parts separated by "."
// gives an EngineError with code "parties", and a header or payload that is not
// base64url-encoded JSON (or nests deeper than 256 levels) one with code "illisible", a
// header that is JSON but not an object (an array, a string, a number…) one with code
// "entetePasObjet" and such a payload one with code "chargePasObjet", never a crash; claims of
// any type and size are read. A token expires at the instant of its exp (expired when now ≥
// exp) and takes effect at the instant of its nbf (not yet valid while now < nbf).
//
// ecartDepuis(instantMs, maintenantMs) is where an instant stands from now (see Ecart).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// How the header's algorithm can be checked here.
enum class GenreSignature {
    Aucune,    // alg "none", any case: the token is not signed
    Publique,  // any algorithm but HS256/384/512, or none declared: needs a public key
    Hmac,      // HS256, HS384, HS512: checked by the page with the secret key
};

// Where an instant stands from "now": the largest whole unit among days, hours, minutes
// and seconds (at least 1), or "instant" under one second. `valeur` is negative in the past.
struct Ecart {
    std::string unite;  // "day", "hour", "minute", "second" or "instant"
    long long valeur = 0;
};

// A numeric date claim: its instant in milliseconds since 1970 and its distance from now.
struct Instant {
    double ms = 0;
    bool representable = true;  // within ±8.64e15 ms, the range of a calendar date
    Ecart ecart;
};

struct Champ {
    std::string nom;
    std::string valeur;            // strings as they are; anything else as compact JSON
    std::string libelle;           // the claim whose label applies ("scope" for scp), or empty
    std::optional<Instant> date;   // exp, iat and nbf when numeric
};

struct LectureJwt {
    std::string entete;   // header, re-serialised with two-space indentation
    std::string charge;   // payload, the same
    std::vector<Champ> champs;
    std::optional<Instant> expiration;   // numeric exp
    bool expire = false;                 // exp is now or in the past
    std::optional<Instant> pasAvant;     // numeric nbf in the future only
    GenreSignature genre = GenreSignature::Publique;
    std::optional<std::string> alg;      // upper-cased; nothing when the header has none
    std::string hachage;                 // "SHA-256", "SHA-384", "SHA-512" for HMAC
    std::string donneesSignees;          // first part, ".", second part
    std::optional<std::string> signature;  // the decoded third part; nothing if not base64url
};

std::string_view sansBearer(std::string_view saisie);

std::optional<std::string> base64UrlDecode(std::string_view texte);

LectureJwt lireJwt(std::string_view jeton, double maintenantMs);

Ecart ecartDepuis(double instantMs, double maintenantMs);

}  // namespace quorix::text
