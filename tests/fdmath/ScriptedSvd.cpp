/*
 * Forwards opt::svd to the function held in scriptedSvd; calling it while none is set throws
 * std::bad_function_call.
 */
#include "tests/fdmath/ScriptedSvd.h"

#include "fdmath/optwrap.h"

namespace fdmath_test {

std::function<void(const Rows&, std::vector<double>&, Rows&, Rows&)> scriptedSvd;

}  // namespace fdmath_test

namespace opt {

void svd(const fdmath_test::Rows& A, std::vector<double>& S, fdmath_test::Rows& U, fdmath_test::Rows& V) {
  fdmath_test::scriptedSvd(A, S, U, V);
}

}  // namespace opt
