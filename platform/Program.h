#pragma once

#include <string>
#include <vector>

// The running program: its arguments, its file, its process, the folders
// it works in, its environment. Texts in and out are UTF-8; what the system
// does not tell comes back empty (or false), and changeWorkingFolder fails as
// Errors.h says.
namespace qent::platform {

// The program's arguments in UTF-8: on Windows read from the wide command
// line (the narrow argv is in the ANSI code page), on POSIX argv itself.
std::vector<std::string> programArguments(int argc, char** argv);

// The running program's own file (UTF-8), empty when the system does not tell.
std::string runningProgramFile();

// The running process's id, the one place that asks the system.
unsigned long long processId();

// The process's working folder (UTF-8), empty when the system does not
// tell; and the working folder made `folder`: 0, or -1 with errno set.
std::string workingFolder();
int changeWorkingFolder(const std::string& folder);

// The value (UTF-8) of the environment variable `name` as the process
// holds it, false when it is not set: on Windows read from the wide
// environment (the narrow one is in the ANSI code page). Whether a program
// may take it is its caller's to decide (inputfile/Environment.h).
bool environmentValue(const std::string& name, std::string& value);
// Whether the program runs with rights its caller does not have (set-user-ID
// or set-group-ID, or given capabilities): its caller then chose its
// environment. Never on Windows, which starts no program so.
bool runsWithOthersRights();
// The folder the system itself gives for temporary files (UTF-8): Windows'
// GetTempPathW (TMP, TEMP, USERPROFILE, else the Windows folder), empty when
// it fails. False where the system gives none (POSIX: a program chooses
// one from its environment).
bool systemTemporaryFolder(std::string& folder);

}  // namespace qent::platform
