#pragma once

#include <exception>
#include <functional>
#include <string>

namespace fdmath_test {

// The message of the exception that the action raises, or "no exception".
inline std::string whatOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace fdmath_test
