/*
 * Parses a TrueType file into a table directory, a few metrics and a code-point map, then builds a
 * smaller font from chosen glyph numbers. Parsing records only where each table lies; outlines and
 * widths are looked up later in the font's own bytes, so a Police has to keep them. The subsetter
 * works through those lookups: it adds the components of composites, renumbers what it keeps,
 * rebuilds glyf, loca and hmtx, and patches copies of head, hhea and maxp. The whole-file checksum
 * comes last, because it depends on every other byte.
 */
#include "ttf.h"

#include <algorithm>
#include <set>

namespace quorix::pdf {

namespace {

[[noreturn]] void refuser(const std::string& message, PdfError::Valeurs valeurs = {}) {
    throw PdfError(codes::kPolice, message, std::move(valeurs));
}

// Big-endian reads that say whether the bytes are there.
struct Lecteur {
    ByteView b;
    // Written as a subtraction because at + n could wrap around for a huge offset; the first test
    // keeps b.size() - at from going below zero. With 100 bytes, at = 98 and n = 4 fail, since 4 >
    // 2.
    bool a(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
    // Out of range reads as 0, so a caller that must tell this from a stored zero calls a() first.
    std::uint16_t u16(std::size_t at) const { return a(at, 2) ? std::uint16_t(b[at] << 8 | b[at + 1]) : 0; }
    std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        return a(at, 4) ? std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3] : 0;
    }
};

// Overwrites in place without a bounds check: out must already hold at + 2 bytes. Only the low 16
// bits of v are kept.
void ecrire16(Bytes& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v >> 8);
    out[at + 1] = std::uint8_t(v);
}
void ajouter16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}
void ajouter32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// The cmap subtable score: full Unicode first, then the BMP, then other Unicode encodings.
int score(std::uint16_t plateforme, std::uint16_t codage) {
    if (plateforme == 3 && codage == 10) return 4;
    if (plateforme == 0 && codage >= 4) return 4;
    if (plateforme == 3 && codage == 1) return 3;
    if (plateforme == 0) return 2;
    return 1;
}

void lireFormat4(const Lecteur& r, std::size_t t, Police& p) {
    // The table stores twice the segment count.
    const std::size_t segments = r.u16(t + 6) / 2;
    // Four parallel arrays follow the header, with two padding bytes after the first. For 3
    // segments they start at t + 14, t + 22, t + 28 and t + 34.
    const std::size_t fins = t + 14, debuts = fins + 2 * segments + 2, deltas = debuts + 2 * segments,
                      decalages = deltas + 2 * segments;
    // The offsets array is the last of the four, so finding it in range covers the others too.
    if (!r.a(decalages, 2 * segments)) return;
    // Segments of a sound font do not overlap; overlapping ones are read only up to the size
    // of the whole plane, so a damaged table cannot make this loop run for hours.
    long budget = 0x20000;
    for (std::size_t s = 0; s < segments && budget > 0; ++s) {
        const std::uint32_t fin = r.u16(fins + 2 * s), debut = r.u16(debuts + 2 * s);
        const std::uint16_t delta = r.u16(deltas + 2 * s), decalage = r.u16(decalages + 2 * s);
        // Stopping before 0xFFFF leaves out the code that closes the table, and keeps the loop
        // finite when fin is 0xFFFF. Codes skipped by continue use up budget as well.
        for (std::uint32_t code = debut; code <= fin && code < 0xFFFF && budget > 0; ++code, --budget) {
            std::uint32_t g;
            if (decalage == 0) {
                // The sum wraps at 65,536, which is how a delta moves codes down: 'A' (65) with
                // delta 0xFFC0 gives 65,537, hence glyph 1.
                g = (code + delta) & 0xFFFF;
            } else {
                // The offset counts from this segment's own entry in the offsets array, not from
                // the table. For s = 1, offset 4 and the third code of the segment, the glyph is
                // at decalages + 2 + 4 + 4.
                const std::size_t at = decalages + 2 * s + decalage + 2 * (code - debut);
                if (!r.a(at, 2)) continue;
                g = r.u16(at);
                // A stored 0 means no glyph, so the delta must not turn it into a real one.
                if (g != 0) g = (g + delta) & 0xFFFF;
            }
            // emplace keeps the first mapping when segments overlap. Leaving out 0 lets couvre
            // treat any stored entry as a real glyph.
            if (g != 0 && g < std::uint32_t(p.numGlyphes)) p.cmap.emplace(code, std::uint16_t(g));
        }
    }
}

void lireFormat12(const Lecteur& r, std::size_t t, Police& p) {
    const std::uint32_t groupes = r.u32(t + 12);
    // The count is widened before the multiplication so that, with a 64-bit size_t, a huge count
    // fails the bounds check instead of wrapping to a small size.
    if (!r.a(t + 16, std::size_t(groupes) * 12)) return;
    // Shared by all groups: 0x110000 is the number of Unicode code points, so overlapping groups
    // cannot multiply the work.
    long budget = 0x110000;
    for (std::uint32_t i = 0; i < groupes && budget > 0; ++i) {
        const std::size_t at = t + 16 + std::size_t(i) * 12;
        const std::uint32_t debut = r.u32(at), fin = r.u32(at + 4), premier = r.u32(at + 8);
        // A group spanning more than 65,536 codes is damage, not a font.
        if (fin < debut || fin - debut >= 65536 || fin > 0x10FFFF) continue;
        for (std::uint32_t c = debut; c <= fin && budget > 0; ++c, --budget) {
            // In 64 bits, a start glyph close to 2^32 stays out of range; in 32 bits, 0xFFFFFFFF +
            // 2 would wrap to glyph 1.
            const std::uint64_t g = std::uint64_t(premier) + (c - debut);
            if (g != 0 && g < std::uint64_t(p.numGlyphes)) p.cmap.emplace(c, std::uint16_t(g));
        }
    }
}

void lireCmap(const Lecteur& r, Police& p) {
    const auto it = p.tables.find("cmap");
    if (it == p.tables.end()) return;
    const std::size_t base = it->second.debut;
    const std::size_t n = r.u16(base + 2);
    int meilleur = 0;
    std::size_t choisie = 0;
    for (std::size_t i = 0; i < n && r.a(base + 4 + 8 * i, 8); ++i) {
        const std::size_t rec = base + 4 + 8 * i;
        const int s = score(r.u16(rec), r.u16(rec + 2));
        // The strict comparison keeps the first of equally scored subtables. Subtable offsets
        // count from the start of cmap.
        if (s > meilleur) meilleur = s, choisie = base + r.u32(rec + 4);
    }
    if (meilleur == 0 || !r.a(choisie, 2)) return;
    const std::uint16_t format = r.u16(choisie);
    if (format == 4) lireFormat4(r, choisie, p);
    else if (format == 12) lireFormat12(r, choisie, p);
}

}  // namespace

int Police::glyphe(char32_t cp) const {
    const auto it = cmap.find(cp);
    return it == cmap.end() ? 0 : it->second;
}

std::optional<Zone> Police::zoneGlyphe(int gid) const {
    if (gid < 0 || gid >= numGlyphes) return std::nullopt;
    const Lecteur r{octets};
    // at() throws std::out_of_range on a missing table; lireTtf has already required both.
    const Zone loca = tables.at("loca"), glyf = tables.at("glyf");
    std::uint64_t debut, fin;
    if (formatLoca == 0) {
        // Entries gid and gid + 1 give the start and end, hence 4 bytes from 2 * gid. Short
        // entries hold half the offset: 50 and 60 stand for bytes 100 to 120.
        const std::size_t at = loca.debut + 2 * std::size_t(gid);
        if (2 * std::size_t(gid) + 4 > loca.longueur || !r.a(at, 4)) return std::nullopt;
        debut = std::uint64_t(r.u16(at)) * 2, fin = std::uint64_t(r.u16(at + 2)) * 2;
    } else {
        const std::size_t at = loca.debut + 4 * std::size_t(gid);
        if (4 * std::size_t(gid) + 8 > loca.longueur || !r.a(at, 8)) return std::nullopt;
        debut = r.u32(at), fin = r.u32(at + 4);
    }
    // Equal offsets mean an empty glyph, and reversed ones are treated alike. This start does not
    // include glyf.debut, so callers test the length before using it.
    if (fin <= debut) return Zone{std::uint32_t(std::min<std::uint64_t>(debut, glyf.longueur)), 0};
    if (fin > glyf.longueur || !r.a(glyf.debut + debut, fin - debut)) return std::nullopt;
    return Zone{std::uint32_t(glyf.debut + debut), std::uint32_t(fin - debut)};
}

int Police::chasse(int gid) const {
    if (gid < 0 || gid >= numGlyphes || numMetriques <= 0) return 0;
    const Zone hmtx = tables.at("hmtx");
    // Glyphs past the last full record share its width: with 3 metrics, glyph 10 reads record 2,
    // at byte 8.
    const std::size_t m = std::size_t(std::min(gid, numMetriques - 1));
    if (4 * m + 2 > hmtx.longueur) return 0;
    return Lecteur{octets}.u16(hmtx.debut + 4 * m);
}

Police lireTtf(Bytes octets) {
    if (octets.size() < 12) refuser("Ce fichier est trop petit pour être une police.");
    Police p;
    p.octets = std::move(octets);
    // Built after the move, so that it reads the bytes p now owns.
    const Lecteur r{p.octets};
    std::size_t base = 0;
    if (r.u32(0) == 0x74746366) {  // "ttcf"
        if (p.octets.size() < 16) refuser("Recueil de polices tronqué.");
        // Only the first font's offset is read, the four bytes that follow the 12-byte collection
        // header.
        base = r.u32(12);
        if (!r.a(base, 12)) refuser("Recueil de polices tronqué.");
    }
    const std::uint32_t version = r.u32(base);
    if (version == 0x4F54544F) {  // "OTTO"
        refuser("Cette police est au format OpenType à contours cubiques (CFF), que ce moteur ne sait pas incorporer. "
                "Utilisez une police TrueType.");
    }
    if (version != 0x00010000 && version != 0x74727565) refuser("Ce fichier n'est pas une police TrueType.");

    const std::size_t n = r.u16(base + 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t rec = base + 12 + 16 * i;
        if (!r.a(rec, 16)) refuser("Table de polices tronquée.");
        const std::uint32_t debut = r.u32(rec + 8), longueur = r.u32(rec + 12);
        // Checked for every table, even those not used later. Offsets count from the start of the
        // file, not from base, which matters in a collection.
        if (!r.a(debut, longueur)) refuser("Table de polices tronquée.");
        const std::string tag(p.octets.begin() + long(rec), p.octets.begin() + long(rec) + 4);
        // With a repeated tag, the first record is the one kept.
        p.tables.emplace(tag, Zone{debut, longueur});
    }
    for (const char* tag : {"head", "maxp", "hhea", "hmtx", "loca", "glyf"})
        if (!p.tables.count(tag)) refuser(std::string("Police incomplète : table « ") + tag + " » absente.", {{"table", tag}});
    // The values read below must lie inside their tables.
    const Zone head = p.tables["head"], maxp = p.tables["maxp"], hhea = p.tables["hhea"];
    // These minimums also protect sousEnsemble, which patches copies at offsets 50, 34 and 4
    // without further checks.
    if (head.longueur < 54 || maxp.longueur < 6 || hhea.longueur < 36) refuser("Table de polices tronquée.");

    p.unitsPerEm = r.u16(head.debut + 18);
    if (p.unitsPerEm == 0) p.unitsPerEm = 1000;
    p.xMin = r.s16(head.debut + 36), p.yMin = r.s16(head.debut + 38);
    p.xMax = r.s16(head.debut + 40), p.yMax = r.s16(head.debut + 42);
    p.formatLoca = r.s16(head.debut + 50);
    p.numGlyphes = r.u16(maxp.debut + 4);
    p.numMetriques = r.u16(hhea.debut + 34);
    p.ascent = r.s16(hhea.debut + 4), p.descent = r.s16(hhea.debut + 6);
    // Must follow numGlyphes: the map readers drop glyph numbers at or above it, so while it was
    // still 0 the map would come out empty.
    lireCmap(r, p);
    return p;
}

std::vector<int> composants(const Police& p, int gid) {
    std::vector<int> out;
    const auto z = p.zoneGlyphe(gid);
    if (!z || z->longueur < 10) return out;
    const Lecteur r{p.octets};
    // A contour count of zero or more marks a simple outline; a negative one, a composite.
    if (r.s16(z->debut) >= 0) return out;
    std::size_t at = z->debut + 10;
    const std::size_t fin = std::size_t(z->debut) + z->longueur;
    // The end of the outline bounds the walk, and 64 caps it. sousEnsemble repeats this walk to
    // renumber, so the two must step alike.
    for (int k = 0; k < 64 && at + 4 <= fin; ++k) {
        const std::uint16_t drapeaux = r.u16(at);
        out.push_back(r.u16(at + 2));
        // Flags and glyph number take 4 bytes, then the two arguments 4 or 2. An optional scale
        // adds 2, 4 or 8: flags 0x0023 make an 8-byte record with another one after it.
        at += 4 + ((drapeaux & 0x0001) ? 4 : 2);
        if (drapeaux & 0x0008) at += 2;
        else if (drapeaux & 0x0040) at += 4;
        else if (drapeaux & 0x0080) at += 8;
        if (!(drapeaux & 0x0020)) break;
    }
    return out;
}

std::uint32_t sommeControle(ByteView b) {
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < b.size(); i += 4) {
        std::uint32_t w = 0;
        // Missing bytes count as zero: 01 02 03 04 05 sums to 0x01020304 + 0x05000000 =
        // 0x06020304.
        for (std::size_t k = 0; k < 4; ++k) w = w << 8 | (i + k < b.size() ? b[i + k] : 0);
        s += w;
    }
    return s;
}

SousEnsemble sousEnsemble(const Police& p, const std::vector<int>& glyphes) {
    // Glyph 0 (the missing-character glyph the format requires), the glyphs asked for, and
    // the components they draw with: a missing component would draw an empty glyph that
    // only shows once the document is in someone else's hands.
    std::set<int> gardes{0};
    for (int g : glyphes) {
        if (g < 1 || g >= p.numGlyphes || gardes.count(g)) continue;
        std::vector<int> pile{g};
        int visites = 0;
        // An explicit stack replaces recursion, and a glyph already kept is not expanded again, so
        // a composite that names itself still ends. Only newly kept glyphs count towards 256.
        while (!pile.empty() && visites < 256) {
            const int c = pile.back();
            pile.pop_back();
            if (c < 0 || c >= p.numGlyphes || !gardes.insert(c).second) continue;
            ++visites;
            for (int k : composants(p, c)) pile.push_back(k);
        }
    }
    SousEnsemble s;
    s.anciens.assign(gardes.begin(), gardes.end());
    for (std::size_t i = 0; i < s.anciens.size(); ++i) s.rangs[s.anciens[i]] = int(i);

    Bytes glyf;
    std::vector<std::uint32_t> offsets;
    for (int g : s.anciens) {
        // Recorded before the empty-glyph test, so that an empty glyph gets two equal offsets,
        // which readers take as no outline.
        offsets.push_back(std::uint32_t(glyf.size()));
        s.chasses.push_back(p.chasse(g));
        const auto z = p.zoneGlyphe(g);
        if (!z || z->longueur == 0) continue;
        const std::size_t debut = glyf.size();
        glyf.insert(glyf.end(), p.octets.begin() + long(z->debut), p.octets.begin() + long(z->debut + z->longueur));
        if (z->longueur >= 10 && (glyf[debut] & 0x80)) {
            // A composite: each component's glyph number becomes its new number.
            std::size_t at = debut + 10;
            // glyf ends with the glyph just copied and is not padded yet, so its size is the
            // outline's end.
            for (int k = 0; k < 64 && at + 4 <= glyf.size(); ++k) {
                const std::uint16_t drapeaux = std::uint16_t(glyf[at] << 8 | glyf[at + 1]);
                const int ancien = glyf[at + 2] << 8 | glyf[at + 3];
                const auto it = s.rangs.find(ancien);
                // A component left out because the walk above hit its limit becomes glyph 0.
                // Record sizes do not change, so the outline keeps its length.
                ecrire16(glyf, at + 2, it == s.rangs.end() ? 0 : std::uint32_t(it->second));
                at += 4 + ((drapeaux & 0x0001) ? 4 : 2);
                if (drapeaux & 0x0008) at += 2;
                else if (drapeaux & 0x0040) at += 4;
                else if (drapeaux & 0x0080) at += 8;
                if (!(drapeaux & 0x0020)) break;
            }
        }
        // Short loca entries store half the offset, which is exact only for even ones.
        if (glyf.size() % 2) glyf.push_back(0);
    }
    offsets.push_back(std::uint32_t(glyf.size()));
    // 0x1FFFE is 2 × 0xFFFF, the largest offset a short entry can hold.
    const bool longue = glyf.size() > 0x1FFFE;
    Bytes loca;
    for (std::uint32_t o : offsets) {
        if (longue) ajouter32(loca, o);
        else ajouter16(loca, o / 2);
    }
    Bytes hmtx;
    // One full record per glyph, which is why hhea's metric count is set to n below. The second
    // half of each record is written as 0.
    for (int c : s.chasses) ajouter16(hmtx, std::uint32_t(c)), ajouter16(hmtx, 0);

    auto copie = [&](const char* tag) {
        const Zone z = p.tables.at(tag);
        return Bytes(p.octets.begin() + long(z.debut), p.octets.begin() + long(z.debut + z.longueur));
    };
    const auto n = std::uint32_t(s.anciens.size());
    Bytes head = copie("head"), hhea = copie("hhea"), maxp = copie("maxp");
    ecrire16(head, 50, longue ? 1 : 0);
    // The adjustment field must be zero while head's checksum and the whole-file sum are taken.
    std::fill(head.begin() + 8, head.begin() + 12, 0);
    ecrire16(hhea, 34, n);
    ecrire16(maxp, 4, n);

    // Tag order, as the table directory must be sorted.
    std::vector<std::pair<const char*, Bytes*>> tables;
    for (auto t : {std::pair<const char*, Bytes*>{"glyf", &glyf}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                   {"loca", &loca}, {"maxp", &maxp}})
        if (!t.second->empty()) tables.push_back(t);
    const auto nt = std::uint32_t(tables.size());
    // The largest power of two within the table count, for the directory's search fields: 6 tables
    // give 4 and 2, written as 64, 2 and 32.
    std::uint32_t puissance = 1, log2 = 0;
    while (puissance * 2 <= nt) puissance *= 2, ++log2;
    Bytes& out = s.octets;
    ajouter32(out, 0x00010000);
    ajouter16(out, nt);
    ajouter16(out, 16 * puissance);
    ajouter16(out, log2);
    ajouter16(out, 16 * nt - 16 * puissance);
    std::uint32_t offset = 12 + 16 * nt;
    std::size_t positionHead = 0;
    for (const auto& [tag, data] : tables) {
        for (int k = 0; k < 4; ++k) out.push_back(std::uint8_t(tag[k]));
        ajouter32(out, sommeControle(*data));
        ajouter32(out, offset);
        ajouter32(out, std::uint32_t(data->size()));
        if (std::string_view(tag) == "head") positionHead = offset;
        // Has to round as the padding loop below does. The directory's size is itself a multiple
        // of 4, so padding out aligns each table.
        offset += std::uint32_t((data->size() + 3) / 4 * 4);
    }
    for (const auto& t : tables) {
        out.insert(out.end(), t.second->begin(), t.second->end());
        while (out.size() % 4) out.push_back(0);
    }
    // The field is still 0 and lies on a 4-byte boundary, so writing this difference there adds
    // exactly what the sum lacks.
    const std::uint32_t ajustement = 0xB1B0AFBAu - sommeControle(out);
    for (int k = 0; k < 4; ++k) out[positionHead + 8 + std::size_t(k)] = std::uint8_t(ajustement >> (24 - 8 * k));
    return s;
}

}  // namespace quorix::pdf
