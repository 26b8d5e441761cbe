#pragma once

#include "platform/CallObserver.h"

#include <cstddef>
#include <string>

// How the layer's calls ask the process's call observer (CallObserver.h)
// before the system: the first step of each call it names. The layer's
// own: outside it, a part makes the calls, never the asking alone.
namespace qent::platform {

namespace detail {
// Whether the observer fails the call on `name` (writeRefused, lockRefused:
// the write into, the lock of `descriptor`), errno then set: the first step
// of each call the observer is told of. readRefused also cuts `size` to what the observer
// lets the read bring back.
bool callRefused(Call call, const std::string& name);
bool writeRefused(int descriptor);
bool readRefused(int descriptor, std::size_t& size);
bool lockRefused(int descriptor);
// Whether the observer fails the call `call` on the open file
// `descriptor` (Call::close, Call::mode), errno then set.
bool descriptorCallRefused(Call call, int descriptor);
}  // namespace detail

}  // namespace qent::platform
