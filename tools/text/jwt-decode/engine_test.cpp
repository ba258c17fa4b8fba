/*
 * Checks the JWT reader against tokens from two writers: python3, run as a separate process, and
 * the small encoder b64url. Most tests build a token with jeton(), read it with lireJwt at a fixed
 * "now" and compare the fields of the result, so no outcome depends on the real clock. Refusals go
 * through expectRefus, which checks both the error code and its French message. The cases sit in
 * tables, and a failing row prints its token, header or description. The Python test needs
 * python3, a POSIX shell and a writable QUORIX_TEST_TMP.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quorix::text;
using quorix::engine::EngineError;
using quorix::engine::Json;

// Runs a Python script and returns what it prints (python3's base64 and json are the
// independent writers of the tokens read here).
std::string python(const std::string& script) {
    // The script name is fixed, so each call overwrites the script of the one before, and two runs
    // sharing the directory at the same time would collide.
    const std::string chemin = std::string(QUORIX_TEST_TMP) + "/jeton.py";
    std::system(("mkdir -p '" + std::string(QUORIX_TEST_TMP) + "'").c_str());
    if (FILE* f = std::fopen(chemin.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    // If the script cannot be written or python3 cannot start, the function reports nothing itself
    // and the text may be empty; callers have to check how much they received.
    std::string sortie;
    if (FILE* p = popen(("python3 '" + chemin + "'").c_str(), "r")) {
        char tampon[4096];
        std::size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, p)) > 0) sortie.append(tampon, n);
        pclose(p);
    }
    return sortie;
}

// Passes only if lireJwt throws an EngineError with this code. "Now" is 0 because the refusals do
// not depend on dates. The message is chosen from the code actually received, and the last branch
// expects the "illisible" wording for every code not named before it.
void expectRefus(std::string_view jeton, const char* code) {
    try {
        lireJwt(jeton, 0);
        ADD_FAILURE() << "accepted " << jeton;
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, code) << jeton;
        if (e.code == "parties") {
            EXPECT_STREQ(e.what(), "Un JWT compte exactement trois parties séparées par un point.");
        } else if (e.code == "entetePasObjet") {
            EXPECT_STREQ(e.what(), "Jeton illisible : l'en-tête n'est pas un objet JSON.");
        } else if (e.code == "chargePasObjet") {
            EXPECT_STREQ(e.what(), "Jeton illisible : la charge utile n'est pas un objet JSON.");
        } else {
            EXPECT_STREQ(e.what(), "Jeton illisible : l'en-tête ou la charge utile n'est pas un JSON valide en base64url.");
        }
    }
}

// base64url without padding, written here: the Python test above proves the reader.
std::string b64url(const std::string& s) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    // Whole groups of three bytes become four characters; the one or two bytes left over are
    // handled after the loop.
    for (; i + 2 < s.size(); i += 3) {
        // The casts to unsigned char keep bytes above 0x7F from being sign-extended, which would
        // set stray high bits in `v`.
        const unsigned v = (static_cast<unsigned char>(s[i]) << 16) | (static_cast<unsigned char>(s[i + 1]) << 8) |
                           static_cast<unsigned char>(s[i + 2]);
        for (int k = 3; k >= 0; --k) out.push_back(kAlphabet[(v >> (6 * k)) & 63]);
    }
    // One leftover byte gives two characters and two give three, with the missing bits at zero.
    // For "{}" the value is 0x7B7D00, whose first three groups of six bits are 30, 55 and 52,
    // hence "e30".
    if (i < s.size()) {
        unsigned v = static_cast<unsigned char>(s[i]) << 16;
        if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        if (i + 1 < s.size()) out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

// The signature is appended as it stands, already encoded, so a test can pass an invalid one. The
// default "c2ln" decodes to "sig".
std::string jeton(const std::string& entete, const std::string& charge, const std::string& signature = "c2ln") {
    return b64url(entete) + "." + b64url(charge) + "." + signature;
}

// ---- JWT --------------------------------------------------------------------------------

TEST(JetonJwt, ReadsTokensWrittenByPythonAsPythonIndentsThem) {
    // Payload lengths that leave every base64url remainder, non-ASCII text, members out of
    // alphabetical order (the order of the token is kept), nesting and arrays.
    const std::string sortie = python(R"PY(
import base64, json
def b64(o): return base64.urlsafe_b64encode(json.dumps(o, ensure_ascii=False, separators=(',', ':')).encode()).rstrip(b'=').decode()
cas = [
  ({"alg": "HS256", "typ": "JWT"}, {"sub": "1234567890", "name": "Zoé Ährlich — مرحبا", "admin": True, "iat": 1516239022}),
  ({"typ": "JWT", "alg": "RS256", "kid": "k1"}, {"z": 1, "a": [1, 2, {"b": None}], "m": {"y": "é", "x": -1.5}}),
  ({"alg": "none"}, {"a": "x"}),
  ({"alg": "none"}, {"ab": "x"}),
  ({"alg": "none"}, {"abc": "x"}),
  ({"alg": "none"}, {}),
]
for h, p in cas:
  print(json.dumps({"jeton": b64(h) + "." + b64(p) + ".c2ln", "entete": json.dumps(h, indent=2, ensure_ascii=False),
                    "charge": json.dumps(p, indent=2, ensure_ascii=False)}))
)PY");
    // Python prints one JSON object per line, and json.dumps escapes the line breaks inside the
    // indented texts, so cutting at '\n' cannot split a case.
    std::size_t lus = 0, debut = 0;
    for (std::size_t fin; (fin = sortie.find('\n', debut)) != std::string::npos; debut = fin + 1, ++lus) {
        const Json cas = Json::parse(sortie.substr(debut, fin - debut));
        const LectureJwt r = lireJwt(cas["jeton"].get<std::string>(), 0);
        EXPECT_EQ(r.entete, cas["entete"].get<std::string>());
        EXPECT_EQ(r.charge, cas["charge"].get<std::string>());
        EXPECT_EQ(r.signature, "sig");
    }
    // Without this count an absent python3 would give no output, the loop would not run and the
    // test would pass without checking anything.
    EXPECT_EQ(lus, 6u) << "python3 did not write the tokens";
}

// The white space around the token and after the prefix may be of several kinds and lengths. The
// prefix alone stays as it is, because nothing follows it once the text is trimmed.
TEST(JetonJwt, BearerPrefixAndSurroundingSpaceAreDropped) {
    const struct { const char* saisie; const char* attendu; } cas[] = {
        {"Bearer a.b.c", "a.b.c"},
        {"  bEaReR \t\n a.b.c \n", "a.b.c"},
        {"BEARER a.b.c", "a.b.c"},
        {"Bearera.b.c", "Bearera.b.c"},  // no white space: not the prefix
        {"Bearer", "Bearer"},
        {"   ", ""},
    };
    for (const auto& c : cas) EXPECT_EQ(sansBearer(c.saisie), c.attendu) << c.saisie;
}

TEST(JetonJwt, MalformedTokensAreRefusedWithTheirMessage) {
    // 300 arrays inside one object, well-formed JSON past the limit of 256 levels, so that only
    // the depth can cause the refusal.
    const std::string profond = b64url("{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}");
    // An empty code marks a token that must be read. "e30" is "{}", a valid part, which leaves the
    // other part as the only reason to refuse. The row with null and [] shows that the header is
    // checked before the payload. The third part "x" could not be decoded either, but lireJwt
    // throws before it gets there.
    const struct { std::string jeton; const char* code; } cas[] = {
        {"e30.e30", "parties"},
        {"e30.e30.e30.e30", "parties"},
        {"e30", "parties"},
        {"e30.e30.", ""},             // empty signature: read
        {"..", "illisible"},           // empty parts are not JSON
        {"e30.bm9u.x", "illisible"},   // "non": not JSON
        {"e3=0.e30.x", "illisible"},   // padding inside
        {"e30.e3+0.x", "illisible"},   // standard Base64 letters are not base64url
        {"e30.eyJhIjoiw.x", "illisible"},  // truncated: a dangling character
        {"e30.eyJhIjoi_w.x", "illisible"}, // string holding the byte 0xFF: not UTF-8
        {"e30." + profond + ".x", "illisible"},  // nested deeper than any token needs
        // JSON, but not an object: header and payload are refused each by its name.
        {b64url("[{\"alg\":\"HS256\"}]") + ".e30.x", "entetePasObjet"},
        {b64url("\"HS256\"") + ".e30.x", "entetePasObjet"},
        {b64url("null") + "." + b64url("[]") + ".x", "entetePasObjet"},
        {"e30." + b64url("[{\"exp\":1}]") + ".x", "chargePasObjet"},
        {"e30." + b64url("42") + ".x", "chargePasObjet"},
        {"e30." + b64url("\"sub\"") + ".x", "chargePasObjet"},
    };
    for (const auto& c : cas) {
        if (*c.code) expectRefus(c.jeton, c.code);
        else EXPECT_NO_THROW(lireJwt(c.jeton, 0)) << c.jeton;
    }
}

// A round instant, 1.8e9 seconds after 1970. Claims are written in seconds and lireJwt takes
// milliseconds, hence the two constants.
constexpr double kMaintenant = 1'800'000'000'000.0;  // ms
constexpr double kS = kMaintenant / 1000;

// Rows on both sides of each limit: exp equal to now is expired and nbf equal to now is valid,
// while one millisecond later exp is still valid and nbf is not yet reached. std::to_string writes
// six decimals, enough to keep that millisecond.
TEST(JetonJwt, ValidityAgainstTheGivenNow) {
    // `expire`, `unite` and `valeur` count only in rows where `expiration` is true. In the first
    // row the distance is -262,800,000 ms, or 3.04 days, which floors to 3 and takes the minus
    // sign.
    const struct {
        std::string charge;
        bool expiration, expire;
        const char* unite;
        long long valeur;
        bool pasAvant;
        const char* about;
    } cas[] = {
        {"{\"exp\":" + std::to_string(kS - 3 * 86400 - 3600) + "}", true, true, "day", -3, false, "expired 3 days 1 hour ago"},
        {"{\"exp\":" + std::to_string(kS + 2 * 3600 + 300) + "}", true, false, "hour", 2, false, "2 hours 5 minutes left"},
        {"{\"exp\":" + std::to_string(kS + 59) + "}", true, false, "second", 59, false, "59 seconds left"},
        {"{\"exp\":" + std::to_string(kS - 61) + "}", true, true, "minute", -1, false, "61 seconds ago: one minute"},
        {"{\"exp\":" + std::to_string(kS + 0.4) + "}", true, false, "instant", 0, false, "under one second"},
        {"{\"exp\":" + std::to_string(kS) + "}", true, true, "instant", 0, false, "exp is now: expired"},
        {"{\"exp\":" + std::to_string(kS + 0.001) + "}", true, false, "instant", 0, false, "exp a millisecond on: valid"},
        {"{\"exp\":" + std::to_string(kS - 0.001) + "}", true, true, "instant", 0, false, "exp a millisecond ago"},
        {"{\"nbf\":" + std::to_string(kS) + "}", false, false, "", 0, false, "nbf is now: valid"},
        {"{\"nbf\":" + std::to_string(kS + 0.001) + "}", false, false, "", 0, true, "nbf a millisecond on: not yet"},
        {"{\"exp\":\"" + std::to_string(kS) + "\"}", false, false, "", 0, false, "a text exp is no date"},
        {"{\"sub\":\"x\"}", false, false, "", 0, false, "no exp"},
        {"{\"exp\":1e300,\"nbf\":-1e300}", true, false, "day", 1'000'000'000'000'000, false, "beyond any calendar"},
        {"{\"nbf\":" + std::to_string(kS + 7200) + "}", false, false, "", 0, true, "not yet valid"},
        {"{\"nbf\":" + std::to_string(kS - 7200) + "}", false, false, "", 0, false, "already valid"},
    };
    for (const auto& c : cas) {
        const LectureJwt r = lireJwt(jeton("{\"alg\":\"HS256\"}", c.charge), kMaintenant);
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_EQ(r.expiration.has_value(), c.expiration) << c.about;
        EXPECT_EQ(r.pasAvant.has_value(), c.pasAvant) << c.about;
        if (!c.expiration) continue;
        EXPECT_EQ(r.expire, c.expire) << c.about;
        EXPECT_EQ(r.expiration->ecart.unite, c.unite) << c.about;
        EXPECT_EQ(r.expiration->ecart.valeur, c.valeur) << c.about;
    }
    // 1e300 seconds is a finite number but lies outside the calendar range, so the instant is kept
    // and only flagged; an exp of 1 is 1000 ms and fits.
    const LectureJwt loin = lireJwt(jeton("{}", "{\"exp\":1e300}"), kMaintenant);
    EXPECT_FALSE(loin.expiration->representable);
    EXPECT_TRUE(lireJwt(jeton("{}", "{\"exp\":1}"), kMaintenant).expiration->representable);
}

// "zz" comes first and "iss" third, so a reader that sorted the names would fail here.
TEST(JetonJwt, ClaimRowsKeepOrderValuesAndLabels) {
    const LectureJwt r = lireJwt(
        jeton("{}", R"({"zz":1,"scp":["read","write"],"iss":"https://a.example","ctx":{"a":[1,2]},"iat":1700000000,"ok":true,"n":null})"),
        kMaintenant);
    // Name, value and label of each row. Strings appear without quotes, other types as compact
    // JSON, and a claim with no known label has an empty one.
    const std::vector<std::array<std::string, 3>> attendu = {
        {"zz", "1", ""},
        {"scp", "[\"read\",\"write\"]", "scope"},
        {"iss", "https://a.example", "iss"},
        {"ctx", "{\"a\":[1,2]}", ""},
        {"iat", "1700000000", "iat"},
        {"ok", "true", ""},
        {"n", "null", ""},
    };
    // Stops the test on a different size, since the loop indexes both lists.
    ASSERT_EQ(r.champs.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        EXPECT_EQ(r.champs[i].nom, attendu[i][0]);
        EXPECT_EQ(r.champs[i].valeur, attendu[i][1]);
        EXPECT_EQ(r.champs[i].libelle, attendu[i][2]);
    }
    ASSERT_TRUE(r.champs[4].date.has_value());
    EXPECT_EQ(r.champs[4].date->ms, 1700000000000.0);
    // "zz" is a number too, but only exp, iat and nbf become dates.
    EXPECT_FALSE(r.champs[0].date.has_value());
}

// The algorithm name is upper-cased before it is compared, so "nOnE" and "hs384" are recognised.
// HS1 falls under Publique although it begins with HS, and the number 256 is read as the text
// "256".
TEST(JetonJwt, SignatureKindFromTheHeader) {
    const struct {
        const char* entete;
        GenreSignature genre;
        std::optional<std::string> alg;
        const char* hachage;
    } cas[] = {
        {R"({"alg":"none"})", GenreSignature::Aucune, "NONE", ""},
        {R"({"alg":"nOnE"})", GenreSignature::Aucune, "NONE", ""},
        {R"({"alg":"HS256"})", GenreSignature::Hmac, "HS256", "SHA-256"},
        {R"({"alg":"hs384"})", GenreSignature::Hmac, "HS384", "SHA-384"},
        {R"({"alg":"HS512"})", GenreSignature::Hmac, "HS512", "SHA-512"},
        {R"({"alg":"HS1"})", GenreSignature::Publique, "HS1", ""},
        {R"({"alg":"RS256"})", GenreSignature::Publique, "RS256", ""},
        {R"({"alg":"EdDSA"})", GenreSignature::Publique, "EDDSA", ""},
        {R"({"typ":"JWT"})", GenreSignature::Publique, std::nullopt, ""},
        {R"({"alg":256})", GenreSignature::Publique, "256", ""},
    };
    for (const auto& c : cas) {
        // "3q2-7w" has a letter of the URL alphabet and no padding, so one value exercises both
        // the substitution and the re-padding.
        const LectureJwt r = lireJwt(jeton(c.entete, "{}", "3q2-7w"), 0);
        EXPECT_EQ(r.genre, c.genre) << c.entete;
        EXPECT_EQ(r.alg, c.alg) << c.entete;
        EXPECT_EQ(r.hachage, c.hachage) << c.entete;
        EXPECT_EQ(r.signature, std::string("\xde\xad\xbe\xef")) << c.entete;
        // Adding the third part back must restore the token character for character.
        EXPECT_EQ(r.donneesSignees + ".3q2-7w", jeton(c.entete, "{}", "3q2-7w"));
    }
    // A signature with a character outside the alphabet gives an empty optional, not an exception.
    EXPECT_EQ(lireJwt(jeton("{}", "{}", "not*b64"), 0).signature, std::nullopt);
}

}  // namespace
