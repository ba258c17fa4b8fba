#include "qr.h"

#include "engine.h"
#include "png.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace quorix::text {

using engine::EngineError;

namespace {

[[noreturn]] void invalide() { throw EngineError("invalide", "Contenu invalide."); }

// ---- Tables of the standard, indexed [level L, M, Q, H][version] ----------------------------

constexpr std::array<std::array<std::int8_t, 41>, 4> kCorrectionParBloc = {{
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};

constexpr std::array<std::array<std::int8_t, 41>, 4> kBlocs = {{
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// The two bits of the format information that name the level.
constexpr std::array<int, 4> kIndicateurNiveau = {1, 0, 3, 2};

int rang(Niveau n) { return static_cast<int>(n); }

// ---- GF(256), reduced by x^8 + x^4 + x^3 + x^2 + 1 ------------------------------------------

struct Corps {
    std::array<std::uint8_t, 512> exp{};  // doubled, so exp[log a + log b] needs no modulo
    std::array<std::uint8_t, 256> log{};
    constexpr Corps() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<std::uint8_t>(x);
            log[x] = static_cast<std::uint8_t>(i);
            x <<= 1;
            if (x & 0x100) x ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    }
    constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b) const {
        return (a == 0 || b == 0) ? 0 : exp[log[a] + log[b]];
    }
};
constexpr Corps kCorps;

// Coefficients of ∏(x − α^i), i = 0 … n − 1, highest degree first, the leading 1 omitted.
std::vector<std::uint8_t> generateur(int n) {
    std::vector<std::uint8_t> g(static_cast<std::size_t>(n), 0);
    g[static_cast<std::size_t>(n) - 1] = 1;  // the polynomial "1", as x^n's n lower coefficients
    std::uint8_t racine = 1;
    for (int i = 0; i < n; ++i) {
        // Multiply by (x − α^i); in GF(2^8) subtraction is addition.
        for (int j = 0; j < n; ++j) {
            g[j] = kCorps.mul(g[j], racine);
            if (j + 1 < n) g[j] ^= g[j + 1];
        }
        racine = kCorps.mul(racine, 2);
    }
    return g;
}

// The generator of n correction codewords, as the logarithms of its coefficients: worked out
// once per symbol, since all its blocks share it.
struct Generateur {
    explicit Generateur(int n) : log(static_cast<std::size_t>(n)), nul(static_cast<std::size_t>(n)) {
        const auto g = generateur(n);
        for (std::size_t j = 0; j < g.size(); ++j) {
            nul[j] = g[j] == 0;
            log[j] = kCorps.log[g[j]];
        }
    }
    std::vector<std::uint8_t> log;
    std::vector<std::uint8_t> nul;  // 1 where the coefficient is 0, which has no logarithm
};

// The remainder of donnees × x^n divided by the generator, by long division.
std::vector<std::uint8_t> correction(std::span<const std::uint8_t> donnees, const Generateur& g) {
    const std::size_t n = g.log.size();
    std::vector<std::uint8_t> reste(n, 0);
    if (n == 0) return reste;
    for (const std::uint8_t octet : donnees) {
        // Shift the remainder by one codeword and add facteur × generator in the same pass.
        const std::uint8_t facteur = octet ^ reste[0];
        if (facteur == 0) {
            for (std::size_t j = 0; j + 1 < n; ++j) reste[j] = reste[j + 1];
        } else {
            const int lf = kCorps.log[facteur];
            for (std::size_t j = 0; j + 1 < n; ++j)
                reste[j] = reste[j + 1] ^ (g.nul[j] ? 0 : kCorps.exp[g.log[j] + lf]);
        }
        reste[n - 1] = facteur == 0 || g.nul[n - 1] ? 0 : kCorps.exp[g.log[n - 1] + kCorps.log[facteur]];
    }
    return reste;
}

// ---- Sizes ---------------------------------------------------------------------------------

int modulesDonneesBruts(int v) {
    int r = (16 * v + 128) * v + 64;
    if (v >= 2) {
        const int n = v / 7 + 2;
        r -= (25 * n - 10) * n - 55;
        if (v >= 7) r -= 36;
    }
    return r;
}

// The version ranges that share the lengths of the count fields: 1–9, 10–26, 27–40.
int gamme(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

// ---- Segments ----------------------------------------------------------------------------------

int rangMode(ModeQr m) { return static_cast<int>(m); }
constexpr std::array<ModeQr, 3> kModes = {ModeQr::Chiffres, ModeQr::Alphanumerique, ModeQr::Octets};
constexpr std::array<std::uint32_t, 3> kIndicateurMode = {0b0001, 0b0010, 0b0100};
// [mode][version range]
constexpr std::array<std::array<int, 3>, 3> kBitsCompte = {{{10, 12, 14}, {9, 11, 13}, {8, 16, 16}}};

// The value of each byte in the alphanumeric set, or -1.
constexpr std::array<std::int8_t, 256> kValeursAlphanumeriques = [] {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    constexpr std::string_view jeu = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    for (std::size_t i = 0; i < jeu.size(); ++i) t[static_cast<unsigned char>(jeu[i])] = static_cast<std::int8_t>(i);
    return t;
}();

int valeurAlphanumerique(char c) { return kValeursAlphanumeriques[static_cast<unsigned char>(c)]; }

// Data bits of n characters in a mode: digits by threes (10 bits; a last one or two take
// 4 or 7), alphanumeric characters by pairs (11 bits; a last one takes 6), bytes 8 each.
std::size_t bitsDonnees(ModeQr mode, std::size_t n) {
    switch (mode) {
    case ModeQr::Chiffres: return 10 * (n / 3) + (n % 3 == 0 ? 0 : n % 3 == 1 ? 4 : 7);
    case ModeQr::Alphanumerique: return 11 * (n / 2) + 6 * (n % 2);
    case ModeQr::Octets: break;
    }
    return 8 * n;
}

// ---- Text -------------------------------------------------------------------------------------

// The white space that the page's own trimming removes (ASCII blanks, no-break and
// typographic spaces, line and paragraph separators, the byte-order mark).
bool blanc(char32_t c) {
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Decodes the code point starting at `i` of valid UTF-8 and returns its length.
std::size_t lirePoint(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return n;
}

std::string_view rogner(std::string_view s) {
    std::size_t debut = 0;
    while (debut < s.size()) {
        char32_t c;
        const std::size_t n = lirePoint(s, debut, c);
        if (!blanc(c)) break;
        debut += n;
    }
    std::size_t fin = s.size();
    while (fin > debut) {
        std::size_t i = fin - 1;
        while (i > debut && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
        char32_t c;
        lirePoint(s, i, c);
        if (!blanc(c)) break;
        fin = i;
    }
    return s.substr(debut, fin - debut);
}

// ---- Bit stream ------------------------------------------------------------------------------

class Bits {
public:
    explicit Bits(std::size_t capacite) { octets_.reserve(capacite); }
    void ajouter(std::uint32_t valeur, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (longueur_ % 8 == 0) octets_.push_back(0);
            if ((valeur >> i) & 1) octets_.back() |= static_cast<std::uint8_t>(0x80 >> (longueur_ % 8));
            ++longueur_;
        }
    }
    std::size_t longueur() const { return longueur_; }
    std::vector<std::uint8_t>& octets() { return octets_; }

private:
    std::vector<std::uint8_t> octets_;
    std::size_t longueur_ = 0;
};

// ---- Masks and format ------------------------------------------------------------------------

// Whether mask `masque` inverts the module at column x, row y. Every condition repeats
// every 12 modules in both directions.
constexpr int kPeriodeMasques = 12;
constexpr bool conditionMasque(int masque, int x, int y) {
    switch (masque) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// Calls f(x, y, bit) for each module of the format information of a symbol of side n, then
// for the always-dark module.
template <class F>
void pourFormat(std::uint16_t bits, int n, F&& f) {
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i) f(8, i, bit(i));
    f(8, 7, bit(6));
    f(8, 8, bit(7));
    f(7, 8, bit(8));
    for (int i = 9; i < 15; ++i) f(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i) f(n - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i) f(8, n - 15 + i, bit(i));
    f(8, n - 8, true);
}

// ---- The matrix ---------------------------------------------------------------------------

class Matrice {
public:
    explicit Matrice(int version)
        : version_(version), n_(4 * version + 17),
          sombre_(static_cast<std::size_t>(n_) * n_, 0), reserve_(static_cast<std::size_t>(n_) * n_, 0) {}

    int taille() const { return n_; }
    std::vector<std::uint8_t>& modules() { return sombre_; }

    void fixer(int x, int y, bool sombre) {
        const std::size_t i = static_cast<std::size_t>(y) * n_ + x;
        sombre_[i] = sombre ? 1 : 0;
        reserve_[i] = 1;
    }

    void dessinerMotifs() {
        for (int i = 0; i < n_; ++i) {
            fixer(6, i, i % 2 == 0);
            fixer(i, 6, i % 2 == 0);
        }
        dessinerReperes(3, 3);
        dessinerReperes(n_ - 4, 3);
        dessinerReperes(3, n_ - 4);
        const auto centres = coordonneesAlignement(version_);
        const std::size_t k = centres.size();
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = 0; j < k; ++j) {
                // The three corners that fall on the finder patterns are skipped.
                if ((i == 0 && j == 0) || (i == 0 && j == k - 1) || (i == k - 1 && j == 0)) continue;
                dessinerAlignement(centres[i], centres[j]);
            }
        dessinerFormat(0);  // reserves the areas; the real bits are written with each mask
        dessinerVersion();
    }

    // Format bits around the finders, and the always-dark module.
    void dessinerFormat(std::uint16_t bits) {
        pourFormat(bits, n_, [this](int x, int y, bool b) { fixer(x, y, b); });
    }

    const std::vector<std::uint8_t>& reserve() const { return reserve_; }

    // Places the codewords in the two-column zigzag, most significant bit first.
    void placer(const std::vector<std::uint8_t>& codewords) {
        const std::size_t totalBits = codewords.size() * 8;
        std::size_t i = 0;
        for (int droite = n_ - 1; droite >= 1; droite -= 2) {
            if (droite == 6) droite = 5;  // the vertical timing line is never part of a pair
            const bool montant = ((droite + 1) & 2) == 0;
            for (int k = 0; k < n_; ++k) {
                const int y = montant ? n_ - 1 - k : k;
                for (int d = 0; d < 2; ++d) {
                    const int x = droite - d;
                    const std::size_t p = static_cast<std::size_t>(y) * n_ + x;
                    if (reserve_[p]) continue;
                    if (i < totalBits) sombre_[p] = (codewords[i >> 3] >> (7 - (i & 7))) & 1;
                    ++i;  // modules left over stay light
                }
            }
        }
    }

    // Inverts the data modules where the mask's condition holds.
    void masquer(int masque) {
        // The condition over one period, so no division is made per module.
        std::array<std::uint8_t, kPeriodeMasques * kPeriodeMasques> motif{};
        for (int y = 0; y < kPeriodeMasques; ++y)
            for (int x = 0; x < kPeriodeMasques; ++x)
                motif[static_cast<std::size_t>(y * kPeriodeMasques + x)] = conditionMasque(masque, x, y) ? 1 : 0;
        for (int y = 0; y < n_; ++y) {
            std::uint8_t* ligne = sombre_.data() + static_cast<std::size_t>(y) * n_;
            const std::uint8_t* reserve = reserve_.data() + static_cast<std::size_t>(y) * n_;
            const std::uint8_t* m = motif.data() + static_cast<std::size_t>(y % kPeriodeMasques) * kPeriodeMasques;
            for (int x = 0, r = 0; x < n_; ++x, r = r + 1 == kPeriodeMasques ? 0 : r + 1)
                ligne[x] ^= static_cast<std::uint8_t>(m[r] & !reserve[x]);
        }
    }

private:
    void dessinerReperes(int cx, int cy) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= n_ || y >= n_) continue;
                const int d = std::max(std::abs(dx), std::abs(dy));
                fixer(x, y, d != 2 && d != 4);
            }
    }

    void dessinerAlignement(int cx, int cy) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) fixer(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }

    void dessinerVersion() {
        if (version_ < 7) return;
        const std::uint32_t bits = bitsVersion(version_);
        for (int i = 0; i < 18; ++i) {
            const bool b = (bits >> i) & 1;
            const int a = n_ - 11 + i % 3, c = i / 3;
            fixer(a, c, b);
            fixer(c, a, b);
        }
    }

    int version_;
    int n_;
    std::vector<std::uint8_t> sombre_;
    std::vector<std::uint8_t> reserve_;
};

// ---- Penalty, on lines packed in bits -------------------------------------------------------

// A row or a column of at most 177 modules, module i at bit i + 4 (word i / 64 of bit
// i % 64): the light bits below and above the line stand for the outside of the matrix, four
// before it and at least eight after it. Every rule is then a few word operations per line.
constexpr int kTailleMax = 177;
constexpr int kDecalage = 4;

struct Ligne {
    std::array<std::uint64_t, 3> w{};

    void fixer(int bit, bool valeur) {
        const std::uint64_t b = std::uint64_t{1} << (bit & 63);
        auto& mot = w[static_cast<std::size_t>(bit >> 6)];
        mot = valeur ? mot | b : mot & ~b;
    }
    // Bit j of the result is bit j + k (1 ≤ k ≤ 63); beyond the last word, light.
    Ligne operator>>(int k) const {
        return {{(w[0] >> k) | (w[1] << (64 - k)), (w[1] >> k) | (w[2] << (64 - k)), w[2] >> k}};
    }
    // Bit j of the result is bit j − k (1 ≤ k ≤ 63); below bit 0, light.
    Ligne operator<<(int k) const {
        return {{w[0] << k, (w[1] << k) | (w[0] >> (64 - k)), (w[2] << k) | (w[1] >> (64 - k))}};
    }
    Ligne operator&(const Ligne& o) const { return {{w[0] & o.w[0], w[1] & o.w[1], w[2] & o.w[2]}}; }
    Ligne operator|(const Ligne& o) const { return {{w[0] | o.w[0], w[1] | o.w[1], w[2] | o.w[2]}}; }
    Ligne operator^(const Ligne& o) const { return {{w[0] ^ o.w[0], w[1] ^ o.w[1], w[2] ^ o.w[2]}}; }
    Ligne operator~() const { return {{~w[0], ~w[1], ~w[2]}}; }
    int compte() const { return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]); }
};

// Bits [debut, fin).
Ligne plage(int debut, int fin) {
    Ligne l;
    for (int i = debut; i < fin; ++i) l.fixer(i, true);
    return l;
}

// The line whose module i is bit i % 12 of `periode`, for every i the line holds.
Ligne repeter(std::uint32_t periode) {
    Ligne l;
    for (std::size_t mot = 0; mot < l.w.size(); ++mot) {
        // Bit b of this word is module 64 × mot + b − 4: the period starts at that module's phase.
        const int phase = static_cast<int>((64 * mot + kPeriodeMasques - kDecalage) % kPeriodeMasques);
        std::uint64_t p = ((periode >> phase) | (periode << (kPeriodeMasques - phase))) & 0xFFF;
        p |= p << 12;
        p |= p << 24;
        p |= p << 48;
        l.w[mot] = p;
    }
    return l;
}

class Penalite {
public:
    explicit Penalite(int n) : n_(n), debutsSuites_(plage(kDecalage, kDecalage + n - 4)), debutsCarres_(plage(kDecalage, kDecalage + n - 1)) {}

    // `lignes` and `colonnes` are the same n × n matrix read both ways.
    int score(std::span<const Ligne> lignes, std::span<const Ligne> colonnes) const {
        int score = 0, sombres = 0;
        for (int y = 0; y < n_; ++y) {
            const Ligne& l = lignes[static_cast<std::size_t>(y)];
            score += suitesEtReperes(l);
            sombres += l.compte();
            if (y + 1 < n_) {
                // A 2 × 2 square of one colour: the pairs above and below agree, and so do the two on top.
                const Ligne memes = ~(l ^ lignes[static_cast<std::size_t>(y) + 1]);
                score += 3 * (memes & (memes >> 1) & ~(l ^ (l >> 1)) & debutsCarres_).compte();
            }
        }
        for (int x = 0; x < n_; ++x) score += suitesEtReperes(colonnes[static_cast<std::size_t>(x)]);
        const long total = static_cast<long>(n_) * n_;
        score += static_cast<int>(10 * (std::labs(20L * sombres - 10 * total) / total));
        return score;
    }

private:
    // Runs of five or more of one colour, and dark-light-dark-dark-dark-light-dark with four
    // light modules before or after it.
    int suitesEtReperes(const Ligne& l) const {
        // Bit j: modules j … j + 4 alike. A run of length r ≥ 5 has r − 4 such starts and scores
        // r − 2: one per start, two more for its first.
        const Ligne egal = ~(l ^ (l >> 1));
        const Ligne cinq = egal & (egal >> 1) & (egal >> 2) & (egal >> 3) & debutsSuites_;
        int score = cinq.compte() + 2 * (cinq & ~(cinq << 1)).compte();
        const Ligne clair = ~l;
        const Ligne motif = l & (clair >> 1) & (l >> 2) & (l >> 3) & (l >> 4) & (clair >> 5) & (l >> 6);
        const Ligne quatreClairs = clair & (clair >> 1) & (clair >> 2) & (clair >> 3);
        score += 40 * (motif & ((quatreClairs << 4) | (quatreClairs >> 7))).compte();
        return score;
    }

    int n_;
    Ligne debutsSuites_, debutsCarres_;
};

// Rows and columns of an n × n matrix (row by row, 1 = dark) packed in bits.
void empaqueter(const std::uint8_t* m, int n, std::vector<Ligne>& lignes, std::vector<Ligne>& colonnes) {
    lignes.assign(static_cast<std::size_t>(n), {});
    colonnes.assign(static_cast<std::size_t>(n), {});
    for (int y = 0; y < n; ++y) {
        const std::uint8_t* ligne = m + static_cast<std::size_t>(y) * n;
        Ligne& l = lignes[static_cast<std::size_t>(y)];
        const std::size_t motY = static_cast<std::size_t>((y + kDecalage) >> 6);
        const int bitY = (y + kDecalage) & 63;
        for (int x = 0; x < n; ++x) {
            const std::uint64_t b = ligne[x] != 0;
            const int bx = x + kDecalage;
            l.w[static_cast<std::size_t>(bx >> 6)] |= b << (bx & 63);
            colonnes[static_cast<std::size_t>(x)].w[motY] |= b << bitY;
        }
    }
}

// The mask of lowest penalty for a matrix of data and function patterns (format bits still
// blank), the lowest number on ties. Each mask is tried on a copy of the packed lines: its
// inversions are one AND and one XOR per word, its format bits a few bit writes.
int meilleurMasque(const std::vector<std::uint8_t>& modules, const std::vector<std::uint8_t>& reserve, int n, Niveau niveau) {
    std::vector<Ligne> lignes, colonnes, libresL, libresC;
    empaqueter(modules.data(), n, lignes, colonnes);
    empaqueter(reserve.data(), n, libresL, libresC);
    const Ligne dedans = plage(kDecalage, kDecalage + n);
    for (auto* l : {&libresL, &libresC})
        for (Ligne& ligne : *l) ligne = ~ligne & dedans;

    const Penalite penalite(n);
    std::vector<Ligne> essaiL(static_cast<std::size_t>(n)), essaiC(static_cast<std::size_t>(n));
    int meilleur = std::numeric_limits<int>::max(), masque = 0;
    for (int k = 0; k < 8; ++k) {
        // The mask's rows of each residue of y modulo 12, and its columns of each residue of x:
        // one period of 12 bits repeated along the line (and beyond it, where `libres` is 0).
        std::array<Ligne, kPeriodeMasques> motifL{}, motifC{};
        for (int r = 0; r < kPeriodeMasques; ++r) {
            std::uint32_t periodeL = 0, periodeC = 0;
            for (int i = 0; i < kPeriodeMasques; ++i) {
                periodeL |= std::uint32_t{conditionMasque(k, i, r)} << i;
                periodeC |= std::uint32_t{conditionMasque(k, r, i)} << i;
            }
            motifL[static_cast<std::size_t>(r)] = repeter(periodeL);
            motifC[static_cast<std::size_t>(r)] = repeter(periodeC);
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            essaiL[i] = lignes[i] ^ (motifL[i % kPeriodeMasques] & libresL[i]);
            essaiC[i] = colonnes[i] ^ (motifC[i % kPeriodeMasques] & libresC[i]);
        }
        pourFormat(bitsFormat(niveau, k), n, [&](int x, int y, bool b) {
            essaiL[static_cast<std::size_t>(y)].fixer(x + kDecalage, b);
            essaiC[static_cast<std::size_t>(x)].fixer(y + kDecalage, b);
        });
        const int score = penalite.score(essaiL, essaiC);
        if (score < meilleur) {
            meilleur = score;
            masque = k;
        }
    }
    return masque;
}

}  // namespace

// ---- Public building blocks --------------------------------------------------------------------

Niveau lireNiveau(std::string_view lettre) {
    if (lettre == "L" || lettre == "l") return Niveau::L;
    if (lettre == "M" || lettre == "m") return Niveau::M;
    if (lettre == "Q" || lettre == "q") return Niveau::Q;
    if (lettre == "H" || lettre == "h") return Niveau::H;
    invalide();
}

char lettreNiveau(Niveau niveau) { return "LMQH"[rang(niveau)]; }

int codewordsDonnees(int version, Niveau niveau) {
    const int r = rang(niveau);
    return modulesDonneesBruts(version) / 8 - kBlocs[r][version] * kCorrectionParBloc[r][version];
}

int capaciteOctets(int version, Niveau niveau, bool eci) {
    const int compte = bitsCompte(ModeQr::Octets, version);
    const int bits = 8 * codewordsDonnees(version, niveau) - 4 - compte - (eci ? 12 : 0);
    return std::min(bits / 8, (1 << compte) - 1);
}

bool dansMode(ModeQr mode, char c) {
    switch (mode) {
    case ModeQr::Chiffres: return c >= '0' && c <= '9';
    case ModeQr::Alphanumerique: return valeurAlphanumerique(c) >= 0;
    case ModeQr::Octets: break;
    }
    return true;
}

int bitsCompte(ModeQr mode, int version) { return kBitsCompte[static_cast<std::size_t>(rangMode(mode))][static_cast<std::size_t>(gamme(version))]; }

std::size_t bitsSegments(std::span<const SegmentQr> segments, int version) {
    std::size_t bits = 0;
    for (const SegmentQr& s : segments) bits += 4 + static_cast<std::size_t>(bitsCompte(s.mode, version)) + bitsDonnees(s.mode, s.longueur);
    return bits;
}

std::vector<SegmentQr> segmenter(std::string_view texte, int version) {
    if (texte.empty()) return {SegmentQr{}};
    // Over the text byte by byte, the cheapest way to write it so far ending in each mode,
    // with that mode's segment still open. Costs are in sixths of a bit, so that a digit
    // (10/3 bits) and an alphanumeric character (11/2) are whole; an open segment's sixths
    // are rounded up to whole bits when it closes, as its last group is written whole. Of two
    // ways ending in one mode, the cheaper stays the cheaper whatever follows, so keeping the
    // cheapest per mode finds the fewest bits.
    constexpr std::array<std::uint64_t, 3> kSixiemesParCaractere = {20, 33, 48};
    constexpr std::uint64_t kImpossible = std::numeric_limits<std::uint64_t>::max() / 4;
    auto fermer = [](std::uint64_t sixiemes) { return (sixiemes + 5) / 6 * 6; };
    std::array<std::uint64_t, 3> entete{};
    for (const ModeQr m : kModes) entete[static_cast<std::size_t>(rangMode(m))] = 6 * static_cast<std::uint64_t>(4 + bitsCompte(m, version));

    const std::size_t n = texte.size();
    std::vector<std::array<std::uint8_t, 3>> precedent(n);  // the mode of byte i − 1 on the cheapest way to byte i in each mode
    std::array<std::uint64_t, 3> couts{};
    for (std::size_t i = 0; i < n; ++i) {
        std::array<std::uint64_t, 3> suivant{};
        for (std::size_t m = 0; m < 3; ++m) {
            if (!dansMode(kModes[m], texte[i])) {
                suivant[m] = kImpossible;
                continue;
            }
            std::uint64_t meilleur = i == 0 ? entete[m] : couts[m];
            std::size_t depuis = m;
            if (i > 0)
                for (std::size_t p = 0; p < 3; ++p) {
                    // Staying in the mode is tried first: on a tie, fewer segments.
                    if (p == m || couts[p] >= kImpossible) continue;
                    const std::uint64_t c = fermer(couts[p]) + entete[m];
                    if (c < meilleur) {
                        meilleur = c;
                        depuis = p;
                    }
                }
            suivant[m] = meilleur + kSixiemesParCaractere[m];
            precedent[i][m] = static_cast<std::uint8_t>(depuis);
        }
        couts = suivant;
    }
    std::size_t mode = 0;
    for (std::size_t m = 1; m < 3; ++m)
        if (fermer(couts[m]) < fermer(couts[mode])) mode = m;

    // Back from the last byte, one segment per run of one mode.
    std::vector<SegmentQr> segments;
    for (std::size_t fin = n; fin > 0;) {
        std::size_t debut = fin;
        std::size_t avant = mode;
        while (debut > 0 && avant == mode) {
            avant = precedent[--debut][mode];
        }
        segments.push_back({kModes[mode], debut, fin - debut});
        fin = debut;
        mode = avant;
    }
    std::reverse(segments.begin(), segments.end());
    return segments;
}

std::vector<std::uint8_t> correctionReedSolomon(std::span<const std::uint8_t> donnees, int n) {
    return correction(donnees, Generateur(n));
}

std::uint16_t bitsFormat(Niveau niveau, int masque) {
    const int donnees = (kIndicateurNiveau[rang(niveau)] << 3) | masque;
    int reste = donnees << 10;
    for (int i = 14; i >= 10; --i)
        if ((reste >> i) & 1) reste ^= 0x537 << (i - 10);
    return static_cast<std::uint16_t>(((donnees << 10) | reste) ^ 0x5412);
}

std::uint32_t bitsVersion(int version) {
    std::uint32_t reste = static_cast<std::uint32_t>(version) << 12;
    for (int i = 17; i >= 12; --i)
        if ((reste >> i) & 1) reste ^= 0x1F25u << (i - 12);
    return (static_cast<std::uint32_t>(version) << 12) | reste;
}

std::vector<int> coordonneesAlignement(int version) {
    if (version == 1) return {};
    const int n = version / 7 + 2;
    const int taille = 4 * version + 17;
    const int pas = version == 32 ? 26 : 2 * ((4 * version + 4 + (2 * n - 2) - 1) / (2 * n - 2));
    std::vector<int> c(static_cast<std::size_t>(n));
    c[0] = 6;
    for (int i = n - 1, pos = taille - 7; i >= 1; --i, pos -= pas) c[static_cast<std::size_t>(i)] = pos;
    return c;
}

int penalite(std::span<const std::uint8_t> m, int n) {
    if (n < 1 || n > kTailleMax || m.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
        throw std::invalid_argument("penalite : matrice de 1 à 177 modules de côté attendue");
    std::vector<Ligne> lignes, colonnes;
    empaqueter(m.data(), n, lignes, colonnes);
    return Penalite(n).score(lignes, colonnes);
}

// ---- Encoding ---------------------------------------------------------------------------------

QrCode encoderQr(std::string_view texteBrut, Niveau niveau, const OptionsQr& options) {
    if (options.masque < -1 || options.masque > 7) invalide();
    if (core::toValidUtf8(texteBrut) != texteBrut) invalide();
    const std::string_view texte = rogner(texteBrut);
    const bool ascii = std::all_of(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool eci = options.eci.value_or(!ascii);

    // 1. The smallest version that holds the text, cut once per version range. Versions
    // too small for every byte in its cheapest mode, headers aside, are passed over uncut.
    std::size_t sixiemes = 0;
    for (const char c : texte) sixiemes += dansMode(ModeQr::Chiffres, c) ? 20 : dansMode(ModeQr::Alphanumerique, c) ? 33 : 48;
    const std::size_t plancher = (sixiemes + 5) / 6 + (eci ? 12 : 0);
    std::array<std::vector<SegmentQr>, 3> coupes;
    std::array<std::size_t, 3> bitsCoupes{};
    int version = 0;
    for (int v = 1; v <= 40 && version == 0; ++v) {
        if (plancher > 8 * static_cast<std::size_t>(codewordsDonnees(v, niveau))) continue;
        const auto g = static_cast<std::size_t>(gamme(v));
        if (coupes[g].empty()) {
            coupes[g] = segmenter(texte, v);
            bitsCoupes[g] = bitsSegments(coupes[g], v) + (eci ? 12 : 0);
        }
        // A count field never overflows where the data fits (the largest symbol of each range
        // holds fewer characters of any mode than its count can say), but it is checked.
        const bool comptes = std::all_of(coupes[g].begin(), coupes[g].end(), [v](const SegmentQr& s) {
            return s.longueur < (std::size_t{1} << bitsCompte(s.mode, v));
        });
        if (comptes && bitsCoupes[g] <= 8 * static_cast<std::size_t>(codewordsDonnees(v, niveau))) version = v;
    }
    if (version == 0) throw EngineError("tropLong", "Contenu trop long pour un QR code.");
    std::vector<SegmentQr>& segments = coupes[static_cast<std::size_t>(gamme(version))];

    // 2. The bit stream, filled up to the data capacity.
    const std::size_t capacite = static_cast<std::size_t>(codewordsDonnees(version, niveau));
    Bits bits(capacite);
    if (eci) {
        bits.ajouter(0b0111, 4);
        bits.ajouter(26, 8);  // UTF-8
    }
    for (const SegmentQr& s : segments) {
        const std::string_view t = texte.substr(s.debut, s.longueur);
        bits.ajouter(kIndicateurMode[static_cast<std::size_t>(rangMode(s.mode))], 4);
        bits.ajouter(static_cast<std::uint32_t>(t.size()), bitsCompte(s.mode, version));
        switch (s.mode) {
        case ModeQr::Chiffres:
            for (std::size_t i = 0; i < t.size(); i += 3) {
                const std::size_t k = std::min<std::size_t>(3, t.size() - i);
                std::uint32_t valeur = 0;
                for (std::size_t j = 0; j < k; ++j) valeur = 10 * valeur + static_cast<std::uint32_t>(t[i + j] - '0');
                bits.ajouter(valeur, k == 3 ? 10 : k == 2 ? 7 : 4);
            }
            break;
        case ModeQr::Alphanumerique:
            for (std::size_t i = 0; i < t.size(); i += 2) {
                if (i + 1 < t.size())
                    bits.ajouter(static_cast<std::uint32_t>(45 * valeurAlphanumerique(t[i]) + valeurAlphanumerique(t[i + 1])), 11);
                else
                    bits.ajouter(static_cast<std::uint32_t>(valeurAlphanumerique(t[i])), 6);
            }
            break;
        case ModeQr::Octets:
            for (const char c : t) bits.ajouter(static_cast<unsigned char>(c), 8);
            break;
        }
    }
    bits.ajouter(0, static_cast<int>(std::min<std::size_t>(4, capacite * 8 - bits.longueur())));
    if (bits.longueur() % 8) bits.ajouter(0, static_cast<int>(8 - bits.longueur() % 8));
    auto& donnees = bits.octets();
    for (std::uint8_t bourrage = 0xEC; donnees.size() < capacite; bourrage ^= 0xEC ^ 0x11) donnees.push_back(bourrage);

    // 3. Blocks with their correction codewords; 4. interleaved.
    const int r = rang(niveau);
    const int nbBlocs = kBlocs[r][version];
    const int e = kCorrectionParBloc[r][version];
    const int total = modulesDonneesBruts(version) / 8;
    const int courts = nbBlocs - total % nbBlocs;
    const int longueurCourte = total / nbBlocs - e;
    std::vector<std::span<const std::uint8_t>> blocs;
    std::vector<std::vector<std::uint8_t>> corrections;
    const Generateur generateurBlocs(e);
    std::size_t pos = 0;
    for (int b = 0; b < nbBlocs; ++b) {
        const std::size_t longueur = static_cast<std::size_t>(longueurCourte + (b < courts ? 0 : 1));
        blocs.emplace_back(donnees.data() + pos, longueur);
        corrections.push_back(correction(blocs.back(), generateurBlocs));
        pos += longueur;
    }
    std::vector<std::uint8_t> codewords;
    codewords.reserve(static_cast<std::size_t>(total));
    for (int i = 0; i <= longueurCourte; ++i)
        for (const auto& bloc : blocs)
            if (static_cast<std::size_t>(i) < bloc.size()) codewords.push_back(bloc[static_cast<std::size_t>(i)]);
    for (int i = 0; i < e; ++i)
        for (const auto& c : corrections) codewords.push_back(c[static_cast<std::size_t>(i)]);

    // 5–8. Function patterns, then the data.
    Matrice m(version);
    m.dessinerMotifs();
    m.placer(codewords);

    // 9. The mask with the lowest penalty, the lowest number on ties.
    const int masque = options.masque >= 0 ? options.masque : meilleurMasque(m.modules(), m.reserve(), m.taille(), niveau);
    m.masquer(masque);
    m.dessinerFormat(bitsFormat(niveau, masque));

    QrCode qr;
    qr.version = version;
    qr.taille = m.taille();
    qr.masque = masque;
    qr.niveau = niveau;
    qr.eci = eci;
    qr.segments = std::move(segments);
    qr.modules = std::move(m.modules());
    return qr;
}

// ---- Pictures -----------------------------------------------------------------------------------

int cotePixels(const QrCode& qr) { return (qr.taille + 2 * kMargeQr) * kPixelsParModule; }

std::string qrSvg(const QrCode& qr) {
    const std::string cote = std::to_string(cotePixels(qr));
    const std::string unites = std::to_string(qr.taille + 2 * kMargeQr);
    std::string s;
    s.reserve(200 + qr.modules.size() * 10);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + cote + "\" height=\"" + cote + "\" viewBox=\"0 0 " + unites +
         " " + unites + "\" shape-rendering=\"crispEdges\">\n";
    s += "<rect width=\"" + unites + "\" height=\"" + unites + "\" fill=\"#ffffff\"/>\n";
    s += "<path fill=\"#000000\" d=\"";
    // One "M<x> <y>h1v1h-1z" per dark module, written in place: the coordinates (below 1000)
    // come from a table of their decimal digits.
    const int unitesMax = qr.taille + 2 * kMargeQr;
    std::vector<std::array<char, 4>> chiffres(static_cast<std::size_t>(unitesMax));  // digits, then their count
    for (int v = 0; v < unitesMax; ++v) {
        auto& c = chiffres[static_cast<std::size_t>(v)];
        const int n = v >= 100 ? 3 : v >= 10 ? 2 : 1;
        for (int k = n - 1, r = v; k >= 0; --k, r /= 10) c[static_cast<std::size_t>(k)] = static_cast<char>('0' + r % 10);
        c[3] = static_cast<char>(n);
    }
    const std::size_t sombres = static_cast<std::size_t>(std::count_if(qr.modules.begin(), qr.modules.end(), [](std::uint8_t m) { return m != 0; }));
    const std::size_t debut = s.size();
    s.resize(debut + sombres * 16);  // 'M', 3 digits, ' ', 3 digits, "h1v1h-1z"
    char* o = s.data() + debut;
    auto ecrire = [&o](const std::array<char, 4>& c) {
        for (int k = 0; k < c[3]; ++k) *o++ = c[static_cast<std::size_t>(k)];
    };
    for (int y = 0; y < qr.taille; ++y) {
        const std::uint8_t* ligne = qr.modules.data() + static_cast<std::size_t>(y) * qr.taille;
        const auto& cy = chiffres[static_cast<std::size_t>(y + kMargeQr)];
        for (int x = 0; x < qr.taille; ++x)
            if (ligne[x]) {
                *o++ = 'M';
                ecrire(chiffres[static_cast<std::size_t>(x + kMargeQr)]);
                *o++ = ' ';
                ecrire(cy);
                std::memcpy(o, "h1v1h-1z", 8);
                o += 8;
            }
    }
    s.resize(static_cast<std::size_t>(o - s.data()));
    s += "\"/>\n</svg>\n";
    return s;
}

std::vector<std::uint8_t> qrPng(const QrCode& qr) {
    // At 8 pixels per module, one module is exactly one byte of a 1-bit row.
    const int cote = qr.taille + 2 * kMargeQr;
    const std::size_t parLigne = static_cast<std::size_t>(cote);
    std::vector<std::uint8_t> pixels(parLigne * static_cast<std::size_t>(cotePixels(qr)), 0xFF);
    for (int y = 0; y < qr.taille; ++y) {
        std::uint8_t* ligne = pixels.data() + static_cast<std::size_t>((y + kMargeQr) * kPixelsParModule) * parLigne;
        for (int x = 0; x < qr.taille; ++x)
            if (qr.sombre(x, y)) ligne[x + kMargeQr] = 0x00;
        for (int k = 1; k < kPixelsParModule; ++k)
            std::copy(ligne, ligne + parLigne, ligne + static_cast<std::size_t>(k) * parLigne);
    }
    const auto px = static_cast<std::uint32_t>(cotePixels(qr));
    return core::pngGris(px, px, 1, pixels);
}

}  // namespace quorix::text
