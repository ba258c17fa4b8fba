/*
 * Lists, merges and extracts pages of PDF files. Merging and extracting share one path: load the
 * documents, describe the wanted pages as a list of sources, let openBuild prepare a builder with
 * the new page references, then have assemble write the file. The sources hold raw pointers to the
 * loaded documents, so the documents are kept alive until the result is returned. A selection
 * typed by the user is first turned into 0-based indices checked against the page count.
 */
#include "assemblage.h"

#include <charconv>

namespace quorix::pdf {

std::vector<PageInfo> listerPages(const Bytes& file) {
    std::unique_ptr<Document> doc = loadPdf(file);
    std::vector<PageInfo> out;
    for (const PageRecord& p : doc->getPages()) {
        const PageSize s = doc->pageSize(p);
        out.push_back({s.w, s.h, s.rot});
    }
    return out;
}

std::vector<std::size_t> lirePlage(std::string_view texte, std::size_t count) {
    // Always throws; the return type is never used. The code after each call relies on not being
    // reached.
    auto fail = [&]() -> std::vector<std::size_t> {
        throw PdfError("Sélection de pages invalide : « " + std::string(texte) + " » (le document a " +
                       std::to_string(count) + " pages).");
    };
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    // An empty side of a range takes the fallback. Otherwise the whole text must be a number from
    // 1 to count: "5x", "0", a second dash as in "1--3" and a value too large for size_t all fail.
    auto number = [&](std::string_view s, std::size_t fallback) -> std::size_t {
        s = trim(s);
        if (s.empty()) return fallback;
        std::size_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || v == 0 || v > count) fail();
        return v;
    };
    std::vector<std::size_t> out;
    if (trim(texte).empty()) fail();
    std::string_view rest = texte;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = trim(rest.substr(0, comma));
        // Catches "1,,3" and a trailing comma, since "1," leaves an empty last part.
        if (part.empty()) fail();
        const std::size_t dash = part.find('-');
        if (dash == std::string_view::npos) {
            // The part is not empty here, so number returns at least 1 and the subtraction cannot
            // wrap.
            out.push_back(number(part, 0) - 1);
        } else {
            // With 10 pages, "8-" gives a = 8 and b = 10, hence indices 7, 8, 9; "-" alone selects
            // the whole document. A reversed range such as "3-1" is refused, while repeated pages
            // are kept.
            const std::size_t a = number(part.substr(0, dash), 1);
            const std::size_t b = number(part.substr(dash + 1), count);
            if (a > b || count == 0) fail();
            for (std::size_t i = a; i <= b; ++i) out.push_back(i - 1);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

Bytes fusionnerPdf(const std::vector<Bytes>& files) {
    if (files.empty()) throw PdfError("Aucun fichier à assembler.");
    std::vector<std::unique_ptr<Document>> docs;
    std::vector<PageSource> sources;
    for (const Bytes& f : files) {
        docs.push_back(loadPdf(f));
        // The pointer stays valid when docs grows: the vector moves its unique_ptrs, not the
        // documents they own.
        for (std::size_t i = 0; i < docs.back()->getPages().size(); ++i) sources.push_back({docs.back().get(), i, {}});
    }
    Assemblage a = openBuild(sources);
    return assemble(*a.builder, a.refs);
}

Bytes extrairePages(Bytes file, std::string_view plage) {
    std::unique_ptr<Document> doc = loadPdf(std::move(file));
    std::vector<PageSource> sources;
    for (std::size_t i : lirePlage(plage, doc->getPages().size())) sources.push_back({doc.get(), i, {}});
    Assemblage a = openBuild(sources);
    return assemble(*a.builder, a.refs);
}

}  // namespace quorix::pdf
