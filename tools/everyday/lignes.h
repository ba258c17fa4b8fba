// Pasted text as the grade-average and study-ui tools read it, one item per line.
//
// lignes(texte) splits a text at each line end ("\n", "\r\n" or a lone "\r"), keeping
// empty lines; a text without a line end is one line. rogner(s) drops the white space at
// both ends of a line, and the no-break spaces (U+00A0, U+202F) a copy from a web page
// brings. chiffre(c) says whether c is an ASCII digit. Plain functions of any text: no
// input refuses, none crashes.
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

std::vector<std::string> lignes(const std::string& texte);
std::string rogner(const std::string& s);
bool chiffre(char c);

}  // namespace quorix::everyday
