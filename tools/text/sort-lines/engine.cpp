/*
 * Sorts the non-blank lines of a UTF-8 text, or keeps their order when the final sort is done
 * elsewhere. The order's name is first turned into an Ordre; trierLignes then decodes the text,
 * cuts it into views, rearranges those views and encodes them back at the end. The numeric order
 * takes its keys from nombreEnTete, whose result is finite for any line, as the comparison needs.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError, beside this folder's "engine.h"

#include "caracteres.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

namespace quorix::text {

using engine::EngineError;

Ordre lireOrdre(const std::string& nom) {
    if (nom == "az") return Ordre::AZ;
    if (nom == "za") return Ordre::ZA;
    if (nom == "numerique") return Ordre::Numerique;
    if (nom == "longueur") return Ordre::Longueur;
    if (nom == "inverser") return Ordre::Inverser;
    throw EngineError("argument", "Ordre de tri inconnu : " + nom + ".", {{"champ", "ordre"}});
}

// Copies the leading number into plain ASCII, with a comma turned into a point, and lets a stream
// convert it: "2,5 c" becomes "2.5", then 2.5.
double nombreEnTete(std::u32string_view l) {
    std::size_t i = 0;
    while (i < l.size() && estEspace(l[i])) ++i;
    std::string ascii;
    auto chiffre = [&](std::size_t k) { return k < l.size() && l[k] >= U'0' && l[k] <= U'9'; };
    if (i < l.size() && (l[i] == U'+' || l[i] == U'-')) ascii.push_back(static_cast<char>(l[i++]));
    bool chiffres = false;
    while (chiffre(i)) ascii.push_back(static_cast<char>(l[i++])), chiffres = true;
    // The separator counts only with a digit after it, so "3,x" reads 3, while ".5" reads 0.5
    // without any digit before.
    if (i < l.size() && (l[i] == U'.' || l[i] == U',') && chiffre(i + 1)) {
        ascii.push_back('.');
        ++i;
        while (chiffre(i)) ascii.push_back(static_cast<char>(l[i++]));
        chiffres = true;
    }
    if (!chiffres) return 0;
    if (i < l.size() && (l[i] == U'e' || l[i] == U'E')) {
        // The exponent is read ahead into its own string and joined only once a digit is found;
        // "4e" thus stays "4", where a trailing "e" could make the stream fail.
        std::size_t j = i + 1;
        std::string exposant = "e";
        if (j < l.size() && (l[j] == U'+' || l[j] == U'-')) exposant.push_back(static_cast<char>(l[j++]));
        if (chiffre(j)) {
            while (chiffre(j)) exposant.push_back(static_cast<char>(l[j++]));
            ascii += exposant;
        }
    }
    // The classic locale: the reading never depends on the process's locale. Out of range,
    // standard libraries differ in what they store, so the result is fixed here: the largest
    // finite value for an overflow (it still sorts in the right place), zero for an underflow.
    std::istringstream in(ascii);
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    if (in.fail() || !std::isfinite(v)) {
        if (ascii.find("e-") != std::string::npos) return 0;
        return ascii[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    return v;
}

std::vector<std::string> trierLignes(std::string_view utf8, Ordre ordre) {
    // The lines are views into t, which must therefore stay alive and unchanged until they are
    // encoded.
    const std::u32string t = decoderUtf8(utf8);
    std::vector<std::u32string_view> lignes;
    for (auto l : lignesDe(t))
        if (!estBlanche(l)) lignes.push_back(l);
    switch (ordre) {
        case Ordre::AZ:
        case Ordre::ZA:
            break;
        case Ordre::Numerique: {
            // Each key is computed once, beside its line, not at every comparison. The comparator
            // looks at the key alone, so the stable sort keeps lines with equal keys in their
            // original order.
            std::vector<std::pair<double, std::u32string_view>> cles;
            cles.reserve(lignes.size());
            for (auto l : lignes) cles.emplace_back(nombreEnTete(l), l);
            std::stable_sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < cles.size(); ++i) lignes[i] = cles[i].second;
            break;
        }
        case Ordre::Longueur: {
            std::vector<std::pair<std::size_t, std::u32string_view>> cles;
            cles.reserve(lignes.size());
            // 😀 takes two UTF-16 units, so it ties with "aa" and the two keep their original
            // order.
            for (auto l : lignes) cles.emplace_back(longueurUtf16(l), l);
            std::stable_sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < cles.size(); ++i) lignes[i] = cles[i].second;
            break;
        }
        case Ordre::Inverser:
            std::reverse(lignes.begin(), lignes.end());
            break;
    }
    std::vector<std::string> out;
    out.reserve(lignes.size());
    for (auto l : lignes) out.push_back(encoderUtf8(l));
    return out;
}

}  // namespace quorix::text
