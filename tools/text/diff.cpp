/*
 * Compares two texts line by line and, inside changed lines, word by word. comparerTextes turns
 * the lines into integer ids, gets the matching index pairs from the Myers search, and walks these
 * pairs to emit deleted, added and equal rows. A second pass takes a deletion directly followed by
 * an addition and runs the same search on their tokens, under one budget shared by the whole
 * comparison. The two string builders at the end read the finished Comparaison and change nothing.
 */
#include "diff.h"

#include "engine.h"
#include "texte.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace quorix::text {

using engine::EngineError;

namespace {

using Paires = std::vector<std::pair<std::size_t, std::size_t>>;

// The middle-snake search of the O(ND) method, applied recursively: each step finds the
// middle of an optimal path and solves the two halves, each with at most half the
// differences, so the recursion depth grows with log D and memory stays linear.
class Myers {
public:
    Myers(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int64_t& budget)
        : a_(a), b_(b), budget_(budget) {
        // Equals dmax + 2 for the full ranges, and sub-ranges need less. For lengths 3 and 4,
        // taille is 6 and each array has 13 cells, while dmax is 4 and the highest index used is
        // 9.
        const std::size_t taille = (a.size() + b.size() + 1) / 2 + 2;
        avant_.assign(2 * taille + 1, 0);
        arriere_.assign(2 * taille + 1, 0);
    }

    // Moves the result out, so an instance serves for one call.
    Paires resoudre() {
        resoudre(0, a_.size(), 0, b_.size());
        return std::move(paires_);
    }

private:
    struct Serpent {
        std::ptrdiff_t x0, y0, x1, y1;  // a diagonal run from (x0, y0) to (x1, y1), relative
    };

    // Emits the pairs in increasing order: common prefix, first half, snake, second half, suffix.
    // Prefix and suffix are kept even when the budget is spent, since only the search in between
    // consults it.
    void resoudre(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        while (a0 < a1 && b0 < b1 && a_[a0] == b_[b0]) paires_.emplace_back(a0++, b0++);
        std::size_t suffixe = 0;
        while (a0 < a1 && b0 < b1 && a_[a1 - 1] == b_[b1 - 1]) --a1, --b1, ++suffixe;
        Serpent s;
        // With both ends stripped and both ranges non-empty, at least two differences remain, so
        // each half gets one and the recursion shrinks. For a = [1] and b = [2], milieu returns
        // the empty snake at (1, 0), which leaves one half with no b and the other with no a.
        if (a0 < a1 && b0 < b1 && milieu(a0, a1, b0, b1, s)) {
            resoudre(a0, a0 + static_cast<std::size_t>(s.x0), b0, b0 + static_cast<std::size_t>(s.y0));
            for (std::ptrdiff_t t = 0; t < s.x1 - s.x0; ++t)
                paires_.emplace_back(a0 + static_cast<std::size_t>(s.x0 + t), b0 + static_cast<std::size_t>(s.y0 + t));
            resoudre(a0 + static_cast<std::size_t>(s.x1), a1, b0 + static_cast<std::size_t>(s.y1), b1);
        }
        // a1 and b1 now point at the first suffix element, so counting up keeps the order.
        for (std::size_t t = 0; t < suffixe; ++t) paires_.emplace_back(a1 + t, b1 + t);
    }

    // Both sequences are non-empty and differ at both ends. Returns false once the budget
    // is spent; the caller then keeps no match inside this range.
    bool milieu(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1, Serpent& s) {
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(a1 - a0), m = static_cast<std::ptrdiff_t>(b1 - b0);
        const std::ptrdiff_t delta = n - m;
        // An edit path from corner to corner has the parity of n - m. With an odd delta the two
        // fronts therefore meet in the forward pass, at 2d - 1 edits, and with an even one in the
        // backward pass, at 2d.
        const bool impair = (delta & 1) != 0;
        const std::ptrdiff_t dmax = (n + m + 1) / 2;
        const std::ptrdiff_t o = dmax + 1;
        // Pointing at the centre allows negative diagonals k = x - y. The whole recursion can
        // share the arrays because milieu has finished with them before resoudre descends.
        std::ptrdiff_t* vf = avant_.data() + o;
        std::ptrdiff_t* vb = arriere_.data() + o;
        // Seeds round 0, where k = -d takes cell 1 and so starts at x = 0. Old values elsewhere
        // need no clearing, since later rounds read cells this call has already written.
        vf[1] = 0;
        vb[1] = 0;
        for (std::ptrdiff_t d = 0; d <= dmax; ++d) {
            // Checked once per round, so the budget can end below zero. The charge covers the d +
            // 1 diagonals of both directions; matching steps are charged as they are walked.
            if (budget_ <= 0) return false;
            budget_ -= 2 * (d + 1);
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                // Steps down from diagonal k + 1, using up an element of b, or right from k - 1,
                // using up one of a, whichever reached the larger x; a tie goes right. The edge
                // diagonals have a single neighbour.
                std::ptrdiff_t x = (k == -d || (k != d && vf[k - 1] < vf[k + 1])) ? vf[k + 1] : vf[k - 1] + 1;
                std::ptrdiff_t y = x - k;
                const std::ptrdiff_t x0 = x, y0 = y;
                while (x < n && y < m && a_[a0 + static_cast<std::size_t>(x)] == b_[b0 + static_cast<std::size_t>(y)]) ++x, ++y;
                budget_ -= x - x0;
                vf[k] = x;
                // Forward diagonal k is backward diagonal delta - k, and the range test admits
                // those the backward pass filled in round d - 1. The fronts overlap once the two x
                // values together cover n.
                if (impair && k >= delta - (d - 1) && k <= delta + (d - 1) && x + vb[delta - k] >= n) {
                    s = {x0, y0, x, y};
                    return true;
                }
            }
            // The same walk from the other corner: x and y are distances back from a1 and b1.
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                std::ptrdiff_t x = (k == -d || (k != d && vb[k - 1] < vb[k + 1])) ? vb[k + 1] : vb[k - 1] + 1;
                std::ptrdiff_t y = x - k;
                const std::ptrdiff_t x0 = x, y0 = y;
                while (x < n && y < m && a_[a1 - 1 - static_cast<std::size_t>(x)] == b_[b1 - 1 - static_cast<std::size_t>(y)])
                    ++x, ++y;
                budget_ -= x - x0;
                vb[k] = x;
                if (!impair && k >= delta - d && k <= delta + d && vf[delta - k] + x >= n) {
                    // Turns distances from the end into offsets from the start, which swaps the
                    // ends of the run: with n = 5, x0 = 1 and x = 3 it spans 2 to 4.
                    s = {n - x, m - y, n - x0, m - y0};
                    return true;
                }
            }
        }
        return false;  // not reached: the paths meet by d = dmax
    }

    const std::vector<std::uint32_t>& a_;
    const std::vector<std::uint32_t>& b_;
    std::int64_t& budget_;
    std::vector<std::ptrdiff_t> avant_, arriere_;
    Paires paires_;
};

// Words and white-space runs, separators kept.
std::vector<std::u32string_view> jetons(std::u32string_view ligne) {
    std::vector<std::u32string_view> out;
    std::size_t debut = 0;
    // The end counts as a boundary, which flushes the last run; an empty line yields no token. "a
    // b" gives "a", "  " and "b", as views into the text behind ligne, which must outlive them.
    for (std::size_t i = 1; i <= ligne.size(); ++i)
        if (i == ligne.size() || estEspace(ligne[i]) != estEspace(ligne[debut])) {
            out.push_back(ligne.substr(debut, i - debut));
            debut = i;
        }
    return out;
}

std::u32string normaliser(std::u32string_view ligne, bool espaces) {
    if (!espaces) return std::u32string(ligne);
    std::u32string out;
    bool blanc = false;
    for (char32_t c : rogner(ligne)) {
        if (estEspace(c)) {
            blanc = true;
            continue;
        }
        // A pending blank is written just ahead of a further character, so a run becomes one
        // space: "  a   b " gives "a b".
        if (blanc) out.push_back(U' ');
        blanc = false;
        out.push_back(c);
    }
    return out;
}

// Numbers distinct keys 0, 1, 2 in order of first sight, and a repeated key gets its first number
// back. Both sides of a comparison must use the same instance, or their ids would not be
// comparable.
class Identifiants {
public:
    std::uint32_t operator()(std::u32string cle) {
        return table_.emplace(std::move(cle), static_cast<std::uint32_t>(table_.size())).first->second;
    }

private:
    std::unordered_map<std::u32string, std::uint32_t> table_;
};

// Merges neighbouring tokens of the same state, so joining the pieces gives back the line. garde
// needs one flag per token.
std::vector<MorceauDiff> morceaux(const std::vector<std::u32string_view>& t, const std::vector<bool>& garde) {
    std::vector<MorceauDiff> out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool change = !garde[i];
        if (out.empty() || out.back().change != change) out.push_back({std::string(), change});
        for (char32_t c : t[i]) ajouterUtf8(out.back().texte, c);
    }
    return out;
}

// Word-level work across all modified pairs of one comparison: ample for ordinary texts,
// and a bound on pathological ones (one huge line rewritten), past which the rest of a
// line is shown as wholly changed.
constexpr std::int64_t kBudgetMots = 50'000'000;

}  // namespace

Paires sousSuiteCommune(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int64_t& budget) {
    return Myers(a, b, budget).resoudre();
}

Paires sousSuiteCommune(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::int64_t illimite = std::numeric_limits<std::int64_t>::max();
    return sousSuiteCommune(a, b, illimite);
}

Comparaison comparerTextes(std::string_view a, std::string_view b, const std::optional<std::string_view>& minusculesA,
                           const std::optional<std::string_view>& minusculesB, const OptionsDiff& options) {
    // The limit is checked on the raw bytes first, so an oversized text is refused at once.
    for (std::string_view t : {a, b})
        if (static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n')) + 1 > kLignesMaxDiff)
            throw EngineError("limite",
                              "Comparaison limitée à " + std::to_string(kLignesMaxDiff) +
                                  " lignes par côté. Découpez vos textes pour comparer des documents plus longs.",
                              {{"count", kLignesMaxDiff}});

    const std::u32string ta = decoderUtf8(a), tb = decoderUtf8(b);
    // The views point into ta and tb, which must therefore stay alive and unchanged until the rows
    // are built.
    const auto la = lignesDe(ta), lb = lignesDe(tb);
    std::u32string tma, tmb;
    auto lma = la, lmb = lb;
    auto minuscules = [](const std::optional<std::string_view>& m, std::u32string& t,
                         std::vector<std::u32string_view>& lignes, std::size_t attendu, const char* nom) {
        if (!m) return;
        t = decoderUtf8(*m);
        lignes = lignesDe(t);
        // Matches are found on one set of lines and shown from the other by index, so the counts
        // must agree.
        if (lignes.size() != attendu)
            throw EngineError("argument", "Le texte en minuscules n'a pas les mêmes lignes que le texte.", {{"name", nom}});
    };
    minuscules(minusculesA, tma, lma, la.size(), "minusculesA");
    minuscules(minusculesB, tmb, lmb, lb.size(), "minusculesB");

    Identifiants ids;
    std::vector<std::uint32_t> ia, ib;
    ia.reserve(la.size());
    ib.reserve(lb.size());
    for (auto l : lma) ia.push_back(ids(normaliser(l, options.ignorerEspaces)));
    for (auto l : lmb) ib.push_back(ids(normaliser(l, options.ignorerEspaces)));

    Comparaison r;
    auto ligne = [&](Operation op, std::size_t i, std::u32string_view texte) {
        r.lignes.push_back({op, i + 1, encoderUtf8(texte), false, {}});
    };
    std::size_t i = 0, j = 0;
    // Emits the unmatched lines before the next match; i and j are the first lines not yet shown.
    // The call after the loop flushes what follows the last match.
    auto changements = [&](std::size_t finA, std::size_t finB) {
        for (; i < finA; ++i, ++r.suppressions) ligne(Operation::Suppression, i, la[i]);
        for (; j < finB; ++j, ++r.ajouts) ligne(Operation::Ajout, j, lb[j]);
    };
    for (const auto& [pa, pb] : sousSuiteCommune(ia, ib)) {
        changements(pa, pb);
        ligne(Operation::Egal, i, la[i]);
        ++i, ++j, ++r.inchangees;
    }
    changements(la.size(), lb.size());
    if (!options.detailMots) return r;

    // A deletion immediately followed by an addition: the two lines in words and spaces,
    // compared with the same method.
    std::int64_t budget = kBudgetMots;
    // Rows -a, -b, -c, +x, +y pair c with x alone, as those two are adjacent. Writing k + 1 < size
    // also copes with no rows.
    for (std::size_t k = 0; k + 1 < r.lignes.size(); ++k) {
        LigneDiff& gauche = r.lignes[k];
        LigneDiff& droite = r.lignes[k + 1];
        if (gauche.op != Operation::Suppression || droite.op != Operation::Ajout) continue;
        const std::size_t ng = gauche.numero - 1, nd = droite.numero - 1;
        const auto tg = jetons(la[ng]), td = jetons(lb[nd]);
        // Keys come from the lower-cased line when there is one with the same shape.
        auto cles = [&](const std::vector<std::u32string_view>& t, std::u32string_view minuscule) {
            auto m = jetons(minuscule);
            // Flags found on these keys are applied to the written tokens by index, hence the
            // fallback when the token counts differ.
            if (m.size() != t.size()) m = t;
            return m;
        };
        const auto cg = cles(tg, lma[ng]), cd = cles(td, lmb[nd]);
        Identifiants idj;
        std::vector<std::uint32_t> jg, jd;
        // A token is wholly blank or wholly not, so its first character decides. One common key
        // makes blank runs of different widths equal.
        for (auto t : cg) jg.push_back(idj(options.ignorerEspaces && estEspace(t[0]) ? U" " : std::u32string(t)));
        for (auto t : cd) jd.push_back(idj(options.ignorerEspaces && estEspace(t[0]) ? U" " : std::u32string(t)));
        std::vector<bool> gardeG(tg.size(), false), gardeD(td.size(), false);
        // Tokens left unmatched when the budget runs out keep false and show as changed.
        for (const auto& [x, y] : sousSuiteCommune(jg, jd, budget)) gardeG[x] = gardeD[y] = true;
        gauche.modifiee = droite.modifiee = true;
        gauche.morceaux = morceaux(tg, gardeG);
        droite.morceaux = morceaux(td, gardeD);
        ++k;
    }
    return r;
}

std::string resumeComparaison(const Comparaison& c) {
    if (c.identiques()) return "Les deux textes sont identiques.";
    // Exactly 1 takes the singular, so zero reads "0 lignes supprimées."
    return std::to_string(c.ajouts) + (c.ajouts == 1 ? " ligne ajoutée, " : " lignes ajoutées, ") +
           std::to_string(c.suppressions) + (c.suppressions == 1 ? " ligne supprimée." : " lignes supprimées.");
}

std::string rapportComparaison(const Comparaison& c) {
    std::string out;
    for (const auto& l : c.lignes) {
        if (!out.empty()) out.push_back('\n');
        out.push_back(static_cast<char>(l.op));
        const std::string numero = std::to_string(l.numero);
        // The test protects the unsigned subtraction, which would wrap from six digits on.
        if (numero.size() < 5) out.append(5 - numero.size(), ' ');
        out += numero;
        out += "  ";
        out += l.texte;
    }
    return out;
}

}  // namespace quorix::text
