// The C runtime's locale for a call. A runtime with locales of its threads
// (_configthreadlocale: the universal runtime) gives the calling thread one
// of its own; msvcrt.dll, the runtime mingw-w64 builds link, has none (its
// _configthreadlocale refuses _ENABLE_PER_THREAD_LOCALE), and the process's
// locale, which every conversion of the runtime follows (strtod, printf, the
// C++ runtime's number conversions over them), is set to C for the call and
// given back at its end. Host threads that convert numbers with that runtime
// during the call see the C locale meanwhile; a host built with the universal
// runtime (Visual C++) keeps a locale of its own that the library's runtime
// never reads.
#include <clocale>
#include <cstring>
#include <locale.h>

#include "platform/CallLocale.h"

namespace qent {

namespace {

// Which locale a call changed.
enum Form {
  kNothing = 0,          // the process's locale was C and the thread followed it
  kThreadFromProcess,    // the thread followed the process's: it has one of its own for the call
  kThreadOwn,            // the thread had one of its own: foundName_
  kProcess,              // the runtime keeps one for the process: foundName_
};

const char* currentName() { return std::setlocale(LC_ALL, nullptr); }

}  // namespace

bool CallLocale::enterC() noexcept {
  const int mode = _configthreadlocale(0);
  if (mode == -1) return false;
  int form = kThreadOwn;
  if (mode != _ENABLE_PER_THREAD_LOCALE) {
    form = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE) != -1 ? kThreadFromProcess : kProcess;
  }
  if (form == kThreadOwn || form == kProcess) {
    const char* name = currentName();
    if (name == nullptr) return false;
    if (form == kProcess && std::strcmp(name, "C") == 0) {
      form_ = kNothing;
      return true;
    }
    try {
      foundName_ = name;
    } catch (...) {
      return false;
    }
  }
  form_ = form;
  if (std::setlocale(LC_ALL, "C") != nullptr) return true;
  leaveC();
  return false;
}

void CallLocale::leaveC() const noexcept {
  if (form_ == kThreadOwn || form_ == kProcess) {
    std::setlocale(LC_ALL, foundName_.c_str());
  } else if (form_ == kThreadFromProcess) {
    _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
  }
}

void CallLocale::reenterC() noexcept {
  _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  std::setlocale(LC_ALL, "C");
}

}  // namespace qent
