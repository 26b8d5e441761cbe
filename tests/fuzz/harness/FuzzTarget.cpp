// The entry libFuzzer calls (or the replay's main, outside fuzzing builds):
// every input goes to the reader of the target this file is compiled for,
// whether or not it reads cleanly.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/harness/Readers.h"

const char* qent_fuzz::targetName() { return QENT_FUZZ_TARGET; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qent_fuzz::readerNamed(QENT_FUZZ_TARGET).run(data, size);
  return 0;
}
