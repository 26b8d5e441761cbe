#pragma once

// Helpers of the definitions' deep copies; included by their sources only.

#include <memory>

namespace sims {

// A new copy of an owned definition, or none.
template <class T>
std::unique_ptr<T> copyOf(const std::unique_ptr<T>& source) {
  return source != nullptr ? std::make_unique<T>(*source) : nullptr;
}

// Assigns a held definition into the caller's object; nothing when none is held.
template <class T>
void assignTo(const std::unique_ptr<T>& held, T& out) {
  if (held != nullptr) {
    out = *held;
  }
}

}  // namespace sims
