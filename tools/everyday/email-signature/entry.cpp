// The email-signature entry: {nom, fonction, entreprise, telephone, email, site, adresse,
// couleur, langue} and an optional PNG logo → the signature's tree, fragment and text, with
// signature.html and signature.txt.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <cstdint>
#include <vector>

namespace quorix::everyday {

namespace {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::text;

// Works recursively. A text node becomes a bare string and an element an object, so a reader tells
// them apart by JSON type.
Json enJson(const NoeudHtml& n) {
    if (n.balise.empty()) return n.texte;
    Json attributs = Json::array();
    // Attributes go out as a list of [name, value] pairs, which keeps their order. Starting from
    // an empty array gives an element without attributes an empty list.
    for (const auto& [k, v] : n.attributs) attributs.push_back({k, v});
    Json enfants = Json::array();
    for (const auto& e : n.enfants) enfants.push_back(enJson(e));
    return {{"b", n.balise}, {"a", attributs}, {"s", n.style}, {"c", enfants}};
}

Result signature(const Call& c) {
    SignatureEntree e;
    e.nom = text(c.args, "nom");
    e.fonction = text(c.args, "fonction");
    e.entreprise = text(c.args, "entreprise");
    e.telephone = text(c.args, "telephone");
    e.email = text(c.args, "email");
    e.site = text(c.args, "site");
    e.adresse = text(c.args, "adresse");
    e.couleur = text(c.args, "couleur", "#1a5fb4");
    e.langue = text(c.args, "langue", "fr");
    // The first file is taken as the logo whatever its name, and further files are ignored.
    if (!c.files.empty()) e.logo = c.files.front().bytes;
    // A refusal thrown here leaves through the registry's run with its code intact, before a
    // result exists.
    const Signature s = construireSignature(e);
    return {{{"arbre", enJson(s.racine)}, {"fragment", s.fragment}, {"texte", s.texte}, {"largeur", s.largeur}},
            {{"signature.html", "text/html;charset=utf-8", std::vector<std::uint8_t>(s.html.begin(), s.html.end())},
             {"signature.txt", "text/plain;charset=utf-8", std::vector<std::uint8_t>(s.texte.begin(), s.texte.end())}}};
}

}  // namespace

// Needs external linkage because the test declares it by hand; the handler itself is local to this
// file and reached through the registry.
void enregistrer_email_signature(engine::Registry& registry) {
    registry.add({"email-signature", "email-signature",
                  "Signature e-mail : {nom, fonction, entreprise, telephone, email, site, adresse, couleur, langue} + logo PNG → signature.html, "
                  "signature.txt",
                  signature});
}

}  // namespace quorix::everyday
