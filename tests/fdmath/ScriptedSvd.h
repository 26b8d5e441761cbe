#pragma once
// A double of the decomposition back end (qent_fdmath_optwrap): opt::svd
// calls the function a test sets here.
#include <functional>
#include <vector>

namespace fdmath_test {

using Rows = std::vector<std::vector<double>>;

// What opt::svd does: the test's own script of the decomposition.
extern std::function<void(const Rows&, std::vector<double>&, Rows&, Rows&)> scriptedSvd;

}  // namespace fdmath_test
