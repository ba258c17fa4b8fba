#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quorix::text {

using engine::EngineError;

namespace {

using Paires = std::vector<std::pair<std::size_t, std::size_t>>;

// The middle-snake search of the O(ND) method, applied recursively: each step finds the
// middle of an optimal path and solves the two halves, each with at most half the
// differences, so the recursion depth grows with log D and memory stays linear.
class Myers {
public:
    // With `valeurs` (every element of `a` and `b` is below it), a range whose two sides have
    // no element in common is left at once: the search there could only find nothing. Only
    // for an unbounded search, since the budget counts the work the search would have done.
    Myers(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int64_t& budget,
          std::size_t valeurs = 0)
        : a_(a), b_(b), budget_(budget), vues_(valeurs, 0) {
        const std::size_t taille = (a.size() + b.size() + 1) / 2 + 2;
        avant_.assign(2 * taille + 1, 0);
        arriere_.assign(2 * taille + 1, 0);
    }

    Paires resoudre() {
        resoudre(0, a_.size(), 0, b_.size());
        return std::move(paires_);
    }

private:
    struct Serpent {
        std::ptrdiff_t x0, y0, x1, y1;  // a diagonal run from (x0, y0) to (x1, y1), relative
    };

    void resoudre(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        while (a0 < a1 && b0 < b1 && a_[a0] == b_[b0]) paires_.emplace_back(a0++, b0++);
        std::size_t suffixe = 0;
        while (a0 < a1 && b0 < b1 && a_[a1 - 1] == b_[b1 - 1]) --a1, --b1, ++suffixe;
        Serpent s;
        if (a0 < a1 && b0 < b1 && seCroisent(a0, a1, b0, b1) && milieu(a0, a1, b0, b1, s)) {
            resoudre(a0, a0 + static_cast<std::size_t>(s.x0), b0, b0 + static_cast<std::size_t>(s.y0));
            for (std::ptrdiff_t t = 0; t < s.x1 - s.x0; ++t)
                paires_.emplace_back(a0 + static_cast<std::size_t>(s.x0 + t), b0 + static_cast<std::size_t>(s.y0 + t));
            resoudre(a0 + static_cast<std::size_t>(s.x1), a1, b0 + static_cast<std::size_t>(s.y1), b1);
        }
        for (std::size_t t = 0; t < suffixe; ++t) paires_.emplace_back(a1 + t, b1 + t);
    }

    bool seCroisent(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        if (vues_.empty()) return true;
        ++tour_;
        for (std::size_t y = b0; y < b1; ++y) vues_[b_[y]] = tour_;
        for (std::size_t x = a0; x < a1; ++x)
            if (vues_[a_[x]] == tour_) return true;
        return false;
    }

    // Both sequences are non-empty and differ at both ends. Returns false once the budget
    // is spent; the caller then keeps no match inside this range.
    bool milieu(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1, Serpent& s) {
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(a1 - a0), m = static_cast<std::ptrdiff_t>(b1 - b0);
        const std::ptrdiff_t delta = n - m;
        const bool impair = (delta & 1) != 0;
        const std::ptrdiff_t dmax = (n + m + 1) / 2;
        const std::ptrdiff_t o = dmax + 1;
        std::ptrdiff_t* vf = avant_.data() + o;
        std::ptrdiff_t* vb = arriere_.data() + o;
        vf[1] = 0;
        vb[1] = 0;
        for (std::ptrdiff_t d = 0; d <= dmax; ++d) {
            if (budget_ <= 0) return false;
            budget_ -= 2 * (d + 1);
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                std::ptrdiff_t x = (k == -d || (k != d && vf[k - 1] < vf[k + 1])) ? vf[k + 1] : vf[k - 1] + 1;
                std::ptrdiff_t y = x - k;
                const std::ptrdiff_t x0 = x, y0 = y;
                while (x < n && y < m && a_[a0 + static_cast<std::size_t>(x)] == b_[b0 + static_cast<std::size_t>(y)]) ++x, ++y;
                budget_ -= x - x0;
                vf[k] = x;
                if (impair && k >= delta - (d - 1) && k <= delta + (d - 1) && x + vb[delta - k] >= n) {
                    s = {x0, y0, x, y};
                    return true;
                }
            }
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                std::ptrdiff_t x = (k == -d || (k != d && vb[k - 1] < vb[k + 1])) ? vb[k + 1] : vb[k - 1] + 1;
                std::ptrdiff_t y = x - k;
                const std::ptrdiff_t x0 = x, y0 = y;
                while (x < n && y < m && a_[a1 - 1 - static_cast<std::size_t>(x)] == b_[b1 - 1 - static_cast<std::size_t>(y)])
                    ++x, ++y;
                budget_ -= x - x0;
                vb[k] = x;
                if (!impair && k >= delta - d && k <= delta + d && vf[delta - k] + x >= n) {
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
    std::vector<std::uint32_t> vues_;  // per value, the last check (tour_) that saw it in b
    std::uint32_t tour_ = 0;
    Paires paires_;
};

// Byte length of the white-space character (estEspace) starting at byte `i` of valid UTF-8,
// or 0. A continuation byte reads 0, so the text may be walked byte by byte. The characters
// beyond ASCII: C2 A0 (U+00A0), E1 9A 80 (U+1680), E2 80 80–8A (U+2000–U+200A), E2 80 A8,
// A9, AF (U+2028, U+2029, U+202F), E2 81 9F (U+205F), E3 80 80 (U+3000), EF BB BF (U+FEFF).
inline std::size_t espaceEn(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return b == 0x20 || (b >= 0x09 && b <= 0x0D) ? 1 : 0;
    if (b < 0xC2) return 0;
    auto octet = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (b) {
    case 0xC2: return octet(1) == 0xA0 ? 2 : 0;
    case 0xE1: return octet(1) == 0x9A && octet(2) == 0x80 ? 3 : 0;
    case 0xE2:
        if (octet(1) == 0x80) return octet(2) <= 0x8A || octet(2) == 0xA8 || octet(2) == 0xA9 || octet(2) == 0xAF ? 3 : 0;
        return octet(1) == 0x81 && octet(2) == 0x9F ? 3 : 0;
    case 0xE3: return octet(1) == 0x80 && octet(2) == 0x80 ? 3 : 0;
    case 0xEF: return octet(1) == 0xBB && octet(2) == 0xBF ? 3 : 0;
    default: return 0;
    }
}

// Words and white-space runs, separators kept.
void jetons(std::string_view ligne, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t debut = 0;
    bool blanc = false;
    for (std::size_t i = 0; i < ligne.size();) {
        const std::size_t l = espaceEn(ligne, i);
        if (i > 0 && (l > 0) != blanc) {
            out.push_back(ligne.substr(debut, i - debut));
            debut = i;
        }
        blanc = l > 0;
        i += l > 0 ? l : 1;
    }
    if (!ligne.empty()) out.push_back(ligne.substr(debut));
}

// The line trimmed, each white-space run inside it made one space. The line itself when it
// is already so (the common case), else a copy appended to `tampon`, whose capacity the
// caller has made large enough that the views it holds stay valid.
std::string_view normaliser(std::string_view ligne, std::string& tampon) {
    bool propre = true, blancAvant = true;  // the start of a line counts as a blank before
    for (std::size_t i = 0; i < ligne.size() && propre;) {
        const std::size_t l = espaceEn(ligne, i);
        if (l > 0) propre = l == 1 && ligne[i] == ' ' && !blancAvant;
        blancAvant = l > 0;
        i += l > 0 ? l : 1;
    }
    if (propre && (!blancAvant || ligne.empty())) return ligne;
    const std::size_t debut = tampon.size();
    bool blanc = false, contenu = false;
    for (std::size_t i = 0; i < ligne.size();) {
        const std::size_t l = espaceEn(ligne, i);
        if (l > 0) {
            blanc = true;
            i += l;
            continue;
        }
        if (blanc && contenu) tampon.push_back(' ');
        blanc = false;
        contenu = true;
        tampon.push_back(ligne[i++]);
    }
    return std::string_view(tampon).substr(debut);
}

std::uint64_t hacher(std::string_view s) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    std::uint64_t w = 0;
    if (i < s.size()) std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

// Numbers for keys: equal keys get the same number, counted from 0. The keys are views that
// must outlive the table (an open-addressing table of views, emptied in constant time).
class Identifiants {
public:
    explicit Identifiants(std::size_t attendus) { agrandir(attendus); }

    std::uint32_t operator()(std::string_view cle) {
        if (2 * (nombre_ + 1) > cases_.size()) agrandir(2 * cases_.size());
        const std::uint64_t h = hacher(cle);
        for (std::size_t i = h & masque_;; i = (i + 1) & masque_) {
            Case& c = cases_[i];
            if (c.tour != tour_) {
                c = {h, cle, nombre_, tour_};
                return nombre_++;
            }
            if (c.hache == h && c.cle == cle) return c.id;
        }
    }
    std::size_t size() const { return nombre_; }
    void vider() {
        ++tour_;
        nombre_ = 0;
    }

private:
    struct Case {
        std::uint64_t hache = 0;
        std::string_view cle;
        std::uint32_t id = 0;
        std::uint32_t tour = 0;  // the entry belongs to the table while tour == tour_
    };

    void agrandir(std::size_t attendus) {
        std::size_t taille = 16;
        while (taille < 2 * attendus + 2) taille *= 2;
        std::vector<Case> anciennes(taille);
        anciennes.swap(cases_);
        masque_ = taille - 1;
        for (const Case& c : anciennes) {
            if (c.tour != tour_) continue;
            std::size_t i = c.hache & masque_;
            while (cases_[i].tour == tour_) i = (i + 1) & masque_;
            cases_[i] = c;
        }
    }

    std::vector<Case> cases_;
    std::size_t masque_ = 0;
    std::uint32_t nombre_ = 0;
    std::uint32_t tour_ = 1;
};

// The pieces of a line: runs of tokens kept or changed, each a view into the line.
std::vector<MorceauDiff> morceaux(const std::vector<std::string_view>& t, const std::vector<bool>& garde) {
    std::vector<MorceauDiff> out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool change = !garde[i];
        if (out.empty() || out.back().change != change) out.push_back({t[i], change});
        else out.back().texte = std::string_view(out.back().texte.data(), out.back().texte.size() + t[i].size());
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

namespace {

// The lines of a text as a line-oriented comparison counts them: each line feed ends one, and
// what follows the last one is a line only when it is not empty. An empty text has no line,
// and "a\n" one, the same as "a": a final line feed adds no empty line to compare.
std::vector<std::string_view> lignesDuTexte(std::string_view texte) {
    std::vector<std::string_view> lignes = lignesDe(texte);
    if (lignes.back().empty()) lignes.pop_back();
    return lignes;
}

std::size_t nombreLignes(std::string_view texte) {
    const auto sauts = static_cast<std::size_t>(std::count(texte.begin(), texte.end(), '\n'));
    return sauts + (!texte.empty() && texte.back() != '\n' ? 1 : 0);
}

}  // namespace

Comparaison comparerTextes(std::string_view a, std::string_view b, const std::optional<std::string_view>& minusculesA,
                           const std::optional<std::string_view>& minusculesB, const OptionsDiff& options) {
    // The limit is checked on the raw bytes first, so an oversized text is refused at once.
    for (std::string_view t : {a, b})
        if (nombreLignes(t) > kLignesMaxDiff)
            throw EngineError("limite",
                              "Comparaison limitée à " + std::to_string(kLignesMaxDiff) +
                                  " lignes par côté. Découpez vos textes pour comparer des documents plus longs.",
                              {{"count", kLignesMaxDiff}});

    // The work is done on the UTF-8 bytes: line feeds, carriage returns and white space are
    // whole characters there, and equal bytes are equal text.
    verifierUtf8(a);
    verifierUtf8(b);
    const auto la = lignesDuTexte(a), lb = lignesDuTexte(b);
    auto minuscules = [](const std::optional<std::string_view>& m, const std::vector<std::string_view>& lignes,
                         const char* nom) {
        if (!m) return lignes;
        verifierUtf8(*m);
        auto lm = lignesDuTexte(*m);
        if (lm.size() != lignes.size())
            throw EngineError("argument", "Le texte en minuscules n'a pas les mêmes lignes que le texte.", {{"champ", nom}});
        return lm;
    };
    const auto lma = minuscules(minusculesA, la, "minusculesA");
    const auto lmb = minuscules(minusculesB, lb, "minusculesB");

    // Lines are numbered by their key: the line, lower-cased on request, spaces normalised.
    std::string tampon;
    if (options.ignorerEspaces) tampon.reserve((minusculesA ? minusculesA->size() : a.size()) +
                                               (minusculesB ? minusculesB->size() : b.size()));
    auto cle = [&](std::string_view l) { return options.ignorerEspaces ? normaliser(l, tampon) : l; };
    Identifiants ids(la.size() + lb.size());
    std::vector<std::uint32_t> ia, ib;
    ia.reserve(la.size());
    ib.reserve(lb.size());
    for (auto l : lma) ia.push_back(ids(cle(l)));
    for (auto l : lmb) ib.push_back(ids(cle(l)));

    Comparaison r;
    r.lignes.reserve(la.size() + lb.size());
    std::size_t i = 0, j = 0;
    auto changements = [&](std::size_t finA, std::size_t finB) {
        for (; i < finA; ++i, ++r.suppressions) r.lignes.push_back({Operation::Suppression, i + 1, la[i], false, {}, i + 1, 0});
        for (; j < finB; ++j, ++r.ajouts) r.lignes.push_back({Operation::Ajout, j + 1, lb[j], false, {}, 0, j + 1});
    };
    std::int64_t illimite = std::numeric_limits<std::int64_t>::max();
    for (const auto& [pa, pb] : Myers(ia, ib, illimite, ids.size()).resoudre()) {
        changements(pa, pb);
        r.lignes.push_back({Operation::Egal, i + 1, la[i], false, {}, i + 1, j + 1});
        ++i, ++j, ++r.inchangees;
    }
    changements(la.size(), lb.size());
    if (!options.detailMots) return r;

    // A deletion immediately followed by an addition: the two lines in words and spaces,
    // compared with the same method.
    std::int64_t budget = kBudgetMots;
    Identifiants idj(256);
    std::vector<std::string_view> tg, td, mg, md;
    std::vector<std::uint32_t> jg, jd;
    for (std::size_t k = 0; k + 1 < r.lignes.size(); ++k) {
        LigneDiff& gauche = r.lignes[k];
        LigneDiff& droite = r.lignes[k + 1];
        if (gauche.op != Operation::Suppression || droite.op != Operation::Ajout) continue;
        const std::size_t ng = gauche.numero - 1, nd = droite.numero - 1;
        jetons(la[ng], tg);
        jetons(lb[nd], td);
        // Keys come from the lower-cased line when there is one with the same shape.
        auto cles = [&](const std::vector<std::string_view>& t, std::string_view minuscule,
                        std::vector<std::string_view>& m, std::vector<std::uint32_t>& out) {
            jetons(minuscule, m);
            const auto& source = m.size() == t.size() ? m : t;
            out.clear();
            for (auto jeton : source)
                out.push_back(idj(options.ignorerEspaces && espaceEn(jeton, 0) ? std::string_view(" ") : jeton));
        };
        idj.vider();
        cles(tg, lma[ng], mg, jg);
        cles(td, lmb[nd], md, jd);
        std::vector<bool> gardeG(tg.size(), false), gardeD(td.size(), false);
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
    return std::to_string(c.ajouts) + (c.ajouts == 1 ? " ligne ajoutée, " : " lignes ajoutées, ") +
           std::to_string(c.suppressions) + (c.suppressions == 1 ? " ligne supprimée." : " lignes supprimées.");
}

}  // namespace quorix::text
