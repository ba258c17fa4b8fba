// Bookmarks and catalogue entries across reassembly: the cases of rotation, deletion,
// reordering and merging on documents written here, then on files with bookmarks made by
// Ghostscript, read back by qpdf.
#include "structure.h"

#include "assemblage.h"
#include "contenu.h"
#include "outils_test.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace quorix::pdf {
namespace {

using test::quote;
using test::run;
using test::writeFile;

// A bookmark of a fixture: `dest` as written (null: none), or a URI action when `uri` is set.
struct Item {
    std::string titre;
    Value dest;
    std::vector<Item> enfants;
    // Takes precedence over `dest` and `goTo` when it is not empty.
    std::string uri;
    bool goTo = false;  // the destination as a GoTo action rather than Dest
};

// Adds to `total` and does not reset it, so the caller starts from zero. `items` must not be
// empty, as its first and last references are returned.
Ref ecrireItems(PdfBuilder& b, const std::vector<Item>& items, Ref parent, Ref& premier, Ref& dernier, int& total) {
    std::vector<Ref> refs;
    // References are reserved up front so that Next can name an item not yet written.
    for (std::size_t i = 0; i < items.size(); ++i) refs.push_back(b.reserve());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        Dict d{{"Title", PStr::fromText(it.titre)}, {"Parent", parent}};
        if (i > 0) d.set("Prev", refs[i - 1]);
        if (i + 1 < items.size()) d.set("Next", refs[i + 1]);
        if (!it.enfants.empty()) {
            Ref f, l;
            // A fresh counter for this subtree: Count must cover this item's descendants alone. It
            // is added to `total` afterwards, so a chapter with two sections writes Count 2 and
            // contributes 3 with itself.
            int n = 0;
            ecrireItems(b, it.enfants, refs[i], f, l, n);
            d.set("First", f);
            d.set("Last", l);
            d.set("Count", n);
            total += n;
        }
        // Three exclusive forms. A null destination with neither flag nor address leaves the item
        // without Dest and without action.
        if (!it.uri.empty())
            d.set("A", Dict{{"S", Name("URI")}, {"URI", PStr::fromText(it.uri)}});
        else if (it.goTo)
            d.set("A", Dict{{"S", Name("GoTo")}, {"D", it.dest}});
        else if (!it.dest.isNull())
            d.set("Dest", it.dest);
        // Every fixture bookmark is red, which lets the rotation test check that the colour
        // survives.
        d.set("C", Array{1, 0, 0});
        b.set(refs[i], std::move(d));
        ++total;
    }
    premier = refs.front();
    dernier = refs.back();
    return refs.front();
}

// A document of `n` pages reading "Page 1"…"Page n"; `garnir` adds bookmarks and catalogue
// entries, given the page references.
using Garniture = std::function<std::vector<Item>(PdfBuilder&, const std::vector<Ref>& pages, Dict& catalogue)>;

Bytes document(int n, const Garniture& garnir = {}) {
    PdfBuilder b;
    const Ref font = b.add(Dict{{"Type", Name("Font")}, {"Subtype", Name("Type1")}, {"BaseFont", Name("Helvetica")}});
    // Reserved before the pages exist, since each page names the tree as its Parent; its content
    // is set once the Kids are known.
    const Ref tree = b.reserve();
    std::vector<Ref> pages;
    for (int i = 1; i <= n; ++i) {
        // The text in parentheses identifies the page. premiereLigne reads it back to tell which
        // source page ended up where.
        const Ref content = b.addStream({}, bytesOf("BT /F1 12 Tf 20 100 Td (Page " + std::to_string(i) + ") Tj ET"));
        pages.push_back(b.add(Dict{{"Type", Name("Page")}, {"Parent", tree}, {"MediaBox", Array{0, 0, 200, 300}},
                                   {"Resources", Dict{{"Font", Dict{{"F1", font}}}}}, {"Contents", content}}));
    }
    Array kids(pages.begin(), pages.end());
    b.set(tree, Dict{{"Type", Name("Pages")}, {"Kids", kids}, {"Count", n}});
    Dict catalogue{{"Type", Name("Catalog")}, {"Pages", tree}};
    if (garnir) {
        // Called once the pages have references and before the catalogue is written, so it can
        // point at the former and add to the latter.
        const std::vector<Item> items = garnir(b, pages, catalogue);
        // An empty list writes no outline, so a fixture can set a malformed Outlines of its own
        // and keep it.
        if (!items.empty()) {
            const Ref racine = b.reserve();
            Ref f, l;
            int total = 0;
            ecrireItems(b, items, racine, f, l, total);
            b.set(racine, Dict{{"Type", Name("Outlines")}, {"First", f}, {"Last", l}, {"Count", total}});
            catalogue.set("Outlines", racine);
        }
    }
    const Ref root = b.add(std::move(catalogue));
    return b.build({root, std::nullopt, "00112233445566778899aabbccddeeff", {}});
}

// A destination with an explicit position. The four elements after the page are what
// cibleDestination should give back as `reste`.
Value xyz(Ref page) { return Array{page, Name("XYZ"), 0, 250, nullptr}; }

// One bookmark per page ("Signet k"), a page-label tree and a form.
Bytes dixPages() {
    // Ten bookmarks and three catalogue entries of different shapes: a direct dictionary, a
    // reference and a name. The import has to cope with each of them.
    return document(10, [](PdfBuilder& b, const std::vector<Ref>& pages, Dict& catalogue) {
        std::vector<Item> items;
        for (std::size_t i = 0; i < pages.size(); ++i) items.push_back({"Signet " + std::to_string(i + 1), xyz(pages[i])});
        catalogue.set("PageLabels", Dict{{"Nums", Array{0, Dict{{"S", Name("r")}}}}});
        // Added as an object of its own, so that copying the entry means following a reference.
        catalogue.set("AcroForm", b.add(Dict{{"Fields", Array{}}}));
        catalogue.set("PageMode", Name("UseOutlines"));
        return items;
    });
}

// The result of an assembly: the file, the report and the file read back.
struct Resultat {
    Bytes fichier;
    std::optional<BilanStructure> bilan;
    std::unique_ptr<Document> doc;
};

// Runs a whole reassembly as a caller would. `changer` gets the opened build before it is
// assembled, which is the moment when pages can still be edited.
Resultat assembler(const std::vector<PageSource>& sources, const std::function<void(Assemblage&)>& changer = {}) {
    Assemblage a = openBuild(sources);
    if (changer) changer(a);
    Resultat r;
    r.fichier = assemble(*a.builder, a.refs);
    // Read after assemble, because the structure is restored and the report stored during that
    // call.
    r.bilan = bilanStructure(*a.builder);
    r.doc = loadPdf(r.fichier);
    return r;
}

// Indices are 0-based and their order is the final page order. The result points at `doc`, which
// must stay alive until the assembly is done.
std::vector<PageSource> pagesDe(Document& doc, std::vector<std::size_t> indices) {
    std::vector<PageSource> out;
    for (std::size_t i : indices) out.push_back({&doc, i, {}});
    return out;
}

// "titre→page" for every bookmark of the new file, depth-first, with "  " per level; the page
// is the 1-based position of the target in the new file, "-" without one.
std::string plan(Document& doc) {
    // Turns the outline into one string, so that order, nesting and targets are compared in a
    // single expectation. "  Section A→1" is a second-level bookmark that opens the first page.
    std::string out;
    // A std::function, because a plain lambda cannot call itself by name.
    std::function<void(const std::vector<Signet>&, int)> visiter = [&](const std::vector<Signet>& liste, int niveau) {
        for (const Signet& s : liste) {
            std::string page = "-";
            // The target comes back as an object number of the new file, so it is matched against
            // the page references to find its position.
            if (auto c = cibleDestination(doc, s.dest)) {
                const auto& pages = doc.getPages();
                for (std::size_t i = 0; i < pages.size(); ++i)
                    if (pages[i].ref && pages[i].ref->num == c->page) page = std::to_string(i + 1);
            }
            // The title is read as a string without a test: elaguer writes a string for every
            // bookmark it keeps.
            out += std::string(2 * niveau, ' ') + s.titre.string()->toText() + "→" + page + "\n";
            visiter(s.enfants, niveau + 1);
        }
    };
    visiter(lireSignets(doc), 0);
    return out;
}

std::string premiereLigne(Document& doc, std::size_t page) {
    // Cuts between the first pair of parentheses: "(Page 3) Tj" gives "Page 3". Fixture pages
    // contain a single such pair.
    const std::string c = test::text(doc.pageContent(doc.getPages().at(page)));
    const auto a = c.find('('), b = c.find(')');
    return c.substr(a + 1, b - a - 1);
}

void expectQpdfClean(const Bytes& fichier, const std::string& nom) {
    // Returns without skipping the test, so the other expectations still count on a machine
    // without qpdf.
    if (!test::haveTool("qpdf")) return;
    const auto f = writeFile(nom, fichier);
    const test::Run r = run("qpdf --check " + quote(f));
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Structure, RotationKeepsBookmarksAndEveryCatalogueEntry) {
    auto src = loadPdf(dixPages());
    // All ten pages in their order, which is the condition for copying the catalogue entries.
    std::vector<PageSource> sources = pagesDe(*src, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Resultat r = assembler(sources, [](Assemblage& a) {
        // What a rotation does: the page dictionaries change, not the page set or order.
        for (Ref p : {a.refs[0], a.refs[4]}) a.builder->find(p)->dict()->set("Rotate", 90);
    });
    ASSERT_TRUE(r.bilan);
    EXPECT_EQ(r.bilan->signets, 10);
    EXPECT_EQ(r.bilan->signetsConserves, 10);
    EXPECT_TRUE(r.bilan->signetsPerdus.empty());
    // The order is that of the key table, not of the fixture, which sets PageLabels before
    // AcroForm.
    EXPECT_EQ(r.bilan->repris, (std::vector<std::string>{"champs de formulaire", "numérotation apparente des pages",
                                                         "affichage à l'ouverture"}));
    EXPECT_TRUE(r.bilan->perdus.empty());

    std::string attendu;
    // Builds "Signet 1→1" to "Signet 10→10": no page moved, so each bookmark opens the page of its
    // own number.
    for (int i = 1; i <= 10; ++i) attendu += "Signet " + std::to_string(i) + "→" + std::to_string(i) + "\n";
    EXPECT_EQ(plan(*r.doc), attendu);
    const Dict& cat = *r.doc->resolve(*r.doc->trailer().get("Root")).dict();
    // An absent PageLabels is replaced by a null value, so the expectation fails without reading
    // through a null pointer.
    EXPECT_TRUE(r.doc->get(cat.get("PageLabels") ? *cat.get("PageLabels") : Value(), "Nums").array());
    EXPECT_TRUE(cat.get("PageMode")->isName("UseOutlines"));
    // The position inside the page is kept, only the page changes.
    const Signet premier = lireSignets(*r.doc).front();
    const auto c = cibleDestination(*r.doc, premier.dest);
    ASSERT_TRUE(c);
    // The same four values that xyz wrote after the page, null included.
    EXPECT_EQ(c->reste, (Array{Name("XYZ"), 0, 250, nullptr}));
    EXPECT_EQ(premier.couleur, (Value(Array{1, 0, 0})));
    expectQpdfClean(r.fichier, "rotation.pdf");
}

TEST(Structure, DeletingAPageLosesItsBookmarkByTitleAndTheOrderBoundEntries) {
    auto src = loadPdf(dixPages());
    // Index 2, the third page, is left out. Nine pages kept out of ten is enough to refuse the
    // catalogue entries, even though the order is unchanged.
    Resultat r = assembler(pagesDe(*src, {0, 1, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(r.bilan);
    EXPECT_EQ(r.bilan->signets, 10);
    // Nine kept and one lost add up to the ten read.
    EXPECT_EQ(r.bilan->signetsConserves, 9);
    EXPECT_EQ(r.bilan->signetsPerdus, std::vector<std::string>{"Signet 3"});
    EXPECT_TRUE(r.bilan->repris.empty());
    EXPECT_EQ(r.bilan->perdus, (std::vector<std::string>{"champs de formulaire", "numérotation apparente des pages",
                                                        "affichage à l'ouverture"}));
    // Bookmarks after the gap move up by one: Signet 4 now opens page 3, and Signet 10 opens page
    // 9.
    EXPECT_EQ(plan(*r.doc), "Signet 1→1\nSignet 2→2\nSignet 4→3\nSignet 5→4\nSignet 6→5\nSignet 7→6\nSignet 8→7\n"
                            "Signet 9→8\nSignet 10→9\n");
    const Dict& cat = *r.doc->resolve(*r.doc->trailer().get("Root")).dict();
    // The refused entries must be missing from the file itself, not just listed in the report.
    EXPECT_FALSE(cat.has("PageLabels"));
    EXPECT_FALSE(cat.has("AcroForm"));
    expectQpdfClean(r.fichier, "suppression.pdf");
}

TEST(Structure, ReversingKeepsEachBookmarkOnItsContent) {
    auto src = loadPdf(dixPages());
    // The page count matches the source, so it is the order check that refuses the entries here:
    // the first page kept has index 9 and not 0.
    Resultat r = assembler(pagesDe(*src, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    ASSERT_TRUE(r.bilan);
    EXPECT_EQ(r.bilan->signetsConserves, 10);
    EXPECT_EQ(r.bilan->perdus.front(), "champs de formulaire");
    // Each bookmark still opens the page that shows its number.
    for (const Signet& s : lireSignets(*r.doc)) {
        const auto c = cibleDestination(*r.doc, s.dest);
        ASSERT_TRUE(c);
        // Looks for the position of the target page. The search has no end test and counts on the
        // target being one of the file's pages.
        std::size_t index = 0;
        while (r.doc->getPages()[index].ref->num != c->page) ++index;
        // "Signet " is 7 characters long, so Signet 10 leaves "10" and must open the page that
        // reads "Page 10", now the first one.
        EXPECT_EQ("Page " + s.titre.string()->toText().substr(7), premiereLigne(*r.doc, index));
    }
}

TEST(Structure, AChapterWhosePageIsGoneKeepsItsLivingChildren) {
    // Chapitre and Seul both open the first page; having children is the one difference that
    // decides which of them stays. Section B uses a GoTo action, so that form is read too.
    auto src = loadPdf(document(4, [](PdfBuilder&, const std::vector<Ref>& p, Dict&) {
        return std::vector<Item>{
            {"Chapitre", xyz(p[0]), {{"Section A", xyz(p[1])}, {"Section B", xyz(p[2]), {}, "", true}}},
            {"Seul", xyz(p[0])},
            {"Annexe", xyz(p[3])},
        };
    }));
    // Drops the first page, the target of both Chapitre and Seul.
    Resultat r = assembler(pagesDe(*src, {1, 2, 3}));
    ASSERT_TRUE(r.bilan);
    // Chapitre, its two sections, Seul and Annexe: nested bookmarks are counted like the others.
    EXPECT_EQ(r.bilan->signets, 5);
    EXPECT_EQ(r.bilan->signetsConserves, 4);
    EXPECT_EQ(r.bilan->signetsPerdus, std::vector<std::string>{"Seul"});
    // The dash shows a chapter without a target. The pages are renumbered from 1 because the first
    // one is gone.
    EXPECT_EQ(plan(*r.doc), "Chapitre→-\n  Section A→1\n  Section B→2\nAnnexe→3\n");
    // The kept chapter opens on its children; the root counts every item.
    const Value& outlines = r.doc->get(r.doc->resolve(*r.doc->trailer().get("Root")), "Outlines");
    // Chapitre, Section A, Section B and Annexe.
    EXPECT_EQ(*r.doc->get(outlines, "Count").number(), 4);
    const Value& chapitre = r.doc->get(outlines, "First");
    // The chapter counts its two sections and not itself.
    EXPECT_EQ(*r.doc->get(chapitre, "Count").number(), 2);
    // No Dest is written at all, so the chapter does not point to a page that is no longer there.
    EXPECT_TRUE(r.doc->get(chapitre, "Dest").isNull());
    expectQpdfClean(r.fichier, "chapitre.pdf");
}

TEST(Structure, MergingPutsTheSourcesBookmarksSideBySideAndCopiesNoEntry) {
    auto a = loadPdf(dixPages());
    auto b = loadPdf(document(2, [](PdfBuilder&, const std::vector<Ref>& p, Dict& catalogue) {
        // An entry the first document does not have, to show that losses are gathered from both
        // sources.
        catalogue.set("Lang", PStr::fromText("fr-FR"));
        return std::vector<Item>{{"B un", xyz(p[0])}, {"B deux", xyz(p[1])}};
    }));
    std::vector<PageSource> sources = pagesDe(*a, {0, 1});
    // All of the second document is kept in order, yet its entry is refused as well, since there
    // is more than one source.
    for (const PageSource& s : pagesDe(*b, {0, 1})) sources.push_back(s);
    Resultat r = assembler(sources);
    ASSERT_TRUE(r.bilan);
    EXPECT_EQ(plan(*r.doc), "Signet 1→1\nSignet 2→2\nB un→3\nB deux→4\n");
    // Ten bookmarks from the first file and two from the second.
    EXPECT_EQ(r.bilan->signets, 12);
    // Signet 3 to Signet 10, whose pages were not taken.
    EXPECT_EQ(r.bilan->signetsPerdus.size(), 8u);
    EXPECT_TRUE(r.bilan->repris.empty());
    // The first source's keys come in table order, then the one the second source adds.
    EXPECT_EQ(r.bilan->perdus, (std::vector<std::string>{"champs de formulaire", "numérotation apparente des pages",
                                                        "affichage à l'ouverture", "langue du document"}));

    // The order of the bookmarks follows the first kept page of each source.
    Resultat inverse = assembler({sources[2], sources[0], sources[3], sources[1]});
    // The pages alternate B, A, B, A. The bookmarks stay grouped by source all the same, with the
    // second file first because it supplies the first page.
    EXPECT_EQ(plan(*inverse.doc), "B un→1\nB deux→3\nSignet 1→2\nSignet 2→4\n");
}

TEST(Structure, DestinationsByNameAndDeadEnds) {
    auto src = loadPdf(document(3, [](PdfBuilder& b, const std::vector<Ref>& p, Dict& catalogue) {
        // A two-level name tree, a legacy Dests dictionary and a {D …} form.
        const Ref feuille = b.add(Dict{{"Limits", Array{PStr::fromText("deux"), PStr::fromText("trois")}},
                                       {"Names", Array{PStr::fromText("deux"), Dict{{"D", xyz(p[1])}},
                                                       PStr::fromText("trois"), b.add(xyz(p[2]))}}});
        // The root node has Kids and no Names of its own, so the walk has to go down one level to
        // find the two keys.
        catalogue.set("Names", Dict{{"Dests", b.add(Dict{{"Kids", Array{feuille}}})}});
        // This key is absent from the tree, so its lookup falls through to the dictionary.
        catalogue.set("Dests", Dict{{"un", xyz(p[0])}});
        return std::vector<Item>{
            {"Par nom", Name("un")},
            {"Par chaîne", PStr::fromText("deux")},
            {"Par action", PStr::fromText("trois"), {}, "", true},
            {"Site", nullptr, {}, "https://exemple.fr"},
            {"Inconnu", Name("nulle-part")},
            {"Distant", Array{0, Name("Fit")}},
        };
    }));
    // Every page kept in order: the bookmarks to names still resolve, the web address and the
    // dead ends are reported even though nothing was removed.
    Resultat r = assembler(pagesDe(*src, {0, 1, 2}));
    ASSERT_TRUE(r.bilan);
    // Each name takes its own path: "un" through the Dests dictionary, "deux" through a D
    // dictionary in the tree, "trois" through a GoTo action and then a reference to an array.
    EXPECT_EQ(plan(*r.doc), "Par nom→1\nPar chaîne→2\nPar action→3\n");
    // Site has no destination, Inconnu is found in neither table, and Distant starts with a number
    // where a page reference is needed.
    EXPECT_EQ(r.bilan->signetsPerdus, (std::vector<std::string>{"Site", "Inconnu", "Distant"}));
    // The single source is intact, so both tables of names are copied, although the rewritten
    // bookmarks no longer need them: they now hold explicit pages.
    EXPECT_EQ(r.bilan->repris, (std::vector<std::string>{"destinations nommées et pièces jointes", "destinations nommées"}));
    expectQpdfClean(r.fichier, "noms.pdf");
}

TEST(Structure, MalformedTreesEnd) {
    // A Next that loops back, a First that points at its own parent, a node that is not a
    // dictionary.
    auto src = loadPdf(document(2, [](PdfBuilder& b, const std::vector<Ref>& p, Dict& catalogue) {
        // All three are reserved first, because the nodes refer to one another in a circle.
        const Ref racine = b.reserve(), un = b.reserve(), deux = b.reserve();
        // First leads back to the node itself. Its number is already recorded when the children
        // are read, so it gets none.
        b.set(un, Dict{{"Title", PStr::fromText("Un")}, {"Dest", xyz(p[0])}, {"Next", deux}, {"First", un}});
        // Next returns to the first node, which ends the chain after two bookmarks.
        b.set(deux, Dict{{"Title", PStr::fromText("Deux")}, {"Dest", xyz(p[1])}, {"Next", un}});
        b.set(racine, Dict{{"First", un}});
        catalogue.set("Outlines", racine);
        // Returns no items, so the Outlines set above is the one that stays in the file.
        return std::vector<Item>{};
    }));
    // The pages are swapped, so the targets also have to cross over: Un opens page 2 and Deux page
    // 1.
    Resultat r = assembler(pagesDe(*src, {1, 0}));
    ASSERT_TRUE(r.bilan);
    EXPECT_EQ(plan(*r.doc), "Un→2\nDeux→1\n");

    auto nonDict = loadPdf(document(1, [](PdfBuilder& b, const std::vector<Ref>&, Dict& catalogue) {
        // First is a number and not a dictionary, so reading stops before the first bookmark.
        catalogue.set("Outlines", b.add(Dict{{"First", 42}}));
        return std::vector<Item>{};
    }));
    Resultat vide = assembler(pagesDe(*nonDict, {0}));
    // No bookmark read and no entry of the table present: there is nothing to report, hence no
    // report.
    EXPECT_FALSE(vide.bilan);
    // With nothing kept, no empty outline is written either.
    EXPECT_FALSE(vide.doc->resolve(*vide.doc->trailer().get("Root")).dict()->has("Outlines"));
}

TEST(Structure, NoReportWithoutStructureOrWithoutImport) {
    auto nu = loadPdf(document(3));
    // Pages are imported here, but the source has neither bookmarks nor entries, so the result is
    // no report at all.
    Resultat r = assembler(pagesDe(*nu, {2, 0}));
    EXPECT_FALSE(r.bilan);

    // A builder filled by hand, without openBuild: assembly leaves its report unset, which is a
    // different case from an empty one.
    PdfBuilder b;
    const Ref page = b.add(Dict{{"Type", Name("Page")}, {"MediaBox", Array{0, 0, 10, 10}}});
    assemble(b, {page});
    EXPECT_FALSE(b.bilan);
    EXPECT_FALSE(bilanStructure(b));
}

// A radio group whose two buttons sit on pages 1 and 2 of three.
Bytes formulaire() {
    return document(3, [](PdfBuilder& b, const std::vector<Ref>& p, Dict& catalogue) {
        // Reserved first, because the field lists its buttons as Kids and each button names the
        // field as its Parent.
        const Ref champ = b.reserve();
        Array kids;
        for (int i = 0; i < 2; ++i) {
            const Ref w = b.add(Dict{{"Type", Name("Annot")}, {"Subtype", Name("Widget")}, {"Parent", champ},
                                     {"P", p[std::size_t(i)]}, {"Rect", Array{10, 10, 30, 30}},
                                     {"AS", Name(i == 0 ? "Oui" : "Off")}});
            // The page was written before the button existed, so its dictionary is edited in
            // place.
            b.find(p[std::size_t(i)])->dict()->set("Annots", Array{w});
            kids.push_back(w);
        }
        // The name and the value belong to the field, not to the buttons. A button cut off from
        // its Parent would lose both.
        b.set(champ, Dict{{"FT", Name("Btn")}, {"Ff", 49152}, {"T", PStr::fromText("choix")}, {"V", Name("Oui")},
                          {"Kids", kids}});
        catalogue.set("AcroForm", Dict{{"Fields", Array{champ}}});
        return std::vector<Item>{};
    });
}

// "nom@page" for every widget qpdf finds in the file's form.
std::vector<std::string> champsPourQpdf(const Bytes& fichier, const std::string& nom) {
    const auto f = writeFile(nom, fichier);
    const test::Run check = run("qpdf --check " + quote(f));
    EXPECT_EQ(check.status, 0) << check.out;
    const test::Run r = run("qpdf --json --json-key=acroform " + quote(f));
    std::vector<std::string> out;
    // Parsing starts at the first brace, which passes over anything printed before the JSON.
    const nlohmann::json json = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    for (const auto& champ : json["acroform"]["fields"])
        out.push_back(champ["fullname"].get<std::string>() + "@" + std::to_string(champ["pageposfrom1"].get<int>()));
    return out;
}

TEST(Structure, FormWidgetsKeepTheirFieldWithoutBringingOtherPages) {
    auto src = loadPdf(formulaire());
    // One page out of three: its button still belongs to the group "choix", and the other
    // button's page is not dragged in, hidden, through the field.
    Resultat une = assembler(pagesDe(*src, {0}));
    const Array& annots = *une.doc->resolve(*une.doc->getPages()[0].dict.get("Annots")).array();
    // Goes from the button up to its field: the link must lead to a dictionary in the new file.
    const Value& parent = une.doc->get(annots[0], "Parent");
    ASSERT_TRUE(parent.dict());
    EXPECT_EQ(une.doc->get(parent, "T").string()->toText(), "choix");
    // The search covers the whole file and not the page tree, because a page copied by way of the
    // field's Kids would be in the file without being listed.
    const std::string octets = test::text(une.fichier);
    EXPECT_EQ(octets.find("(Page 2)"), std::string::npos);
    EXPECT_EQ(octets.find("(Page 3)"), std::string::npos);

    // The whole document: the form is copied, both buttons in their group.
    Resultat tout = assembler(pagesDe(*src, {0, 1, 2}));
    ASSERT_TRUE(tout.bilan);
    // The form has no bookmarks, so the copied entry alone is what makes a report exist.
    EXPECT_EQ(tout.bilan->repris, std::vector<std::string>{"champs de formulaire"});

    // Placed after the checks that do not need the tool, so they run everywhere.
    if (!test::haveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(champsPourQpdf(tout.fichier, "formulaire-entier.pdf"), (std::vector<std::string>{"choix@1", "choix@2"}));
    // The source gets the same check, which shows that qpdf reads the fixture itself as expected.
    EXPECT_EQ(champsPourQpdf(formulaire(), "formulaire-source.pdf"), (std::vector<std::string>{"choix@1", "choix@2"}));
}

// Files with bookmarks made by Ghostscript, merged and cut by the whole-file operations, then
// read by qpdf: every bookmark that survives points at the page that shows its text.
TEST(Structure, BookmarksOfIndependentFilesSurviveAMergeForQpdf) {
    if (!test::haveTool("ps2pdf") || !test::haveTool("qpdf")) GTEST_SKIP() << "ps2pdf or qpdf is not installed";
    // Writes a PostScript file of `n` pages with pdfmark bookmarks and has it converted. The
    // letter goes into titles and page texts, so the two files stay distinguishable after a merge.
    auto fabriquer = [](const std::string& nom, const std::string& lettre, int n) {
        std::string ps = "%!PS\n/Helvetica findfont 14 scalefont setfont\n";
        for (int i = 1; i <= n; ++i) {
            const std::string p = lettre + std::to_string(i);
            // Count 2 makes the next two bookmarks its children, here Page A1 and Page A2; those
            // that follow are back at the top level.
            if (i == 1) ps += "[ /Title (Chapitre " + lettre + ") /Count 2 /Page 1 /View [/XYZ 0 700 0] /OUT pdfmark\n";
            ps += "[ /Title (Page " + p + ") /Page " + std::to_string(i) + " /View [/XYZ 0 600 0] /OUT pdfmark\n";
            // An action that opens a file and not a page: this bookmark has no destination and
            // must disappear from the results below.
            if (i == 2) ps += "[ /Title (Aide) /Action /Launch /File (aide.txt) /OUT pdfmark\n";
            ps += "72 700 moveto (Texte " + p + ") show showpage\n";
        }
        const auto fps = writeFile(nom + ".ps", bytesOf(ps));
        const auto fpdf = test::scratchDir() / (nom + ".pdf");
        EXPECT_EQ(run("ps2pdf " + quote(fps) + " " + quote(fpdf)).status, 0);
        return test::readFile(fpdf);
    };
    const Bytes a = fabriquer("signets-a", "A", 3), b = fabriquer("signets-b", "B", 2);

    struct Vu {
        std::string titre;
        int page;  // 0: no target
        int niveau;
    };
    // Lists the bookmarks as qpdf sees them, depth-first with their level. The reading does not go
    // through lireSignets, so an error shared by reader and writer would still show.
    auto lire = [](const Bytes& fichier, const std::string& nom) {
        const auto f = writeFile(nom, fichier);
        const test::Run check = run("qpdf --check " + quote(f));
        EXPECT_EQ(check.status, 0) << check.out;
        const test::Run r = run("qpdf --json --json-key=outlines " + quote(f));
        std::vector<Vu> vus;
        std::function<void(const nlohmann::json&, int)> visiter = [&](const nlohmann::json& liste, int niveau) {
            for (const auto& o : liste) {
                // The value is not a number when qpdf finds no target page; 0 stands for that,
                // since positions start at 1.
                const auto& page = o["destpageposfrom1"];
                vus.push_back({o["title"].get<std::string>(), page.is_number() ? page.get<int>() : 0, niveau});
                visiter(o["kids"], niveau + 1);
            }
        };
        visiter(nlohmann::json::parse(r.out.substr(r.out.find('{')))["outlines"], 0);
        return vus;
    };
    auto texte = [](const Bytes& fichier, const std::string& nom, int page) {
        const auto f = writeFile(nom, fichier);
        // The same first and last page limits the output to one page, and the final dash sends it
        // to standard output.
        return run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + quote(f) + " -").out;
    };

    const Bytes fusion = fusionnerPdf({a, b});
    const std::vector<Vu> vus = lire(fusion, "signets-fusion.pdf");
    std::vector<std::string> titres;
    for (const Vu& v : vus) titres.push_back(std::string(v.niveau * 2, ' ') + v.titre);
    // Page A3 stands at the top level, as the chapter takes two children. Aide is missing from
    // both files because it led to no page.
    EXPECT_EQ(titres, (std::vector<std::string>{"Chapitre A", "  Page A1", "  Page A2", "Page A3", "Chapitre B",
                                                "  Page B1", "  Page B2"}));
    for (const Vu& v : vus) {
        ASSERT_GT(v.page, 0) << v.titre;
        // Chapters are left out of the text check. For "Page A1", removing the first 5 characters
        // leaves "A1", and the target page must contain "Texte A1".
        if (v.titre.rfind("Page ", 0) == 0) {
            EXPECT_NE(texte(fusion, "signets-fusion.pdf", v.page).find("Texte " + v.titre.substr(5)), std::string::npos)
                << v.titre;
        }
    }
    // The first file has three pages, so the second one begins at page 4. Index 4 follows the
    // chapter of A and its three pages' bookmarks.
    EXPECT_EQ(vus[4].page, 4);  // Chapitre B opens the first page of the second file

    // Cutting page 1 of the first file: its chapter stays for its second child.
    const Bytes coupe = extrairePages(a, "2-3");
    const std::vector<Vu> reste = lire(coupe, "signets-coupe.pdf");
    // Page A1 and Aide are gone, which leaves the chapter, Page A2 and Page A3.
    ASSERT_EQ(reste.size(), 3u);
    EXPECT_EQ(reste[0].titre, "Chapitre A");
    // The chapter lost its own page and is kept for Page A2, so it has no target.
    EXPECT_EQ(reste[0].page, 0);
    EXPECT_EQ(reste[1].titre, "Page A2");
    // Old page 2 is now the first page, and old page 3 the second.
    EXPECT_EQ(reste[1].page, 1);
    EXPECT_EQ(reste[2].titre, "Page A3");
    EXPECT_EQ(reste[2].page, 2);
}

}  // namespace
}  // namespace quorix::pdf
