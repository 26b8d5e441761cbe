#pragma once

#include <exception>
#include <string>

#include "fdmath/Exception.h"
#include "fdmath/ExceptionString.h"

// The maths library's error convention. A guarded function runs its body
// through one of these: a maths exception gains a "... called by" line with
// the function's signature text and goes on unchanged.

// Maths handler only: other exceptions pass without a trace line.
template <class Body>
decltype(auto) withMathsCallerChain(const std::string& sCaller, Body&& body) {
  try {
    return body();
  } catch (const Exception& e) {
    e.in(sCaller, "");
  }
}

// Maths handler, then any standard exception and anything else become an
// ExceptionString naming the function.
template <class Body>
decltype(auto) withCallerChain(const std::string& sCaller, Body&& body) {
  try {
    return body();
  } catch (const Exception& e) {
    e.in(sCaller, "");
  } catch (const std::exception& e) {
    throw ExceptionString(sCaller, std::string("std::exception thrown: ") + e.what(), "");
  } catch (...) {
    throw ExceptionString(sCaller, "Exception (not of type std::exception) thrown by the standard library", "");
  }
}
