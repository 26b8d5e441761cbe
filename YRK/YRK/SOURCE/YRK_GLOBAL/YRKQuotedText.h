#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The engine's readers take a quoted text up to the next double quote and never
// past the end of the line: they know no escape. A text holding a double quote,
// a carriage return or a line feed therefore cannot be written between double
// quotes; writers leave such a text out and write a comment saying so.
YRKBool_t YRKCanBeQuoted(const char* text);
