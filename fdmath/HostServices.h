#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace ext {

// What the maths library takes from the program it runs in rather than from
// the system: the streams its two loggers print to, and the opening of a file
// for reading (the file helpers of stdExtension.h). The library lies below
// every layer of the program and calls the system for neither; the program
// hands them in once, before it uses the loggers or the file helpers (the
// shared library does when it loads). Until then the loggers print nothing
// and no file opens.

// Opens the file of a UTF-8 path for reading, in binary; null when it cannot.
using FileOpener = std::unique_ptr<std::istream> (*)(const std::string& utf8Path);

struct HostServices {
  std::ostream* output = nullptr;  // what `logger::info` prints to
  std::ostream* error = nullptr;   // what `logger::err` prints to: the error traces
  FileOpener openForReading = nullptr;
};

// The loggers print through the given streams' buffers, in the classic
// locale whatever the streams' own.
void installHostServices(const HostServices& services);

// The streams over the buffers installed: they drop what they are given
// before the installation.
std::ostream& hostOutput();
std::ostream& hostError();

// The opener installed, or null.
FileOpener fileOpener();

}  // namespace ext
