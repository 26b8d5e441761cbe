#pragma once

// The type definition of an event property: TYPE[:WIDTH][.PRECISION].

typedef struct {
  int type;  // EH_PROPERTY_TYPE_*
  int leftAligned;
  int zeroPadded;
  int width;
  int precision;
} EHPropertyFormat_t;

// Null when the text is a valid type definition (the format filled), else the
// message format (one %s for the text) of the first rule it breaks.
const char* EHParsePropertyType(const char* text, EHPropertyFormat_t* format);
