#include "host/LibraryLoader.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>

#include <vector>

#include "outputfile/PlatformFiles.h"
#else
#include <dlfcn.h>
#endif

LibraryLoader::~LibraryLoader() {
  if (!handle_) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
}

bool LibraryLoader::open(const std::string& path) {
#if defined(_WIN32)
  handle_ = LoadLibraryW(std::filesystem::path(path).wstring().c_str());
  if (!handle_) {
    error_ = "cannot load " + path + ": " +
             qent::platform::reason(qent::platform::kSystemErrorBase + static_cast<int>(GetLastError()));
  }
#else
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = dlerror();
#endif
  return handle_ != nullptr;
}

void* LibraryLoader::symbol(const std::string& name) {
  if (!handle_) return nullptr;
#if defined(_WIN32)
  void* found = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
  if (!found) error_ = "missing symbol " + name;
#else
  void* found = dlsym(handle_, name.c_str());
  if (!found) error_ = dlerror();
#endif
  return found;
}

std::string LibraryLoader::platformFileName(const std::string& name) {
#if defined(_WIN32)
  return name + ".dll";
#elif defined(__APPLE__)
  return "lib" + name + ".dylib";
#else
  return "lib" + name + ".so";
#endif
}

std::string LibraryLoader::runningProgram(const char* argv0) {
  std::filesystem::path self;
#if defined(_WIN32)
  std::vector<wchar_t> name(32768);
  const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  if (size > 0 && size < name.size()) self = std::wstring(name.data(), size);
#else
  std::error_code ignored;
  self = std::filesystem::read_symlink("/proc/self/exe", ignored);
#endif
  if (self.empty()) self = std::filesystem::absolute(argv0);
  return self.string();
}
