#pragma once

#include <string>

namespace sims {

class MessageHandlerIF;
class SPICEWrapperIF;

// Reports a failed toolkit call: the caller's error text, then the toolkit's
// pending messages; then clears the toolkit's error state. Once a failure is
// reported the run goes on, so an error left pending would make every later
// toolkit query of the process fail. `reporter` may be null.
void reportSpiceFailure(const MessageHandlerIF* reporter, const SPICEWrapperIF& wrapper, const std::string& text);

}  // namespace sims
