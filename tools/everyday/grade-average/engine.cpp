#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "csv.h"
#include "limites.h"
#include "lignes.h"
#include "money.h"

#include <algorithm>
#include <cstdlib>

namespace quorix::everyday {

using core::arrondi;
using core::CelluleCsv;
using core::champCsv;
using engine::EngineError;

namespace {

// The numbers of a line, each with the offset where it starts: digits with at most one
// decimal point or comma between digits ("8,5", "12.25"); a sign is never part of it.
struct NombreLu {
    std::size_t debut;
    double valeur;
};
std::vector<NombreLu> nombres(const std::string& l) {
    std::vector<NombreLu> out;
    std::size_t i = 0;
    while (i < l.size()) {
        if (!chiffre(l[i])) {
            ++i;
            continue;
        }
        const std::size_t debut = i;
        std::string n;
        while (i < l.size() && chiffre(l[i])) n += l[i++];
        if (i + 1 < l.size() && (l[i] == '.' || l[i] == ',') && chiffre(l[i + 1])) {
            n += '.';
            ++i;
            while (i < l.size() && chiffre(l[i])) n += l[i++];
        }
        // strtod reads "12.5" the same in every locale only for the "C" locale, which is
        // the one a program starts in and the one our builds never change.
        out.push_back({debut, std::strtod(n.c_str(), nullptr)});
    }
    return out;
}

// Arabic-Indic and Eastern Arabic-Indic digits (U+0660…, U+06F0…) and the Arabic decimal
// separator (U+066B) as their ASCII counterparts, so "٨٫٥" reads as 8.5.
std::string chiffresAscii(const std::string& l) {
    std::string out;
    for (std::size_t i = 0; i < l.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(l[i]);
        if ((c == 0xD9 || c == 0xDB) && i + 1 < l.size()) {
            const unsigned char n = static_cast<unsigned char>(l[i + 1]);
            if ((c == 0xD9 && n >= 0xA0 && n <= 0xA9) || (c == 0xDB && n >= 0xB0 && n <= 0xB9)) {
                out += static_cast<char>('0' + (n & 0x0F));
                ++i;
                continue;
            }
            if (c == 0xD9 && n == 0xAB) {
                out += ',';
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

std::vector<NoteLue> lireNotes(const std::string& texte) {
    std::vector<NoteLue> out;
    for (const auto& brute : lignes(texte)) {
        const std::string l = chiffresAscii(brute);
        const auto ns = nombres(l);
        if (ns.empty()) continue;
        double coef = 1;
        for (std::size_t k = 1; k < ns.size(); ++k)
            if (ns[k].valeur > 0) {
                coef = ns[k].valeur;
                break;
            }
        std::string libelle = rogner(l.substr(0, ns[0].debut));
        // "Contrôle : 12" reads as the label "Contrôle".
        while (!libelle.empty() && (libelle.back() == ':' || libelle.back() == '=')) libelle = rogner(libelle.substr(0, libelle.size() - 1));
        out.push_back({libelle, ns[0].valeur, coef});
    }
    return out;
}

MoyenneResultat calculerMoyenne(const MoyenneEntree& e) {
    if (!std::isfinite(e.bareme) || !(e.bareme > 0)) throw EngineError("baremeInvalide", "Le barème doit être un nombre supérieur à zéro.");
    if (!std::isfinite(e.objectif) || e.objectif < 0 || e.objectif > e.bareme)
        throw EngineError("objectifInvalide", "La moyenne visée doit rester dans le barème.");
    if (!std::isfinite(e.coefSuivant) || e.coefSuivant < 0.5)
        throw EngineError("coefSuivantInvalide", "Le coefficient du prochain devoir doit valoir au moins 0,5.");
    MoyenneResultat r{};
    r.notes = lireNotes(e.texte);
    if (r.notes.empty()) throw EngineError("aucuneNote", "Saisissez au moins une note, une par ligne.");
    r.meilleure = r.notes.front().note;
    r.pire = r.notes.front().note;
    for (const auto& n : r.notes) {
        exigerFini(n.note);
        exigerFini(n.coef);
        if (n.note > e.bareme)
            throw EngineError("noteHorsBareme", "Une note dépasse le barème : " + champCsv(CelluleCsv(n.note, 2)) + " pour un barème de " +
                                                    champCsv(CelluleCsv(e.bareme, 2)) + ".",
                              {{"note", n.note}, {"bareme", e.bareme}});
        r.sommeProduits += n.note * n.coef;
        r.sommeCoefs += n.coef;
        r.meilleure = std::max(r.meilleure, n.note);
        r.pire = std::min(r.pire, n.note);
    }
    exigerFini(r.sommeProduits);
    exigerFini(r.sommeCoefs);
    const double moyenne = r.sommeProduits / r.sommeCoefs;
    const double x = (e.objectif * (r.sommeCoefs + e.coefSuivant) - r.sommeProduits) / e.coefSuivant;
    exigerFini(x);
    r.moyenne = arrondi(moyenne, 2);
    r.pourcentage = arrondi(moyenne / e.bareme * 100, 1);
    r.necessaire = arrondi(x, 2);
    r.objectifAtteint = r.necessaire <= 0;
    r.horsBareme = r.necessaire > e.bareme;
    r.sommeProduits = arrondi(r.sommeProduits, 4);
    r.sommeCoefs = arrondi(r.sommeCoefs, 4);
    return r;
}

}  // namespace quorix::everyday
