#include "tests/support/OutsideReaders.h"

#include <array>
#include <cstdio>
#include <memory>

namespace qent_test {

std::string shellQuoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

std::string outsideReaderComplaint(const std::string& path, const std::string& kind) {
  const std::string program = kind == "json"
                                  ? "import json,sys\nwith open(sys.argv[1],'rb') as f: json.loads(f.read().decode('utf-8'))"
                                  : "import sys,xml.etree.ElementTree as E\nE.parse(sys.argv[1])";
  const std::string command = "python3 -c " + shellQuoted(program) + " " + shellQuoted(path) + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "python3 could not be started";
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) output += buffer.data();
  const int status = pclose(pipe.release());
  if (status == 0) return "";
  return output.empty() ? "the reader failed" : output;
}

}  // namespace qent_test
