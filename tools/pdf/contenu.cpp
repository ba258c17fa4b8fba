/*
 * Builds page content and finishes PDF files: it encodes text as PDF strings, works out the
 * coordinate change for rotated pages, layers new content over or under a page, and writes the
 * page tree and catalogue. Pages are edited inside a PdfBuilder and reached by reference. assemble
 * comes last, since it links the pages to their tree and builds the file.
 */
#include "contenu.h"

#include "polices.h"

#include <cmath>

namespace quorix::pdf {

// Writes a literal string in pure ASCII. Bytes outside 32 to 126 become three octal digits: "é" is
// 233 in WinAnsi, giving 3, 5, 1 and so "\351". The fixed three digits keep a digit that follows
// in the text from being read as part of the escape.
std::string pdfString(std::string_view text) {
    Bytes bytes = winAnsiBytes(text);
    std::string out;
    out.reserve(bytes.size() + 2);
    out.push_back('(');
    for (std::uint8_t b : bytes) {
        if (b == '(' || b == ')' || b == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(b));
        } else if (b < 32 || b > 126) {
            out.push_back('\\');
            out.push_back(static_cast<char>('0' + (b >> 6)));
            out.push_back(static_cast<char>('0' + ((b >> 3) & 7)));
            out.push_back(static_cast<char>('0' + (b & 7)));
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    out.push_back(')');
    return out;
}

ViewerFrame viewerFrame(const PageSize& size) {
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const double w = finite(size.rawW), h = finite(size.rawH);
    // The two corners of a box may come in either order, so the smaller coordinate of each pair is
    // the true origin.
    const double x0 = std::fmin(finite(size.box[0]), finite(size.box[2]));
    const double y0 = std::fmin(finite(size.box[1]), finite(size.box[3]));
    // Brings the angle into 0 to 359, negative values included: -90 becomes 270.
    const int rot = ((size.rot % 360) + 360) % 360;

    ViewerFrame f{w, h, "1 0 0 1 " + formatNumber(x0) + " " + formatNumber(y0) + " cm"};
    switch (rot) {
        case 90:
            // Lets content be placed as the viewer sees the page. For a 595 by 842 page turned by
            // 90, the frame is 842 by 595 and its origin maps to (595, 0), the raw bottom right
            // corner, which the rotation shows at bottom left.
            f.W = h, f.H = w;
            f.cm += " 0 1 -1 0 " + formatNumber(w) + " 0 cm";
            break;
        case 180:
            f.cm += " -1 0 0 -1 " + formatNumber(w) + " " + formatNumber(h) + " cm";
            break;
        case 270:
            f.W = h, f.H = w;
            f.cm += " 0 -1 1 0 0 " + formatNumber(h) + " cm";
            break;
        default:
            break;
    }
    return f;
}

// Wraps the existing content in q and Q, so graphics state it changes does not reach content drawn
// on top. Content placed below runs before the q, so it must restore its own state or the page
// inherits it. A reference that is not a dictionary leaves the builder untouched.
void overlay(PdfBuilder& builder, Ref page, std::string_view content, const ExtraResources& extra, bool below) {
    if (!builder.find(page) || !builder.find(page)->dict()) return;

    const Ref qRef = builder.addStream({}, bytesOf("q\n"));
    const Ref bigQRef = builder.addStream({}, bytesOf("Q\n"));
    const Ref newRef = builder.addStream({}, bytesOf(content));

    // Copies, not references into the builder: adding objects below must not disturb them.
    Array old;
    Dict resources;
    {
        const Dict& dict = *builder.find(page)->dict();
        if (const Value* contents = dict.get("Contents")) {
            const Value& c = builder.deref(*contents);
            if (const Array* a = c.array()) {
                old = *a;
            } else if (contents->stream()) {
                old.push_back(builder.add(*contents));  // a direct stream cannot sit in an array
            } else if (!c.isNull()) {
                old.push_back(*contents);  // keep the reference, not a copy of the stream
            }
        }
        if (const Value* res = dict.get("Resources"))
            if (const Dict* d = builder.deref(*res).dict()) resources = *d;
    }

    Array contents;
    if (below) contents.push_back(newRef);
    contents.push_back(qRef);
    contents.insert(contents.end(), old.begin(), old.end());
    contents.push_back(bigQRef);
    if (!below) contents.push_back(newRef);

    for (const auto& [category, aliases] : extra) {
        // Starting from a copy of the existing category keeps the page's own fonts or images
        // beside the new aliases, and leaves a resource dictionary shared with other pages
        // unchanged.
        Dict sub;
        if (const Value* existing = resources.get(category))
            if (const Dict* d = builder.deref(*existing).dict()) sub = *d;
        for (const auto& [alias, value] : aliases) sub.set(alias, builder.add(value));
        resources.set(category, std::move(sub));
    }

    // Looked up again because the objects added since the first lookup may have moved the page.
    Dict& dict = *builder.find(page)->dict();
    dict.set("Contents", std::move(contents));
    dict.set("Resources", std::move(resources));
}

Bytes assemble(PdfBuilder& builder, const std::vector<Ref>& pageRefs, const Dict& info, const RandomSource& random) {
    // Pages point to the tree and the tree lists the pages, so its reference is reserved before
    // its content exists.
    const Ref tree = builder.reserve();
    Array kids;
    for (Ref r : pageRefs) {
        if (Value* v = builder.find(r))
            if (Dict* d = v->dict()) d->set("Parent", tree);
        kids.push_back(r);
    }
    builder.set(tree, Dict{{"Type", Name("Pages")}, {"Count", pageRefs.size()}, {"Kids", std::move(kids)}});

    Dict catalogue{{"Type", Name("Catalog")}, {"Pages", tree}};
    // The hook runs before the catalogue is added to the builder, so the entries it puts there
    // reach the file.
    if (builder.onAssemble) builder.onAssemble(builder, catalogue, pageRefs);
    const Ref root = builder.add(std::move(catalogue));

    Dict infoDict{{"Producer", PStr::fromText("Quorix")}};
    for (const auto& [key, value] : info) infoDict.set(key, value);
    const Ref infoRef = builder.add(std::move(infoDict));
    return builder.build(BuildInput{root, infoRef, "", random});
}

}  // namespace quorix::pdf
