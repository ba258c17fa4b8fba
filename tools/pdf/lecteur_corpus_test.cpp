// The reader and the importer on files made at test time by independent producers (Ghostscript,
// cairo, ImageMagick, LibreOffice, and qpdf's rewritings of them): page count and sizes must agree with
// qpdf and pdfinfo, and pages copied into a new file must pass qpdf --check and give the same
// text through pdftotext. A producer that is not installed has its cases skipped.
#include "lecteur.h"

#include "assemblage.h"
#include "outils_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace quorix::pdf {
namespace {

namespace fs = std::filesystem;
using test::quote;
using test::run;

fs::path scratch(const std::string& name) { return test::scratchDir() / name; }

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before a tool is started on it. Binary mode matters to `damagedXref`, which passes a whole PDF
// through here.
void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A source made by a producer: the command that writes `file`, or an empty path with the reason
// it could not be made.
struct Source {
    fs::path file;
    std::string skip;
};

Source ghostscript() {
    if (!test::haveTool("ps2pdf")) return {{}, "ps2pdf (Ghostscript) is not installed"};
    const fs::path ps = scratch("corpus.ps");
    // Each page has its own size and its own sentence, so a page copied to the wrong place changes
    // both the size and the text that the test compares.
    writeText(ps, "%!PS\n/Helvetica findfont 14 scalefont setfont\n"
                  "<< /PageSize [595 842] >> setpagedevice 72 700 moveto (Premiere page du corpus) show showpage\n"
                  "<< /PageSize [842 595] >> setpagedevice 72 500 moveto (Deuxieme page paysage) show showpage\n"
                  "<< /PageSize [300 400] >> setpagedevice 20 200 moveto (Troisieme petite page) show showpage\n");
    const fs::path pdf = scratch("gs.pdf");
    const test::Run r = run("ps2pdf " + quote(ps) + " " + quote(pdf));
    if (r.status != 0) return {{}, "ps2pdf failed: " + r.out};
    return {pdf, ""};
}

Source cairo() {
    if (!test::haveTool("rsvg-convert")) return {{}, "rsvg-convert (cairo) is not installed"};
    const fs::path a = scratch("a.svg"), b = scratch("b.svg");
    writeText(a, "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                 "<rect x='10' y='10' width='100' height='40' fill='#16a07d'/>"
                 "<text x='20' y='120' font-size='24'>Bonjour cairo</text></svg>");
    writeText(b, "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                 "<text x='20' y='80' font-size='18'>Seconde page vectorielle</text></svg>");
    const fs::path pdf = scratch("cairo.pdf");
    const test::Run r = run("rsvg-convert -f pdf -o " + quote(pdf) + " " + quote(a) + " " + quote(b));
    if (r.status != 0) return {{}, "rsvg-convert failed: " + r.out};
    return {pdf, ""};
}

Source imageMagick() {
    if (!test::haveTool("convert")) return {{}, "ImageMagick's convert is not installed"};
    const fs::path pdf = scratch("magick.pdf");
    // Through the PDF/A writer: Debian's security policy forbids the plain "PDF" coder name, not
    // this one, and the file is an ordinary PDF with extra metadata.
    const test::Run r = run("convert -size 120x80 xc:white -fill '#16a07d' -draw 'rectangle 10,10 60,50' "
                            "-size 90x140 xc:'#c03030' -compress jpeg PDFA:" + quote(pdf));
    if (r.status != 0) return {{}, "convert could not write a PDF (its security policy may forbid it): " + r.out};
    return {pdf, ""};
}

// A word processor's export: headings become bookmarks, the file carries the producer's
// metadata and document-wide entries. Made once: the office suite takes seconds to start.
Source libreOffice() {
    static const Source made = [] {
        if (!test::haveTool("soffice")) return Source{{}, "LibreOffice (soffice) is not installed"};
        const fs::path html = scratch("bureau.html");
        writeText(html, "<html><head><meta charset=\"utf-8\"><title>Essai</title></head><body>"
                        "<h1>Chapitre un</h1><p>Premier paragraphe, \xC3\xA9" "crit par le traitement de texte.</p>"
                        "<h2>Section a</h2><p>Deuxi\xC3\xA8me paragraphe.</p>"
                        "<p style=\"page-break-before: always\">Page suivante du chapitre.</p>"
                        "<h1>Chapitre deux</h1><p>Dernier paragraphe.</p></body></html>");
        // A private profile, so the run neither needs nor touches the user's own.
        const test::Run r = run("cd " + quote(test::scratchDir()) + " && soffice -env:UserInstallation=file://" +
                                (test::scratchDir() / "profil-bureau").string() +
                                " --headless --convert-to pdf:writer_pdf_Export bureau.html");
        const fs::path pdf = scratch("bureau.pdf");
        if (!fs::exists(pdf)) return Source{{}, "soffice wrote no PDF: " + r.out};
        return Source{pdf, ""};
    }();
    return made;
}

// qpdf's rewritings of the Ghostscript file.
Source qpdfVariant(const std::string& name, const std::string& options) {
    if (!test::haveTool("qpdf")) return {{}, "qpdf is not installed"};
    Source base = ghostscript();
    if (base.file.empty()) return base;
    const fs::path out = scratch(name + ".pdf");
    const test::Run r = run("qpdf " + options + " " + quote(base.file) + " " + quote(out));
    // qpdf exits with 3 when it wrote the output but had warnings to give, so that code is
    // accepted along with 0.
    if (r.status != 0 && r.status != 3) return {{}, "qpdf failed: " + r.out};
    return {out, ""};
}

// The file qpdf wrote without object streams, with its classic table's offsets shifted.
Source damagedXref() {
    Source s = qpdfVariant("qpdf-classic", "--object-streams=disable");
    if (s.file.empty()) return s;
    Bytes b = test::readFile(s.file);
    std::string text(b.begin(), b.end());
    const std::size_t table = text.rfind("\nxref\n");
    if (table == std::string::npos) return {{}, "no classic table in qpdf's output"};
    const std::size_t end = text.find("trailer", table);
    for (std::size_t i = text.find('\n', table + 6) + 1; i < end; i += 20)
        if (text.compare(i + 11, 7, "00000 n") == 0) text[i + 9] = char('0' + (text[i + 9] - '0' + 3) % 10);
    const fs::path out = scratch("qpdf-damaged.pdf");
    writeText(out, text);
    return {out, ""};
}

struct Cas {
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* about;
    Source (*make)();
    bool recovered;
};

Source qpdfObjectStreams() { return qpdfVariant("qpdf-objstm", "--object-streams=generate"); }
Source qpdfClassic() { return qpdfVariant("qpdf-classic", "--object-streams=disable"); }
Source qpdfLinearised() { return qpdfVariant("qpdf-lin", "--linearize"); }
// Page 1 keeps its orientation, page 2 turns by 90° and page 3 by 270°, which gives the `rot`
// comparison non-zero values to check.
Source qpdfRotated() { return qpdfVariant("qpdf-rot", "--rotate=+90:2 --rotate=+270:3 --object-streams=generate"); }

class Corpus : public ::testing::TestWithParam<Cas> {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftotext"})
            if (!test::haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
};

TEST_P(Corpus, PagesSizesAndCopiesAgreeWithTheOracles) {
    const Cas& c = GetParam();
    const Source src = c.make();
    if (src.file.empty()) GTEST_SKIP() << src.skip;

    auto doc = loadPdf(test::readFile(src.file));
    EXPECT_EQ(doc->recovered(), c.recovered);
    const auto& pages = doc->getPages();
    // qpdf prints its warnings about a damaged file before the count.
    const std::string npages = run("qpdf --show-npages " + quote(src.file)).out;
    std::smatch count;
    ASSERT_TRUE(std::regex_search(npages, count, std::regex("(?:^|\\n)(\\d+)\\n"))) << npages;
    const int expected = std::stoi(count[1]);
    ASSERT_EQ(int(pages.size()), expected);

    const std::string info = run("(pdfinfo -f 1 -l " + std::to_string(expected) + " " + quote(src.file) + " 2>/dev/null)").out;
    const std::regex sizeLine(R"(Page +(\d+) size: +([\d.]+) x ([\d.]+) pts)");
    const std::regex rotLine(R"(Page +(\d+) rot: +(\d+))");
    int seen = 0;
    for (std::sregex_iterator it(info.begin(), info.end(), sizeLine), end; it != end; ++it, ++seen) {
        const PageSize s = doc->pageSize(pages.at(std::stoul((*it)[1]) - 1));
        EXPECT_NEAR(s.rawW, std::stod((*it)[2]), 0.01) << "page " << (*it)[1];
        EXPECT_NEAR(s.rawH, std::stod((*it)[3]), 0.01) << "page " << (*it)[1];
    }
    EXPECT_EQ(seen, expected) << info;
    for (std::sregex_iterator it(info.begin(), info.end(), rotLine), end; it != end; ++it)
        EXPECT_EQ(doc->pageSize(pages.at(std::stoul((*it)[1]) - 1)).rot, std::stoi((*it)[2])) << "page " << (*it)[1];

    // Every page copied, in reverse order, into a new file.
    std::vector<PageSource> sel;
    for (std::size_t i = pages.size(); i-- > 0;) sel.push_back({doc.get(), i, {}});
    Assemblage a = openBuild(sel);
    const fs::path copy = scratch(std::string("copie-") + src.file.stem().string() + ".pdf");
    {
        const Bytes out = assemble(*a.builder, a.refs);
        std::ofstream f(copy, std::ios::binary);
        f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
    const test::Run check = run("qpdf --check " + quote(copy));
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;
    for (int i = 1; i <= expected; ++i) {
        const std::string n = std::to_string(i), m = std::to_string(expected + 1 - i);
        // The damaged source makes pdftotext complain on its error stream: only the text counts.
        EXPECT_EQ(run("(pdftotext -enc UTF-8 -f " + n + " -l " + n + " " + quote(src.file) + " - 2>/dev/null)").out,
                  run("pdftotext -enc UTF-8 -f " + m + " -l " + m + " " + quote(copy) + " -").out)
            << "page " << n;
        const std::regex pageNumber("Page +\\d+");
        EXPECT_EQ(std::regex_replace(run("(pdfinfo -f " + n + " -l " + n + " " + quote(src.file) + " 2>/dev/null) | grep -E '^Page.*(size|rot)'").out, pageNumber, "Page"),
                  std::regex_replace(run("pdfinfo -f " + m + " -l " + m + " " + quote(copy) + " | grep -E '^Page.*(size|rot)'").out, pageNumber, "Page"));
    }
}

INSTANTIATE_TEST_SUITE_P(Producteurs, Corpus,
                         ::testing::Values(Cas{"ghostscript", ghostscript, false}, Cas{"cairo", cairo, false},
                                           Cas{"imagemagick", imageMagick, false},
                                           Cas{"libreoffice", libreOffice, false},
                                           Cas{"qpdf_object_streams", qpdfObjectStreams, false},
                                           Cas{"qpdf_classic", qpdfClassic, false},
                                           Cas{"qpdf_linearised", qpdfLinearised, false},
                                           Cas{"qpdf_rotated", qpdfRotated, false},
                                           Cas{"qpdf_damaged_xref", damagedXref, true}),
                         [](const auto& info) { return std::string(info.param.about); });

TEST(CorpusChiffre, EncryptedFilesAreRefusedWithThePasswordMessage) {
    // With a user password, and with an empty one (the file opens in any reader without asking):
    // both are refused, since their streams cannot be copied without decrypting them.
    for (const char* options : {"--encrypt secret proprio 256 --", "--encrypt '' proprio 256 --",
                                "--allow-weak-crypto --encrypt '' p 128 --"}) {
        SCOPED_TRACE(options);
        const Source s = qpdfVariant("qpdf-chiffre", options);
        if (s.file.empty()) GTEST_SKIP() << s.skip;
        try {
            loadPdf(test::readFile(s.file));
            ADD_FAILURE() << "opened";
        } catch (const PdfError& e) {
            EXPECT_EQ(e.code, codes::kProtege);
            EXPECT_STREQ(e.what(), kPdfProtege);
        }
    }
}

TEST(CorpusStructure, AWholeDocumentCopiedKeepsItsBookmarksAndEntriesForQpdf) {
    if (!test::haveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    const Source src = libreOffice();
    if (src.file.empty()) GTEST_SKIP() << src.skip;
    const std::string extrait = run("qpdf --json --json-key=outlines " + quote(src.file)).out;
    std::optional<BilanStructure> bilan;
    const Bytes copie = extrairePages(test::readFile(src.file), "-", &bilan);
    ASSERT_TRUE(bilan);
    EXPECT_TRUE(bilan->signetsPerdus.empty());
    EXPECT_EQ(bilan->signetsConserves, bilan->signets);
    EXPECT_TRUE(bilan->perdus.empty());
    const fs::path f = scratch("bureau-copie.pdf");
    writeText(f, std::string(copie.begin(), copie.end()));
    EXPECT_EQ(run("qpdf --check " + quote(f)).status, 0);
    // Same titles, same pages, same positions: only the object numbers differ.
    const std::regex objets("\"(object|dest)\": (\"\\d+ 0 R\"|\\[[^\\]]*\\])");
    const std::string copieJson = run("qpdf --json --json-key=outlines " + quote(f)).out;
    EXPECT_NE(copieJson.find("destpageposfrom1"), std::string::npos) << copieJson;
    EXPECT_EQ(std::regex_replace(copieJson, objets, ""), std::regex_replace(extrait, objets, ""));
}

}  // namespace
}  // namespace quorix::pdf
