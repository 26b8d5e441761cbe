#pragma once

#include <string>

// Shared libraries opened, searched and closed by the system's loader. Texts
// are UTF-8; a failed open or close answers null (false), and the calling
// thread asks lastLibraryFailure why before its next open or close.
namespace qent::platform {

// The file name of the shared library `name`: "lib" + name + ".so" on Linux
// ("lib" + name + ".dylib" on macOS), name + ".dll" on Windows.
std::string sharedLibraryFileName(const std::string& name);
// A shared library opened by its file name (UTF-8): dlopen on POSIX (every
// symbol bound at once when `bindNow`, else on first use); on Windows a name
// with a folder is loaded from that folder, whose DLLs the system then finds
// first (LoadLibraryExW with LOAD_WITH_ALTERED_SEARCH_PATH, on the full
// path), and a plain name through the standard search (LoadLibraryW). Null
// when it cannot be opened; lastLibraryFailure says why.
void* openLibrary(const std::string& fileName, bool bindNow);
// True when the library was closed.
bool closeLibrary(void* library);
// The address of an exported symbol, or null.
void* librarySymbol(void* library, const char* symbol);
// Why this thread's last open or close of a library failed: on Windows the
// code GetLastError gave and its text, which names `fileName` where the
// system's text names the file (on a failed open, the name asked for); on
// POSIX dlerror's text (code 0), which names the file itself.
// Windows says "Module not found" also for a library file that is there
// when a DLL it needs is not: `missing` then says which case it is and
// `dependency` names that DLL, for the caller to word.
struct LibraryFailure {
  // `notBesideIt`: `dependency` is beside the program, but a library loaded
  // from its own folder takes the DLLs it needs from there or the search
  // path; `nowhere`: neither beside it nor on the search path; `ofADependency`:
  // each DLL it needs is found, so one of them lacks one of its own
  // (`dependency` empty). `none` for any other failure.
  enum class Missing { none, notBesideIt, nowhere, ofADependency };
  unsigned long code = 0;
  std::string text;
  Missing missing = Missing::none;
  std::string dependency;
};
LibraryFailure lastLibraryFailure(const std::string& fileName);

}  // namespace qent::platform
