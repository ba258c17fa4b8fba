// The utm-builder entries: one campaign link, and a batch of them with its CSV file.
#include "engine.h"

#include "entrees.h"

namespace quorix::text {

using engine::Call;
using engine::Json;
using engine::Result;

namespace {

OptionsUtm optionsUtm(const Json& a) {
    return {drapeau(a, "minuscules", true), drapeau(a, "tirets", true), drapeau(a, "accents", true)};
}

Json enJson(const MessageUtm& m) {
    return {{"code", m.code}, {"niveau", m.niveau}, {"texte", m.texte}, {"valeurs", m.valeurs}};
}

Json enJson(const std::vector<MessageUtm>& liste) {
    Json j = Json::array();
    for (const auto& m : liste) j.push_back(enJson(m));
    return j;
}

Json enJson(const ValeursUtm& v) {
    return {{"source", v.source}, {"medium", v.medium}, {"campaign", v.campaign},
            {"term", v.term}, {"content", v.content}, {"id", v.id}};
}

// {url, source, medium, campaign, term, content, id, minuscules, tirets, accents} →
// {lien, valeurs, complet, erreur, corrections, alertes}
Result lienUtm(const Call& c) {
    using engine::text;
    const ValeursUtm v{text(c.args, "source"), text(c.args, "medium"), text(c.args, "campaign"),
                       text(c.args, "term"),   text(c.args, "content"), text(c.args, "id")};
    const LienUtm l = construireLienUtm(text(c.args, "url"), v, optionsUtm(c.args));
    return {{{"lien", l.lien}, {"valeurs", enJson(l.valeurs)}, {"complet", l.complet()}, {"erreur", l.erreur()},
             {"corrections", enJson(l.corrections)}, {"alertes", enJson(l.alertes)}}, {}};
}

// {url, lignes, campaign, minuscules, tirets, accents} → {liens: [{ligne, lien, valeurs,
// complet}], messages, genere, total, resume} and "liens-utm.csv" when a link was made.
Result lotUtm(const Call& c) {
    using engine::text;
    const LotUtm lot = construireLotUtm(text(c.args, "url"), text(c.args, "lignes"), text(c.args, "campaign"),
                                        optionsUtm(c.args));
    Json liens = Json::array();
    for (const auto& l : lot.liens)
        liens.push_back({{"ligne", l.ligne}, {"lien", l.lien.lien}, {"valeurs", enJson(l.lien.valeurs)},
                         {"complet", l.lien.complet()}});
    Result r;
    r.value = {{"liens", std::move(liens)}, {"messages", enJson(lot.messages)}, {"genere", lot.liens.size()},
               {"total", lot.total}, {"resume", lot.resume}};
    if (!lot.liens.empty()) {
        const std::string csv = csvLiensUtm(lot);
        r.files.push_back({"liens-utm.csv", "text/csv;charset=utf-8", {csv.begin(), csv.end()}});
    }
    return r;
}

}  // namespace

void enregistrer_utm_builder(engine::Registry& registry) {
    registry.add({"utm-builder", "utm-builder",
                  "Lien UTM : {url, source, medium, campaign, term?, content?, id?, minuscules?, tirets?, accents?} → "
                  "{lien, valeurs, corrections, alertes}",
                  lienUtm});
    registry.add({"utm-builder.lot", "utm-builder",
                  "Liens UTM par lot : {url, lignes, campaign, minuscules?, tirets?, accents?} → {liens, messages, resume} "
                  "(+ liens-utm.csv)",
                  lotUtm});
}

}  // namespace quorix::text
