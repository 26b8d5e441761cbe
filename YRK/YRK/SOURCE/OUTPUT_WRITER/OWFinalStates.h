#pragma once

#include <cstdio>

// Writes "final_states.out": the executor's state at the end of the run as
// initial-state statements (Init_mode, Init_MS, Init_memory, ...), each
// section with its comment and count lines.
void OWWriteFinalStates(FILE* file);
