#include "attitude/toolkit/EphemerisTime.h"

#include "attitude/toolkit/CSpice.h"

namespace sims {

namespace {

// The kernel-pool variables delta-ET is computed from; the toolkit tells the
// watching agent when any of them is loaded, changed or cleared.
constexpr char kAgent[] = "QENT_DELTA_ET";
constexpr int kNameLength = 32;
constexpr char kWatched[][kNameLength] = {"DELTET/DELTA_T_A", "DELTET/K", "DELTET/EB", "DELTET/M",
                                          "DELTET/DELTA_AT"};
constexpr int kWatchedCount = static_cast<int>(sizeof kWatched / sizeof kWatched[0]);

struct LastConversion {
  bool watching = false;
  bool valid = false;
  double utc = 0.0;
  double delta = 0.0;
};

LastConversion last;

// True when a watched variable changed since the previous call (which takes the news).
bool poolChanged() {
  SpiceBoolean update = 0;
  cvpool_c(kAgent, &update);
  return update != 0;
}

}  // namespace

void utcDeltaEt(double utc, double* delta) {
  if (failed_c()) {
    last.valid = false;
    deltet_c(utc, "UTC", delta);
    return;
  }
  if (!last.watching) {
    swpool_c(kAgent, kWatchedCount, kNameLength, kWatched);
    last.watching = !failed_c();
    if (last.watching) poolChanged();  // the first answer of a new watch is always "changed"
  }
  // The toolkit is asked for news only when the time matches: a new time is
  // converted anyway, and news left pending then just costs one more
  // conversion later.
  if (last.valid && last.watching && last.utc == utc && !poolChanged()) {
    *delta = last.delta;
    return;
  }
  deltet_c(utc, "UTC", delta);
  last.valid = last.watching && !failed_c();
  last.utc = utc;
  last.delta = *delta;
}

}  // namespace sims
