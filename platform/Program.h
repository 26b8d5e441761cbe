#pragma once

#include <string>
#include <vector>

// The running program: its arguments, its file, its process.
namespace qent::platform {

// The program's arguments in UTF-8: on Windows read from the wide command
// line (the narrow argv is in the ANSI code page), on Linux argv itself.
std::vector<std::string> programArguments(int argc, char** argv);

// The running program's own file (UTF-8), empty when the system does not tell.
std::string runningProgramFile();

// The running process's id, the one place that asks the system.
unsigned long long processId();

}  // namespace qent::platform
