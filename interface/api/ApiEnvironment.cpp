// The process environment as the Linux and Windows libraries leave it: their
// exports do not touch it.
#include "interface/api/ApiSession.h"

namespace qent_api {

void prepareEnv() {}

}  // namespace qent_api
