/*
 * Reads a photo's EXIF block into a list of known fields and an optional GPS position. lireExif
 * locates the block, has it parsed into directories, then filters, deduplicates and sorts the
 * fields. The small helpers convert the comment field and the coordinates, and treat absent or
 * wrongly typed entries as no value.
 */
#include "engine.h"

#include <algorithm>
#include <cctype>

namespace quorix::image {

// Must stay in ascending order, because connu looks tags up by binary search.
const std::vector<std::uint16_t> kTagsConnus = {
    0x010E, 0x010F, 0x0110, 0x0112, 0x011A, 0x011B, 0x0131, 0x0132, 0x013B, 0x8298, 0x829A,
    0x829D, 0x8822, 0x8827, 0x9003, 0x9004, 0x9201, 0x9202, 0x9204, 0x9207, 0x9209, 0x920A,
    0x9286, 0xA002, 0xA003, 0xA405, 0xA430, 0xA431, 0xA432, 0xA433, 0xA434, 0xA435};

namespace {

bool connu(std::uint16_t tag) { return std::binary_search(kTagsConnus.begin(), kTagsConnus.end(), tag); }

// Degrees, minutes and seconds in decimal degrees; a single number is taken as it is.
std::optional<double> degres(const EntreeTiff* e) {
    if (!e || e->valeur.texte || e->valeur.nombres.empty()) return std::nullopt;
    const auto& n = e->valeur.nombres;
    // 48, 51, 30 becomes 48 + 0.85 + 0.00833 = 48.85833.
    double v = n[0];
    if (n.size() > 1) v += n[1] / 60;
    if (n.size() > 2) v += n[2] / 3600;
    return v;
}

// Looks at the first letter only, in either case. A missing or non-text reference returns false,
// which leaves the coordinate positive.
bool reference(const EntreeTiff* e, char negative) {
    if (!e) return false;
    if (!e->valeur.texte || e->valeur.chaine.empty()) return false;
    return std::toupper(static_cast<unsigned char>(e->valeur.chaine[0])) == negative;
}

// The comment (0x9286) starts with an 8-byte character-set name; an ASCII or unnamed one is
// shown as text, any other as it was stored.
void texteCommentaire(EntreeTiff& e) {
    if (e.valeur.texte || e.valeur.nombres.size() < 8) return;
    std::string entete, texte;
    for (std::size_t i = 0; i < 8; ++i) entete += char(e.valeur.nombres[i]);
    // The explicit length of 8 keeps the NUL padding in the comparison; built from the literal
    // alone, the string would stop after "ASCII".
    if (entete != std::string("ASCII\0\0\0", 8) && entete != std::string(8, '\0')) return;
    for (std::size_t i = 8; i < e.valeur.nombres.size(); ++i) {
        const auto c = static_cast<unsigned char>(e.valeur.nombres[i]);
        if (c == 0) break;
        // A byte of 0x80 or more is taken as Latin-1 and written as two UTF-8 bytes: E9 becomes C3
        // A9.
        if (c < 0x80) texte += char(c);
        else { texte += char(0xC0 | (c >> 6)); texte += char(0x80 | (c & 0x3F)); }
    }
    while (!texte.empty() && texte.back() == ' ') texte.pop_back();
    e.valeur = {true, texte, {}};
}

bool vide(const EntreeTiff& e) { return e.valeur.texte ? e.valeur.chaine.empty() : e.valeur.nombres.empty(); }

}  // namespace

LectureExif lireExif(VueOctets octets) {
    LectureExif r;
    const BlocExif b = trouverBlocExif(octets);
    r.format = b.format;
    if (b.bloc.empty()) return r;
    r.exif = true;
    const LectureTiff t = lireTiff(b.bloc);
    r.grandBoutiste = t.grandBoutiste;
    r.vignette = t.vignette;
    r.boucles = t.boucles;
    // The first directory is scanned first, so its value wins when both hold the same tag. An
    // empty value is not stored, so it does not block a later one.
    for (const auto* dir : {&t.ifd0, &t.exif})
        for (const auto& e : *dir)
            if (connu(e.tag) && !std::any_of(r.champs.begin(), r.champs.end(), [&](const EntreeTiff& c) { return c.tag == e.tag; })) {
                EntreeTiff copie = e;
                // Has to run before the empty test: a comment holding only its character-set name
                // and blanks turns into empty text and is then dropped.
                if (copie.tag == 0x9286) texteCommentaire(copie);
                if (!vide(copie)) r.champs.push_back(std::move(copie));
            }
    std::stable_sort(r.champs.begin(), r.champs.end(), [](const EntreeTiff& a, const EntreeTiff& b2) { return a.tag < b2.tag; });
    // GPS tags 2 and 4 are the latitude and longitude, 1 and 3 their hemisphere letters, 6 the
    // altitude and 5 its reference, where 1 means below sea level.
    const auto lat = degres(chercher(t.gps, 2)), lon = degres(chercher(t.gps, 4));
    if (lat && lon) {
        PositionGps p;
        p.latitude = reference(chercher(t.gps, 1), 'S') ? -*lat : *lat;
        p.longitude = reference(chercher(t.gps, 3), 'W') ? -*lon : *lon;
        if (const EntreeTiff* alt = chercher(t.gps, 6); alt && !alt->valeur.texte && !alt->valeur.nombres.empty()) {
            const EntreeTiff* ref = chercher(t.gps, 5);
            const bool dessous = ref && !ref->valeur.texte && !ref->valeur.nombres.empty() && ref->valeur.nombres[0] == 1;
            p.altitude = dessous ? -alt->valeur.nombres[0] : alt->valeur.nombres[0];
        }
        r.gps = p;
    }
    return r;
}

}  // namespace quorix::image
