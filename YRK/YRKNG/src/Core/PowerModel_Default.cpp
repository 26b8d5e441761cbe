#include "YRK/YRKNG/src/Core/PowerModel_Default.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRKNG/src/Core/PowerModelDefinitions.h"

namespace yrkng {

void PowerModel_Default::updatePowerModel(double, TEValue3_t* total, double* power, bool* overdraw,
                                          bool* batteryOverdraw, bool* dodSoftLimit, bool* dodHardLimit) {
  CRValue_t record{};
  if (!CRGetResourceValue(CR_RES_TOTAL_POWER, nullptr, &record, nullptr)) return;
  double available = 0.0;
  PowerModelDefinitions::resourceValue(CR_RES_TOTAL_POWER, &available);
  *power += available;
  *overdraw = record.type == CR_VALUE_REAL && total->average > available;
  *batteryOverdraw = *dodSoftLimit = *dodHardLimit = false;
}

}  // namespace yrkng
