#pragma once

#include "tests/support/TextFiles.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <cstdio>
#include <string>

namespace qent_test {

// What a program run through the shell gave: its exit status (-1 when it did
// not exit normally or could not be started), its standard output and error.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the shell command with its standard error sent to the file errFile,
// which is then read back. With `lines` of 0 all the program prints is read;
// otherwise only that many lines, and the pipe is closed on the program while
// it may still print (a reader such as `head`). On Windows the shell is
// cmd.exe, which takes the file name in double quotes and gives the program's
// exit status as it is.
inline ProgramRun runProgram(const std::string& command, const std::string& errFile, std::size_t lines = 0) {
  ProgramRun run{-1, "", ""};
#if defined(_WIN32)
  FILE* pipe = popen((command + " 2>\"" + errFile + "\"").c_str(), "r");
#else
  FILE* pipe = popen((command + " 2>'" + errFile + "'").c_str(), "r");
#endif
  if (!pipe) return run;
  char buffer[4096];
  if (lines == 0) {
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  } else {
    for (std::size_t read = 0; read < lines && std::fgets(buffer, sizeof buffer, pipe) != nullptr; ++read) {
      run.out += buffer;
    }
  }
  const int status = pclose(pipe);
#if defined(_WIN32)
  run.status = status;
#else
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  run.err = readText(errFile);
  return run;
}

}  // namespace qent_test
