#pragma once

#include "tests/support/TextFiles.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <csignal>
#include <cstdio>
#include <filesystem>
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
  // The command is UTF-8, as the programs' paths are: cmd.exe gets it wide
  // (a narrow command would be read in the ANSI code page).
  const std::filesystem::path wide = std::filesystem::u8path(command + " 2>\"" + errFile + "\"");
  FILE* pipe = _wpopen(wide.c_str(), L"r");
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
#if defined(_WIN32)
  // The program's standard error is a text stream: its line ends are CRLF
  // in the file, where the pipe read in text mode gives the output's as LF.
  for (std::size_t at = run.err.find("\r\n"); at != std::string::npos; at = run.err.find("\r\n", at)) run.err.erase(at, 1);
#endif
  return run;
}

// The file-size signal at its default for as long as it lives: a program
// the shell runs inherits the disposition, and a test runner that ignores the
// signal would hide what the program does itself. Windows has no such signal:
// nothing changes there.
class FileSizeSignalAtDefault {
public:
#if defined(SIGXFSZ)
  FileSizeSignalAtDefault() : previous_(std::signal(SIGXFSZ, SIG_DFL)) {}
  ~FileSizeSignalAtDefault() { std::signal(SIGXFSZ, previous_); }
  FileSizeSignalAtDefault(const FileSizeSignalAtDefault&) = delete;
  FileSizeSignalAtDefault& operator=(const FileSizeSignalAtDefault&) = delete;

private:
  void (*previous_)(int);
#endif
};

}  // namespace qent_test
