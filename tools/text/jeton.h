// Developer tools computed in the engine: reading a JSON Web Token, reading a regular
// expression aloud, and drawing passwords.
//
// Safe for untrusted input: a malformed token gives an EngineError ("parties" or
// "illisible"), never a crash; a pattern of any shape is read without failing.
#pragma once

#include "aleatoire.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// ---- JSON Web Token -----------------------------------------------------------------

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
    bool expire = false;                 // exp is in the past
    std::optional<Instant> pasAvant;     // numeric nbf in the future only
    GenreSignature genre = GenreSignature::Publique;
    std::optional<std::string> alg;      // upper-cased; nothing when the header has none
    std::string hachage;                 // "SHA-256", "SHA-384", "SHA-512" for HMAC
    std::string donneesSignees;          // first part, ".", second part
    std::optional<std::string> signature;  // the decoded third part; nothing if not base64url
};

// The token without white space around it nor a leading "Bearer" (any case, any white
// space after it).
std::string_view sansBearer(std::string_view saisie);

// Decodes base64url (the padding may be present or not). Nothing on any other character.
std::optional<std::string> base64UrlDecode(std::string_view texte);

// Reads a token (after sansBearer) at the instant `maintenantMs` (milliseconds since 1970).
// Throws EngineError "parties" when it has not exactly three parts, "illisible" when the
// header or the payload is not base64url-encoded JSON.
LectureJwt lireJwt(std::string_view jeton, double maintenantMs);

Ecart ecartDepuis(double instantMs, double maintenantMs);

// ---- Regular expressions --------------------------------------------------------------

// One sentence of the reading: a key and the values of its placeholders.
struct Phrase {
    std::string cle;
    nlohmann::ordered_json valeurs = nlohmann::ordered_json::object();
    bool court = false;  // a quantifier followed by "?": as few repetitions as possible
};

// The options kept from what was typed: g, i, m, s, u, y, each once, in typed order.
std::string filtrerOptions(std::string_view options);

// Reads a pattern left to right into sentences (never fails: an unfinished construct is
// read as far as it goes).
std::vector<Phrase> lireMotif(std::string_view motif);

// ---- Passwords ------------------------------------------------------------------------

inline constexpr std::string_view kMajuscules = "ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::string_view kMinuscules = "abcdefghijkmnopqrstuvwxyz";
inline constexpr std::string_view kChiffres = "23456789";
inline constexpr std::string_view kSymboles = "!@#$%^&*-_=+?";
inline constexpr int kLongueurMin = 8;
inline constexpr int kLongueurMax = 64;

struct JeuxCaracteres {
    bool majuscules = true, minuscules = true, chiffres = true, symboles = true;
};

// The checked sets, one after the other.
std::string reserve(const JeuxCaracteres& jeux);

// Draws `longueur` characters of the pool, each uniformly: values of the source that would
// favour the first characters (modulo bias) are drawn again. Throws EngineError "aucunJeu"
// without any set and "longueur" outside 8…64.
std::string genererMotDePasse(int longueur, const JeuxCaracteres& jeux, const core::SourceAleatoire& source);

// round(longueur × log2(taille de la réserve)) bits, and its word.
int entropie(int longueur, std::size_t tailleReserve);
std::string niveauEntropie(int bits);  // "excellent" ≥ 100, "solide" ≥ 75, "correct" ≥ 60, else "faible"

}  // namespace quorix::text
