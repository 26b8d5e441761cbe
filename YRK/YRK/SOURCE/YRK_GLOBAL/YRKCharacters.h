#pragma once

// ASCII character classes of the engine's input languages. Locale-free on
// purpose: the <cctype> classes change with the C locale of the host process.

inline bool YRKIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool YRKIsOctalDigit(char c) { return c >= '0' && c <= '7'; }
inline bool YRKIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool YRKIsAlnum(char c) { return YRKIsDigit(c) || YRKIsLetter(c); }
inline bool YRKIsHexDigit(char c) { return YRKIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
