#pragma once
// The flight-dynamics back-ends are not available in this build: every entry
// point refuses with the same standard error, before touching its arguments.

#include <stdexcept>

namespace backend {

[[noreturn]] inline void unimplemented()
{
    throw std::runtime_error("Unimplemented function");
}

} // namespace backend
