#pragma once

#include <cstdio>

// Reads an open text file (ITL, PTR, POR, or a resource baseline without its
// reader) physical line by physical line and hands every logical line to the
// tokeniser, or, for a POR file, to the POR line handler. The innermost trace
// entry counts the lines.
void IRReadLogicalLines(FILE* file, int type);
