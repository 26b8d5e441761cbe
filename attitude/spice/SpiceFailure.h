#pragma once

#include <functional>
#include <string>

namespace sims {

class MessageHandlerIF;
class SPICEWrapperIF;

// Reports a failed toolkit call: the caller's error text, then the toolkit's
// pending messages. The error stays pending: every later query of the
// attitude module then fails with "Invalid SPICE status requires to stop"
// until a layer above resets it, which is how the engines stop a run.
// `reporter` may be null.
void reportSpiceFailure(const MessageHandlerIF* reporter, const std::string& text);

// Runs `action` (closing a file, say) with a pending toolkit error set aside,
// since under the error action RETURN the toolkit does nothing while an error
// is pending; the same error is then signalled again, without being printed.
void withToolkitErrorSetAside(const SPICEWrapperIF& wrapper, const std::function<void()>& action);

}  // namespace sims
