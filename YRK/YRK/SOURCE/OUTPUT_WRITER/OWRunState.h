#pragma once

// What the set-up fixes for a run and the header writers read.
const char* OWNewLine();          // "\r\n" or "\n"
const char* OWCurrentTimeText();  // the generation time of the run's files
