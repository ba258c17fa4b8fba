#include "incorporation.h"

#include "unicode.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorix::pdf {

namespace {

// Math.round of the page's scripts: halves toward +∞.
double arrondi(double v) { return std::floor(v + 0.5); }

const char* const kHex = "0123456789abcdef";

void hex4(std::string& out, unsigned v) {
    for (int s = 12; s >= 0; s -= 4) out += kHex[(v >> s) & 15];
}

void utf16Hex(std::string& out, char32_t c) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
        const char32_t v = c - 0x10000;
        hex4(out, unsigned(0xD800 + (v >> 10)));
        hex4(out, unsigned(0xDC00 + (v & 0x3FF)));
    } else {
        hex4(out, unsigned(c));
    }
}

std::string toUnicode(const std::vector<char32_t>& codes, const PoliceIncorporee& p, const Origines& origines) {
    std::string lignes;
    int n = 0;
    for (char32_t c : codes) {
        const auto it = p.nouveaux.find(c);
        if (it == p.nouveaux.end()) continue;
        lignes += '<';
        hex4(lignes, unsigned(it->second));
        lignes += "> <";
        const auto o = origines.find(c);
        if (o != origines.end() && !o->second.empty())
            for (char32_t s : o->second) utf16Hex(lignes, s);
        else
            utf16Hex(lignes, c);
        lignes += ">\n";
        ++n;
    }
    std::string t;
    t += "/CIDInit /ProcSet findresource begin\n";
    t += "12 dict begin\n";
    t += "begincmap\n";
    t += "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n";
    t += "/CMapName /Adobe-Identity-UCS def\n";
    t += "/CMapType 2 def\n";
    t += "1 begincodespacerange\n";
    t += "<0000> <FFFF>\n";
    t += "endcodespacerange\n";
    t += std::to_string(n) + " beginbfchar\n";
    t += lignes;
    t += "endbfchar\n";
    t += "endcmap\n";
    t += "CMapName currentdict /CMap defineresource pop\n";
    t += "end\n";
    t += "end\n";
    return t;
}

}  // namespace

std::string etiquetteSousEnsemble(std::string_view nomBase, const std::vector<char32_t>& codes) {
    std::uint32_t h = 0x811C9DC5u;
    auto unite = [&h](std::uint32_t u) {
        h ^= u;
        h *= 0x01000193u;
    };
    for (char32_t c : detail::decodeUtf8(nomBase)) {
        if (c >= 0x10000) {
            unite(0xD800 + ((c - 0x10000) >> 10));
            unite(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unite(c);
        }
    }
    std::string liste;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i) liste += ',';
        liste += std::to_string(std::uint32_t(codes[i]));
    }
    for (char c : liste) unite(std::uint8_t(c));
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += char('A' + h % 26);
        h = h / 26 + 7;
    }
    return tag;
}

std::string PoliceIncorporee::ecrire(std::string_view texte) const {
    std::string out;
    for (char32_t c : detail::decodeUtf8(texte)) {
        const auto it = nouveaux.find(c);
        hex4(out, it == nouveaux.end() ? 0u : unsigned(it->second));
    }
    return out;
}

double PoliceIncorporee::largeur(std::string_view texte, double taille) const {
    double unites = 0;
    for (char32_t c : detail::decodeUtf8(texte)) {
        const auto it = nouveaux.find(c);
        const int g = it == nouveaux.end() ? 0 : it->second;
        if (g >= 0 && std::size_t(g) < chasses.size()) unites += chasses[std::size_t(g)];
    }
    return unites * echelle * taille / 1000;
}

PoliceIncorporee incorporerPolice(PdfBuilder& b, const Police& police, std::string_view texte, std::string_view nomBase,
                                  const Origines& origines) {
    const std::vector<char32_t> cps = detail::decodeUtf8(texte);
    const std::set<char32_t> distincts(cps.begin(), cps.end());
    const std::vector<char32_t> codes(distincts.begin(), distincts.end());

    PoliceIncorporee p;
    std::vector<int> glyphes;
    for (char32_t c : codes) {
        const int g = police.glyphe(c);
        if (g) glyphes.push_back(g);
        else if (c != 0x20) detail::appendUtf8(p.manquants.emplace_back(), c);
    }
    const SousEnsemble s = sousEnsemble(police, glyphes);
    for (char32_t c : codes)
        if (const int g = police.glyphe(c)) p.nouveaux[c] = s.rangs.at(g);
    p.chasses = s.chasses;
    p.echelle = 1000.0 / police.unitsPerEm;

    std::string base;
    for (char32_t c : detail::decodeUtf8(nomBase))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') base += char(c);
    p.nom = etiquetteSousEnsemble(nomBase, codes) + "+" + base;

    Array largeurs;
    for (int c : s.chasses) largeurs.push_back(arrondi(c * p.echelle));
    const Ref fichier = b.addStream(Dict{{"Length1", s.octets.size()}}, s.octets);
    const double e = p.echelle;
    const Ref descripteur = b.add(Dict{{"Type", Name("FontDescriptor")},
                                       {"FontName", Name(p.nom)},
                                       {"Flags", 4},
                                       {"FontBBox", Array{arrondi(police.xMin * e), arrondi(police.yMin * e),
                                                          arrondi(police.xMax * e), arrondi(police.yMax * e)}},
                                       {"ItalicAngle", 0},
                                       {"Ascent", arrondi(police.ascent * e)},
                                       {"Descent", arrondi(police.descent * e)},
                                       {"CapHeight", arrondi(police.ascent * e)},
                                       {"StemV", 80},
                                       {"FontFile2", fichier}});
    const Ref descendante = b.add(Dict{{"Type", Name("Font")},
                                       {"Subtype", Name("CIDFontType2")},
                                       {"BaseFont", Name(p.nom)},
                                       {"CIDSystemInfo", Dict{{"Registry", PStr::fromText("Adobe")},
                                                              {"Ordering", PStr::fromText("Identity")},
                                                              {"Supplement", 0}}},
                                       {"FontDescriptor", descripteur},
                                       {"DW", 1000},
                                       {"W", Array{0, std::move(largeurs)}},
                                       {"CIDToGIDMap", Name("Identity")}});
    const std::string cmap = toUnicode(codes, p, origines);
    const Ref unicode = b.addStream(Dict{}, Bytes(cmap.begin(), cmap.end()));
    p.ref = b.add(Dict{{"Type", Name("Font")},
                       {"Subtype", Name("Type0")},
                       {"BaseFont", Name(p.nom)},
                       {"Encoding", Name("Identity-H")},
                       {"DescendantFonts", Array{descendante}},
                       {"ToUnicode", unicode}});
    return p;
}

// ---- The shipped fonts ---------------------------------------------------------------------

bool PolicesLivrees::couvre(char32_t cp) const {
    if (cp == 0x20) return true;
    return (regulier && regulier->couvre(cp)) || (gras && gras->couvre(cp));
}

PolicesLivrees lirePolicesLivrees(Bytes regulier, Bytes gras) {
    PolicesLivrees p;
    if (!regulier.empty()) p.regulier = std::make_shared<const Police>(lireTtf(std::move(regulier)));
    if (!gras.empty()) p.gras = std::make_shared<const Police>(lireTtf(std::move(gras)));
    if (!p.regulier) p.regulier = p.gras;
    return p;
}

TexteArabe preparerLigne(std::string_view texte, const Police& police) {
    TexteArabe forme = preparerArabe(texte);
    bool manque = false;
    for (const Signe& s : forme.signes) {
        if (police.couvre(s.cp) || s.cp == 0x20) continue;
        // A form the font lacks while it has the letters it stands for.
        if (!(s.source.size() == 1 && s.source[0] == s.cp) &&
            std::all_of(s.source.begin(), s.source.end(), [&](char32_t c) { return police.couvre(c); })) {
            manque = true;
            break;
        }
    }
    TexteArabe t = manque ? preparerSansFormes(texte) : std::move(forme);
    // A character the font cannot draw prints as "?", as it does in the standard fonts, rather
    // than as the font's empty box; the caller has named it beforehand.
    bool remplace = false;
    for (Signe& s : t.signes)
        if (s.cp != 0x20 && !police.couvre(s.cp)) s = {'?', {'?'}}, remplace = true;
    if (remplace) {
        t.texte.clear();
        for (const Signe& s : t.signes) detail::appendUtf8(t.texte, s.cp);
        for (auto it = t.origines.begin(); it != t.origines.end();)
            it = police.couvre(it->first) ? std::next(it) : t.origines.erase(it);
    }
    return t;
}

double largeurLigne(std::string_view texte, const Police& police, double taille) {
    double unites = 0;
    for (const Signe& s : preparerLigne(texte, police).signes) unites += police.chasse(police.glyphe(s.cp));
    return unites * 1000.0 / police.unitsPerEm * taille / 1000;
}

EcritureLivree::EcritureLivree(std::shared_ptr<const PolicesLivrees> polices) : polices_(std::move(polices)) {}

std::size_t EcritureLivree::ligne(std::string_view texte, bool gras) {
    const bool g = gras && polices_ && polices_->gras;
    const Police* p = polices_ ? polices_->pour(g) : nullptr;
    lignes_.push_back({g, p ? preparerLigne(texte, *p) : preparerArabe(texte)});
    return lignes_.size() - 1;
}

double EcritureLivree::largeur(std::size_t n, double taille) const {
    const Ligne& l = lignes_.at(n);
    const Police* p = polices_ ? polices_->pour(l.gras) : nullptr;
    if (!p) return 0;
    double unites = 0;
    for (const Signe& s : l.texte.signes) unites += p->chasse(p->glyphe(s.cp));
    return unites / p->unitsPerEm * taille;
}

Dict EcritureLivree::incorporer(PdfBuilder& b) {
    Dict polices;
    if (!polices_ || !polices_->presentes()) return polices;
    for (int gras = 0; gras < 2; ++gras) {
        std::string dessins;
        Origines origines;
        bool utilisee = false;
        for (const Ligne& l : lignes_)
            if (l.gras == bool(gras)) {
                dessins += l.texte.texte;
                origines.insert(l.texte.origines.begin(), l.texte.origines.end());
                utilisee = true;
            }
        if (!utilisee) continue;
        incorporees_[gras] = incorporerPolice(b, *polices_->pour(gras), dessins, gras ? kNomPoliceGrasse : kNomPoliceReguliere, origines);
        polices.set(gras ? "U2" : "U1", incorporees_[gras]->ref);
    }
    return polices;
}

std::string EcritureLivree::alias(std::size_t n) const { return lignes_.at(n).gras ? "U2" : "U1"; }

std::string EcritureLivree::montrer(std::size_t n) const {
    const Ligne& l = lignes_.at(n);
    const auto& p = incorporees_[l.gras ? 1 : 0];
    return "<" + (p ? p->ecrire(l.texte.texte) : std::string()) + ">";
}

std::vector<std::string> EcritureLivree::manquants() const {
    std::vector<std::string> out;
    for (const auto& p : incorporees_)
        if (p)
            for (const std::string& m : p->manquants)
                if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    return out;
}

}  // namespace quorix::pdf
