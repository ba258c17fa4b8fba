// Private helpers of the pdf family: UTF-8 in and out, never throwing.
//
// Texts reach the writer as UTF-8. Damaged input must not stop a document from being
// written, so each byte of an ill-formed sequence decodes to U+FFFD, which every later
// step treats as a character outside WinAnsi (it prints as "?").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf::detail {

// The code points of `utf8`; surrogate code points and ill-formed bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

// Appends the UTF-8 form of `cp` (U+FFFD for surrogates and values beyond U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);

}  // namespace quorix::pdf::detail
