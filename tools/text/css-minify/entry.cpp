// The css-minify entry: the minified sheet, the sizes before and after, and the file.
#include "engine.h"

#include "entrees.h"

#include <cmath>
#include <vector>

namespace quorix::text {

using engine::Call;
using engine::Result;

namespace {

double ko(std::size_t octets) { return std::round(static_cast<double>(octets) / 1024.0 * 10.0) / 10.0; }

// {css, raccourcir = true, fichier = false} → {css, avant, apres (bytes), avantKo, apresKo
// (one decimal), gain (whole percent), commentaires} and, when fichier, "style.min.css".
Result minifier(const Call& c) {
    const std::string source = engine::text(c.args, "css");
    CssMinifie m = minifierCss(source, drapeau(c.args, "raccourcir", true));
    const std::size_t avant = source.size(), apres = m.css.size();
    const double gain = avant == 0 ? 0.0 : std::round((1.0 - static_cast<double>(apres) / static_cast<double>(avant)) * 100.0);
    Result r;
    if (drapeau(c.args, "fichier", false))
        r.files.push_back({"style.min.css", "text/css", std::vector<std::uint8_t>(m.css.begin(), m.css.end())});
    r.value = {{"css", std::move(m.css)}, {"avant", avant}, {"apres", apres}, {"avantKo", ko(avant)},
               {"apresKo", ko(apres)}, {"gain", gain}, {"commentaires", m.commentaires}};
    return r;
}

}  // namespace

void enregistrer_css_minify(engine::Registry& registry) {
    registry.add({"css-minify", "css-minify",
                  "Minifier du CSS : {css, raccourcir?, fichier?} → {css, avant, apres, avantKo, apresKo, gain, commentaires} (+ style.min.css)",
                  minifier});
}

}  // namespace quorix::text
