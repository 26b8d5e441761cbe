#pragma once

namespace qent_bench {

// Time spent inside the toolkit calls that a step and a timeline's
// initialisation cannot do without: positions and velocities (spkez_c, and
// spkezr_c for names not resolved yet), frame rotations (pxform_c) and
// delta-ET (deltet_c). The bench defines these routines itself and forwards
// each call to the toolkit's own, timing it; the library's calls reach them
// because an executable's definitions come first in the dynamic linker's
// search. Process-wide, like the toolkit.

// Seconds the calls of this process have spent inside the toolkit so far.
double toolkitSecondsSoFar();

}  // namespace qent_bench
