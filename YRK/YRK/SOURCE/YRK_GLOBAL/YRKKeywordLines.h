#pragma once

#include <string>

// What the readers of the engine's keyword files (timelines, event files)
// share about keyword lines.

// The keyword of a line from its first two components: a label ending in ":"
// (the items start at the second component), or any first component followed
// by the label ":" alone (the items start at the third). Returns that index
// with the keyword, without its colon, in `keyword`; 0 when the line has no
// keyword; -1 when the keyword is empty or holds other characters than
// letters, digits and "_" (`keyword` then holds the text to show).
int YRKKeywordOf(const char* first, int firstIsLabel, const char* second, int secondIsLabel, std::string* keyword);

// How a keyword's items are described after a failed match: "a single date",
// "2 date items", "1 to 3 date items" for one item per dataset, else "the
// following data items:", "2 datasets of:" or "1 to 3 datasets of:".
std::string YRKKeywordExpectation(int minDatasets, int maxDatasets, int nrOfItems, const char* singleItemLabel);
