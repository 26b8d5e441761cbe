#pragma once

#include <cstdlib>
#include <string>

namespace qent_test {

// Sets or removes a variable of the process's environment (Windows has
// _putenv_s where POSIX has setenv and unsetenv; an empty value removes it).
inline void setEnvironment(const std::string& name, const std::string& value) {
#if defined(_WIN32)
  _putenv_s(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unsetEnvironment(const std::string& name) {
#if defined(_WIN32)
  _putenv_s(name.c_str(), "");
#else
  unsetenv(name.c_str());
#endif
}

}  // namespace qent_test
