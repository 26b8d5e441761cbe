#include "attitude/spice/SpiceFailure.h"

#include "attitude/config/MessageHandlerIF.h"
#include "attitude/spice/SPICEWrapperIF.h"

namespace sims {

void reportSpiceFailure(const MessageHandlerIF* reporter, const SPICEWrapperIF& wrapper, const std::string& text) {
  if (reporter != nullptr) {
    reporter->reportError(text, 0.0);
    reporter->reportSpiceMessages();
  }
  wrapper.spice_reset();
}

}  // namespace sims
