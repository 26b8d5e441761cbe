#include "tools/bench/ToolkitClock.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "attitude/toolkit/CSpice.h"

namespace qent_bench {

namespace {

using Clock = std::chrono::steady_clock;

double spentSeconds = 0.0;

// The toolkit's own definition of `name`: the next one after this
// executable's in the search order.
template <typename Routine>
Routine toolkitRoutine(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) {
    std::fprintf(stderr, "qent-bench: the toolkit has no %s\n", name);
    std::abort();
  }
  return reinterpret_cast<Routine>(found);
}

// Runs one forwarded call and adds its duration.
template <typename Call>
void timed(Call&& call) {
  const Clock::time_point start = Clock::now();
  call();
  spentSeconds += std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

double toolkitSecondsSoFar() { return spentSeconds; }

}  // namespace qent_bench

// The project builds with hidden symbols: these must be seen by the
// dynamic linker to stand in for the toolkit's.
#define QENT_BENCH_EXPORTED __attribute__((visibility("default")))

extern "C" {

QENT_BENCH_EXPORTED void spkezr_c(ConstSpiceChar* target, SpiceDouble et, ConstSpiceChar* frame, ConstSpiceChar* correction,
              ConstSpiceChar* observer, SpiceDouble state[6], SpiceDouble* lightTime) {
  using Routine = void (*)(ConstSpiceChar*, SpiceDouble, ConstSpiceChar*, ConstSpiceChar*, ConstSpiceChar*,
                           SpiceDouble*, SpiceDouble*);
  static const Routine routine = qent_bench::toolkitRoutine<Routine>("spkezr_c");
  qent_bench::timed([&] { routine(target, et, frame, correction, observer, state, lightTime); });
}

QENT_BENCH_EXPORTED void spkez_c(SpiceInt target, SpiceDouble et, ConstSpiceChar* frame, ConstSpiceChar* correction,
                                 SpiceInt observer, SpiceDouble state[6], SpiceDouble* lightTime) {
  using Routine = void (*)(SpiceInt, SpiceDouble, ConstSpiceChar*, ConstSpiceChar*, SpiceInt, SpiceDouble*, SpiceDouble*);
  static const Routine routine = qent_bench::toolkitRoutine<Routine>("spkez_c");
  qent_bench::timed([&] { routine(target, et, frame, correction, observer, state, lightTime); });
}

QENT_BENCH_EXPORTED void pxform_c(ConstSpiceChar* from, ConstSpiceChar* to, SpiceDouble et, SpiceDouble rotation[3][3]) {
  using Routine = void (*)(ConstSpiceChar*, ConstSpiceChar*, SpiceDouble, SpiceDouble(*)[3]);
  static const Routine routine = qent_bench::toolkitRoutine<Routine>("pxform_c");
  qent_bench::timed([&] { routine(from, to, et, rotation); });
}

QENT_BENCH_EXPORTED void deltet_c(SpiceDouble epoch, ConstSpiceChar* type, SpiceDouble* delta) {
  using Routine = void (*)(SpiceDouble, ConstSpiceChar*, SpiceDouble*);
  static const Routine routine = qent_bench::toolkitRoutine<Routine>("deltet_c");
  qent_bench::timed([&] { routine(epoch, type, delta); });
}

}  // extern "C"
