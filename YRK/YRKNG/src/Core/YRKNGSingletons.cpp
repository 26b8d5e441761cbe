#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"

#include <array>
#include <cstddef>

namespace yrkng {

namespace {

using Teardown = void (*)();

// One teardown function per slot, set the first time a class of that slot is
// created; calling it when the instance is already gone does nothing.
std::array<Teardown, static_cast<std::size_t>(TeardownSlot::Count)>& teardowns() {
  static std::array<Teardown, static_cast<std::size_t>(TeardownSlot::Count)> table{};
  return table;
}

}  // namespace

void YRKNGSingletons::destroy() {
  for (Teardown teardown : teardowns())
    if (teardown) teardown();
}

void YRKNGSingletons::enrol(TeardownSlot slot, void (*destroyInstance)()) {
  teardowns()[static_cast<std::size_t>(slot)] = destroyInstance;
}

}  // namespace yrkng
