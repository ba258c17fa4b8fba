// The invisible-chars entry: the report, the preview and the cleaned text.
#include "engine.h"

#include "caracteres.h"
#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

// {texte, retirerParasites, retirerDirection, remplacerEspaces, remplacerInsecables,
// corrigerLettres} → {resume {cle, texte, style, valeurs}, longueur, longueurNettoyee, parasites,
// typographiques, trompeuses, details, lettres, apercu, apercuTronque, nettoye}
Result caracteresInvisibles(const Call& c) {
    // The engine's own defaults serve as the fallback of each flag, so they are set in one place,
    // the OptionsNettoyage structure.
    OptionsNettoyage o;
    o.retirerParasites = drapeau(c.args, "retirerParasites", o.retirerParasites);
    o.retirerDirection = drapeau(c.args, "retirerDirection", o.retirerDirection);
    o.remplacerEspaces = drapeau(c.args, "remplacerEspaces", o.remplacerEspaces);
    o.remplacerInsecables = drapeau(c.args, "remplacerInsecables", o.remplacerInsecables);
    o.corrigerLettres = drapeau(c.args, "corrigerLettres", o.corrigerLettres);
    const Inspection r = inspecterInvisibles(text(c.args, "texte"), o);

    Json resume;
    const std::string p = std::to_string(r.parasites), t = std::to_string(r.trompeuses);
    // Only parasites, direction marks and look-alikes decide the summary. Space variants and
    // no-break spaces leave it at "propre" and still appear in the details.
    if (r.parasites == 0 && r.trompeuses == 0)
        resume = {{"cle", "propre"}, {"style", "succes"}, {"texte", "Aucun caractère parasite. Ce texte est propre."}};
    else if (r.trompeuses == 0)
        resume = {{"cle", "parasites"}, {"style", "erreur"}, {"texte", p + " caractère(s) parasite(s) dans ce texte."}};
    else
        resume = {{"cle", "trompeuses"}, {"style", "erreur"},
                  {"texte", p + " caractère(s) parasite(s) et " + t + " lettre(s) trompeuse(s) dans ce texte."}};
    // The same two counts as numbers, added after the choice so that all three summaries carry
    // them.
    resume["valeurs"] = {{"parasites", r.parasites}, {"deceptive", r.trompeuses}};

    Json details = Json::array(), lettres = Json::array(), apercu = Json::array();
    // Each entry of this list has a class, because the scan sends findings without one to the
    // letters; that is what allows the dereference of f.classe.
    for (const auto& f : r.invisibles)
        details.push_back({{"code", notationU(f.caractere)}, {"classe", codeClasse(*f.classe)},
                           {"libelle", libelleClasse(*f.classe)}, {"nombre", f.nombre}, {"premiere", f.premiere}});
    for (const auto& f : r.lettres) {
        // ajouterUtf8 appends, so both strings must start empty for each letter.
        std::string lettre, latin;
        ajouterUtf8(lettre, f.caractere);
        ajouterUtf8(latin, f.latin);
        lettres.push_back({{"code", notationU(f.caractere)}, {"lettre", lettre}, {"latin", latin},
                           {"libelle", "Lettre non latine au tracé de « " + latin + " »"}, {"nombre", f.nombre},
                           {"premiere", f.premiere}});
    }
    // A piece has either the key "jeton", with its tint, or the key "texte"; the reader of the
    // answer tells them apart by the key present.
    for (const auto& m : r.apercu) {
        if (m.jeton) apercu.push_back({{"jeton", m.texte}, {"teinte", m.rouge ? "rouge" : "ambre"}});
        else apercu.push_back({{"texte", m.texte}});
    }
    // The empty braces at the end are the second half of the result; the cleaned text travels in
    // the JSON value.
    return {{{"resume", std::move(resume)}, {"longueur", r.longueur}, {"longueurNettoyee", r.longueurNettoyee},
             {"parasites", r.parasites}, {"typographiques", r.typographiques}, {"trompeuses", r.trompeuses},
             {"details", std::move(details)}, {"lettres", std::move(lettres)}, {"apercu", std::move(apercu)},
             {"apercuTronque", r.apercuTronque}, {"nettoye", r.nettoye}}, {}};
}

}  // namespace

// The name given here is the one callers pass to the runner. The options marked with a question
// mark may be left out.
void enregistrer_invisible_chars(engine::Registry& registry) {
    registry.add({"invisible-chars", "invisible-chars",
                  "Caractères invisibles : {texte, retirerParasites?, retirerDirection?, remplacerEspaces?, remplacerInsecables?, corrigerLettres?} → {resume, details, lettres, apercu, nettoye}",
                  caracteresInvisibles});
}

}  // namespace quorix::text
