// The qrcode entry: the QR encoder of the family (qr.h) behind the JSON boundary, with its
// pictures as files.
#include "qr.h"

#include <engine.h>  // tools/core's registry

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

// {texte, niveau: M|Q|H|L, format?: png|svg} → {version, taille, masque, niveau, eci, cote
// (pixels of the pictures)} and either the matrix, modules: one text of "0"/"1" per row (the
// page draws it), or, when a format is asked, the file "qrcode.png" or "qrcode.svg" alone (the
// page only downloads it, and a version 40 matrix would add 31 kB of JSON to every download).
Result qrcode(const Call& c) {
    // One argument after the other: every build names the same faulty one first.
    const std::string texte = text(c.args, "texte");
    const auto niveau = lireNiveau(text(c.args, "niveau", "M"));
    const QrCode qr = encoderQr(texte, niveau);
    const std::string format = text(c.args, "format");
    if (!format.empty() && format != "png" && format != "svg")
        throw EngineError("argument", "Format inconnu : " + format + ".", {{"champ", "format"}});

    Result r;
    r.value = {{"version", qr.version}, {"taille", qr.taille}, {"masque", qr.masque},
               {"niveau", std::string(1, lettreNiveau(qr.niveau))}, {"eci", qr.eci}, {"cote", cotePixels(qr)}};
    if (format.empty()) {
        Json lignes = Json::array();
        for (int y = 0; y < qr.taille; ++y) {
            const auto debut = qr.modules.begin() + static_cast<std::ptrdiff_t>(y) * qr.taille;
            std::string ligne(static_cast<std::size_t>(qr.taille), '0');
            for (int x = 0; x < qr.taille; ++x)
                if (debut[x]) ligne[static_cast<std::size_t>(x)] = '1';
            lignes.push_back(std::move(ligne));
        }
        r.value["modules"] = std::move(lignes);
    }
    if (format == "png") r.files.push_back({"qrcode.png", "image/png", qrPng(qr)});
    if (format == "svg") {
        const std::string svg = qrSvg(qr);
        r.files.push_back({"qrcode.svg", "image/svg+xml", std::vector<std::uint8_t>(svg.begin(), svg.end())});
    }
    return r;
}

}  // namespace

void enregistrer_qrcode(engine::Registry& registry) {
    registry.add({"qrcode", "qrcode",
                  "QR code : {texte, niveau: M|Q|H|L, format?: png|svg} → {version, taille, masque, modules} ; avec format : qrcode.png|svg sans modules",
                  qrcode});
}

}  // namespace quorix::text
