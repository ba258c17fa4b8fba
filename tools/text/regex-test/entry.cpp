// The regex-test entry: the reading of a pattern and the options the page's search uses.
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

namespace quorix::text {

using engine::Call;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

// {motif, options} → {options (kept letters), drapeaux (with "g"), phrases [{cle, valeurs, court}]}
Result regexTest(const Call& c) {
    const std::string options = filtrerOptions(text(c.args, "options"));
    const std::string drapeaux = options.find('g') == std::string::npos ? "g" + options : options;
    Json phrases = Json::array();
    for (const auto& p : lireMotif(text(c.args, "motif")))
        phrases.push_back({{"cle", p.cle}, {"valeurs", Json::parse(p.valeurs.dump())}, {"court", p.court}});
    return {{{"options", options}, {"drapeaux", drapeaux}, {"phrases", std::move(phrases)}}, {}};
}

}  // namespace

void enregistrer_regex_test(engine::Registry& registry) {
    registry.add({"regex-test", "regex-test", "Expression régulière : {motif, options} → {options, drapeaux, phrases}",
                  regexTest});
}

}  // namespace quorix::text
