#pragma once

// What the set-up fixes for a run and the header writers read.
const char* OWNewLine();          // "\r\n" or "\n"
const char* OWCurrentTimeText();  // the generation time of the run's files
bool OWKeepsLabels();             // labels written as they are in action lines
bool OWForcesAliases();           // aliases written instead of labels when they exist
void OWStartSteps();              // first step ahead, step counters at 0
