// The calculation note: its sections as a reader extracts them, the fingerprint, the
// normalisation for WinAnsi fonts, the file name, and refusals of malformed requests.
#include "note.h"

#include "engine.h"
#include "outils_test.h"
#include "page.h"
#include "registre.h"

#include <gtest/gtest.h>

#include <regex>

namespace quorix::pdf::note {
namespace {

using test::quote;
using test::run;

// The shared base for most tests: one entered assumption and two proposals, so both assumption
// tables have rows, while the reference, the caution and the issuer stay unset for a test to add.
// The figures hold together: 12 m² × 0.12 m = 1.44 m³, and 1.44 × 350 = 504 kg.
Demande dalle() {
    Demande d;
    d.outil = "Dosage béton";
    d.objet = "Quantités de ciment, sable et gravier pour une dalle de 12 m² sur 12 cm.";
    d.hypotheses = {{"Surface", "12", "m²", true},
                    {"Épaisseur", "12", "cm", false},
                    {"Matériau", "béton courant", "", false}};
    d.etapes = {{"Volume", "12 × 0,12", "1,44", "m³"}, {"Ciment", "1,44 × 350", "504", "kg"}};
    d.resultat = {"Ciment", "504", "kg"};
    d.annee = 2026, d.mois = 12, d.jour = 15;
    return d;
}

// The text of the document as poppler extracts it, after qpdf has checked the file.
std::string lire(const Demande& d, const std::string& nom) {
    // The fixed identifier keeps the file from depending on a random one, and no fonts are passed,
    // so these notes are written with the standard fonts.
    const auto path = test::writeFile(nom, composerNote(d, "00112233445566778899aabbccddeeff"));
    const auto check = run("qpdf --check " + quote(path));
    // EXPECT rather than ASSERT: after a failed check the text is still extracted, and the
    // caller's own messages can still show it.
    EXPECT_EQ(check.status, 0) << check.out;
    // With -layout, the cells of one table row stay on one line, which a search such as "12 × 0,12
    // = 1,44 m³" relies on.
    return run("pdftotext -layout " + quote(path) + " -").out;
}

TEST(NoteDeCalcul, SectionsInOrderAsAReaderSeesThem) {
    Demande d = dalle();
    d.prudence = "Estimation : prévoyez 5 à 10 % de perte.";
    d.etabliPar = "Jean Dupont";
    const std::string t = lire(d, "note-fr.pdf");
    // The request sets no reference, so section 4 must hold the statement that no standard governs
    // the calculation. The caution is searched from "prévoyez" on, without its opening words.
    const char* ordre[] = {"NOTE DE CALCUL", "Outil : Dosage béton", "Établie le 15/12/2026", "Établie par : Jean Dupont",
                           "1. Hypothèses retenues", "Valeurs saisies", "Valeurs proposées par l'outil, non modifiées",
                           "2. Calcul", "12 × 0,12 = 1,44 m³", "3. Résultat", "504 kg", "4. Référence appliquée",
                           "Aucune norme ne régit ce calcul.", "5. Réserve", "prévoyez 5 à 10 % de perte", "6. Portée de ce document",
                           "Empreinte : ", "Nom et qualité", "Signature — Date"};
    // Each search starts where the previous piece was found, so a piece that is present but stands
    // earlier in the text fails like a missing one.
    std::size_t at = 0;
    for (const char* piece : ordre) {
        const auto found = t.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << t;
        at = found;
    }
    // The total is left open here because it depends on the layout; the test on long content
    // checks both numbers.
    EXPECT_NE(t.find("Page 1 sur "), std::string::npos);
    // pdfinfo reads the document's metadata, not its pages: the title joins the frame's title and
    // the tool's name, and the issuer appears as well.
    const auto info = run("pdfinfo " + quote(test::scratchDir() / "note-fr.pdf")).out;
    EXPECT_NE(info.find("NOTE DE CALCUL — Dosage béton"), std::string::npos) << info;
    EXPECT_NE(info.find("Jean Dupont"), std::string::npos);
}

TEST(NoteDeCalcul, OnlyTheTablesThatHaveRows) {
    Demande proposees = dalle();
    // With no assumption left as entered, the heading of the entered values must go along with its
    // table, not stand above nothing.
    for (auto& h : proposees.hypotheses) h.saisie = false;
    std::string t = lire(proposees, "note-proposees.pdf");
    EXPECT_EQ(t.find("Valeurs saisies"), std::string::npos);
    EXPECT_NE(t.find("Valeurs proposées par l'outil"), std::string::npos);

    Demande saisies = dalle();
    // The mirror case: no proposal is left, so the other heading must disappear.
    for (auto& h : saisies.hypotheses) h.saisie = true;
    t = lire(saisies, "note-saisies.pdf");
    EXPECT_NE(t.find("Valeurs saisies"), std::string::npos);
    EXPECT_EQ(t.find("Valeurs proposées par l'outil"), std::string::npos);
}

TEST(NoteDeCalcul, ArabicPageGetsTheEnglishFrameWithItsNotice) {
    Demande d = dalle();
    // The locale asks for an Arabic frame, but lire passes no fonts that could draw it, so the
    // note falls back to the English frame and says so.
    d.locale = "ar";
    d.outil = "حاسبة الخرسانة";
    const std::string t = lire(d, "note-ar.pdf");
    EXPECT_NE(t.find("CALCULATION NOTE"), std::string::npos);
    EXPECT_NE(t.find("This calculation note is issued in English"), std::string::npos);
    // The date follows the frame that is printed, not the locale that was asked for: year first,
    // as in the English case below.
    EXPECT_NE(t.find("Issued on 2026-12-15"), std::string::npos);
    // The Arabic name leaves no Latin letter or digit for the slug, so the word "note" takes its
    // place.
    EXPECT_EQ(nomFichier(d), "note-de-calcul-note-20261215.pdf");
}

// Italian has no frame of its own and must get the French one, title and date format included.
TEST(NoteDeCalcul, FrameFollowsTheLocale) {
    struct Case {
        const char* locale;
        const char* titre;
        const char* date;
    } cases[] = {{"en", "CALCULATION NOTE", "2026-12-15"}, {"de", "BERECHNUNGSNACHWEIS", "15.12.2026"},
                 {"es", "NOTA DE CÁLCULO", "15/12/2026"},  {"pt", "NOTA DE CÁLCULO", "15/12/2026"},
                 {"it", "NOTE DE CALCUL", "15/12/2026"}};
    for (const auto& c : cases) {
        Demande d = dalle();
        d.locale = c.locale;
        // The locale is part of the file name, so each case writes its own PDF instead of
        // replacing the previous one.
        const std::string t = lire(d, std::string("note-") + c.locale + ".pdf");
        EXPECT_NE(t.find(c.titre), std::string::npos) << c.locale;
        EXPECT_NE(t.find(c.date), std::string::npos) << c.locale;
    }
}

TEST(NoteDeCalcul, FingerprintFollowsTheContentNotTheDay) {
    const Demande a = dalle();
    Demande autreJour = a;
    // Day, locale and issuer change together: if one of them entered the digest, the comparison
    // below would fail.
    autreJour.jour = 16, autreJour.locale = "en", autreJour.etabliPar = "X";
    EXPECT_EQ(empreinte(a), empreinte(autreJour));
    // Eight bytes of the digest at two hex digits each.
    EXPECT_EQ(empreinte(a).size(), 16u);
    EXPECT_EQ(empreinte(a).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    Demande unite = a;
    // A unit alone is enough to change the fingerprint, even though the value beside it stays
    // "12".
    unite.hypotheses[0].unite = "cm²";
    EXPECT_NE(empreinte(a), empreinte(unite));
    Demande statut = a;
    // Whether a value was entered or proposed counts as content: the same figures with another
    // status give another fingerprint.
    statut.hypotheses[1].saisie = true;
    EXPECT_NE(empreinte(a), empreinte(statut));
    Demande norme = a;
    // An absent reference is hashed as an empty text, as the canonical form in the next test
    // shows, so setting one changes the digest.
    norme.reference = "NF EN 206";
    EXPECT_NE(empreinte(a), empreinte(norme));
}

TEST(NoteDeCalcul, FingerprintIsTheDigestOfTheCanonicalText) {
    // Worked independently: the canonical JSON below, hashed by the system's sha256sum.
    Demande d;
    d.outil = "T";
    d.objet = "O";
    d.hypotheses = {{"a", "1", "", true}};
    d.etapes = {{"e", "x", "2", "m"}};
    d.resultat = {"r", "2", "m"};
    // Key order, the short keys, the arrays in place of objects and the lack of spaces all enter
    // the digest; a change to any of them would change the fingerprint of every note already
    // issued. An assumption's row ends with its status as a JSON boolean, and the unset reference
    // is written "".
    const std::string canon = R"({"outil":"T","objet":"O","h":[["a","1","",true]],"e":[["e","x","2","m"]],"r":["r","2","m"],"ref":""})";
    // printf '%s' adds no newline, which would be hashed too and give another digest. sha256sum
    // prints the digest first, so the first 16 characters are its first 8 bytes.
    const auto out = run("printf '%s' " + quote(canon) + " | sha256sum").out;
    std::string attendu = out.substr(0, 16);
    // sha256sum writes lower-case digits and the fingerprint upper-case ones. The cast matters
    // because toupper is undefined for a negative char.
    for (auto& c : attendu) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(empreinte(d), attendu);
}

TEST(NoteDeCalcul, NormalisationForWinAnsiFonts) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1\u202F234,50\u00A0€", "1\u00A0234,50\u00A0€"},
        {"a\u2009b\u2007c\u3000d", "a\u00A0b\u00A0c\u00A0d"},
        {"5 \u2212 3 \u2013 2", "5 - 3 - 2"},
        {"\u03C0 \u2248 3,14", "pi ~ 3,14"},
        {"\u221A2 \u2264 x \u2265 y \u2260 z", "racine de 2 <= x >= y != z"},
        {"1\u20442", "1/2"},
        {"a\u200Bb\u202Ec\u2066d\uFEFFe\u00ADf", "abcdef"},
        {"2 × 3 ÷ 4", "2 × 3 ÷ 4"},
    };
    // The euro sign, × and ÷ exist in WinAnsi and must come through untouched, and a no-break
    // space already present stays one.
    for (const auto& c : cases) EXPECT_EQ(normaliser(c.in), c.out) << c.in;
}

// The long name is cut at 40 characters even inside a word:
// "calcul-tres-tres-long-du-cout-kilometriq" is exactly 40. "Œ" is a ligature, not an accented
// letter, so it is dropped instead of becoming "oe".
TEST(NoteDeCalcul, FileNameFromTheToolName) {
    struct Case {
        const char* outil;
        const char* nom;
    } cases[] = {
        {"Dosage béton", "note-de-calcul-dosage-beton-20260105.pdf"},
        {"  Section de câble (électrique) ! ", "note-de-calcul-section-de-cable-electrique-20260105.pdf"},
        {"Œuvre", "note-de-calcul-uvre-20260105.pdf"},
        {"", "note-de-calcul-note-20260105.pdf"},
        {"Calcul très très long du coût kilométrique d'une voiture", "note-de-calcul-calcul-tres-tres-long-du-cout-kilometriq-20260105.pdf"},
    };
    for (const auto& c : cases) {
        Demande d;
        d.outil = c.outil;
        // A one-digit month and day show the zero padding: 5 January 2026 gives 20260105.
        d.annee = 2026, d.mois = 1, d.jour = 5;
        EXPECT_EQ(nomFichier(d), c.nom) << c.outil;
    }
}

TEST(NoteDeCalcul, RequestsFromThePage) {
    // The step has no unit and the reference holds only spaces; neither makes the request invalid.
    const auto d = lireDemande(nlohmann::json::parse(R"({
        "outil": "Peinture", "objet": "Litres", "locale": "es", "date": "2026-02-03",
        "hypotheses": [{"libelle": "Surface", "valeur": 12.5, "unite": "m²", "saisie": false}],
        "etapes": [{"libelle": "L", "expression": "12,5 / 10", "resultat": "1,25"}],
        "resultat": {"libelle": "Peinture", "valeur": "1,25", "unite": "L"}, "reference": "  "})"));
    // A JSON number keeps the decimal point of JSON; it does not take the comma of the user's
    // language.
    EXPECT_EQ(d.hypotheses.at(0).valeur, "12.5");
    EXPECT_FALSE(d.hypotheses.at(0).saisie);
    // A blank reference counts as none; otherwise the note would print an empty rule in place of
    // the statement that none applies.
    EXPECT_FALSE(d.reference.has_value());
    EXPECT_EQ(d.locale, "es");
    EXPECT_EQ(d.mois, 2);

    // In order: not an object, no tool name, no result, assumptions that are not an array, an
    // assumption without a value, a date that is not year first, and a tool name of the wrong
    // type.
    const char* refus[] = {
        R"([])",
        R"({"objet": "o", "resultat": {"libelle": "r", "valeur": "1"}})",
        R"({"outil": "t", "objet": "o"})",
        R"({"outil": "t", "objet": "o", "resultat": {"libelle": "r", "valeur": "1"}, "hypotheses": {}})",
        R"({"outil": "t", "objet": "o", "resultat": {"libelle": "r", "valeur": "1"}, "hypotheses": [{"libelle": "a"}]})",
        R"({"outil": "t", "objet": "o", "resultat": {"libelle": "r", "valeur": "1"}, "date": "15/12/2026"})",
        R"({"outil": ["t"], "objet": "o", "resultat": {"libelle": "r", "valeur": "1"}})",
    };
    // The texts are valid JSON on purpose: parse runs inside the expectation too, and its own
    // exception type would fail the test.
    for (const char* r : refus) EXPECT_THROW(lireDemande(nlohmann::json::parse(r)), engine::EngineError) << r;
}

TEST(NoteDeCalcul, LongContentFlowsOverPagesWithAFooterOnEach) {
    Demande d = dalle();
    for (int i = 0; i < 60; ++i) d.etapes.push_back({"Étape " + std::to_string(i), "1 + 1", "2", ""});
    // The empty text gives the optional a value; appending through it while it is unset would be
    // undefined behaviour.
    d.prudence = "";
    for (int i = 0; i < 30; ++i) d.prudence->append("Vérifiez la portance du sol et l'épaisseur réelle avant de commander. ");
    const auto path = test::writeFile("note-longue.pdf", composerNote(d));
    // ASSERT, because the page count below goes through std::stoi, which throws when the output
    // does not start with a number.
    ASSERT_EQ(run("qpdf --check " + quote(path)).status, 0);
    const int pages = std::stoi(run("qpdf --show-npages " + quote(path)).out);
    ASSERT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p) {
        // Each page is extracted alone, so the footer of one page cannot satisfy the check for
        // another.
        const auto t = run("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " -layout " + quote(path) + " -").out;
        EXPECT_NE(t.find("Page " + std::to_string(p) + " sur " + std::to_string(pages)), std::string::npos) << t;
        // The fingerprint is recomputed from the request, so this also ties the printed one to the
        // content, on every page.
        EXPECT_NE(t.find("Dosage béton — 15/12/2026 — " + empreinte(d)), std::string::npos);
    }
}

// ---- With the shipped fonts -------------------------------------------------------------------

class NoteUnicode : public ::testing::Test {
protected:
    // A skip in SetUp returns at once and the test body does not run. The font files are therefore
    // checked before lirePolicesLivrees reads them.
    void SetUp() override {
        for (const char* f : {kRegulier, kGras})
            if (!std::filesystem::exists(f)) GTEST_SKIP() << f << " is not installed";
        for (const char* tool : {"qpdf", "pdftotext", "pdffonts"})
            if (!test::haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
        polices = lirePolicesLivrees(test::readFile(kRegulier), test::readFile(kGras));
    }
    static constexpr const char* kRegulier = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kGras = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    PolicesLivrees polices;

    struct Lu {
        std::string texte;   // pdftotext, reading order
        std::string polices;  // pdffonts
    };
    // Like lire, but the fonts are offered to composerNote, which uses them only when the note
    // needs them, and the extraction goes without -layout to get the reading order.
    Lu lireAvec(const Demande& d, const std::string& nom) {
        const auto path = test::writeFile(nom, composerNote(d, "00112233445566778899aabbccddeeff", &polices));
        const auto check = run("qpdf --check " + quote(path));
        EXPECT_EQ(check.status, 0) << check.out;
        return {run("pdftotext -enc UTF-8 " + quote(path) + " -").out, run("pdffonts " + quote(path)).out};
    }
};

// The cable-section note: Greek letters and mathematical signs.
Demande cable() {
    // ρ, Ω, φ and Δ lie outside WinAnsi, while ², · and × are in it and ≤ has an ASCII
    // replacement. The figures can be recomputed: 2 × 0.023 × 20 × 16 / 2.5 = 5.888, rounded to
    // 5.89 in the result.
    Demande d;
    d.outil = "Section de câble électrique";
    d.objet = "Chute de tension d'un circuit de 20 m en 2,5 mm².";
    d.hypotheses = {{"Résistivité ρ", "0,023", "Ω·mm²/m", false}, {"Facteur de puissance cos φ", "1", "", true}};
    d.etapes = {{"Chute de tension", "ΔU = 2 × ρ × L × I / S = 2 × 0,023 × 20 × 16 / 2,5", "5,888", "V"},
                {"Contrôle", "ΔU / U ≤ 3 %", "2,56", "%"}};
    d.resultat = {"Chute de tension ΔU", "5,89", "V"};
    d.annee = 2026, d.mois = 12, d.jour = 15;
    return d;
}

TEST_F(NoteUnicode, GreekAndMathematicalSignsPrintInsteadOfQuestionMarks) {
    const Demande d = cable();
    EXPECT_TRUE(besoinPolices(d));
    // Each character is listed once, where it first appears: ρ comes back in the steps but is not
    // repeated. ≤ is missing from the list because normaliser writes it "<=".
    EXPECT_EQ(caracteresNonImprimables(d), (std::vector<std::string>{"ρ", "Ω", "φ", "Δ"}));
    EXPECT_TRUE(caracteresNonImprimables(d, &polices).empty());
    const Lu lu = lireAvec(d, "note-cable.pdf");
    for (const char* attendu : {"Résistivité ρ", "Ω·mm²/m", "cos φ", "ΔU = 2 × ρ × L × I / S", "ΔU / U ≤ 3 %", "Chute de tension ΔU"})
        EXPECT_NE(lu.texte.find(attendu), std::string::npos) << attendu << "\n" << lu.texte;
    // The request holds no question mark of its own, so one in the text could only stand for a
    // character that was not drawn.
    EXPECT_EQ(lu.texte.find('?'), std::string::npos) << lu.texte;
    // Six capitals and a plus sign are the prefix of a subset font. The three "yes" are the
    // columns of pdffonts for embedded, subset and a map back to Unicode; without that map the
    // text could not be searched or copied.
    EXPECT_TRUE(std::regex_search(lu.polices, std::regex(R"([A-Z]{6}\+DejaVuSans\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)")))
        << lu.polices;
}

TEST_F(NoteUnicode, ANoteThatFitsWinAnsiKeepsTheStandardFonts) {
    const Demande d = dalle();
    EXPECT_FALSE(besoinPolices(d));
    const Lu lu = lireAvec(d, "note-winansi.pdf");
    EXPECT_EQ(lu.polices.find("CID TrueType"), std::string::npos) << lu.polices;
    // Offering the fonts must change nothing when the text fits WinAnsi. Both calls get the same
    // identifier, so the two sizes can be compared.
    EXPECT_EQ(composerNote(d, "00112233445566778899aabbccddeeff", &polices).size(),
              composerNote(d, "00112233445566778899aabbccddeeff").size());
}

TEST_F(NoteUnicode, AnArabicNoteHasAnArabicFrameShapedAndRightAligned) {
    Demande d = cable();
    // Same locale as in the earlier test without fonts, but lireAvec supplies them, so the frame
    // itself must now be Arabic.
    d.locale = "ar";
    d.outil = "مقطع الكابل";
    d.objet = "هبوط الجهد لدائرة طولها 20 m";
    // Left-to-right "16 A" stands between two Arabic phrases, so this label has to be split into
    // runs of both directions.
    d.etapes.push_back({"تيار التشغيل 16 A، الجدول المعتاد", "الجدول", "1.5", "mm²"});
    d.prudence = "تحقق من الحساب لدى مختص.";
    const Lu lu = lireAvec(d, "note-ar-unicode.pdf");
    // pdftotext gives the logical text back (it marks the runs it turned around with
    // embedding controls, dropped here): the frame in Arabic, the tool's texts, the figures.
    // Its own reordering of punctuation next to a mixed run is not ours to judge, so the
    // pieces are words and phrases.
    const std::string t = std::regex_replace(lu.texte, std::regex("\u202A|\u202B|\u202C"), "");
    for (const char* attendu : {"مذكرة حساب", "حررت في", "15/12/2026", "الأداة", "مقطع الكابل", "الفرضيات المعتمدة",
                                "القيم التي اقترحتها الأداة ولم تعدل", "هبوط الجهد لدائرة طولها", "تيار التشغيل",
                                "الجدول المعتاد", "الحساب والنتيجة", "النتيجة", "لا يخضع هذا الحساب لأي معيار",
                                "تحقق من الحساب لدى مختص", "نطاق هذه الوثيقة", "الاسم والصفة", "5,89 V", "Ω·mm²/m"})
        EXPECT_NE(t.find(attendu), std::string::npos) << attendu << "\n" << t;
    EXPECT_EQ(t.find("CALCULATION NOTE"), std::string::npos);
    EXPECT_EQ(t.find("This calculation note is issued in English"), std::string::npos);
    EXPECT_EQ(t.find('?'), std::string::npos) << t;
    // The optional group lets one pattern match both the regular and the bold face, so the count
    // below is 2 when each is embedded once.
    const std::regex embarquee(R"(\+DejaVuSans(Bold)?\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)");
    const auto n = std::distance(std::sregex_iterator(lu.polices.begin(), lu.polices.end(), embarquee), std::sregex_iterator());
    EXPECT_EQ(n, 2) << lu.polices;

    // Right-aligned: the title's first word ends 12 points inside the band's right edge.
    // Poppler's word boxes list a word's glyphs in drawing order: "مذكرة" appears as "ةركذم".
    const auto path = test::scratchDir() / "note-ar-unicode.pdf";
    const std::string bbox = run("pdftotext -bbox -f 1 -l 1 " + quote(path) + " -").out;
    std::smatch m;
    // The delimiter "re" is needed because the pattern contains a parenthesis followed by a quote,
    // which would end a plain raw string.
    ASSERT_TRUE(std::regex_search(bbox, m, std::regex(R"re(xMax="([0-9.]+)"[^>]*>ةركذم<)re"))) << bbox.substr(0, 2000);
    // In points: about 595 of page width, less a margin of 18 mm (51), less 12 inside the band,
    // gives about 532. The tolerance of 2 absorbs the small differences between a glyph's box and
    // its advance.
    EXPECT_NEAR(std::stod(m[1]), A4.w - mm(18) - 12, 2.0);
}

TEST_F(NoteUnicode, TheArabicPageMayStillAskForTheEnglishFrame) {
    Demande d = dalle();
    d.locale = "ar";
    // The explicit frame wins over the locale. The fonts are still needed, since the tool's name
    // is Arabic whatever the frame.
    d.cadre = "en";
    d.outil = "حاسبة الخرسانة";
    const Lu lu = lireAvec(d, "note-ar-en.pdf");
    EXPECT_NE(lu.texte.find("CALCULATION NOTE"), std::string::npos);
    EXPECT_NE(lu.texte.find("This calculation note is issued in English"), std::string::npos);
    EXPECT_NE(lu.texte.find("حاسبة الخرسانة"), std::string::npos) << lu.texte;  // the tool's name, shaped
}

TEST_F(NoteUnicode, OnlyWhatNoShippedFontDrawsIsNamed) {
    Demande d = cable();
    // ✓ is outside WinAnsi as well, but the font has it, so only the two ideographs may be named.
    d.objet += " 中文 ✓";
    EXPECT_EQ(caracteresNonImprimables(d, &polices), (std::vector<std::string>{"中", "文"}));
    // They print as "?", as the page's notice says, and the rest of the line as written.
    const Lu lu = lireAvec(d, "note-cjk.pdf");
    // One "?" for each character that cannot be drawn, not one for the whole run.
    EXPECT_NE(lu.texte.find("en 2,5 mm². ?? ✓"), std::string::npos) << lu.texte;
}

TEST(NoteDeCalcul, TheShippedFontsAreAskedForOnlyWhenNeeded) {
    engine::Registry r;
    enregistrer(r);
    std::vector<engine::File> rien;
    // The JSON library turns a list of pairs that each begin with a string into an object, so the
    // nested braces make the result an object too.
    engine::Json demande = {{"outil", "x"}, {"objet", "y"}, {"resultat", {{"libelle", "r"}, {"valeur", "1"}}}};
    // Asks which font files the request needs; the page can then load them only when the list is
    // not empty.
    auto polices = [&](const engine::Json& args) { return engine::runToJson(r, "calc-note.polices", {args, {}}, rien)["value"]["polices"]; };
    EXPECT_EQ(polices(demande), engine::Json::array());
    // Δ is what calls for the fonts here, as ≤ alone could be written "<=". Both faces are asked
    // for together.
    demande["objet"] = "ΔU ≤ 3 %";
    EXPECT_EQ(polices(demande), (engine::Json{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}));
    demande["objet"] = "y";
    // The text is plain again, so the Arabic frame alone is the reason for the fonts, and the
    // English frame on the next request removes it.
    demande["locale"] = "ar";
    EXPECT_EQ(polices(demande).size(), 2u);
    demande["cadre"] = "en";
    EXPECT_EQ(polices(demande), engine::Json::array());
    // A damaged font file is refused with the reader's message, nothing written.
    std::vector<engine::File> produits;
    // By now the request needs no font at all, yet the three-byte file is still refused: a font
    // that is supplied is read whether or not the note would use it.
    const engine::Json rep = engine::runToJson(r, "calc-note", {demande, {{"DejaVuSans.ttf", "font/ttf", {1, 2, 3}}}}, produits);
    EXPECT_FALSE(rep["ok"].get<bool>());
    EXPECT_EQ(rep["error"]["code"], "police");
    EXPECT_EQ(rep["error"]["message"], "Ce fichier est trop petit pour être une police.");
    EXPECT_TRUE(produits.empty());
}

}  // namespace
}  // namespace quorix::pdf::note
