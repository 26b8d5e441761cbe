#pragma once

#include <cstdint>

namespace sims {

// The one path of the attitude module to the SPICE toolkit. Integer arguments
// are 64-bit and narrowed to the toolkit's integer by the implementation.
// Only the operations that the framework itself calls are declared here; the
// SPICE layer completes the interface.
class SPICEWrapperIF {
public:
  virtual ~SPICEWrapperIF() {}

  // Copies the pending error message of the kind named by `option` ("SHORT" or
  // "LONG") into `message`, at most `length` characters with the terminator.
  // The toolkit's error state is left as it is.
  virtual void spice_getmsg(const char* option, int64_t length, char* message) const = 0;
};

}  // namespace sims
