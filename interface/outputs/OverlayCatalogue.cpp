#include "interface/outputs/Overlays.h"

namespace Overlays {

const char* const OverlayMnemonics[OVERLAY_COUNT] = {
#define QENT_OVERLAY_MNEMONIC(mnemonic, unit) #mnemonic,
    QENT_OVERLAY_CATALOGUE(QENT_OVERLAY_MNEMONIC)
#undef QENT_OVERLAY_MNEMONIC
};

const char* const DefaultValueUnits[OVERLAY_COUNT] = {
#define QENT_OVERLAY_UNIT(mnemonic, unit) unit,
    QENT_OVERLAY_CATALOGUE(QENT_OVERLAY_UNIT)
#undef QENT_OVERLAY_UNIT
};

const char* const PointingModes[POINTING_MODE_COUNT] = {"UNDEFINED",   "INERTIAL", "TRACK",    "GROUND_TRACK",
                                                        "LIMB",        "VELOCITY", "SPECULAR", "TERMINATOR",
                                                        "ILLUM_POINT", "CAPTURE",  "GSEP",     "SPICE"};

}  // namespace Overlays
