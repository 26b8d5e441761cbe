#pragma once

// The pointing steps of the resolution that run inside EHResolveEvents.

// The operations-centre flight-dynamics range given by events; always run.
void EHResolveFlightDynamicsRange();
// The pointing flags of the requests from the configured event states.
void EHResolvePointingFlags();
// GSEP attitude files and the GSEP requests they must cover.
void EHCheckGSEPPointing();
