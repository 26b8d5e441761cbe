#pragma once

#include <cstdint>

#include "interface/outputs/OverlayCatalogue.h"

// The data-pack overlay catalogue: the 256 named quantities a data-pack field
// may show, by identifier, with their mnemonics and default units.
namespace Overlays {

enum OverlayID_e : std::int32_t {
#define QENT_OVERLAY_ENUMERATOR(mnemonic, unit) mnemonic,
  QENT_OVERLAY_CATALOGUE(QENT_OVERLAY_ENUMERATOR)
#undef QENT_OVERLAY_ENUMERATOR
  // Not an overlay: a time field, or a mnemonic outside the catalogue.
  NO_OVERLAY
};

constexpr int OVERLAY_COUNT = 256;
static_assert(NO_OVERLAY == OVERLAY_COUNT, "the catalogue holds 256 overlays");

// Indexed by identifier.
extern const char* const OverlayMnemonics[OVERLAY_COUNT];
extern const char* const DefaultValueUnits[OVERLAY_COUNT];
// Indexed by a block definition's pointing mode, 0 to 11.
constexpr int POINTING_MODE_COUNT = 12;
extern const char* const PointingModes[POINTING_MODE_COUNT];

}  // namespace Overlays
