#include "host/LibraryLoader.h"

#include <system_error>

#include "platform/Program.h"
#include "platform/ResolvedPaths.h"
#include "platform/SharedLibraries.h"

namespace platform = qent::platform;

namespace {

// The system's reason a library did not load, with the DLL it needs that is
// missing where the layer found one ("...: cspice.dll, which it needs, is
// neither beside it nor on the search path").
std::string reasonText(const platform::LibraryFailure& failure) {
  using Missing = platform::LibraryFailure::Missing;
  if (failure.missing == Missing::none) return failure.text;
  std::string text = failure.text;
  while (!text.empty() && text.back() == '.') text.pop_back();
  if (failure.missing == Missing::notBesideIt)
    return text + ": " + failure.dependency +
           ", which it needs, is not beside it: a DLL loaded from its folder takes the DLLs it needs from there or "
           "the search path, not from beside the program";
  if (failure.missing == Missing::nowhere)
    return text + ": " + failure.dependency + ", which it needs, is neither beside it nor on the search path";
  return text + ": a DLL it needs, beside it or on the search path, lacks one of its own";
}

}  // namespace

LibraryLoader::~LibraryLoader() {
  if (handle_) platform::closeLibrary(handle_);
}

bool LibraryLoader::open(const std::string& path) {
  // Every symbol bound at once: a library that lacks one fails here, not at
  // its first call.
  handle_ = platform::openLibrary(path, true);
  if (handle_) return true;
  // dlerror's text names the file; the Windows system's reason does not
  // always.
  const platform::LibraryFailure failure = platform::lastLibraryFailure(path);
  error_ = failure.code != 0 ? "cannot load " + path + ": " + reasonText(failure) : failure.text;
  return false;
}

void* LibraryLoader::symbol(const std::string& name) {
  if (!handle_) return nullptr;
  void* found = platform::librarySymbol(handle_, name.c_str());
  if (!found) error_ = "missing symbol " + name;
  return found;
}

std::string LibraryLoader::platformFileName(const std::string& name) { return platform::sharedLibraryFileName(name); }

std::string LibraryLoader::runningProgram(const char* argv0) {
  const std::string self = platform::runningProgramFile();
  if (!self.empty()) return self;
  std::error_code ignored;
  return platform::absolutePath(argv0, ignored);
}
