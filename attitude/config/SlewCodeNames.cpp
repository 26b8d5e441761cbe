#include "attitude/config/ConfigDefinitions.h"

namespace sims {
namespace ConfigDefinitions {

namespace {

struct SlewPathName {
  SlewPath_e path;
  const char* name;
};

const SlewPathName kSlewPathNames[] = {{SP_SUN_LINE_MX, "sunLineMX"},
                                       {SP_SUN_LINE_PX, "sunLinePX"},
                                       {SP_EIGEN_AXIS, "eigenAxis"},
                                       {SP_SUN_LINE_XY_MX, "sunLineXY_MY"},
                                       {SP_NORMAL_TO_X_AVOID_PY, "normal to X avoid +Y"},
                                       {SP_NORMAL_TO_X_AVOID_MY, "normal to X avoid -Y"},
                                       {SP_NORMAL_TO_X_AVOID_PZ, "normal to X avoid +Z"},
                                       {SP_NORMAL_TO_X_AVOID_MZ, "normal to X avoid -Z"},
                                       {SP_NORMAL_TO_Y_AVOID_PX, "normal to Y avoid +X"},
                                       {SP_NORMAL_TO_Y_AVOID_MX, "normal to Y avoid -X"},
                                       {SP_NORMAL_TO_Y_AVOID_PZ, "normal to Y avoid +Z"},
                                       {SP_NORMAL_TO_Y_AVOID_MZ, "normal to Y avoid -Z"},
                                       {SP_NORMAL_TO_Z_AVOID_PX, "normal to Z avoid +X"},
                                       {SP_NORMAL_TO_Z_AVOID_MX, "normal to Z avoid -X"},
                                       {SP_NORMAL_TO_Z_AVOID_PY, "normal to Z avoid +Y"},
                                       {SP_NORMAL_TO_Z_AVOID_MY, "normal to Z avoid -Y"},
                                       {SP_NADIR_PX, "nadir +X"},
                                       {SP_NADIR_MX, "nadir -X"},
                                       {SP_NADIR_PY, "nadir +Y"},
                                       {SP_NADIR_MY, "nadir -Y"},
                                       {SP_NADIR_PZ, "nadir +Z"},
                                       {SP_NADIR_MZ, "nadir -Z"},
                                       {SP_CONSTANT_ROLL, "constant roll"},
                                       {SP_EIGEN_AXIS2, "eigenAxis2"}};

}  // namespace

std::string slewPathToStr(SlewPath_e path) {
  for (const SlewPathName& entry : kSlewPathNames) {
    if (entry.path == path) return entry.name;
  }
  return "sunLinePX";
}

std::string slewDirToStr(SlewDir_e direction) {
  switch (direction) {
    case SD_NEGATIVE:
      return "negative";
    case SD_POSITIVE:
      return "positive";
    case SD_LONG:
      return "long";
    default:
      return "short";
  }
}

}  // namespace ConfigDefinitions
}  // namespace sims
