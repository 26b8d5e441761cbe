// The test programs of the maths library are its host: they hand it the C++
// standard streams (what the tests capture on descriptors 1 and 2) and an
// opener of their own before any test runs.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "fdmath/HostServices.h"

namespace {

std::unique_ptr<std::istream> openWithTheStandardLibrary(const std::string& utf8Path) {
  auto file = std::make_unique<std::ifstream>(utf8Path, std::ios::binary);
  if (!file->is_open()) {
    return nullptr;
  }
  return file;
}

[[maybe_unused]] const bool g_installed = [] {
  ext::installHostServices({&std::cout, &std::cerr, openWithTheStandardLibrary});
  return true;
}();

}  // namespace
