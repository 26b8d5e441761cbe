#pragma once

#include <functional>
#include <string>

namespace sims {

class MessageHandlerIF;
class SPICEWrapperIF;

// Reports a failed toolkit call: the caller's error text with the toolkit's
// cause and the kernels it stands in ("TEXT: SHORT: long (kernels loaded:
// ...)", `describePendingToolkitError`), then the toolkit's messages at debug
// level. The error stays pending: every later query of the attitude module
// then fails with "Invalid SPICE status requires to stop" until a layer above
// resets it, which is how the engines stop a run. `reporter` may be null.
void reportSpiceFailure(const MessageHandlerIF* reporter, const std::string& text);

// Reports a query refused because an earlier failure is still pending: the
// text alone (that failure was described when it happened), then the
// toolkit's messages at debug level.
void reportSpiceStillFailing(const MessageHandlerIF* reporter, const std::string& text);

// Runs `action` (closing a file, say) with a pending toolkit error set aside,
// since under the error action RETURN the toolkit does nothing while an error
// is pending; the same error is then signalled again, without being printed.
void withToolkitErrorSetAside(const SPICEWrapperIF& wrapper, const std::function<void()>& action);

}  // namespace sims
