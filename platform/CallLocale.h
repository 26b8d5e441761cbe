#pragma once

// The calling thread's locale for the length of an exported call.
//
// A host may run in its users' locale (a GUI toolkit calls setlocale(LC_ALL,
// "") at start): with a decimal comma, strtod reads "1.0" as 1 and printf and
// to_string write 2.5 as "2,5", so a valid plan would be refused and numbers
// cut in the files written. The library's texts
// (its inputs, its outputs, the toolkit's kernels) have one form whatever the
// host's locale: the C locale's. The process's locale is the host's and other
// host threads run in it during a call, so only the calling thread's locale
// is changed (POSIX: uselocale; Windows: the C runtime's locale of the
// thread where the runtime has one), and given back as it was. The runtime of
// the Windows DLL, msvcrt.dll, keeps one locale for the process: there the
// process's is set to C for the length of the call, when it is not C already.
//
// The C++ streams take their locale from the global C++ locale when they are
// made (std::locale::global), which no thread can have for itself: every
// stream of the library is given the classic locale where it is made.

#include <string>

namespace qent {

// While it lives, the calling thread is in the C locale; at its end the
// thread is in the locale it was in, the host's own thread locale or the
// process's. Nests: a call made from inside another (the host callback
// calling the library) gives back what it found, the host's locale.
class CallLocale {
public:
  CallLocale() noexcept;
  ~CallLocale();
  CallLocale(const CallLocale&) = delete;
  CallLocale& operator=(const CallLocale&) = delete;

private:
  friend class HostLocale;
  // The system's part, one form per build (CallLocalePosix.cpp,
  // CallLocaleWindows.cpp): the thread into the C locale, what it was in
  // kept (false, the thread as it was, when the system cannot); the thread
  // back into what was kept; the thread into the C locale again.
  bool enterC() noexcept;
  void leaveC() const noexcept;
  static void reenterC() noexcept;

  // The call around this one on the same thread; null for the outermost.
  CallLocale* enclosing_ = nullptr;
  // Whether the thread is in the C locale by this object; false when the
  // system could not make it so (no memory), and the thread kept its own.
  bool changed_ = false;
  // What the call found. POSIX: the thread's locale (uselocale's answer, the
  // process's LC_GLOBAL_LOCALE where the thread has none of its own).
  // Windows: which locale the call changed (CallLocaleWindows.cpp) and the
  // name of the one it found there.
  void* found_ = nullptr;
  [[maybe_unused]] int form_ = 0;  // read by the Windows form alone
  std::string foundName_;
};

// While it lives, the calling thread is back in the locale the innermost
// CallLocale of the thread found; the C locale again at its end. The host's
// code that a call runs (the host callback, the MDB handler's feedback
// handler) runs in the host's own locale: it may format what it shows its
// users, and it told the library nothing of a locale. Outside a call it
// changes nothing.
class HostLocale {
public:
  HostLocale() noexcept;
  ~HostLocale();
  HostLocale(const HostLocale&) = delete;
  HostLocale& operator=(const HostLocale&) = delete;

private:
  const CallLocale* call_;
};

}  // namespace qent
