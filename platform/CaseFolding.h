#pragma once

#include <string>

// Unicode's simple case folding: one letter for one, the way a file system
// that folds case compares two names ("PLANÉ.ITL" and "plané.itl" are one
// name on an exFAT drive). The table comes from Unicode's CaseFolding.txt (its
// common and simple foldings), kept in the sources with the release it came
// from (platform/CaseFoldingTable.inc). A fold of one letter to several ("ß" to "ss") is not simple,
// and no file system compares names by it: "ß" stays "ß".
namespace qent {

// The UTF-8 text `text` with each letter folded ("É" to "é", "Σ" and "ς" to
// "σ", "Я" to "я"; a letter without a fold stays as it is). A byte that does not begin
// a well-formed UTF-8 character is kept as it is, so that names which are not
// UTF-8 still compare by their bytes.
std::string foldedCase(const std::string& text);

}  // namespace qent
