// The "Setting" keyword.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"

// Stores one Setting line: item one picks the setting, item two is checked against its definition,
// and a repeated setting is refused.
void CRHandleSetting(int, int, CRSyntaxItem_t** items) {
  const int index = CRGetEnumerationCode(CR_ENUM_SETTING_NAME, CRItemText(items, 0));
  if (index < 0) return;
  const char* label = CRGetEnumerationLabel(CR_ENUM_SETTING_NAME, index);
  if (CRSettingFound[index] != 0) {
    CR_ERROR("Setting %s defined multiple times", label);
    return;
  }
  // Marked before the value check, so a refused value still uses up the setting.
  CRSettingFound[index] = 1;
  CRValue_t value = CRSetting[index].value;
  if (!CRCheckIfConfigValue(items[1], &CRDataSetting[index], &value)) return;
  CRSetting[index].value = value;
}
