#pragma once

namespace sims {

// The toolkit's delta-ET of a UTC time (deltet_c(utc, "UTC", delta)), from the
// last conversion when the same time is asked again and the leap-seconds
// variables of the kernel pool have not changed since: one step asks it of the
// same time in several places. A toolkit error pending on entry, or raised by
// the conversion, leaves the toolkit's own behaviour and nothing remembered.
void utcDeltaEt(double utc, double* delta);

}  // namespace sims
