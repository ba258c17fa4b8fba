// The jwt-decode entry: a token read at the page's "now".
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

Json instantJson(const std::optional<Instant>& i) {
    if (!i) return nullptr;
    return {{"ms", i->ms}, {"representable", i->representable},
            {"ecart", {{"unite", i->ecart.unite}, {"valeur", i->ecart.valeur}}}};
}

// {jeton, maintenant (ms since 1970)} → {vide} or {entete, charge, champs [{nom, valeur,
// libelle, date}], expiration, expire, pasAvant, signature {genre, alg, hachage, donnees,
// octets}}
Result jwtDecode(const Call& c) {
    const std::string saisie = text(c.args, "jeton");
    const double maintenant = engine::number(c.args, "maintenant");
    const std::string_view jeton = sansBearer(saisie);
    if (jeton.empty()) return {{{"vide", true}}, {}};
    const LectureJwt r = lireJwt(jeton, maintenant);

    Json champs = Json::array();
    for (const auto& ch : r.champs)
        champs.push_back({{"nom", ch.nom}, {"valeur", ch.valeur},
                          {"libelle", ch.libelle.empty() ? Json(nullptr) : Json(ch.libelle)}, {"date", instantJson(ch.date)}});
    Json octets = nullptr;
    if (r.signature) {
        octets = Json::array();
        for (unsigned char b : *r.signature) octets.push_back(b);
    }
    const char* genre = r.genre == GenreSignature::Aucune ? "aucune" : r.genre == GenreSignature::Hmac ? "hmac" : "publique";
    return {{{"vide", false}, {"entete", r.entete}, {"charge", r.charge}, {"champs", std::move(champs)},
             {"expiration", instantJson(r.expiration)}, {"expire", r.expire}, {"pasAvant", instantJson(r.pasAvant)},
             {"signature", {{"genre", genre}, {"alg", r.alg ? Json(*r.alg) : Json(nullptr)}, {"hachage", r.hachage},
                            {"donnees", r.donneesSignees}, {"octets", std::move(octets)}}}}, {}};
}

}  // namespace

void enregistrer_jwt_decode(engine::Registry& registry) {
    registry.add({"jwt-decode", "jwt-decode",
                  "JWT : {jeton, maintenant (ms)} → {entete, charge, champs, expiration, pasAvant, signature}", jwtDecode});
}

}  // namespace quorix::text
