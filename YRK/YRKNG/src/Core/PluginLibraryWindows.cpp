#include <windows.h>

#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"

namespace yrkng::platform {

namespace {

// The code GetLastError gives for a library file that is not found.
constexpr DWORD kModuleNotFound = 126;

// The error of this thread's last LoadLibraryW or FreeLibrary, read at once:
// any later system call may change GetLastError.
thread_local DWORD lastError = 0;

}  // namespace

std::string libraryFileName(const std::string& name) { return name + ".dll"; }

void* openLibraryFile(const std::string& fileName) {
  // Each byte of the name becomes one wide character, without any code page.
  std::wstring wide;
  for (const char c : fileName) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  HMODULE handle = LoadLibraryW(wide.c_str());
  lastError = handle == nullptr ? GetLastError() : 0;
  return reinterpret_cast<void*>(handle);
}

bool closeLibrary(void* handle) {
  const BOOL result = FreeLibrary(static_cast<HMODULE>(handle));
  lastError = result == 1 ? 0 : GetLastError();
  return result == 1;
}

void* findSymbol(void* handle, const char* symbol) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), symbol));
}

std::string lastLibraryError(const std::string& name) {
  if (lastError == kModuleNotFound) return "Library could not be found: " + name;
  return "Unknown error: System Error (see MSDN System Error Codes) : " + std::to_string(lastError);
}

}  // namespace yrkng::platform
