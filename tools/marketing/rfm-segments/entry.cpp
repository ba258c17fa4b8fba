// The rfm-segments entries: {texte (or one file), entete, separateur: auto|;|,|tab,
// reference?: YYYY-MM-DD, libelles?: {segment: name}} → the reading report, the customers
// with their scores and segments, and the count per segment; rfm-segments.csv writes the
// same table as "segmentation-rfm.csv".
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include <map>

namespace quorix::marketing {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;

namespace {

// Keeps the reading report beside the scores, since the JSON entry returns figures from both.
struct Analyse {
    LectureRfm lecture;
    SegmentationRfm segmentation;
};

// Shared by both entries, so the same arguments give the same table on the page and in the CSV.
// Options are checked before any order is read.
Analyse analyser(const Call& c) {
    OptionsRfm o;
    o.entete = engine::flag(c.args, "entete");
    // "auto" leaves the option at 0, which asks the reader to detect the separator.
    const std::string sep = engine::text(c.args, "separateur", "auto");
    if (sep == ";" || sep == ",") o.separateur = sep[0];
    else if (sep == "tab") o.separateur = '\t';
    else if (sep != "auto") throw EngineError("argument", "Séparateur inconnu : " + sep + ".", {{"champ", "separateur"}});
    std::optional<long> reference;
    const std::string ref = engine::text(c.args, "reference");
    // lireDateRfm alone would also take day-first dates or a trailing time, so the shape is tested
    // first: "05-03-2024" has ten characters but no dash at index 4. The length test comes first
    // to keep the indexing in range. With no text, the reference stays empty and the latest order
    // date is used.
    if (!ref.empty()) {
        // The date field's own form, YYYY-MM-DD, and nothing else.
        if (ref.size() != 10 || ref[4] != '-' || ref[7] != '-' || !(reference = lireDateRfm(ref)))
            throw EngineError("dateInvalide", "Saisissez une date de référence valide.", {{"champ", "reference"}});
    }
    if (c.files.size() > 1) throw EngineError("argument", "Un seul fichier à la fois.", {{"champ", "fichier"}});
    // The separator and the reference date have no default value, so they hold nothing usable
    // until both assignments below are done.
    Analyse a;
    // A file takes precedence over pasted text when both are sent. Its bytes are viewed in place,
    // which works because the call outlives the reading.
    if (!c.files.empty()) {
        const auto& b = c.files[0].bytes;
        a.lecture = lireCommandesRfm(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), o);
    } else a.lecture = lireCommandesRfm(engine::textView(c.args, "texte"), o);
    a.segmentation = segmenterRfm(a.lecture.commandes, reference);
    return a;
}

// Gives back the spelling that the separator option accepts, so a reported value can be sent
// again.
std::string nomSeparateur(char s) { return s == '\t' ? "tab" : std::string(1, s); }

Result rfm(const Call& c) {
    const auto a = analyser(c);
    const auto& l = a.lecture;
    const auto& s = a.segmentation;
    Json exemples = Json::array();
    for (const auto& x : l.exemples) exemples.push_back({{"ligne", x.ligne}, {"texte", x.texte}, {"raison", x.raison}});
    Json clients = Json::array();
    // Number of customers and total amount per segment, filled only when scores exist.
    std::map<std::string, std::pair<std::size_t, double>> parSegment;
    for (const auto& cl : s.clients) {
        Json j = {{"client", cl.client}, {"recence", cl.recence}, {"frequence", static_cast<std::int64_t>(cl.frequence)}, {"montant", cl.montant}, {"panier", cl.panier},
                  {"premiere", dateIso(cl.premiere)}, {"derniere", dateIso(cl.derniere)}};
        // With too few customers the score and segment keys are absent, not zero, so a consumer
        // has to test `insuffisant` first.
        if (!s.insuffisant) {
            j["r"] = cl.r;
            j["f"] = cl.f;
            j["m"] = cl.m;
            // Each score is a single digit, so the sum simply sets them side by side: 5, 4 and 3
            // give 543.
            j["score"] = std::to_string(cl.r * 100 + cl.f * 10 + cl.m);
            j["segment"] = cl.segment;
            // The first access creates the pair with both values at zero.
            auto& p = parSegment[cl.segment];
            ++p.first;
            p.second += cl.montant;
        }
        clients.push_back(std::move(j));
    }
    // Walking the key list instead of the map gives rule order and keeps segments without
    // customers, at zero. The array stays empty when nothing was scored.
    Json segments = Json::array();
    if (!s.insuffisant)
        for (const auto& k : segmentsRfm()) {
            const auto it = parSegment.find(k);
            segments.push_back({{"segment", k}, {"clients", it == parSegment.end() ? 0 : it->second.first},
                                {"montant", it == parSegment.end() ? 0.0 : it->second.second}});
        }
    Json raisons = Json::object();
    for (const auto& [k, n] : l.ignorees) raisons[k] = n;
    // The reference is null when there are no orders and none was requested, as no date can then
    // be derived.
    return {{{"separateur", nomSeparateur(l.separateur)}, {"lignesLues", l.lignesLues}, {"commandes", l.commandes.size()},
             {"ignorees", l.totalIgnorees}, {"raisons", raisons}, {"exemples", exemples},
             {"reference", l.commandes.empty() && !engine::text(c.args, "reference").size() ? Json(nullptr) : Json(dateIso(s.reference))},
             {"posterieures", s.posterieures}, {"nombreClients", s.clients.size()}, {"insuffisant", s.insuffisant},
             {"clients", clients}, {"segments", segments}},
            {}};
}

// csvRfm raises an error when there are no scores, so no empty file is returned.
Result rfmCsv(const Call& c) {
    const auto a = analyser(c);
    std::map<std::string, std::string> libelles;
    // Labels that are not strings are passed over, which leaves those segments with their French
    // names.
    if (c.args.contains("libelles") && c.args["libelles"].is_object())
        for (const auto& [k, v] : c.args["libelles"].items())
            if (v.is_string()) libelles[k] = v.get<std::string>();
    const std::string csv = csvRfm(a.segmentation, libelles);
    Result r;
    r.value = {{"nom", "segmentation-rfm.csv"}, {"clients", a.segmentation.clients.size()}};
    r.files.push_back({"segmentation-rfm.csv", "text/csv", std::vector<std::uint8_t>(csv.begin(), csv.end())});
    return r;
}

}  // namespace

// The handlers have internal linkage, so other sources can reach them only through this
// registration.
void enregistrer_rfm_segments(engine::Registry& registry) {
    registry.add({"rfm-segments", "rfm-segments",
                  "Segmentation RFM : {texte | fichier, entete, separateur, reference?} → {clients: [{client, r, f, m, segment…}], segments…}", rfm});
    registry.add({"rfm-segments.csv", "rfm-segments", "Segmentation RFM : le tableau en CSV (segmentation-rfm.csv)", rfmCsv});
}

}  // namespace quorix::marketing
