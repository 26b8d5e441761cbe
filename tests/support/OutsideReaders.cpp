#include "tests/support/OutsideReaders.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>

namespace qent_test {

std::string shellQuoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

PythonRun runPython(const std::string& program, const std::vector<std::string>& arguments) {
  std::string command = shellQuoted(QENT_PYTHON) + " -c " + shellQuoted(program);
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  command += " 2>&1";
  PythonRun run;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    run.output = "python3 could not be started";
    return run;
  }
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) run.output += buffer.data();
  const int status = pclose(pipe.release());
  run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string outsideReaderComplaint(const std::string& path, const std::string& kind) {
  const std::string program = kind == "json"
                                  ? "import json,sys\nwith open(sys.argv[1],'rb') as f: json.loads(f.read().decode('utf-8'))"
                                  : "import sys,xml.etree.ElementTree as E\nE.parse(sys.argv[1])";
  const PythonRun run = runPython(program, {path});
  if (run.status == 0) return "";
  return run.output.empty() ? "the reader failed" : run.output;
}

}  // namespace qent_test
