#pragma once

// The check of the experiment descriptions against the mission database: every
// global action must be a database sequence with the same parameters, run
// actions and execution times, every MTL command a database command with the
// same parameters, and every database sequence and command that belongs to an
// experiment must be described. Findings go to the MDB handler's error buffer,
// published at the end; nothing is written.

// `experiment` null checks every experiment.
void MHDoCrossCheck(const char* mdbDirectory, int checkSequences, int checkCommands, const char* experiment);
