// The social-char-count entry: the count with its headline and bar, as the page shows them.
#include "engine.h"

#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

// Whatever is neither Succes nor Neutre reads as "erreur", so a state added to Etat would be
// reported as an error until it gets its own branch.
const char* nomEtat(Etat e) { return e == Etat::Succes ? "succes" : e == Etat::Neutre ? "neutre" : "erreur"; }

Json jsonEtiquettes(const Etiquettes& e) {
    return {{"nombre", e.nombre}, {"doublons", e.doublons}, {"graphemes", e.graphemes}, {"repetees", e.repetees}};
}

// {texte, limite, lien = 0, graphemes?: [UTF-16 offsets where characters begin], ponderation?:
// "x" (X's weights) | "aucune" (each character 1, the default)} → {compte, compteBrut,
// ponderation, graphemes, pointsCode, utf16, utf8, mots, sautsLigne, composes, approximation,
//  titre {cle, style, valeurs}, barre {remplissage, teinte}, liens, economie, extrait,
//  extraitTronque, coupe, sms, hashtags, mentions}
Result compteurReseaux(const Call& c) {
    const std::size_t limite = entier(c.args, "limite", 1, 1e9, "limite", "La limite doit être un nombre entier d'au moins 1.");
    // A missing lien and an explicit null both leave 0; the same absent-or-null rule holds for
    // graphemes and ponderation below.
    std::size_t lien = 0;
    if (c.args.contains("lien") && !c.args["lien"].is_null())
        lien = entier(c.args, "lien", 0, 1e6, "argument", "Longueur de lien invalide.");
    // The optional keeps two inputs apart: no list leaves it empty, while [] passes the emplace
    // below and reaches compterSocial as a present list with no positions.
    std::optional<std::vector<std::size_t>> debuts;
    if (c.args.contains("graphemes") && !c.args["graphemes"].is_null()) {
        const Json& g = c.args["graphemes"];
        if (!g.is_array()) throw EngineError("argument", "Liste de positions attendue : graphemes.", {{"champ", "graphemes"}});
        debuts.emplace();
        for (const auto& v : g) {
            // Only values held as unsigned integers pass, so -1, 2.5 or "3" gives the same error
            // as an argument that is no array at all.
            if (!v.is_number_unsigned()) throw EngineError("argument", "Liste de positions attendue : graphemes.", {{"champ", "graphemes"}});
            debuts->push_back(v.get<std::size_t>());
        }
    }
    Ponderation ponderation = Ponderation::Aucune;
    if (c.args.contains("ponderation") && !c.args["ponderation"].is_null()) {
        const Json& p = c.args["ponderation"];
        // The JSON value itself is compared with a string, so a value of another type, such as 1,
        // matches neither name and ends in the error without a separate type check.
        if (p == "x") ponderation = Ponderation::X;
        else if (p != "aucune") throw EngineError("argument", "Pondération inconnue : « x » ou « aucune ».", {{"champ", "ponderation"}});
    }
    const CompteSocial r = compterSocial(text(c.args, "texte"), debuts, limite, lien, ponderation);

    // In the error state, with compte 285, limite 280 and depassement 5, the sentence reads "285
    // sur 280 — 5 caractère(s) de trop."; Succes and Neutre share the other branch, which gives
    // what is left. The same figures go into valeurs as numbers.
    Json titre;
    if (r.etat == Etat::Erreur)
        titre = {{"cle", "over"}, {"texte", std::to_string(r.compte) + " sur " + std::to_string(limite) + " — " +
                                                 std::to_string(r.depassement) + " caractère(s) de trop."},
                 {"valeurs", {{"count", r.compte}, {"limit", limite}, {"over", r.depassement}}}};
    else
        titre = {{"cle", "left"}, {"texte", std::to_string(r.compte) + " sur " + std::to_string(limite) +
                                                 " — il reste " + std::to_string(r.restant) + " caractère(s)."},
                 {"valeurs", {{"count", r.compte}, {"limit", limite}, {"left", r.restant}}}};
    titre["style"] = nomEtat(r.etat);

    // Starting from an explicit array makes a text without links answer [] instead of null.
    Json liens = Json::array();
    for (const auto& l : r.liens) liens.push_back({{"lien", l.lien}, {"reelle", l.reelle}, {"comptee", l.comptee}});
    const char* teinte = r.etat == Etat::Erreur ? "rouge" : r.etat == Etat::Neutre ? "ambre" : "accent";
    // The two outer values fill the members of Result: the answer object, then an empty second
    // one. titre and liens are moved, so neither may be used after this statement.
    return {{{"compte", r.compte}, {"compteBrut", r.compteBrut}, {"ponderation", ponderation == Ponderation::X ? "x" : "aucune"},
             {"graphemes", r.graphemes}, {"pointsCode", r.pointsCode}, {"utf16", r.utf16},
             {"utf8", r.utf8}, {"mots", r.mots}, {"sautsLigne", r.sautsLigne}, {"composes", r.composes},
             {"approximation", r.approximation}, {"limite", limite}, {"titre", std::move(titre)},
             {"barre", {{"remplissage", r.remplissage}, {"teinte", teinte}}}, {"liens", std::move(liens)},
             {"economie", r.economie}, {"extrait", r.extrait}, {"extraitTronque", r.extraitTronque}, {"coupe", r.coupe},
             {"sms", {{"encodage", r.sms.gsm ? "gsm" : "ucs2"}, {"unites", r.sms.unites}, {"segments", r.sms.segments},
                      {"capacite", r.sms.capacite}, {"concatene", r.sms.concatene}, {"restant", r.sms.restant}}},
             {"hashtags", jsonEtiquettes(r.hashtags)}, {"mentions", jsonEtiquettes(r.mentions)}},
            {}};
}

}  // namespace

// Outside the unnamed namespace so that other source files can declare and call it;
// compteurReseaux stays private and is reached through the registry.
void enregistrer_social_char_count(engine::Registry& registry) {
    registry.add({"social-char-count", "social-char-count",
                  "Compteur de caractères : {texte, limite, lien?, graphemes?, ponderation?} → {compte, titre, barre, liens, sms, hashtags, mentions, coupe}",
                  compteurReseaux});
}

}  // namespace quorix::text
