#pragma once

#include <string>

// Unicode's simple case folding: one letter for one, the way a file system
// that folds case compares two names ("PLANÉ.ITL" and "plané.itl" are one
// name on an exFAT drive). The table comes from the Unicode data of the build
// machine (CaseFolding.txt, its common and simple foldings), generated at
// build time. A fold of one letter to several ("ß" to "ss") is not simple,
// and no file system compares names by it: "ß" stays "ß".
namespace qent {

// The letter `code` folded ("É" to "é", "Σ" and "ς" to "σ", "Я" to "я"), or
// `code` itself when it has no fold.
char32_t foldedLetter(char32_t code);

// The UTF-8 text `text` with each letter folded. A byte that does not begin
// a well-formed UTF-8 character is kept as it is, so that names which are not
// UTF-8 still compare by their bytes.
std::string foldedCase(const std::string& text);

}  // namespace qent
