#include "entrees.h"

namespace quorix::building {

using engine::Call;
using engine::Result;

void ajouterCalculateur(engine::Registry& registry, const char* outil, const char* resume, Json (*calculer)(const Json&), Json (*presets)()) {
    // No arguments at all is the tool's worked example: every default applies.
    registry.add({outil, outil, resume, [calculer](const Call& c) { return Result{calculer(c.args.is_null() ? Json::object() : c.args), {}}; }});
    registry.add({std::string(outil) + ".presets", outil, std::string(resume) + " : valeurs proposées et tables",
                  [presets](const Call&) { return Result{presets(), {}}; }});
}

}  // namespace quorix::building
