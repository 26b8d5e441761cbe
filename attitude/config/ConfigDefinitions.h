#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Identifiers, value types and records of the attitude module's parameters.
namespace sims {
namespace ConfigDefinitions {

enum ParameterID_e : int32_t {
  PID_ER_MAXNROFMESSAGES = 0,
  PID_ER_SEVERITYTHRESHOLD = 1,
  PID_SC_INERTIA = 2,
  PID_RW_SC2RW = 3,
  PID_RW_SCANGMOMMAX = 4,
  PID_SE_SLEWNROFSEG = 5,
  PID_SE_SLEWPATH = 6,
  PID_SE_SUNREFPERCENT = 7,
  PID_SE_DURATIONMIN = 8,
  PID_SE_DURATIONMAX = 9,
  PID_SE_ACCURACY = 10,
  PID_SE_MARGINPERCENT = 11,
  PID_SE_MARGINDELTA = 12,
  PID_SE_REPORT_SLEW_SOLUTION = 13,
  PID_SE_SLEW_SOLUTION_ACCURACY = 14,
  PID_SE_REPORT_COMPOSITE_SLEW_SOLUTION = 15,
  PID_AG_DURATIONMIN = 16,
  PID_AG_PROFILETIMESTEP = 17,
  PID_AG_SETTLINGTIMEBEFORE = 18,
  PID_AG_SETTLINGTIMEAFTER = 19,
  PID_AG_COMPSETTLINGTIMEBEFORE = 20,
  PID_AG_COMPSETTLINGTIMEAFTER = 21,
  PID_AG_GAPDURATIONMIN = 22,
  PID_AG_FILLGAPSSTARTANDEND = 23,
  PID_AG_MERGEBLOCKSWITHDEFAULTBLOCK = 24,
  PID_AG_SOLARARRAYSDIR = 25,
  PID_AG_GENCKDATATYPE = 26,
  PID_AC_POINTINGDURATIONMIN = 27,
  PID_AC_SLEWDURATIONMIN = 28,
  PID_AC_GSEPSLEWDURATIONMIN = 29,
  PID_AC_COMPOSITEDURATIONMIN = 30,
  PID_AC_FLIPDURATION = 31,
  PID_AC_FLIPMARGIN = 32,
  PID_AC_FLIPACCELERATION = 33,
  PID_AC_WOLDURATION = 34,
  PID_AC_COMPOSITETIMEBEFORE = 35,
  PID_AC_COMPOSITETIMEAFTER = 36,
  PID_AC_CHECKTIMESTEP = 37,
  PID_AC_SCANGVELMAX = 38,
  PID_AC_SCANGVELMAXAXIS = 39,
  PID_AC_SCANGACCMAX = 40,
  PID_AC_SCANGACCMAXAXIS = 41,
  PID_AC_RWTORQUEMIN = 42,
  PID_AC_RWTORQUEMAX = 43,
  PID_AC_RWEXCURSIONMIN = 44,
  PID_AC_RWEXCURSIONMAX = 45,
  PID_AC_RW_WMM_ENABLED = 46,
  PID_AC_RW_WMM_RESET_ON_ERROR = 47,
  PID_AC_RW_WMM_MOMENTUMMIN = 48,
  PID_AC_RW_WMM_MOMENTUMMAX = 49,
  PID_AC_RW_WMM_MOMENTUMINIT = 50,
  PID_AC_RW_WMM_MAXASSMOMENTUM = 51,
  PID_AC_RW_WMM_TORQUEMIN = 52,
  PID_AC_RW_WMM_TORQUEMAX = 53,
  PID_AC_RW_WMM_GGT_TGT_OBJ = 54,
  PID_AC_RW_WMM_GGT_METHOD = 55,
  PID_AC_SA_ROT_ZREF = 56,
  PID_AC_SA_ROT_MAX = 57,
  PID_AC_SA_ROT_MIN = 58,
  PID_AC_HGAELANGMIN = 59,
  PID_AC_HGAELANGMAX = 60,
  PID_AC_HGAELANGVELMAX = 61,
  PID_AC_HGAELANGACCMAX = 62,
  PID_AC_HGAAZANGMIN = 63,
  PID_AC_HGAAZANGMAX = 64,
  PID_AC_HGAAZANGVELMAX = 65,
  PID_AC_HGAAZANGACCMAX = 66,
  PID_AC_HGASHADEMASK = 67,
  PID_AC_HGAPLUMEMASK = 68,
  PID_AC_HGAREPOSDURATION = 69,
  PID_AC_HGAREPOSDURATIONMIN = 70,
  PID_AC_HGA2SC = 71,
  PID_AC_MGAELANGMIN = 72,
  PID_AC_MGAELANGMAX = 73,
  PID_AC_MGAELANGVELMAX = 74,
  PID_AC_MGAELANGACCMAX = 75,
  PID_AC_MGAAZANGMIN = 76,
  PID_AC_MGAAZANGMAX = 77,
  PID_AC_MGAAZANGVELMAX = 78,
  PID_AC_MGAAZANGACCMAX = 79,
  PID_AC_MGA2SC = 80,
  PID_AC_MGAFOV = 81,
  PID_AC_MGADEFAULTREQUEST = 82,
  PID_AC_SKIPSLEWBLOCKS = 83,
  PID_AC_SKIPMAINTBLOCKS = 84,
  PID_EW_COMPUTETIMESTEP = 85,
  PID_EW_PROFILETIMESTEP = 86,
  PID_ED_USECACHE = 87,
  PID_ED_USEBUFFER = 88,
  PID_ED_NOTINBUFFERERROR = 89,
  PID_ED_GENERATETIMESTEP = 90,  PID_TOTAL = 91
};

enum ParameterType_e : int32_t {
  PT_BOOL = 0,
  PT_INT = 1,
  PT_DOUBLE = 2,
  PT_STRING = 3,
  PT_SEVERITY = 4,
  PT_SLEWFIT = 5,
  PT_SLEWPATH = 6,
  PT_VEC3 = 7,
  PT_MAT33 = 8,
  PT_VECRW = 9,
  PT_MATRW = 10,
  PT_MASK = 11,
  PT_TOTAL = 12
};

enum SlewFit_e : int32_t { SF_1SEGMENT = 1, SF_3SEGMENT = 3 };

enum SlewPath_e : int32_t {
  SP_SUN_LINE_MX = 0,
  SP_SUN_LINE_PX = 1,
  SP_EIGEN_AXIS = 2,
  SP_SUN_LINE_XY_MX = 3,
  SP_NORMAL_TO_X_AVOID_PY = 10,
  SP_NORMAL_TO_X_AVOID_MY = 11,
  SP_NORMAL_TO_X_AVOID_PZ = 12,
  SP_NORMAL_TO_X_AVOID_MZ = 13,
  SP_NORMAL_TO_Y_AVOID_PX = 14,
  SP_NORMAL_TO_Y_AVOID_MX = 15,
  SP_NORMAL_TO_Y_AVOID_PZ = 16,
  SP_NORMAL_TO_Y_AVOID_MZ = 17,
  SP_NORMAL_TO_Z_AVOID_PX = 18,
  SP_NORMAL_TO_Z_AVOID_MX = 19,
  SP_NORMAL_TO_Z_AVOID_PY = 20,
  SP_NORMAL_TO_Z_AVOID_MY = 21,
  SP_NADIR_PX = 22,
  SP_NADIR_MX = 23,
  SP_NADIR_PY = 24,
  SP_NADIR_MY = 25,
  SP_NADIR_PZ = 26,
  SP_NADIR_MZ = 27,
  SP_CONSTANT_ROLL = 28,
  SP_EIGEN_AXIS2 = 29
};

// Sense of a slew's main rotation; any code other than those named acts as
// short.
enum SlewDir_e : int32_t { SD_NEGATIVE = -1, SD_POSITIVE = 1, SD_SHORT = 2, SD_LONG = 3 };

// Name of a slew path ("sunLinePX" for codes without one).
std::string slewPathToStr(SlewPath_e path);
// "negative", "positive", "long", or "short" for every other code.
std::string slewDirToStr(SlewDir_e direction);

// Pointing-request dialect of the module.
enum Mission_e : int32_t { MISSION_GENERIC = 0, MISSION_QYRANTE = 1, MISSION_TAQUOLE = 2, MISSION_ZORIX = 3, MISSION_ZAV = 4 };

constexpr int kStringValueSize = 256;
constexpr int kMaxStringValueLength = kStringValueSize - 1;

struct MaskCoord_s {
  double azimuth;
  double elevation;
};

// One parameter value. The value area is shared by all types and read
// according to `type`; the mask list is used only by PT_MASK.
struct ParameterValue_s {
  ParameterID_e id;
  ParameterType_e type;
  union {
    bool boolValue;
    int32_t intValue;
    double doubleValue;
    char stringValue[kStringValueSize];
    double vec3Value[3];
    double mat33Value[3][3];
    double vecRwValue[4];
    double matRwValue[4][3];
  };
  std::vector<MaskCoord_s> maskValue;

  ParameterValue_s() : id(static_cast<ParameterID_e>(0)), type(PT_BOOL), stringValue{} {}
  ParameterValue_s(ParameterID_e valueId, ParameterType_e valueType) : id(valueId), type(valueType), stringValue{} {}

  // Back to the cleared state: id, type and value area zero, no mask.
  void clear() { *this = ParameterValue_s(); }
};

struct ParameterInfo_s {
  ParameterID_e id;
  char description[80];
  ParameterType_e type;
  char unit[16];
  bool minIntDefined;
  int32_t minInt;
  bool maxIntDefined;
  int32_t maxInt;
  bool minDoubleDefined;
  double minDouble;
  bool maxDoubleDefined;
  double maxDouble;
};

// The constant description of every parameter, in identifier order.
extern const ParameterInfo_s ParameterInfoListData[PID_TOTAL];
// Labels used in messages, indexed by identifier and by type.
extern const char* const ParameterIdLabel[PID_TOTAL];
extern const char* const ParameterTypeLabel[PT_TOTAL];

}  // namespace ConfigDefinitions
}  // namespace sims
