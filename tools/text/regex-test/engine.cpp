/*
 * Turns a regular expression into a flat list of keyed sentences, and filters typed option
 * letters. The reader keeps one cursor and one pending run of ordinary characters; each construct
 * it meets closes that run first, so the sentences stay in pattern order. Small helpers tell it
 * how many bytes a quantifier or a UTF-8 character takes. Balance is not checked: a closing
 * parenthesis or a quantifier is reported where it stands, even with nothing before it.
 */
#include "engine.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quorix::text {

using Ordonne = nlohmann::ordered_json;

// The result doubles as the record of letters already seen, so the first occurrence fixes the
// position. Case matters: "iggxmIi" gives "igm".
std::string filtrerOptions(std::string_view options) {
    std::string r;
    for (char c : options)
        if (std::string_view("gimsuy").find(c) != std::string_view::npos && r.find(c) == std::string::npos) r.push_back(c);
    return r;
}

namespace {

// Bytes of the UTF-8 sequence led by c (1 for a stray continuation byte, so the reader
// always moves on).
std::size_t longueurSequence(unsigned char c) {
    // The length is the one the lead byte announces, not the bytes really present, so callers cap
    // it by what is left.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// "{n}", "{n,}" or "{n,m}" at `i`: the sentence and the length read, or nothing (a brace
// of any other shape is an ordinary character).
std::optional<std::pair<Phrase, std::size_t>> accolades(std::string_view m, std::size_t i) {
    std::size_t j = i + 1;
    // The counts stay as text and are not converted to numbers, so a long run of digits cannot
    // overflow.
    const std::size_t a = j;
    while (j < m.size() && chiffre(m[j])) ++j;
    // No digit after the brace, as in "{,2}" or "{x}", or no character left to close it.
    if (j == a || j >= m.size()) return std::nullopt;
    const std::string min(m.substr(a, j - a));
    // The length includes both braces: for "{2}" at 0, j is 2 and the length is 3.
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

std::vector<Phrase> lireMotif(std::string_view m) {
    std::vector<Phrase> phrases;
    std::string texte;  // the run of ordinary characters being read
    // Named and plain groups share this counter, which follows the order of their opening
    // parentheses.
    int groupes = 0;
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
        // phrases.back() is the quantifier just added: callers run dire first, so the list is not
        // empty.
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
            // A backslash with nothing after it stands for itself and ends the reading.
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
                // An escaped character may take several bytes: "\é" moves i by 3. The cap keeps a
                // cut sequence from pushing i past the end.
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
            // An escape skips two bytes, so "\]" does not close the class. A final backslash can
            // carry j one past the end, which the min below corrects.
            const std::size_t a = j;
            while (j < m.size() && m[j] != ']') j += m[j] == '\\' ? 2 : 1;
            j = std::min(j, m.size());
            dire(sauf ? "sauf" : "unDes", {{"characters", std::string(m.substr(a, j - a))}});
            i = j < m.size() ? j + 1 : j;
            break;
        }
        case '(': {
            const std::string_view reste = m.substr(i);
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
                // fin is relative to the parenthesis: "(?<an>" gives 5, a name of two bytes, and a
                // step of 6. Without ">", the rest of the pattern is the name.
                const std::size_t fin = reste.find('>', 3);
                const std::string nom(reste.substr(3, fin == std::string_view::npos ? std::string_view::npos : fin - 3));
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
            // A refused brace falls through to the text run, and its content is then read as
            // usual.
            if (auto q = accolades(m, i)) {
                dire(std::move(q->first.cle), std::move(q->first.valeurs));
                i += q->second;
                auPlusCourt(i);
                break;
            }
            texte.push_back(c);
            ++i;
            break;
        default: {
            // A whole UTF-8 sequence is copied at once, so the switch sees lead bytes and not the
            // middle of a character.
            const std::size_t n = std::min(longueurSequence(static_cast<unsigned char>(c)), m.size() - i);
            texte.append(m.substr(i, n));
            i += n;
        }
        }
    }
    finirTexte();
    return phrases;
}

}  // namespace quorix::text
