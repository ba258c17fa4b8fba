/*
 * Exercises the signature builder and its registry entry. The tests start from the valid input of
 * complete() or from a minimal one, call construireSignature and compare the tree, fragment, page,
 * plain text and width with literal expectations. The three link functions are also driven
 * directly from tables of inputs, where codeDe turns a thrown EngineError into its code so that
 * success and refusal go through the same assertion. The last test goes through the registry, so
 * it also covers the mapping from JSON and files.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "essai.h"
#include "base64.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quorix::everyday {

// Declared by hand, so it must match the definition and stay outside the unnamed namespace below;
// inside it, this would name another function and the link would fail.
void enregistrer_email_signature(engine::Registry& registry);  // entry.cpp

}  // namespace quorix::everyday

namespace quorix::everyday {
namespace {

using engine::EngineError;
using essai::codeDe;

// A complete 1 × 1 PNG.
const char* const kPng1x1 = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";

// Width and height are written over bytes 16–19 and 20–23 of the PNG header, most significant byte
// first: 121 becomes 0, 0, 0, 121. The pixel data and the header's checksum stay those of the 1 ×
// 1 image, so the accepted png(120, 30) below requires an engine that reads the size without
// comparing them.
std::vector<std::uint8_t> png(int largeur = 1, int hauteur = 1) {
    const std::string s = *core::base64Decode(kPng1x1);
    std::vector<std::uint8_t> o(s.begin(), s.end());
    for (int i = 0; i < 4; ++i) {
        o[16 + i] = static_cast<std::uint8_t>(largeur >> (24 - 8 * i));
        o[20 + i] = static_cast<std::uint8_t>(hauteur >> (24 - 8 * i));
    }
    return o;
}

// Colour and language keep their defaults. This input has to stay valid as a whole, because
// Refusals changes one field of it and blames that field for the resulting code.
SignatureEntree complete() {
    SignatureEntree e;
    e.nom = "Camille Martin";
    e.fonction = "Responsable des achats";
    e.entreprise = "Ateliers Martin & Fils";
    e.telephone = "+33 (0)1 23 45 67 89";
    e.email = "camille.martin@ateliers-martin.fr";
    e.site = "www.ateliers-martin.fr";
    e.adresse = "12 rue des Tanneurs, 69001 Lyon";
    e.logo = png(1, 1);
    return e;
}

void parcourir(const NoeudHtml& n, const std::function<void(const NoeudHtml&)>& f) {
    f(n);
    for (const auto& e : n.enfants) parcourir(e, f);
}

// A missing attribute and an empty one both give "". The width check relies on this to pass over
// cells that set no width.
std::string attribut(const NoeudHtml& n, const std::string& nom) {
    for (const auto& [k, v] : n.attributs)
        if (k == nom) return v;
    return "";
}

// The search resumes one character after a match, so overlapping matches count. Closing tags also
// contain "<", which is why the style check subtracts the "</" count to get the number of opening
// tags.
std::size_t compter(const std::string& s, const std::string& motif) {
    std::size_t n = 0;
    for (std::size_t i = s.find(motif); i != std::string::npos; i = s.find(motif, i + 1)) ++n;
    return n;
}

TEST(Signature, BuiltForStrictMailClients) {
    const auto s = construireSignature(complete());
    std::set<std::string> balises;
    int images = 0;
    parcourir(s.racine, [&](const NoeudHtml& n) {
        if (n.balise.empty()) return;
        balises.insert(n.balise);
        EXPECT_FALSE(n.style.empty()) << "every element carries its own style: " << n.balise;
        if (n.balise == "td") {
            EXPECT_NE(n.style.find("font-family:"), std::string::npos) << "cells do not inherit the font everywhere: " << n.style;
        }
        if (n.balise == "img") {
            ++images;
            // rfind with position 0 can match at the start only, so comparing it with 0 is a
            // prefix test.
            EXPECT_EQ(attribut(n, "src").rfind("data:image/png;base64," + std::string(kPng1x1), 0), 0u) << "embedded, never remote";
            EXPECT_EQ(attribut(n, "width"), "1");
            EXPECT_EQ(attribut(n, "alt"), "Ateliers Martin & Fils");
        }
        if (n.balise == "table" || (n.balise == "td" && !attribut(n, "width").empty())) {
            EXPECT_NE(n.style.find("width:" + attribut(n, "width") + "px"), std::string::npos) << "fixed pixel widths";
        }
    });
    EXPECT_EQ(balises, (std::set<std::string>{"table", "tr", "td", "a", "img"})) << "tables only";
    EXPECT_EQ(images, 1);
    // The logo column (1 px + 16) beside the 320 px details.
    EXPECT_EQ(s.largeur, 337);
    // In the written HTML every opening tag carries a style attribute, and nothing is
    // loaded from elsewhere.
    EXPECT_EQ(compter(s.fragment, "<") - compter(s.fragment, "</"), compter(s.fragment, " style=\""));
    EXPECT_EQ(s.fragment.find("src=\"http"), std::string::npos);
    EXPECT_NE(s.fragment.find("href=\"tel:+33123456789\""), std::string::npos);
    EXPECT_NE(s.fragment.find("href=\"mailto:camille.martin@ateliers-martin.fr\""), std::string::npos);
    EXPECT_NE(s.fragment.find("href=\"https://www.ateliers-martin.fr\""), std::string::npos);
    EXPECT_NE(s.fragment.find(">Ateliers Martin &amp; Fils<"), std::string::npos);
    EXPECT_EQ(s.html.rfind("<!DOCTYPE html>\n<html lang=\"fr\" dir=\"ltr\">", 0), 0u);
    EXPECT_NE(s.html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(s.html.find(s.fragment), std::string::npos);
    // One line per filled field, each ended by a line break, with the text as typed: "&" is not
    // escaped and the phone keeps its "(0)", unlike the tel: link.
    EXPECT_EQ(s.texte,
              "Camille Martin\nResponsable des achats\nAteliers Martin & Fils\n+33 (0)1 23 45 67 89\n"
              "camille.martin@ateliers-martin.fr\nwww.ateliers-martin.fr\n12 rue des Tanneurs, 69001 Lyon\n");
}

TEST(Signature, UserTextIsEscapedAndCleaned) {
    SignatureEntree e;
    e.nom = "<b>Jean</b> \"l'Ancien\"\n<script>alert(1)</script>";
    // Holds a control byte and U+0085, a control character that takes two bytes in UTF-8; the
    // fragment must come out with neither.
    e.entreprise = "A&B\x01\xC2\x85";
    e.site = "exemple.fr/?a=1&b=2";
    const auto s = construireSignature(e);
    EXPECT_EQ(s.fragment.find("<b>"), std::string::npos);
    EXPECT_EQ(s.fragment.find("<script"), std::string::npos);
    EXPECT_NE(s.fragment.find("&lt;b&gt;Jean&lt;/b&gt; &quot;l&#39;Ancien&quot; &lt;script&gt;"), std::string::npos)
        << "line breaks become spaces, control characters go";
    EXPECT_NE(s.fragment.find(">A&amp;B<"), std::string::npos);
    EXPECT_NE(s.fragment.find("href=\"https://exemple.fr/?a=1&amp;b=2\""), std::string::npos);
    EXPECT_NE(s.html.find("<title>&lt;b&gt;Jean"), std::string::npos);
    EXPECT_EQ(s.texte.substr(0, 12), "<b>Jean</b> ") << "the plain text stays as typed";
    // Without a logo there is no image and no logo column.
    EXPECT_EQ(s.fragment.find("<img"), std::string::npos);
    EXPECT_EQ(s.largeur, 320);
}

TEST(Signature, WebLinks) {
    // A word without a dot before the colon counts as a scheme, so "localhost:8080" is refused as
    // a forbidden link while "exemple.fr:8080" is a host and port. A tab inside the scheme, a user
    // name before "@" or a missing "//" gives siteInvalide instead.
    struct Case {
        const char* saisie;
        const char* lien;  // "" when refused
        const char* code;
    } cases[] = {
        {"www.exemple.fr", "https://www.exemple.fr", ""},
        {"  HTTPS://Exemple.fr/contact  ", "https://Exemple.fr/contact", ""},
        {"http://exemple.fr", "http://exemple.fr", ""},
        {"exemple.fr:8080/a?b=c#d", "https://exemple.fr:8080/a?b=c#d", ""},
        {"//exemple.fr", "https://exemple.fr", ""},
        {"boutique.exemple.fr", "https://boutique.exemple.fr", ""},
        {"javascript:alert(1)", "", "lienInterdit"},
        {"JavaScript:alert(document.cookie)", "", "lienInterdit"},
        {"data:text/html,<script>alert(1)</script>", "", "lienInterdit"},
        {"vbscript:msgbox", "", "lienInterdit"},
        {"mailto:a@b.fr", "", "lienInterdit"},
        {"java\tscript:alert(1)", "", "siteInvalide"},
        {"https://banque.fr@ailleurs.com", "", "siteInvalide"},
        {"https://exemple.fr/\"onmouseover=alert(1)", "", "siteInvalide"},
        {"https:exemple.fr", "", "siteInvalide"},
        {"exemple.fr:99999", "", "siteInvalide"},
        {"localhost:8080", "", "lienInterdit"},
        {"exemple", "", "siteInvalide"},
        {"https://-exemple.fr", "", "siteInvalide"},
    };
    for (const auto& c : cases) {
        std::string lien;
        // When lienWeb throws, the assignment never happens and lien stays empty; the link is
        // therefore compared for accepted inputs only.
        const std::string code = codeDe([&] { lien = lienWeb(c.saisie); });
        EXPECT_EQ(code, c.code) << c.saisie;
        if (!*c.code) {
            EXPECT_EQ(lien, c.lien) << c.saisie;
        }
    }
    try {
        lienWeb("javascript:alert(1)");
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Seuls les liens web en http:// ou https:// sont acceptés : « javascript: » est refusé.");
        EXPECT_EQ(e.values["schema"], "javascript");
    }
}

// Characters outside the accepted set are percent-encoded byte by byte: "é" is C3 A9 in UTF-8 and
// becomes %C3%A9, the apostrophe becomes %27, and "+" stays.
TEST(Signature, MailAndPhoneLinks) {
    struct Case {
        const char* saisie;
        const char* lien;  // "" when refused
    } mails[] = {
        {"jean.dupont@exemple.fr", "mailto:jean.dupont@exemple.fr"},
        {"o'brien+devis@exemple.ie", "mailto:o%27brien+devis@exemple.ie"},
        {"zoé@exemple.fr", "mailto:zo%C3%A9@exemple.fr"},
        {"jean@exemple", ""},
        {"a@b@exemple.fr", ""},
        {"jean dupont@exemple.fr", ""},
        {"jean@exemple.fr?subject=x", ""},
        {".jean@exemple.fr", ""},
        {"<jean@exemple.fr>", ""},
    };
    for (const auto& c : mails) {
        std::string lien;
        const std::string code = codeDe([&] { lien = lienMail(c.saisie); });
        EXPECT_EQ(code, *c.lien ? "" : "emailInvalide") << c.saisie;
        EXPECT_EQ(lien, c.lien) << c.saisie;
    }
    // After a "+" prefix the "(0)" is dropped, whereas a national number keeps its leading zero.
    // The no-break space literal is cut in two because a hexadecimal escape takes as many hex
    // digits as follow: "\xA022" would be read as one oversized character.
    Case tels[] = {
        {"+33 (0)1 23 45 67 89", "tel:+33123456789"},
        {"01.23.45.67.89", "tel:0123456789"},
        {"(514) 555-0199", "tel:5145550199"},
        {"+41\xC2\xA0" "22 123 45 67", "tel:+41221234567"},
        {"12", ""},
        {"1+2", ""},
        {"++33 1", ""},
        {"+33 1 23 javascript", ""},
    };
    for (const auto& c : tels) {
        std::string lien;
        const std::string code = codeDe([&] { lien = lienTel(c.saisie); });
        EXPECT_EQ(code, *c.lien ? "" : "telephoneInvalide") << c.saisie;
        EXPECT_EQ(lien, c.lien) << c.saisie;
    }
}

TEST(Signature, Refusals) {
    // The heavy logo gets its padding at offset 33, just after the 8-byte signature and the
    // 25-byte header chunk, so the dimensions stay readable and weight is the expected reason. The
    // 121 px logo is one pixel over the limit.
    struct Case {
        const char* about;
        std::function<void(SignatureEntree&)> modifier;
        const char* code;
    } cases[] = {
        {"name of blanks", [](SignatureEntree& e) { e.nom = " \n\t"; }, "nomManquant"},
        {"201 characters", [](SignatureEntree& e) { e.adresse = std::string(201, 'x'); }, "champTropLong"},
        {"bad colour", [](SignatureEntree& e) { e.couleur = "red"; }, "couleurInvalide"},
        {"bad hex digit", [](SignatureEntree& e) { e.couleur = "#12345g"; }, "couleurInvalide"},
        {"colour with an injection", [](SignatureEntree& e) { e.couleur = "#000;background:url(x)"; }, "couleurInvalide"},
        {"logo not a PNG", [](SignatureEntree& e) { e.logo = {'G', 'I', 'F', '8', '9', 'a'}; }, "logoInvalide"},
        {"truncated PNG", [](SignatureEntree& e) { e.logo.resize(e.logo.size() - 1); }, "logoInvalide"},
        {"logo wider than 120 px", [](SignatureEntree& e) { e.logo = png(121, 40); }, "logoTropGrand"},
        {"logo too heavy", [](SignatureEntree& e) { e.logo.insert(e.logo.begin() + 33, kLogoOctetsMax, 0); }, "logoTropLourd"},
        {"web address with a script scheme", [](SignatureEntree& e) { e.site = "javascript:alert(1)"; }, "lienInterdit"},
        {"bad e-mail", [](SignatureEntree& e) { e.email = "camille"; }, "emailInvalide"},
        {"bad phone", [](SignatureEntree& e) { e.telephone = "appelez-moi"; }, "telephoneInvalide"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one modification from leaking into the next.
        SignatureEntree e = complete();
        c.modifier(e);
        EXPECT_EQ(codeDe([&] { construireSignature(e); }), c.code) << c.about;
    }
    // Limits are counted in characters: 200 accented letters pass.
    SignatureEntree e = complete();
    // "é" takes two bytes in UTF-8, so this address is 400 bytes long and a limit counted in bytes
    // would refuse it.
    std::string long200;
    for (int i = 0; i < 200; ++i) long200 += "é";
    e.adresse = long200;
    EXPECT_EQ(codeDe([&] { construireSignature(e); }), "");
    // A three-digit colour has each digit doubled and lowered in case. The long address is still
    // in place and must remain accepted.
    e.couleur = "#ABC";
    EXPECT_NE(construireSignature(e).fragment.find("color:#aabbcc;"), std::string::npos);
    e.logo = png(120, 30);
    EXPECT_EQ(construireSignature(e).largeur, 120 + 16 + 320);
}

TEST(Signature, RightToLeftAndEntryPoint) {
    SignatureEntree e = complete();
    e.nom = "ليلى حداد";
    e.langue = "ar";
    const auto s = construireSignature(e);
    EXPECT_NE(s.fragment.find("dir=\"rtl\""), std::string::npos);
    EXPECT_NE(s.fragment.find("border-right:3px solid"), std::string::npos);
    EXPECT_NE(s.fragment.find("text-align:right;"), std::string::npos);
    EXPECT_EQ(s.html.rfind("<!DOCTYPE html>\n<html lang=\"ar\" dir=\"rtl\">", 0), 0u);
    // An unusable language falls back to French instead of being refused, which also keeps its
    // quote and bracket out of the lang attribute.
    e.langue = "\"><script>";
    EXPECT_EQ(construireSignature(e).html.rfind("<!DOCTYPE html>\n<html lang=\"fr\"", 0), 0u);

    engine::Registry registry;
    enregistrer_email_signature(registry);
    const auto* entree = registry.find("email-signature");
    ASSERT_NE(entree, nullptr);
    const auto logo = png(1, 1);
    const auto r = entree->run({{{"nom", "Camille"}, {"site", "exemple.fr"}}, {{"logo.png", "image/png", logo}}});
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].name, "signature.html");
    EXPECT_EQ(r.files[1].name, "signature.txt");
    EXPECT_EQ(std::string(r.files[1].bytes.begin(), r.files[1].bytes.end()), "Camille\nexemple.fr\n");
    const auto& arbre = r.value["arbre"];
    EXPECT_EQ(arbre["b"], "table");
    // Follows the keys written by enJson: table, first row, first cell, image. A left-to-right
    // signature has its logo in the first cell.
    EXPECT_EQ(arbre["c"][0]["c"][0]["c"][0]["b"], "img");
    EXPECT_NE(std::string(r.files[0].bytes.begin(), r.files[0].bytes.end()).find(r.value["fragment"].get<std::string>()), std::string::npos);
    EXPECT_EQ(codeDe([&] { entree->run({{{"nom", "Camille"}, {"site", "javascript:void(0)"}}, {}}); }), "lienInterdit");
}

}  // namespace
}  // namespace quorix::everyday
