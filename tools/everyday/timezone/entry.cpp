// The timezone entry, one pass of the conversion: {local: AAAA-MM-JJTHH:MM, decalage
// (minutes)} → {localMs, instant}.
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

namespace quorix::everyday::mecanismes {
namespace {

using engine::Call;
using engine::Result;
using engine::number;
using engine::text;

// One pass of the conversion; the page makes two, reading the offset between them.
Result fuseau(const Call& c) {
    const double local = heureLocaleMs(text(c.args, "local"));
    const double decalage = number(c.args, "decalage", 0);
    return {{{"localMs", local}, {"instant", instantSelonDecalage(local, decalage)}}, {}};
}

}  // namespace
}  // namespace quorix::everyday::mecanismes

namespace quorix::everyday {

void enregistrer_timezone(engine::Registry& registry) {
    using namespace mecanismes;
    registry.add({"timezone", "timezone",
                  "Heure dans le monde, un passage : {local: AAAA-MM-JJTHH:MM, decalage (minutes)} → {localMs, instant}", fuseau});
}

}  // namespace quorix::everyday
