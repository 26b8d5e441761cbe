#pragma once

#include <cstddef>
#include <string>

// The characters of a UTF-8 text, one code at a time, for the comparisons
// of names that file systems make (CaseFolding, CanonicalEquivalence): the
// layer's own header, included by no other part of the library.
namespace qent {

struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

// The code of the well-formed UTF-8 character at `text[at]` and its length
// in bytes; length 0 for a byte that begins none (a lone continuation byte,
// a character cut short, an overlong form, a surrogate, beyond U+10FFFF).
Decoded decodedAt(const std::string& text, std::size_t at);

// `code` appended to `text` in UTF-8.
void appendUtf8(std::string& text, char32_t code);

}  // namespace qent
