// Current settings with their definitions and defaults; no reporting here, so
// readers of the settings link nothing else of the reader.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Keeps the current value of every setting, built from two constant tables: this one gives the
// type, CRDataSetValue the default. CRSettingsDefaults fills CRSetting from both and clears the
// found marks, and the two getters call it on the first read if it has not run yet. The handler of
// the Setting keyword then overwrites single values without checking that the defaults are in
// place. So CRSettingsDefaults has to run before the first Setting line is handled, or the first
// getter call would put the defaults back over the configured values.
const CRValueDef_t CRDataSetting[CR_NR_OF_SETTINGS] = {
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_UNSIGNED, "", 0}, {CR_VALUE_UNSIGNED, "", 0}, {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_UNSIGNED, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
    {CR_VALUE_BOOLEAN, "", 0}, {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},  {CR_VALUE_BOOLEAN, "", 0},
};

// Entry i is the default of entry i in CRDataSetting, so a setting has to be added or removed at
// the same position in both tables. Apart from the booleans there are three unsigned settings, at
// index 85, 86 and 101, in both. A list that is too short still compiles, because the language
// fills the remaining entries with zeros, so a forgotten default goes unnoticed.
const CRValue_t CRDataSetValue[CR_NR_OF_SETTINGS] = {
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_UNSIGNED, 0, 0u, 0, 0.0}, {CR_VALUE_UNSIGNED, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_UNSIGNED, 0, 3u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0}, {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},  {CR_VALUE_BOOLEAN, 0, 0u, 0, 0.0},
    {CR_VALUE_BOOLEAN, 1, 0u, 0, 0.0},
};

// Static storage starts as zeros, so code that reads this array directly before CRSettingsDefaults
// has run sees zeros and not the defaults; only the two getters install them on demand.
CRSetting_t CRSetting[CR_NR_OF_SETTINGS];
// Becomes 1 once a Setting line has named the setting, which is how a second line for it is
// detected. A value of 1 does not mean that the configured value was accepted.
int CRSettingFound[CR_NR_OF_SETTINGS];

namespace {

// Set by CRSettingsDefaults whether it is called directly or through a getter, so that later reads
// do not install the defaults again and wipe the configured values.
bool installed = false;

// Looks the value up at each call instead of keeping a copy, so a changed setting shows in the
// next call. It reads uintValue without checking the type, so the definition at this index has to
// stay unsigned.
unsigned dayDigits() { return CRSetting[NUMBER_OF_DAY_DIGITS].value.uintValue; }

}  // namespace

// Installs the defaults; settings read before any initialisation see them too.
void CRSettingsDefaults() {
  // Each call rebuilds all entries, so calling this again after a configuration has been read
  // drops the configured values and returns to the defaults.
  for (int i = 0; i < CR_NR_OF_SETTINGS; ++i) {
    CRSetting[i].index = i;
    // The type comes from the definition, and every value member starts at zero, so nothing of an
    // earlier value survives. The type written in CRDataSetValue is not read here, so a mismatch
    // between the tables would pass without a message.
    CRSetting[i].value = CRValue_t{static_cast<int>(CRDataSetting[i].type), 0, 0u, 0, 0.0};
    // Only the member that belongs to the type is copied. A setting of another type would keep
    // zero as its default until a line like these two is added for it.
    if (CRDataSetting[i].type == CR_VALUE_BOOLEAN) CRSetting[i].value.boolValue = CRDataSetValue[i].boolValue;
    // For index 101 the default is 3u, so uintValue becomes 3 while boolValue stays 0.
    if (CRDataSetting[i].type == CR_VALUE_UNSIGNED) CRSetting[i].value.uintValue = CRDataSetValue[i].uintValue;
    // Without this, a second configuration read after a reset would have its settings refused as
    // duplicates.
    CRSettingFound[i] = 0;
  }
  // Registered after the loop, so the function cannot be called through this source while the
  // array is still being filled for the first time.
  YRKSetDayDigitsSource(dayDigits);
  installed = true;
}

// An index out of range leaves the caller's value untouched and reports nothing, so a caller that
// cannot vouch for its index should preset the value. The pointer itself is not checked.
void CRGetSetting(int index, CRValue_t* value) {
  if (index < 0 || index >= CR_NR_OF_SETTINGS) return;
  if (!installed) CRSettingsDefaults();
  *value = CRSetting[index].value;
}

// Returns 0 for an index out of range, which a caller cannot tell from a setting that is off. The
// type is not checked either: for the unsigned setting at index 101 the defaults give 0 here,
// although its value is 3.
YRKBool_t CRGetYRKBooleanSetting(int index) {
  if (index < 0 || index >= CR_NR_OF_SETTINGS) return 0;
  // Comes before the array access, because the entry would otherwise still hold its initial zero
  // and a setting that defaults to on would read as off.
  if (!installed) CRSettingsDefaults();
  return CRSetting[index].value.boolValue;
}
