// Word counter: the words, characters, sentences and paragraphs of a text, and its reading time.
//
// compterMots(texte) reads UTF-8 text in one linear pass. Words are the pieces of the text
// between white space (as the page's \s knows it) that hold at least one letter or digit: a
// piece of punctuation or symbols alone (the spaced « ! ? : ; » of French typography, a lone
// dash, an emoji) is no word. Characters are counted in UTF-16 units, with and without white
// space; a sentence is a run of . ! ? … followed by white space or the end with a word since
// the previous one (one at least when there is a word); paragraphs are the blocks between
// blank lines that hold a word. The reading time is taken at 200 words a minute, halves rounded up, at least
// one minute ("3 min"), or "—" without a word. Safe for untrusted input: text that is not
// valid UTF-8 gives an EngineError with code "utf8" (value `position`, the offset of the
// first bad byte), never a crash; any other text is counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorix::text {

struct Comptage {
    std::size_t mots = 0;         // pieces between white space holding a letter or a digit
    std::size_t caracteres = 0;   // UTF-16 units
    std::size_t sansEspaces = 0;  // UTF-16 units once white space is removed
    std::size_t phrases = 0;      // runs of . ! ? … before white space or the end, after a word; 1 at least with a word
    std::size_t paragraphes = 0;  // blocks between blank lines holding a word
    std::size_t minutes = 0;      // reading time at 200 words a minute, at least 1; 0 without words
    std::string lecture;          // "3 min", or "—" without words
};
Comptage compterMots(std::string_view texte);

}  // namespace quorix::text
