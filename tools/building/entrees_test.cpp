// Every calculator of the family, reached by name: its presets, its worked example with no
// argument at all, and its refusals of input no field should produce.
#include "essai.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorix::building {
namespace {

using engine::Json;
using essai::refus;
using essai::valeur;

// One row per calculator, driving the loops over the whole family. `champ` receives the bad
// numbers and `choix` the unknown text in the refusal test; the other loops use `nom` alone.
struct Outil {
    const char* nom;
    const char* champ;  // a required number
    const char* choix;  // a list field
};
// `living-area` names `pieces` twice because its input is a list of rooms, with no single required
// number; the refusal test skips that row and checks rooms separately. A new calculator needs a
// row here to be covered by the loops, and a place in one of the two lists of tools with or
// without a note.
const Outil kOutils[] = {
    {"concrete-mix", "longueur", "forme"},        {"blockwork-calc", "longueurMur", "bloc"}, {"tile-calc", "carreauLongueur", "chute"},
    {"paint-calc", "largeur", "couches"},         {"stair-calc", "hauteurTotale", "mode"},   {"cable-section", "longueur", "circuit"},
    {"mulch-soil", "epaisseur", "materiau"},      {"fertilizer-dose", "dose", "unite"},      {"living-area", "pieces", "pieces"},
    {"rental-yield", "loyer", "vacance"},         {"tire-size", "largeur", "indiceVitesse"}, {"car-cost-km", "kmAn", "motorisation"},
};

// Guards the link between a calculator and its presets: what `.presets` publishes must be what the
// calculator really assumes when an argument is absent.
TEST(Entrees, EachToolAnswersItsDefaultsAndPublishesThem) {
    for (const auto& o : kOutils) {
        const Json r = valeur(o.nom);
        EXPECT_TRUE(r.contains("titre")) << o.nom;
        EXPECT_FALSE(r["titre"]["texte"].get<std::string>().empty()) << o.nom;
        EXPECT_TRUE(r["etapes"].is_array() && !r["etapes"].empty()) << o.nom;
        // The comparison below covers the whole answer, note included. Passing each default
        // explicitly must therefore leave the `saisie` flags unchanged: they cannot be deduced
        // from which arguments are present.
        const Json p = valeur(std::string(o.nom) + ".presets");
        EXPECT_TRUE(p["defauts"].is_object()) << o.nom;
        // Calling with the published defaults gives the same answer as calling with none.
        EXPECT_EQ(valeur(o.nom, p["defauts"]), r) << o.nom;
    }
    // The notes: the six tools that offer one hand over its whole material.
    for (const char* nom : {"concrete-mix", "tile-calc", "paint-calc", "stair-calc", "cable-section", "living-area"}) {
        const Json n = valeur(nom)["note"];
        for (const char* k : {"outil", "objet", "reference", "prudence"}) EXPECT_FALSE(n[k].get<std::string>().empty()) << nom << " " << k;
        // Checked apart because the loop that follows would accept an empty list without testing
        // anything.
        EXPECT_FALSE(n["hypotheses"].empty()) << nom;
        for (const auto& h : n["hypotheses"]) {
            EXPECT_TRUE(h["saisie"].is_boolean()) << nom;
            EXPECT_TRUE(h["valeur"].is_string()) << nom;
        }
        EXPECT_FALSE(n["etapes"].empty()) << nom;
        EXPECT_TRUE(n["resultat"].contains("valeur")) << nom;
    }
    // These six and the six above make up the twelve rows of `kOutils`, so giving one of them a
    // note means moving its name to the other list.
    for (const char* nom : {"blockwork-calc", "mulch-soil", "fertilizer-dose", "rental-yield", "tire-size", "car-cost-km"})
        EXPECT_FALSE(valeur(nom).contains("note")) << nom;
}

// `saisis` lists the keys the user edited. With only `longueur` in it, that hypothesis must be
// flagged as entered and the others must stay proposals.
TEST(Entrees, SaisieFollowsTheFieldsTheUserTouched) {
    const Json n = valeur("paint-calc", {{"longueur", 4}, {"saisis", {"longueur"}}})["note"];
    for (const auto& h : n["hypotheses"]) EXPECT_EQ(h["saisie"].get<bool>(), h["cle"] == "longueur") << h.dump();
}

// Separates the refusal codes: wrong type or non-finite gives `argument`, excessive magnitude
// `horsLimites`, a missing or non-positive dimension `incomplet`, and an unlisted choice
// `choixInconnu`.
TEST(Entrees, BadInputIsRefusedClearlyNeverComputed) {
    // These values exist only in memory: JSON text has no NaN or infinity, and a dump would write
    // them as null, which is refused under a different code.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const auto& o : kOutils) {
        // Skips the whole body, including the checks on `choix`, `saisis` and non-object
        // arguments, because `pieces` holds rooms and not a number.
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
        // The -1e12 case fixes the order of the checks: magnitude has to be judged before sign,
        // since a small negative such as -3 must give the fill-in refusal instead.
        for (const auto& c : cas) {
            const Json e = refus(o.nom, {{o.champ, c.valeur}});
            // ASSERT leaves the test here, because reading `code` from something that is not an
            // object would throw and hide which tool accepted the value.
            ASSERT_TRUE(e.is_object()) << o.nom << " accepted " << c.about;
            EXPECT_EQ(e["code"], c.code) << o.nom << " " << c.about;
            EXPECT_FALSE(e["message"].get<std::string>().empty()) << o.nom << " " << c.about;
        }
        // An emptied or negative required field gives the tool's fill-in sentence.
        for (const Json& v : {Json(nullptr), Json(-3), Json(0)}) {
            // An explicit null differs from an absent key: absence takes the default, while null
            // stands for an emptied field and must be refused. `champ` must name the very field
            // that was sent.
            const Json e = refus(o.nom, {{o.champ, v}});
            ASSERT_TRUE(e.is_object()) << o.nom << " accepted " << v.dump();
            EXPECT_TRUE(e["values"].value("incomplet", false)) << o.nom << " " << v.dump() << " " << e.dump();
            EXPECT_EQ(e["values"]["champ"], o.champ) << o.nom;
        }
        // A choice outside its list is named, never guessed.
        const Json e = refus(o.nom, {{o.choix, "n'importe quoi"}});
        // For these three keys the text may be accepted or refused, but a refusal must carry
        // `argument`. The other tools must answer `choixInconnu`.
        if (std::string(o.choix) != "indiceVitesse" && std::string(o.choix) != "couches" && std::string(o.choix) != "vacance") {
            ASSERT_TRUE(e.is_object()) << o.nom;
            EXPECT_EQ(e["code"], "choixInconnu") << o.nom;
        } else if (e.is_object()) {
            EXPECT_EQ(e["code"], "argument") << o.nom;
        }
        // Arguments must form an object, so an array is refused as a whole before any field can be
        // read.
        EXPECT_EQ(refus(o.nom, Json::array({1}))["code"], "argument") << o.nom;
        // `saisis` must be a list of keys; a bare string is refused even when it names a real
        // field.
        EXPECT_EQ(refus(o.nom, {{"saisis", "longueur"}})["code"], "argument") << o.nom;
    }
    // The checks must reach inside each room, not just the top-level arguments.
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({{{"nom", "X"}, {"surface", nan}}})}})["code"], "argument");
    EXPECT_EQ(refus("living-area", {{"pieces", Json::array({{{"nom", "X"}, {"surface", 5e12}}})}})["code"], "horsLimites");
    // The 501 rooms are empty objects, so the expected code shows that the row count is judged
    // ahead of the content of the rows.
    EXPECT_EQ(refus("living-area", {{"pieces", Json(std::vector<Json>(501, Json::object()))}})["code"], "tropDeLignes");
}

// True when every number of a result is finite (JSON has no NaN: the page would read null).
bool fini(const Json& j) {
    // Only floating-point values can be NaN or infinite; integers fall through to the final true.
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    // Covers arrays and objects alike, since iterating an object yields its values. An empty
    // container counts as finite.
    if (j.is_structured())
        for (const auto& x : j)
            if (!fini(x)) return false;
    return true;
}

// Every number of every tool pushed to its edges, alone and in pairs: the answer is a
// value or a refusal the page can show, never an internal failure.
TEST(Entrees, EdgeValuesNeverFailInternally) {
    // 1e-300 is there for underflow: its square is 0 in a double, so a later division by it would
    // give infinity. The 1e9 values stay well under the 1e12 that the refusal test expects to be
    // out of range.
    const std::vector<Json> extremes = {0, -1, 1e-9, 1e-300, 0.5, 7, 1e9, -1e9, nullptr};
    for (const auto& o : kOutils) {
        const Json defauts = valeur(std::string(o.nom) + ".presets")["defauts"];
        // Field names come from the published defaults, so a new numeric default is exercised
        // without editing this test. Only top-level numbers are collected; those nested in lists
        // are not.
        std::vector<std::string> nombres;
        for (const auto& [k, v] : defauts.items())
            if (v.is_number()) nombres.push_back(k);
        // Runs the entry through `runToJson` because either outcome is acceptable here: a success
        // must hold finite numbers only, and a failure may carry any code but `interne`.
        auto verifier = [&](const Json& args) {
            engine::Call c;
            c.args = args;
            std::vector<engine::File> fichiers;
            const Json r = engine::runToJson(essai::registre(), o.nom, c, fichiers);
            if (r["ok"].get<bool>()) EXPECT_TRUE(fini(r["value"])) << o.nom << " " << args.dump();
            else EXPECT_NE(r["error"]["code"], "interne") << o.nom << " " << args.dump() << " " << r.dump();
        };
        // One field at a time goes to an extreme while the others keep their defaults.
        for (const auto& k : nombres)
            for (const auto& x : extremes) verifier({{k, x}});
        // Each ordered pair gets four combinations of tiny and huge, so n fields cost 4n² calls.
        // When both names are the same, the object still holds a single value for that key. The
        // free circuit matters because `cable-section` reads `section` and `protection` only
        // there.
        for (const auto& a : nombres)
            for (const auto& b : nombres)
                for (const Json& x : {Json(1e-9), Json(1e9)})
                    for (const Json& y : {Json(1e-9), Json(1e9)}) verifier({{a, x}, {b, y}, {"circuit", "libre"}, {"bloc", "libre"}});
    }
}

}  // namespace
}  // namespace quorix::building

namespace quorix::building {
namespace {

using engine::Json;
using essai::valeur;

// The calculators whose steps are given in figures and keys: nothing in a step is a word or
// a formatted number but its French `texte` and, in a formula, symbols and small integers.
TEST(Etapes, FiguresAndKeysOnly) {
    // The closed set of expression kinds. A calculator that introduces another kind fails until it
    // is added here.
    const std::vector<std::string> formes = {"produit", "quotient", "somme", "difference", "formule", "contenants", "saisie", "mots"};
    // Shapes, modes and options vary because they change which steps are produced; the defaults
    // alone would leave some branches unchecked.
    const std::vector<std::pair<const char*, Json>> appels = {
        {"concrete-mix", Json::object()}, {"concrete-mix", {{"forme", "poteau"}, {"nombre", 3}}}, {"concrete-mix", {{"forme", "volume"}}},
        {"stair-calc", Json::object()},   {"stair-calc", {{"mode", "reculement"}}},               {"stair-calc", {{"mode", "nombre"}}},
        {"tile-calc", Json::object()},    {"paint-calc", {{"sousCouche", true}, {"plafond", true}}}, {"blockwork-calc", {{"ouvertures", 2}}},
        {"mulch-soil", {{"forme", "cercle"}, {"zones", 2}}},     {"mulch-soil", {{"conditionnement", "vrac"}}},
        {"cable-section", Json::object()}, {"fertilizer-dose", Json::object()}, {"living-area", Json::object()},
        {"living-area", {{"pieces", {{{"nom", ""}, {"surface", 5}, {"sousHauteur", 1}, {"nature", "veranda"}}}}}},
        {"rental-yield", {{"credit", 500}}}, {"tire-size", Json::object()}, {"tire-size", {{"largeur2", 225}, {"serie2", 60}, {"jante2", 16}}},
        {"car-cost-km", Json::object()}, {"car-cost-km", {{"motorisation", "electrique"}}},
    };
    for (const auto& [outil, args] : appels) {
        const Json etapes = valeur(outil, args)["etapes"];
        // An empty list would make the loop below succeed without checking a single step.
        ASSERT_FALSE(etapes.empty()) << outil;
        for (const auto& e : etapes) {
            const std::string quoi = std::string(outil) + " " + e.dump();
            EXPECT_TRUE(e["cle"].is_string() && !e["cle"].get<std::string>().empty()) << quoi;
            const Json& x = e["expression"];
            EXPECT_NE(std::find(formes.begin(), formes.end(), x["cle"].get<std::string>()), formes.end()) << quoi;
            // Operands must stay raw figures or lists of them. The one exception is `unite` in a
            // `contenants` expression, which may be text.
            for (const auto& [k, v] : x["valeurs"].items())
                EXPECT_TRUE(v.is_number() || v.is_array() || (k == "unite" && x["cle"] == "contenants")) << quoi;
            if (x["cle"] == "formule") {
                // Symbols, placeholders and whole numbers below 1000: no word but atan and max.
                std::string m = x["modele"].get<std::string>();
                // The two permitted function names are erased first, each until none is left, so
                // that a letter found afterwards is a real word.
                for (const char* f : {"atan", "max"})
                    for (auto p = m.find(f); p != std::string::npos; p = m.find(f)) m.erase(p, std::strlen(f));
                std::string hors;
                bool dedans = false;
                // Keeps only the text outside braces, since placeholder names may contain letters.
                // A model such as `atan({a} / {b})`, already stripped of `atan`, leaves `( / )`.
                for (char c : m) {
                    if (c == '{') dedans = true;
                    else if (c == '}') dedans = false;
                    else if (!dedans) hors += c;
                }
                // The cast is needed because `isalpha` is undefined for negative values, and the
                // bytes of a symbol such as × can be negative as plain char. Refusing comma and
                // point keeps formatted decimals out of the model.
                for (char c : hors) EXPECT_FALSE(std::isalpha(static_cast<unsigned char>(c)) || c == ',' || c == '.') << quoi;
            }
            // A null result is allowed only when `resultatCle` takes its place, so a step cannot
            // end without an outcome.
            EXPECT_TRUE(e["resultat"].is_number() || (e["resultat"].is_null() && e.contains("resultatCle"))) << quoi;
            EXPECT_TRUE(e["decimales"].is_number_integer()) << quoi;
            // The unit is a symbol or a key: never the French plural.
            for (const char* mot : {"sacs", "degrés", "carreaux", "paquets"}) EXPECT_NE(e["unite"], mot) << quoi;
        }
    }
}

// The French wording of the steps (the runner's `texte` and the note the engine composes) is
// what a person writes by hand for the worked examples.
TEST(Etapes, FrenchWordingForTheRunnerAndTheNote) {
    // Each row names a step by `cle` and gives its full sentence. For the default concrete, 2.4 ×
    // 1.1 × 350 = 924 kg; 924 / 35 = 26.4, rounded up to 27 bags, whereas the mixed purchase 25 ×
    // 35 + 2 × 25 reaches 925 kg.
    struct Cas {
        const char* outil;
        Json args;
        const char* cle;
        const char* texte;
    } cas[] = {
        {"concrete-mix", Json::object(), "sacsCiment", "Sacs de ciment : 924 / 35, arrondi à l'unité supérieure = 27\u00a0sacs"},
        {"concrete-mix", Json::object(), "volumeMarge", "Volume à préparer, marge comprise : 2,4 × (1 + 10 / 100) = 2,640\u00a0m³"},
        {"concrete-mix", {{"forme", "poteau"}, {"nombre", 3}, {"marge", 0}}, "volumeNet", "Volume net : (20 / 100)² × 2,5 × 3 = 0,300\u00a0m³"},
        {"concrete-mix", Json::object(), "achatCiment", "Achat de ciment au plus juste : 25 × 35\u00a0kg + 2 × 25\u00a0kg = 925\u00a0kg"},
        {"stair-calc", Json::object(), "nombreContremarches", "Nombre de contremarches : 280 / 17,5, arrondi (au moins 2) = 16"},
        {"stair-calc", Json::object(), "pente", "Pente : atan(17,5 / 28) = 32,0\u00a0degrés"},
        {"stair-calc", {{"mode", "reculement"}, {"reculement", 300}}, "giron", "Giron : 300 / (16 − 1) = 20,00\u00a0cm"},
        {"tile-calc", Json::object(), "carreaux", "Carreaux : 13,2 / (30 × 30 / 10\u202f000), arrondi à l'unité supérieure = 147\u00a0carreaux"},
        {"blockwork-calc", Json::object(), "parRang", "Blocs par rang : 10 / ((50 + 1) / 100), arrondi à l'unité supérieure = 20"},
        {"mulch-soil", {{"tassement", 0}}, "sacs", "Sacs de 50 L : 630 / 50, arrondi à l'unité supérieure = 13"},
        {"living-area", Json::object(), "localSous",
         "Chambre mansardée (6,00\u00a0m² sous 1,80 m) : 15,00 − 6,00 = 9,00 m² retenus ; habitable 9,00 m² ; Carrez = 9,00\u00a0m²"},
        {"living-area", Json::object(), "localHorsHabitable",
         "Véranda (véranda ou volume vitré : hors surface habitable) : 9,00 − 0,00 = 9,00 m² retenus ; habitable 0,00 m² ; Carrez = 9,00\u00a0m²"},
        {"living-area", Json::object(), "totaux",
         "Totaux : habitable 24,00 + 12,00 + 9,00 + 6,00 = 51,00 m² ; Carrez 24,00 + 12,00 + 9,00 + 6,00 + 9,00 = 60,00\u00a0m²"},
        {"living-area", {{"pieces", {{{"nom", " "}, {"surface", 5}, {"nature", "piece"}}}}}, "seuilLot",
         "Seuil de 8 m², apprécié sur le lot entier : Carrez du lot 5,00 m² < 8 m² : hors du champ de la mention = 5,00\u00a0m²"},
        {"living-area", {{"pieces", {{{"nom", ""}, {"surface", 5}, {"nature", "annexe"}}}}}, "localExclu",
         "Local sans nom (cave, sous-sol, remise, garage ou stationnement : exclu des deux surfaces) : 5,00 − 0,00 = 5,00 m² retenus ; "
         "habitable 0,00 m² ; Carrez = 0,00\u00a0m²"},
        {"rental-yield", {{"vacance", 0}}, "rendementBrut", "Rendement brut : 8\u202f400 / 120\u202f000 × 100 = 7,00\u00a0%"},
        {"rental-yield", {{"vacance", 0}, {"provision", 0}}, "charges",
         "Charges : 900 + 150 + 600 + 8\u202f400 × 8 % + 8\u202f400 × 0 % = 2\u202f322,00\u00a0€"},
        {"tire-size", Json::object(), "diametre", "Diamètre : 16 × 25,4 + 2 × 112,75 = 631,90\u00a0mm"},
        {"tire-size", Json::object(), "diametreCandidat", "Diamètre de 225/45 R17 : 17 × 25,4 + 2 × 101,25 = 634,30\u00a0mm"},
        {"tire-size", {{"largeur2", 225}, {"serie2", 60}, {"jante2", 16}}, "vitesseReelle", "Vitesse réelle : 130 × 2\u202f124,973 / 1\u202f985,172 = 139,2\u00a0km/h"},
        {"car-cost-km", Json::object(), "parKm", "Coût par kilomètre : 25\u202f850 / 75\u202f000 = 0,345\u00a0€/km"},
    };
    for (const auto& c : cas) {
        const Json r = valeur(c.outil, c.args);
        // Takes the first step with that key, so where a key repeats, as it may for rooms, the row
        // describes the earliest one.
        const auto it = std::find_if(r["etapes"].begin(), r["etapes"].end(), [&](const Json& e) { return e["cle"] == c.cle; });
        // Must stop here on a missing step, since the iterator is dereferenced next and also
        // serves as an index into the note.
        ASSERT_NE(it, r["etapes"].end()) << c.outil << " " << c.cle;
        // Compared character by character: the no-break space before the unit and the narrow one
        // between thousands count, though they look like ordinary spaces.
        EXPECT_EQ((*it)["texte"], c.texte) << c.outil;
        if (r.contains("note")) {
            // The note the engine composes words the same steps, in the note's shape.
            const Json& n = r["note"]["etapes"][std::size_t(it - r["etapes"].begin())];
            const std::string u = n["unite"].get<std::string>();
            // Rebuilds the sentence from its parts: label, expression, result, then the unit after
            // a no-break space. An empty unit adds nothing, not even the space, as in the stair
            // count that ends with `= 16`.
            EXPECT_EQ(n["libelle"].get<std::string>() + " : " + n["expression"].get<std::string>() + " = " + n["resultat"].get<std::string>() +
                          (u.empty() ? "" : "\u00a0" + u),
                      c.texte);
        }
    }
}

}  // namespace
}  // namespace quorix::building
