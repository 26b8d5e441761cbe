#pragma once

#include <cstddef>
#include <string>

namespace utils {
namespace xml {

// The text as valid UTF-8: every byte that does not start a well-formed
// sequence (overlong forms, surrogates and code points above U+10FFFF are not
// well-formed) becomes U+FFFD, the replacement character. Outside readers
// refuse a document with such bytes, so no writer passes them on. `replaced`,
// when given, receives the number of replacements.
std::string validUtf8(const std::string& text, std::size_t* replaced = nullptr);

// validUtf8, then every character XML 1.0 does not allow in a document (the
// control characters other than tab, line feed and carriage return, U+FFFE and
// U+FFFF) replaced by U+FFFD as well: not even a character reference may
// stand for them.
std::string xmlCharacters(const std::string& text, std::size_t* replaced = nullptr);

// xmlCharacters with "&", "<", ">" and the double quote as entities, and the
// single quote too when `apostrophe` is set: safe as element text and as a
// double-quoted attribute value. `replaced` as for xmlCharacters.
std::string escapeXmlText(const std::string& text, bool apostrophe, std::size_t* replaced = nullptr);

// xmlCharacters made safe inside a comment: a blank between two hyphens, so
// the text never holds "--". A caller that closes the comment right after the
// text also needs a blank after a final hyphen.
std::string xmlCommentText(const std::string& text, std::size_t* replaced = nullptr);

// The text in printable ASCII, the rest escaped so that it reads back
// unambiguously: a backslash becomes "\\", a character of the first plane
// that is not printable ASCII (a letter outside ASCII, a control character)
// "\u" and four lowercase hexadecimal digits of its code point ("\u00eb"), a
// character beyond it "\U" and eight ("\U0001f600"), and each byte that starts
// no well-formed UTF-8 sequence "\x" and two ("\xff"). Every escape but
// "\\" is a backslash, a letter telling its length, and hexadecimal digits.
// `escaped`, when given, receives the number of escapes.
std::string asciiEscaped(const std::string& text, std::size_t* escaped = nullptr);

// The length of the escape that starts at `at` of an asciiEscaped text: 2 for
// "\\", 6, 10 or 4 for the others; 1 where no escape starts.
std::size_t asciiEscapeLength(const std::string& escapedText, std::size_t at);

}  // namespace xml
}  // namespace utils
