// The thread's own locale (POSIX.1-2008 uselocale), which the C library's
// conversions of the thread (strtod, printf, strptime, toupper) follow
// before the process's setlocale.
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

#include "platform/CallLocale.h"

namespace qent {

namespace {

// Made once and kept for the process: the C locale is the same for every call.
locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

bool CallLocale::enterC() noexcept {
  const locale_t c = cLocale();
  if (c == static_cast<locale_t>(0)) return false;
  const locale_t found = uselocale(c);
  if (found == static_cast<locale_t>(0)) return false;
  found_ = static_cast<void*>(found);
  return true;
}

void CallLocale::leaveC() const noexcept { uselocale(static_cast<locale_t>(found_)); }

void CallLocale::reenterC() noexcept { uselocale(cLocale()); }

}  // namespace qent
