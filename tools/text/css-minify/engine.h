// CSS minifier: a style sheet made smaller in one pass over its characters, its rules left
// as they were.
//
// minifierCss(source, raccourcir) gives the minified sheet, trimmed, and the number of
// comments removed. Comments are removed (those opened by "/*!" are kept as licence notices),
// quoted strings are copied unchanged, unquoted url() contents are trimmed, white space is cut
// to what the sheet needs, a ";" before "}" is dropped, and, with `raccourcir`, six-digit
// colours written in pairs and leading zeros of decimals are shortened inside declaration
// values.
//
// White space that carries meaning is kept: a descendant combinator before a pseudo-class
// (".a :hover"), after a closing parenthesis (":not(.b) .c"), the space between a word and
// an opening parenthesis ("and (min-width: 600px)", which would otherwise become a function),
// and the spaces around "+" and "-" inside calc(), min(), max(), clamp() and their kin.
//
// Safe for untrusted input: no sheet is refused and none can crash it; malformed CSS
// (unterminated comment, string or url(), unbalanced brackets) is copied as well as it can
// be, never lost; the pass is linear in the input (a declaration is looked ahead once, to tell
// it from a nested rule).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorix::text {

struct CssMinifie {
    std::string css;                  // the minified sheet, trimmed
    std::size_t commentaires = 0;     // comments removed ("/*!" ones are kept and not counted)
};

CssMinifie minifierCss(std::string_view source, bool raccourcir = true);

}  // namespace quorix::text
