#pragma once

#include <exception>
#include <string>

namespace qent_test {

// The message of the exception that the action throws, or "no error".
template <class Action>
std::string errorOf(Action action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace qent_test
