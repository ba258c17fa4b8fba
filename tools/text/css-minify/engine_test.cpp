/*
 * Tests the CSS minifier at three levels: exact output strings, equivalence with the source as
 * seen by the tinycss2 parser, and the report and file produced by the registered tool. For the
 * equivalence check, pairs of source and minified sheet are written as JSON beside a Python
 * script, which parses both sides and prints a verdict for each pair. The table of exact cases
 * feeds that check too, so a wrong expectation there can still be caught by the parser. Without
 * tinycss2 the equivalence test is skipped and the other tests still run.
 */
#include "engine.h"

#include <engine.h>  // tools/core's registry, beside this folder's "engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorix::text {

void enregistrer_css_minify(engine::Registry& registry);  // entry.cpp

namespace {

using engine::Json;

// ---- Exact outputs of the rules ------------------------------------------------------------

struct Cas {
    // Printed when the exact comparison fails, to name the rule that broke.
    const char* about;
    const char* entree;
    const char* sortie;
};

const Cas kRegles[] = {
    {"comments removed, a licence notice kept with the descendant space around it",
     "/* a */ .a /*! MIT */ .b { color : red ; } /* b",
     ".a /*! MIT */ .b{color:red}"},
    {"strings copied unchanged, white space and semicolons inside them too",
     "a::after { content : \"  ;  }  /* x */ \" ; font-family: 'A  \\' B' }",
     "a::after{content:\"  ;  }  /* x */ \";font-family:'A  \\' B'}"},
    {"unquoted url() trimmed, quoted url() left to the string rule",
     "a { background: URL(  img/a b.png  ) , url( \"x y.png\" ) }",
     "a{background:url(img/a b.png),url(\"x y.png\")}"},
    {"the last semicolon before } dropped, repeated ones cut to one",
     "a{color:red;;  ;\n}b{margin:0;;;padding:0 ; ;}",
     "a{color:red}b{margin:0;padding:0}"},
    {"colours in pairs and leading zeros shortened in values",
     "a { color: #FFFFFF; border: 1px solid #aabbcc; margin: 0.5rem 0 0.25em; opacity:0.8 }",
     "a{color:#FFF;border:1px solid #abc;margin:.5rem 0 .25em;opacity:.8}"},
    {"0.06 after a comma untouched; 10.5 and 8-digit colours untouched",
     "a { box-shadow: 0 1px 2px rgba(0, 0, 0, 0.06); width: 10.5px; color: #aabbccdd; b: #aabbcg }",
     "a{box-shadow:0 1px 2px rgba(0,0,0,0.06);width:10.5px;color:#aabbccdd;b:#aabbcg}"},
    {"an id selector is not a colour", "#aabbcc { color: #aabbcc } #ffffff .b{}", "#aabbcc{color:#abc}#ffffff .b{}"},
    {"spaces around + inside calc() and its kin are kept",
     "a { width: calc( 100% - ( 2px + 3px ) ); margin: min(1px + 2px, 3px) clamp(1rem, 2vw + 1rem, 3rem) }",
     "a{width:calc(100% - (2px + 3px));margin:min(1px + 2px,3px) clamp(1rem,2vw + 1rem,3rem)}"},
    {"a word before ( keeps its space", "@media screen and (min-width : 600px) and ( max-width: 900px ) { a { b: c } }",
     "@media screen and (min-width:600px) and (max-width:900px){a{b:c}}"},
    {"a descendant before a pseudo-class or after ) keeps its space",
     ".a :hover, .b ::before, :not(.c) .d, .e > :first-child { x: y }",
     ".a :hover,.b ::before,:not(.c) .d,.e>:first-child{x:y}"},
    {"combinators tight", "ul  >  li  +  li  ~  p ,  a\n\tb { x : y }", "ul>li+li~p,a b{x:y}"},
    {"a hexadecimal escape keeps the blank that ends it", ".\\31 0 .x, .a\\:b :hover { c: d }",
     ".\\31 0 .x,.a\\:b :hover{c:d}"},
    {"a comment between two names leaves them apart", "a/* x */b, .c/* y */.d, 1/**/.5 { e: f }", "a/**/b,.c.d,1/**/.5{e:f}"},
    {"keyframes: selectors and declarations", "@keyframes k { from { opacity: 0.5 } 50.5% { opacity : 1 } }",
     "@keyframes k{from{opacity:.5}50.5%{opacity:1}}"},
};

TEST(CssMinify, Rules) {
    for (const auto& c : kRegles) {
        EXPECT_EQ(minifierCss(c.entree).css, c.sortie) << c.about;
    }
    // With the flag off, colours and leading zeros stay as written, but white space and the last
    // semicolon are still cut.
    EXPECT_EQ(minifierCss("a { color: #ffffff; margin: 0.5rem }", false).css, "a{color:#ffffff;margin:0.5rem}");
}

TEST(CssMinify, CommentsCountedAndUnterminatedInputKept) {
    const CssMinifie m = minifierCss("/* 1 */a{/* 2 */b:c}/*! keep */ d{} /* 3 unterminated");
    EXPECT_EQ(m.css, "a{b:c}/*! keep */ d{}");
    EXPECT_EQ(m.commentaires, 3u);
    // Unterminated string and url(): the rest of the sheet is kept as written.
    EXPECT_EQ(minifierCss("a { content: \"abc  ;  }").css, "a{content:\"abc  ;  }");
    // A closed url() would have its content trimmed. Without the ")" everything from "url(" onward
    // is copied, inner blanks included.
    EXPECT_EQ(minifierCss("a { b: url( x  y").css, "a{b:url( x  y");
    // A backslash as the very last character has nothing to escape, so the two-character copy is
    // cut to the end of the input.
    EXPECT_EQ(minifierCss("a { b: c \\").css, "a{b:c \\");
    // White space is only noted as pending and written when a later character calls for it, so a
    // blank sheet yields nothing.
    EXPECT_EQ(minifierCss("   ").css, "");
    EXPECT_EQ(minifierCss("").css, "");
}

// ---- The minified sheet parses to the same rules (independent parser) --------------------

// Reads two sheets with tinycss2 and compares their rule structure: rule kinds, preludes and
// declarations, with white space normalised where it carries no meaning (never before ":" in
// a selector, never around "+" and "-" inside math functions), numbers by value and, in
// values, hash colours by the colour they name.
const char* kOracle = R"PY(
import json, sys, tinycss2
MATH = {'calc','min','max','clamp','round','mod','rem','sin','cos','tan','asin','acos','atan','atan2','pow','sqrt','hypot','log','exp','abs','sign'}
REGLES = {'media','supports','document','-moz-document','container','layer','scope','starting-style'}

def hexa(v):
    v = v.lower()
    if len(v) == 3 and all(c in '0123456789abcdef' for c in v): v = ''.join(c * 2 for c in v)
    return v

def tok(t, mode, math):
    k = t.type
    if k in ('number', 'percentage', 'dimension'):
        return '%s%r%s' % (k[0], float(t.value), getattr(t, 'lower_unit', ''))
    if k == 'hash': return '#' + (hexa(t.value) if mode == 'valeur' else t.value)
    if k == 'string': return 'S' + repr(t.value)
    if k == 'url': return 'U' + repr(t.value)
    if k == 'ident': return 'I' + t.value
    if k == 'function' and t.lower_name.startswith('nth-'):
        # An+B reads the same with or without its inner spaces ("2n + 1", "2n+1").
        return 'F' + t.lower_name + '(' + tinycss2.serialize(t.arguments).replace(' ', '').replace('/**/', '') + ')'
    if k == 'function':
        nom = t.lower_name
        inner = 'selecteur' if mode == 'selecteur' else mode
        return 'F' + nom + '(' + norm(t.arguments, inner, nom.lstrip('-').split('-')[-1] in MATH) + ')'
    if k == '() block': return '(' + norm(t.content, mode, math) + ')'
    if k == '[] block': return '[' + norm(t.content, mode, False) + ']'
    if k == '{} block': return '{' + norm(t.content, mode, False) + '}'
    if k == 'literal': return 'L' + t.value
    if k == 'at-keyword': return '@' + t.value
    if k == 'error': return 'E' + t.kind
    return k + ':' + str(getattr(t, 'value', ''))

def norm(tokens, mode, math=False):
    items = []
    for t in tokens:
        if t.type == 'comment': continue
        if t.type == 'whitespace':
            if items and items[-1] != ' ': items.append(' ')
            continue
        items.append(tok(t, mode, math))
    sep = {'L,', 'L>', 'L+', 'L~', 'L;'}
    out = []
    for i, x in enumerate(items):
        if x == ' ':
            a = out[-1] if out else None
            b = items[i + 1] if i + 1 < len(items) else None
            if a is None or b is None: continue
            if math and (a in ('L+', 'L-') or b in ('L+', 'L-') or a.startswith(('n+', 'n-')) or b.startswith(('d-','n-','p-'))): out.append(x); continue
            if a in sep or b in sep or a == 'L:': continue
            if b == 'L:' and mode != 'selecteur': continue
        out.append(x)
    return ' '.join(out)

def decls(content):
    out = []
    for d in tinycss2.parse_declaration_list(content, skip_comments=True, skip_whitespace=True):
        if d.type == 'declaration':
            out.append(['D', d.lower_name, norm(d.value, 'valeur'), d.important])
        elif d.type == 'at-rule':
            out.append(regle(d))
        else:
            out.append(['E', d.kind])
    return out

def regle(r):
    if r.type == 'qualified-rule':
        return ['R', norm(r.prelude, 'selecteur'), decls(r.content)]
    if r.type == 'at-rule':
        kw = r.lower_at_keyword
        contenu = None
        if r.content is not None:
            if kw in REGLES or kw.endswith('keyframes'):
                contenu = [regle(x) for x in tinycss2.parse_rule_list(r.content, skip_comments=True, skip_whitespace=True)]
            else:
                contenu = decls(r.content)
        return ['@', kw, norm(r.prelude, 'at'), contenu]
    return ['E', getattr(r, 'kind', r.type)]

def feuille(s):
    return [regle(r) for r in tinycss2.parse_stylesheet(s, skip_comments=True, skip_whitespace=True)]

for a, b in json.load(open(sys.argv[1], encoding='utf-8')):
    fa, fb = feuille(a), feuille(b)
    print('ok' if fa == fb else 'diff %s\n  <> %s' % (json.dumps(fa), json.dumps(fb)))
)PY";

// Only looks for the folder where the system package installs the module; Python itself is not
// started here.
bool oracle() { return std::filesystem::exists("/usr/lib/python3/dist-packages/tinycss2"); }

// One line per pair: "ok" or the two structures.
std::vector<std::string> comparer(const std::vector<std::pair<std::string, std::string>>& paires) {
    // The folder and file names are fixed, so each call overwrites the files of the previous one.
    // Calls have to follow one another, as the two in the test below do.
    const std::filesystem::path dir = std::filesystem::path(QUORIX_TEST_TMP) / "css";
    std::filesystem::create_directories(dir);
    const auto script = dir / "oracle.py", donnees = dir / "paires.json";
    // The stream is a temporary, destroyed at the end of the statement, so the script is flushed
    // and closed before Python opens it. The same holds for the JSON file; a named stream would
    // have to be closed before popen.
    std::ofstream(script) << kOracle;
    // Starts as an explicit array because the script iterates over the top level and unpacks each
    // element into two strings.
    Json j = Json::array();
    for (const auto& [a, b] : paires) j.push_back({a, b});
    std::ofstream(donnees) << j.dump();
    const std::string commande = "/usr/bin/python3 " + script.string() + " " + donnees.string();
    // Only standard output is read. If the script stops early, its error text is not in the result
    // and fewer lines come back, which the caller detects by comparing counts.
    FILE* p = popen(commande.c_str(), "r");
    std::string sortie;
    // A line longer than 4095 characters arrives in several pieces. They are joined in sortie
    // first and split into lines afterwards, so the buffer size does not affect the result.
    char tampon[4096];
    while (p && std::fgets(tampon, sizeof tampon, p)) sortie += tampon;
    if (p) pclose(p);
    std::vector<std::string> lignes;
    std::istringstream in(sortie);
    for (std::string l; std::getline(in, l);) {
        // A mismatch is printed on two lines, the second starting with "  <> ". Folding it into
        // the previous entry keeps one entry per pair, so that index k of the result matches index
        // k of the input. The structures themselves add no line breaks, since json.dumps escapes
        // them.
        if (l.rfind("  <> ", 0) == 0 && !lignes.empty()) lignes.back() += "\n" + l;
        else lignes.push_back(l);
    }
    return lignes;
}

// These sheets have no expected output: the only demand is that the minified form parses to the
// same structure. That suits inputs where several spellings would be right, such as "x: 0.0",
// which becomes "x:.0" and is compared as the number 0.
const char* const kFeuilles[] = {
    // The faults a naive pass makes.
    "a { width: calc(1px + 2px); height: calc( 100% - (var(--h) + 2px) * 2 ); top: -webkit-calc(1px + 1px) }",
    "a { margin: max(1px + 1px, 2vh - 1px) min( 2px+ 3px ) clamp(1rem, 1rem + 2vw, 3rem) }",
    "@media screen and (min-width: 600px), print and (orientation : landscape) { .a { color: red } }",
    "@supports (display: grid) and (not (display: inline-grid)) { a { b: c } }",
    ".a :hover { x: y } .a:hover { x: y } .b ::after { x: y } a:not(.b) .c { x: y } a:is(.x) :focus {}",
    "#aabbcc { color: #aabbcc; background: #FFFFFF } #abc { c: #abcdef } .x#ffffff { }",
    "a { width: 10.5px; height: 0.5em; margin: 0 0.5em 100.5px; color: rgba(0, 0, 0, 0.06); x: 0.0 }",
    // Strings, urls, escapes, comments in awkward places.
    "a::before { content: \"a  b ; } /* c */\"; background: url( a.png ) , URL(\"b c.png\") }",
    ".\\31 0 { a: b } .md\\:flex :hover { a: b } .a\\  b { c: d }",
    "a/* x */b { c: d } a /* x */ b { c: d } a/* x */ b { c: d }",
    "/*! licence */ .a /*! keep */ .b { c /*x*/ : d /*y*/ e }",
    "a { color: red !important; margin : 0 ! important ; }",
    // Selectors and at-rules of many kinds.
    "ul > li + li ~ p , a[href$=\".pdf\" i] , input[type = text]::placeholder { x : y }",
    ":nth-child( 2n + 1 ) , :nth-of-type(2n - 1) , li:nth-child(-n + 3) { a : b }",
    "@import url( \"x.css\" ) screen and (min-width: 1px); @charset \"utf-8\";",
    "@font-face { font-family: \"A B\"; src: url(a.woff2) format(\"woff2\"), url( b.woff ) format('woff') }",
    "@keyframes spin { from { transform: rotate( 0deg ) } to { transform: rotate(360deg) } 50.5% { opacity : 0.5 } }",
    "@page :first { margin: 1cm } @layer base , theme ; @layer base { a { b: c } }",
    "a { grid-template-areas: \"a b\" \"c d\"; font: italic bold 12px/30px Georgia, serif; transition: opacity .3s ease-in-out , transform 1s }",
    "a { background: linear-gradient( to right , rgba( 255 , 255 , 255 , 0 ) 0% , #ffffff 100% ) no-repeat }",
    "a { --x : 1px  2px ; --y: { a b }; width: var( --x , 10px ) }",
    ":root{--gap:0.5rem}.g{gap:calc(var(--gap) * -1)}",
};

TEST(CssMinify, SameRulesAsTheSourceForAnIndependentParser) {
    if (!oracle()) GTEST_SKIP() << "python3-tinycss2 is not installed";
    std::vector<std::pair<std::string, std::string>> paires;
    // Shortening is on by default here, so the script has to treat "#abc" and "#aabbcc" as equal
    // inside values and compare numbers by value. In selectors it compares hashes as written,
    // because there they are ids.
    for (const char* f : kFeuilles) paires.emplace_back(f, minifierCss(f).css);
    for (const auto& c : kRegles) paires.emplace_back(c.entree, minifierCss(c.entree).css);
    const auto lignes = comparer(paires);
    // Fatal, because the loop indexes both lists with the same k. It also catches a Python run
    // that failed or stopped part way.
    ASSERT_EQ(lignes.size(), paires.size()) << "the oracle did not answer";
    for (std::size_t k = 0; k < paires.size(); ++k)
        EXPECT_EQ(lignes[k], "ok") << paires[k].first << "\n→ " << paires[k].second;

    // The oracle sees the faults it is here for.
    const auto temoins = comparer({{".a :hover{}", ".a:hover{}"},
                                   {"a{width:calc(1px + 2px)}", "a{width:calc(1px+2px)}"},
                                   {"@media screen and (x:1px){}", "@media screen and(x:1px){}"},
                                   {"#aabbcc{}", "#abc{}"},
                                   {"a{b:10.5px}", "a{b:1.5px}"}});
    // Without this count, an empty answer would let the loop below pass without checking anything.
    ASSERT_EQ(temoins.size(), 5u);
    // Guards against a normalisation so lenient that it would accept everything. Each pair holds
    // one real change of meaning: a lost descendant space, "+2px" read as a signed number instead
    // of an operator, "and(" read as a function, a shortened id, and 10.5 turned into 1.5. When a
    // rule of the script is relaxed, these pairs must still differ.
    for (const auto& t : temoins) EXPECT_NE(t, "ok");
}

TEST(CssMinify, EngineEntryReportAndFile) {
    engine::Registry registry;
    enregistrer_css_minify(registry);
    const auto* entree = registry.find("css-minify");
    ASSERT_NE(entree, nullptr);
    std::string css = "/* commentaire */\n";
    // Sixty rules of 52 or 53 bytes plus the 18 bytes of the comment line make 3188 bytes. Each
    // rule shrinks to the form ".bloc-0{color:#fff;margin:.5rem}", giving 1970 bytes in all.
    for (int k = 0; k < 60; ++k) css += ".bloc-" + std::to_string(k) + " {\n  color : #ffffff ;\n  margin : 0.5rem ;\n}\n";
    engine::Call c;
    c.args = {{"css", css}, {"fichier", true}};
    const engine::Result r = entree->run(c);
    const std::string min = r.value["css"];
    EXPECT_EQ(r.value["avant"], css.size());
    EXPECT_EQ(r.value["apres"], min.size());
    // Kilobytes are 1024 bytes, rounded to one decimal: 3188 / 1024 = 3.11, reported as 3.1.
    EXPECT_DOUBLE_EQ(r.value["avantKo"].get<double>(), std::round(css.size() / 1024.0 * 10) / 10);
    // The gain is a whole percentage of the original size: 1 - 1970 / 3188 = 0.382, reported as
    // 38.
    EXPECT_EQ(r.value["gain"], std::round((1 - double(min.size()) / css.size()) * 100));
    EXPECT_EQ(r.value["commentaires"], 1);
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].name, "style.min.css");
    EXPECT_EQ(r.files[0].type, "text/css");
    // The file must hold the same bytes as the css value, with nothing added such as a final line
    // break.
    EXPECT_EQ(std::string(r.files[0].bytes.begin(), r.files[0].bytes.end()), min);

    c.args = {{"css", ""}};
    const engine::Result vide = entree->run(c);
    // The formula used above would divide zero by zero for an empty sheet, so the entry has to
    // answer 0 by itself.
    EXPECT_EQ(vide.value["gain"], 0);
    EXPECT_TRUE(vide.files.empty());
    // The option has to be a real boolean: a string is refused with an error, not read as true.
    c.args = {{"css", "a{}"}, {"raccourcir", "oui"}};
    EXPECT_THROW(entree->run(c), engine::EngineError);
}

}  // namespace
}  // namespace quorix::text
