// Every calculator of the family, reached by name: its presets, its worked example with no
// argument at all, and its refusals of input no field should produce.
#include "essai.h"

#include <cmath>
#include <limits>

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::valeur;

struct Outil {
    const char* nom;
    const char* champ;  // a required number
    const char* choix;  // a list field
};
const Outil kOutils[] = {
    {"concrete-mix", "longueur", "forme"},        {"blockwork-calc", "longueurMur", "bloc"}, {"tile-calc", "carreauLongueur", "chute"},
    {"paint-calc", "largeur", "couches"},         {"stair-calc", "hauteurTotale", "mode"},   {"cable-section", "longueur", "circuit"},
    {"mulch-soil", "epaisseur", "materiau"},      {"fertilizer-dose", "dose", "unite"},      {"living-area", "pieces", "pieces"},
    {"rental-yield", "loyer", "vacance"},         {"tire-size", "largeur", "indiceVitesse"}, {"car-cost-km", "kmAn", "motorisation"},
};

TEST(Entrees, EachToolAnswersItsDefaultsAndPublishesThem) {
    for (const auto& o : kOutils) {
        const Json r = valeur(o.nom);
        EXPECT_TRUE(r.contains("titre")) << o.nom;
        EXPECT_FALSE(r["titre"]["texte"].get<std::string>().empty()) << o.nom;
        EXPECT_TRUE(r["etapes"].is_array() && !r["etapes"].empty()) << o.nom;
        const Json p = valeur(std::string(o.nom) + ".presets");
        EXPECT_TRUE(p["defauts"].is_object()) << o.nom;
        // Calling with the published defaults gives the same answer as calling with none.
        EXPECT_EQ(valeur(o.nom, p["defauts"]), r) << o.nom;
    }
    // The notes: the six tools that offer one hand over its whole material.
    for (const char* nom : {"concrete-mix", "tile-calc", "paint-calc", "stair-calc", "cable-section", "living-area"}) {
        const Json n = valeur(nom)["note"];
        for (const char* k : {"outil", "objet", "reference", "prudence"}) EXPECT_FALSE(n[k].get<std::string>().empty()) << nom << " " << k;
        EXPECT_FALSE(n["hypotheses"].empty()) << nom;
        for (const auto& h : n["hypotheses"]) {
            EXPECT_TRUE(h["saisie"].is_boolean()) << nom;
            EXPECT_TRUE(h["valeur"].is_string()) << nom;
        }
        EXPECT_FALSE(n["etapes"].empty()) << nom;
        EXPECT_TRUE(n["resultat"].contains("valeur")) << nom;
    }
    for (const char* nom : {"blockwork-calc", "mulch-soil", "fertilizer-dose", "rental-yield", "tire-size", "car-cost-km"})
        EXPECT_FALSE(valeur(nom).contains("note")) << nom;
}

TEST(Entrees, SaisieFollowsTheFieldsTheUserTouched) {
    const Json n = valeur("paint-calc", {{"longueur", 4}, {"saisis", {"longueur"}}})["note"];
    for (const auto& h : n["hypotheses"]) EXPECT_EQ(h["saisie"].get<bool>(), h["cle"] == "longueur") << h.dump();
}

TEST(Entrees, BadInputIsRefusedClearlyNeverComputed) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const auto& o : kOutils) {
        if (std::string(o.champ) == "pieces") continue;
        struct Cas {
            const char* about;
            Json valeur;
            const char* code;
        } cas[] = {
            {"NaN", nan, "argument"},
            {"infinity", inf, "argument"},
            {"a text", "douze", "argument"},
            {"a list", Json::array({1, 2}), "argument"},
            {"absurdly large", 1e12, "horsLimites"},
            {"absurdly negative", -1e12, "horsLimites"},
        };
        for (const auto& c : cas) {
            const Json e = refus(o.nom, {{o.champ, c.valeur}});
            ASSERT_TRUE(e.is_object()) << o.nom << " accepted " << c.about;
            EXPECT_EQ(e["code"], c.code) << o.nom << " " << c.about;
            EXPECT_FALSE(e["message"].get<std::string>().empty()) << o.nom << " " << c.about;
        }
        // An emptied or negative required field gives the tool's fill-in sentence.
        for (const Json& v : {Json(nullptr), Json(-3), Json(0)}) {
            const Json e = refus(o.nom, {{o.champ, v}});
            ASSERT_TRUE(e.is_object()) << o.nom << " accepted " << v.dump();
            EXPECT_TRUE(e["values"].value("incomplet", false)) << o.nom << " " << v.dump() << " " << e.dump();
            EXPECT_EQ(e["values"]["champ"], o.champ) << o.nom;
        }
        // A choice outside its list is named, never guessed.
        const Json e = refus(o.nom, {{o.choix, "n'importe quoi"}});
        if (std::string(o.choix) != "indiceVitesse" && std::string(o.choix) != "couches" && std::string(o.choix) != "vacance") {
            ASSERT_TRUE(e.is_object()) << o.nom;
            EXPECT_EQ(e["code"], "choixInconnu") << o.nom;
        } else if (e.is_object()) {
            EXPECT_EQ(e["code"], "argument") << o.nom;
        }
        EXPECT_EQ(refus(o.nom, Json::array({1}))["code"], "argument") << o.nom;
        EXPECT_EQ(refus(o.nom, {{"saisis", "longueur"}})["code"], "argument") << o.nom;
    }
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({{{"nom", "X"}, {"surface", nan}}})}})["code"], "argument");
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({{{"nom", "X"}, {"surface", 5e12}}})}})["code"], "horsLimites");
    EXPECT_EQ(refus("living-area", {{"pieces", Json(std::vector<Json>(501, Json::object()))}})["code"], "tropDeLignes");
}

// True when every number of a result is finite (JSON has no NaN: the page would read null).
bool fini(const Json& j) {
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    if (j.is_structured())
        for (const auto& x : j)
            if (!fini(x)) return false;
    return true;
}

// Every number of every tool pushed to its edges, alone and in pairs: the answer is a
// value or a refusal the page can show, never an internal failure.
TEST(Entrees, EdgeValuesNeverFailInternally) {
    const std::vector<Json> extremes = {0, -1, 1e-9, 1e-300, 0.5, 7, 1e9, -1e9, nullptr};
    for (const auto& o : kOutils) {
        const Json defauts = valeur(std::string(o.nom) + ".presets")["defauts"];
        std::vector<std::string> nombres;
        for (const auto& [k, v] : defauts.items())
            if (v.is_number()) nombres.push_back(k);
        auto verifier = [&](const Json& args) {
            engine::Call c;
            c.args = args;
            std::vector<engine::File> fichiers;
            const Json r = engine::runToJson(essai::registre(), o.nom, c, fichiers);
            if (r["ok"].get<bool>()) EXPECT_TRUE(fini(r["value"])) << o.nom << " " << args.dump();
            else EXPECT_NE(r["error"]["code"], "interne") << o.nom << " " << args.dump() << " " << r.dump();
        };
        for (const auto& k : nombres)
            for (const auto& x : extremes) verifier({{k, x}});
        for (const auto& a : nombres)
            for (const auto& b : nombres)
                for (const Json& x : {Json(1e-9), Json(1e9)})
                    for (const Json& y : {Json(1e-9), Json(1e9)}) verifier({{a, x}, {b, y}, {"circuit", "libre"}, {"bloc", "libre"}});
    }
}

}  // namespace
}  // namespace quorix::building
