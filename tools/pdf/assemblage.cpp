/*
 * Reads whole PDF files and either lists their pages or builds a new file from some of them.
 * Merging and extracting follow one path: load each file, describe the wanted pages as
 * `PageSource` entries, open a build over them, then assemble the bytes. Extraction gets its page
 * indices from `parseRanges`, which turns the user's text into 0-based indices. The sources hold
 * plain pointers to the loaded documents, so the documents have to stay alive until the assembly
 * is done.
 */
#include "assemblage.h"

#include <algorithm>

namespace quorix::pdf {

std::vector<PageInfo> listerPages(Bytes file) {
    std::unique_ptr<Document> doc = loadPdf(std::move(file));
    std::vector<PageInfo> out;
    for (const PageRecord& p : doc->getPages()) {
        const PageSize s = doc->pageSize(p);
        out.push_back({s.w, s.h, s.rot});
    }
    return out;
}

// Works in two passes: the first rewrites every dash form to a bare "-", the second splits the
// result and reads each part. "1 – 3, 5" becomes "1-3, 5" and gives 0, 1, 2, 4. Blanks around a
// dash have to go first, because a blank left there would split the range.
std::vector<std::size_t> parseRanges(std::string_view texte, std::size_t count) {
    // Dashes of every kind and colons, with the blanks around them, become one "-"; what is left
    // splits at runs of commas, semicolons and blanks.
    auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::string t;
    for (std::size_t i = 0; i < texte.size();) {
        std::size_t n = 0;
        if (texte[i] == '-' || texte[i] == ':') n = 1;
        else if (texte.substr(i, 3) == "\xE2\x80\x93" || texte.substr(i, 3) == "\xE2\x80\x94") n = 3;  // – —
        if (n) {
            while (!t.empty() && blanc(t.back())) t.pop_back();
            t += '-';
            i += n;
            while (i < texte.size() && blanc(texte[i])) ++i;
        } else {
            t += texte[i++];
        }
    }
    auto separateur = [&](char c) { return c == ',' || c == ';' || blanc(c); };
    std::size_t debut = 0;
    while (debut < t.size() && separateur(t[debut])) ++debut;
    // Text made only of separators counts as empty. It gets its own error, distinct from a
    // selection whose pages all lie outside the document.
    if (debut == t.size()) throw PdfError(codes::kSelectionVide, "Indiquez au moins une page.");

    // A number as written; anything beyond the page count is beyond it, however long. The cap
    // exceeds any page count and keeps v × 10 + 9 within the 32 bits of a size in WebAssembly.
    constexpr std::size_t kPlafond = 100000000;
    // Expects digits only, so callers check with `chiffres` first. An empty string gives 0.
    auto nombre = [&](std::string_view s) -> std::size_t {
        std::size_t v = 0;
        for (char c : s) v = std::min<std::size_t>(v * 10 + std::size_t(c - '0'), kPlafond);
        return v;
    };
    // True for an empty string too, which is what lets the open ends of "8-", "-3" and "-"
    // through.
    auto chiffres = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::vector<std::size_t> out;
    std::vector<bool> pris(count, false);
    auto prendre = [&](std::size_t page) {  // 1-based
        if (page >= 1 && page <= count && !pris[page - 1]) {
            pris[page - 1] = true;
            out.push_back(page - 1);
        }
    };
    for (std::size_t i = debut; i < t.size();) {
        std::size_t j = i;
        while (j < t.size() && !separateur(t[j])) ++j;
        const std::string_view part(t.data() + i, j - i);
        const std::size_t tiret = part.find('-');
        const std::string_view a = part.substr(0, tiret);
        const std::string_view b = tiret == std::string_view::npos ? std::string_view() : part.substr(tiret + 1);
        // The order of the tests matters: `nombre` runs only once both sides are known to be
        // digits. A second dash stays in `b` and fails there, so "1-2-3" is refused. Page 0 is
        // refused as well, whereas a page beyond the count is silently dropped later.
        const bool ok = chiffres(a) && chiffres(b) && (tiret != std::string_view::npos || !a.empty()) &&
                        (a.empty() || nombre(a) >= 1) && (b.empty() || nombre(b) >= 1);
        if (!ok) throw PdfError(codes::kPlageIncomprise, "Plage incomprise : « " + std::string(part) + " ».", {{"partie", std::string(part)}});
        if (tiret == std::string_view::npos) {
            prendre(nombre(a));
        } else {
            // "a-b" runs either way; "a-" runs up to the last page, so it is empty when a is
            // beyond it.
            const std::size_t x = a.empty() ? 1 : nombre(a);
            // For "5-2", x is 5, lo is 2 and hi is 5. For "8-" in a document of 5 pages, lo is 8
            // and hi is 5, so the loop does not run.
            const std::size_t lo = b.empty() ? x : std::min(x, nombre(b));
            // Capping at `count` bounds the loop by the document's size, even for a range such as
            // "1-99999999".
            const std::size_t hi = std::min(b.empty() ? count : std::max(x, nombre(b)), count);
            for (std::size_t p = lo; p <= hi; ++p) prendre(p);
        }
        i = j;
        while (i < t.size() && separateur(t[i])) ++i;
    }
    if (out.empty())
        throw PdfError(codes::kHorsDocument,
                       "Aucune page valide dans cette sélection (le document en compte " + std::to_string(count) + ").",
                       {{"nombre", std::to_string(count)}});
    return out;
}

Bytes fusionnerPdf(std::vector<Bytes> files, std::optional<BilanStructure>* bilan) {
    if (files.empty()) throw PdfError(codes::kAucunFichier, "Aucun fichier à assembler.");
    // Each document is held through a pointer so that its address stays the same when this vector
    // grows; `sources` keeps those addresses.
    std::vector<std::unique_ptr<Document>> docs;
    std::vector<PageSource> sources;
    for (Bytes& f : files) {
        docs.push_back(loadPdf(std::move(f)));
        for (std::size_t i = 0; i < docs.back()->getPages().size(); ++i) sources.push_back({docs.back().get(), i, {}});
    }
    Assemblage a = openBuild(sources);
    Bytes out = assemble(*a.builder, a.refs);
    // Written only after the assembly has succeeded, so an exception leaves the caller's value as
    // it was.
    if (bilan) *bilan = bilanStructure(*a.builder);
    return out;
}

Bytes extrairePages(Bytes file, std::string_view plage, std::optional<BilanStructure>* bilan) {
    std::unique_ptr<Document> doc = loadPdf(std::move(file));
    std::vector<PageSource> sources;
    // `parseRanges` yields each page once and in the order asked, so "3,1,3" builds a file of two
    // pages: 3, then 1.
    for (std::size_t i : parseRanges(plage, doc->getPages().size())) sources.push_back({doc.get(), i, {}});
    Assemblage a = openBuild(sources);
    Bytes out = assemble(*a.builder, a.refs);
    if (bilan) *bilan = bilanStructure(*a.builder);
    return out;
}

}  // namespace quorix::pdf
