#pragma once

namespace sims {

// The state of `target` relative to `observer` (spkezr_c's arguments and
// answer, bit for bit, errors included). The toolkit's name look-up costs
// about a fifth of each query, so the ids of names already resolved are kept
// while the loaded kernels stay unchanged (kernelGeneration) and the query
// goes to spkez_c with them. Empty texts, names the toolkit does not know and
// a toolkit error pending on entry go to spkezr_c itself, which reports them.
void bodyState(const char* target, double et, const char* frame, const char* correction, const char* observer,
               double state[6], double* lightTime);

}  // namespace sims
