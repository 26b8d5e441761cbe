// The built-in table and enumeration definitions and the interface-version
// adjustments derived from the engine settings.
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTableDefinitions.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Filled by MHBuildEffectiveDefinitions; until its first call the entries are zero, with no
// fields. Indexed by table id.
MHTableDef_t MHTableDef[MH_NR_OF_TABLES];
// Indexed by the number that follows "e" in the table layouts.
MHEnumDef_t MHEnumDef[MH_NR_OF_ENUMS];

namespace {

// Each table: name, key field and its fields, one per word: a type letter and
// the maximum length, or "e" and the enumeration number.
struct TableLayout {
  const char* name;
  // Position of the key field, counted from 0. "css" and "sdf" are listed twice with the same
  // fields, once with key 0 and once with key 4.
  int keyField;
  const char* fields;
};

// The order must follow the table ids, because buildTable uses the id as index. "t8 t24 e0" gives
// three fields: two of type t with at most 8 and 24 characters, and one limited to the values of
// enumeration 0.
const TableLayout kTables[MH_NR_OF_TABLES] = {
    {"vdf", 0, "t8 t32 u5 u5 u5"},
    {"tcp", 0, "t8 t24"},
    {"pcpc", 0, "t8 t24 e0"},
    {"pcdf", 0, "t8 t24 e1 u4 u4 t8 t10 e2"},
    {"ccf", 0, "t8 t40 t64 t8 e3 t8 u3 u3 u5 u3 e4 e5 e6 e7 u3 e8 u2 t8 u5 u2 u5"},
    {"cpc", 0, "t8 t24 u2 u5 e9 e10 t4 e11 n10 n10 n10 e12 t17 e13 u5 t256 e14"},
    {"cdf", 0, "t8 e15 t24 u4 u4 u2 t8 e16 t248 t8"},
    {"ptv", 0, "t8 t8 e17 t17"},
    {"csf", 0, "t8 t24 t64 e18 u3 u3 e19 e20 e21 u3 t17 t32 t10 t17 t8 u5"},
    {"css", 0, "t8 t32 u5 e22 t8 u3 e23 e24 r8 r17 e25 e26 e27 e28 e29 e30 e31 e32"},
    {"css", 4, "t8 t32 u5 e22 t8 u3 e23 e24 r8 r17 e25 e26 e27 e28 e29 e30 e31 e32"},
    {"sdf", 0, "t8 u5 t8 u4 t8 e33 e34 t17 t8 u4"},
    {"sdf", 4, "t8 u5 t8 u4 t8 e33 e34 t17 t8 u4"},
    {"csp", 0, "t8 t8 u3 t24 u2 u5 e35 e36 e37 e38 t17 e39 n10 n10 n10 t4"},
    {"cvs", 0, "u5 e40 e41 u5 u5 u10 u5"},
    {"cve", 0, "u5 t8 e42 t17 t17 e43"},
    {"cvp", 0, "t8 e44 u5"},
    {"pst", 0, "t8 t24"},
    {"psv", 0, "t8 t8 t24"},
    {"cps", 0, "t8 t8 u4"},
    {"pvs", 0, "t8 t8 t8 e45 t17 u4"},
    {"psm", 0, "t8 e46 t8"},
    {"cca", 0, "n10 t24 e47 e48 e49 t4 u4"},
    {"ccs", 0, "n10 t17 t17"},
    {"paf", 0, "n10 t24 e50 u3"},
    {"pas", 0, "n10 t248 n248"},
    {"prf", 0, "n10 t40 e51 e52 e53 u3 t4"},
    {"prv", 0, "n10 t17 t17"},
    {"txp", 0, "n10 n14 n14 t14"},
};

// Each character is one allowed value and its position becomes the value's number: "YN" gives Y 0
// and N 1, "NY" the reverse. Order within a string therefore matters, as does the order of the
// strings. No entry may be missing, since strlen is called on each.
const char* const kEnums[MH_NR_OF_ENUMS] = {"IU",
                                            "FATSKPO",
                                            "DHO",
                                            "YN",
                                            "AFSN",
                                            "NY",
                                            "GLSBN",
                                            "RUOACN",
                                            "YN",
                                            "AIURTD",
                                            "DHO",
                                            "CTBAPN",
                                            "RE",
                                            "YN",
                                            "BL",
                                            "AFE",
                                            "REDT",
                                            "RE",
                                            "YBN",
                                            "YNB",
                                            "AFSN",
                                            "NY",
                                            "CSTFP",
                                            "YN",
                                            "RA",
                                            "RA",
                                            "SME",
                                            "SME",
                                            "GLSBFTN",
                                            "RUOAC",
                                            "YN",
                                            "YN",
                                            "YN",
                                            "FE",
                                            "REFPSD",
                                            "AIURTD",
                                            "DHO",
                                            "CSP",
                                            "RE",
                                            "CTBAPN",
                                            "AS0123456789C",
                                            "RV",
                                            "REC",
                                            "BS",
                                            "CSA",
                                            "RE",
                                            "CS",
                                            "IUR",
                                            "IUR",
                                            "DHO",
                                            "IUR",
                                            "RE",
                                            "AIURTD",
                                            "DHO"};

// The position of a letter is the field type stored: t is 0, n 1, u 2, e 3, r 4 and s 5. The order
// must agree with the MH_FIELD constants.
const char* typeLetters = "tnuers";

// Clears the entry first, so adjustments of an earlier build do not linger. Fields beyond
// MH_MAX_FIELDS are ignored.
void buildTable(int id) {
  MHTableDef_t& table = MHTableDef[id];
  std::memset(&table, 0, sizeof table);
  table.tableId = id;
  YRKSafeStrCopy(table.tableName, sizeof table.tableName, kTables[id].name);
  table.keyField = kTables[id].keyField;
  const char* c = kTables[id].fields;
  while (*c != '\0' && table.nrOfFields < MH_MAX_FIELDS) {
    MHFieldDef_t& field = table.fieldDefs[table.nrOfFields];
    field.fieldNr = table.nrOfFields;
    // Each word must begin with one of the type letters, as the result of strchr is used without a
    // test for null.
    field.fieldType = static_cast<int>(std::strchr(typeLetters, *c) - typeLetters);
    char* end = nullptr;
    // strtol leaves `end` behind the digits, where the scan goes on. For "u5 e40" it first reads 5
    // and stops at the space, then reads 40 as an enumeration number.
    const long number = std::strtol(c + 1, &end, 10);
    // MH_NR_OF_ENUMS, one past the last valid index, marks a field without an enumeration.
    field.enumIndex = field.fieldType == MH_FIELD_ENUM ? static_cast<int>(number) : MH_NR_OF_ENUMS;
    field.maxLength = field.fieldType == MH_FIELD_ENUM ? 0 : static_cast<int>(number);  // 0: no limit
    ++table.nrOfFields;
    c = end;
    while (*c == ' ') ++c;
  }
}

void setMax(int table, int field, int maximum) { MHTableDef[table].fieldDefs[field].maxLength = maximum; }

// A maximum of 0 keeps the present limit, so here it does not mean "no limit" as it does in the
// field itself.
void setType(int table, int field, int type, int maximum) {
  MHTableDef[table].fieldDefs[field].fieldType = type;
  if (maximum > 0) setMax(table, field, maximum);
}

// Shortens a table from its end. The dropped field entries keep their contents but lie outside the
// count.
void setFields(int table, int count) { MHTableDef[table].nrOfFields = count; }

// Limits shared by two of the version branches. Field 6 of MH_CVS becomes signed but keeps its
// maximum of 5.
void commonNewerLimits() {
  setMax(MH_CSF, 4, 5);
  setMax(MH_CSF, 5, 5);
  setMax(MH_CSP, 2, 5);
  setType(MH_CVS, 6, MH_FIELD_SIGNED, 0);
  setMax(MH_SDF, 7, 468);
  setMax(MH_SDF_BY_FIELD4, 7, 468);
  setMax(MH_CSP, 10, 468);
}

}  // namespace

// Builds the full definitions first and then narrows or widens them by the settings, so the order
// must stay. Each call starts from the built-in layouts again and can follow a change of settings.
void MHBuildEffectiveDefinitions() {
  for (int i = 0; i < MH_NR_OF_TABLES; ++i) buildTable(i);
  for (int i = 0; i < MH_NR_OF_ENUMS; ++i) {
    MHEnumDef[i].enumId = i;
    MHEnumDef[i].nrOfValues = static_cast<int>(std::strlen(kEnums[i]));
    // The values array must have room for the longest string, which has 13 characters.
    for (int k = 0; k < MHEnumDef[i].nrOfValues; ++k) MHEnumDef[i].values[k] = MHEnumValue_t{k, kEnums[i][k]};
  }
  CRValue_t major{};
  CRValue_t minor{};
  CRGetSetting(MDB_MIB_ICD_MAJOR_VER, &major);
  CRGetSetting(MDB_MIB_ICD_MINOR_VER, &minor);
  const bool longDescription = CRGetYRKBooleanSetting(MDB_LONG_CCF_DESCR) != 0;
  const bool ccsHack = CRGetYRKBooleanSetting(MDB_USE_ZJ_CCS_HACK) != 0;
  // Has to come before the version branches: for major version 7 the limit of this field is set
  // back to 40 whatever this setting says, while the 24 for MH_PRF stays.
  if (!longDescription) setMax(MH_CCF, 1, 24);
  if (!ccsHack) setMax(MH_PRF, 1, 24);
  if (major.uintValue == 7) {
    commonNewerLimits();
    setMax(MH_PAF, 3, 5);
    setMax(MH_CCF, 1, 40);
    setMax(MH_CCS, 1, 468);
    setMax(MH_CCS, 2, 468);
    if (minor.uintValue >= 2) {
      // Both variants of the table must change together because they describe the same fields.
      // Field 8 grows from 8 to 17; field 9 already has 17.
      for (int table : {MH_CSS, MH_CSS_BY_FIELD4}) {
        setMax(table, 8, 17);
        setMax(table, 9, 17);
      }
    }
  } else if (CRGetYRKBooleanSetting(MDB_USE_MIB_ICD_V69) != 0 || ccsHack) {
    if (ccsHack) {
      // Cuts the last two of 17 fields here and the last of 7 below. commonNewerLimits still
      // changes field 6 of MH_CVS afterwards, which then lies outside the count.
      setFields(MH_CPC, 15);
      setFields(MH_CVS, 6);
    }
    commonNewerLimits();
  } else {
    // The remaining case uses shorter tables: MH_VDF, for example, keeps 2 of its 5 fields, and
    // MH_CCF loses its last one unless the setting keeps all 21.
    setFields(MH_VDF, 2);
    setFields(MH_CCF, CRGetYRKBooleanSetting(MDB_CCF_SUBSCH_DEF) != 0 ? 21 : 20);
    setFields(MH_CPC, 15);
    setFields(MH_CSF, 15);
    setFields(MH_SDF, 9);
    setFields(MH_SDF_BY_FIELD4, 9);
    setFields(MH_CVS, 6);
    setMax(MH_CCF, 8, 4);
    setMax(MH_CCF, 18, 4);
    // These fields are laid out as n10 and become unsigned with at most 4 digits, as do the
    // leading fields of the tables listed below.
    for (int field : {8, 9, 10}) setType(MH_CPC, field, MH_FIELD_UNSIGNED, 4);
    for (int field : {12, 13, 14}) setType(MH_CSP, field, MH_FIELD_UNSIGNED, 4);
    for (int table : {MH_CCA, MH_CCS, MH_PAF, MH_PAS, MH_PRF, MH_PRV}) setType(table, 0, MH_FIELD_UNSIGNED, 4);
  }
}
