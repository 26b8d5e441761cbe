// Keywords of the field-of-view and area sections.
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

const char* const kEdgeName[4] = {"left", "right", "bottom", "top"};
const char* const kPixels = "pixels";
const char* const kDegrees = "degrees";

void itemErrorFormat(const DRSyntaxItem_t* item, const std::string& format, const char* text) {
  DRItemError(item, format.c_str(), text);
}

void readVector(double* vector, DRSyntaxItem_t** items) {
  for (int i = 0; i < 3; ++i) vector[i] = DRReadValue(items[i], "");
}

// One or two angles in degrees.
void readAngles(double* angles, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRPropagateUnits(nrOfItems, items);
  angles[0] = DRReadItemValue(keyword, items, 0);
  if (nrOfItems > 1) angles[1] = DRReadItemValue(keyword, items, 1);
}

void readPixels(DRFOV_t* fov, int nrOfItems, DRSyntaxItem_t** items) {
  YRKCheckIfInt(items[0]->text, &fov->pixelWidth);
  if (fov->pixelWidth < 1) {
    DRItemError(items[0], "Invalid geometric pixel width %s", items[0]->text);
    DR_NOTE("Pixel value shall be a positive value");
    return;
  }
  if (nrOfItems < 2) return;
  YRKCheckIfInt(items[1]->text, &fov->pixelHeight);
  if (fov->pixelHeight < 1) {
    DRItemError(items[1], "Invalid geometric pixel height %s", items[1]->text);
    DR_NOTE("Pixel value shall be a positive value");
  }
}

class SubViewReader {
 public:
  SubViewReader(DRFOV_t* fov, int nrOfItems, DRSyntaxItem_t** items) : fov_(fov), count_(nrOfItems), items_(items) {}

  void run() {
    fov_->subView[DR_EDGE_LEFT].edgeType = DR_EDGE_CONST;
    fov_->subView[DR_EDGE_RIGHT].edgeType = DR_EDGE_CONST;
    for (int edge = DR_EDGE_LEFT; edge <= DR_EDGE_TOP; ++edge) {
      if (edge == DR_EDGE_BOTTOM && position_ >= count_) break;
      if (!readEdge(edge)) return;
      if (edge != DR_EDGE_LEFT && !propagate(edge)) return;
    }
    for (int edge = DR_EDGE_LEFT; edge <= DR_EDGE_TOP; ++edge) {
      const DRFOVEdge_t& entry = fov_->subView[edge];
      if (entry.edgeType == DR_EDGE_CONST && entry.unit[0] == '\0') {
        DRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "No explicit unit defined for %s value",
                            kEdgeName[edge]);
        return;
      }
    }
  }

 private:
  bool readEdge(int edge) {
    DRFOVEdge_t& entry = fov_->subView[edge];
    entry.edgeType = DR_EDGE_CONST;
    int type = 0;
    if (DRCheckEnumeration(items_[position_]->text, DR_ENUM_FOV_EDGE_TYPE, &type)) {
      entry.edgeType = type;
      ++position_;
    }
    if (position_ >= count_) return false;
    const DRSyntaxItem_t* item = items_[position_++];
    if (!DRCheckIfLabelItem(item, 1)) return false;
    if (entry.edgeType == DR_EDGE_SP) {
      if (!DRCheckIfHasUnit(item, 1)) return false;
      YRKSafeStrCopy(entry.parameter, sizeof entry.parameter, item->text);
      entry.unit[0] = '\0';
      return true;
    }
    double number = 0.0;
    if (!YRKCheckIfReal(item->text, &number)) {
      itemErrorFormat(item, std::string("Invalid FOV sub-view ") + kEdgeName[edge] + " value %s", item->text);
      return false;
    }
    writtenUnit_[edge] = item->hasUnit != 0 ? item->unit : "";
    if (item->hasUnit == 0) {
      entry.value = number;
      entry.unit[0] = '\0';
    } else if (YRKCompareLabels(item->unit, kPixels)) {
      if (number < 0.0) {
        itemErrorFormat(item, std::string("Negative ") + kEdgeName[edge] + " pixel value %s not allowed", item->text);
        return false;
      }
      entry.value = number;
      YRKSafeStrCopy(entry.unit, sizeof entry.unit, kPixels);
    } else {
      YRKSafeStrCopy(entry.unit, sizeof entry.unit, kDegrees);
      if (!YRKConvertValue(item->unit, kDegrees, &entry.value, number)) {
        itemErrorFormat(item, std::string("Incompatible FOV sub-view ") + kEdgeName[edge] + " unit %s", item->unit);
        return false;
      }
    }
    lastLine_ = item->lineNumber;
    return true;
  }

  // A unit written on a later edge applies to the earlier edges without one.
  bool propagate(int edge) {
    const DRFOVEdge_t& source = fov_->subView[edge];
    if (source.edgeType != DR_EDGE_CONST || source.unit[0] == '\0') return true;
    const bool pixels = YRKCompareLabels(source.unit, kPixels) != 0;
    for (int earlier = edge - 1; earlier >= DR_EDGE_LEFT; --earlier) {
      DRFOVEdge_t& target = fov_->subView[earlier];
      if (target.edgeType != DR_EDGE_CONST || target.unit[0] != '\0') break;
      if (pixels) {
        if (target.value < 0.0) {
          DRSetExplicitLineNumber(lastLine_);
          DRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "Negative %s pixel value %g not allowed",
                              kEdgeName[earlier], target.value);
          return false;
        }
        YRKSafeStrCopy(target.unit, sizeof target.unit, kPixels);
      } else {
        YRKConvertValue(writtenUnit_[edge].c_str(), kDegrees, &target.value, target.value);
        YRKSafeStrCopy(target.unit, sizeof target.unit, kDegrees);
      }
    }
    return true;
  }

  DRFOV_t* fov_;
  int count_;
  DRSyntaxItem_t** items_;
  int position_ = 0;
  int lastLine_ = 0;
  std::string writtenUnit_[4];
};

void readAngle(DRFOVAngle_t& angle, const char* name, int nrOfItems, DRSyntaxItem_t** items) {
  angle.angleType = DR_FOV_ANGLE_CONST;
  int position = 0;
  int type = 0;
  if (nrOfItems > 1 && DRCheckEnumeration(items[0]->text, DR_ENUM_FOV_ANGLE_TYPE, &type)) {
    angle.angleType = type;
    position = 1;
  }
  const DRSyntaxItem_t* item = items[position];
  if (!DRCheckIfLabelItem(item, 1)) return;
  if (angle.angleType == DR_FOV_ANGLE_CONST) {
    double number = 0.0;
    if (!YRKCheckIfReal(item->text, &number)) {
      itemErrorFormat(item, std::string("Invalid FOV ") + name + " value %s", item->text);
      return;
    }
    if (item->hasUnit == 0) {
      angle.value = number;
    } else if (!YRKConvertValue(item->unit, kDegrees, &angle.value, number)) {
      itemErrorFormat(item, std::string("Incompatible FOV ") + name + " unit %s", item->unit);
    }
    return;
  }
  if (!DRCheckIfHasUnit(item, 1)) return;
  char* label = angle.angleType == DR_FOV_ANGLE_SP ? angle.sourceLabel : angle.stateLabel;
  YRKSafeStrCopy(label, DR_LABEL_SIZE, item->text);
}

// "FOV_active" (MODE or MS states) and "FOV_imaging" (MS or ACTION states).
void readStates(DRFOVState_t**& list, int& count, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  const bool active = keyword == DR_KW_FOV_ACTIVE;
  const char* keywordLabel = DRDataKeyword[keyword].label;
  DRFreeList(list, count, +[](DRFOVState_t* state) { DRFreeMemory(state); });
  int position = 0;
  while (position < nrOfItems) {
    const DRSyntaxItem_t* word = items[position++];
    int type = 0;
    if (!DRCheckEnumeration(word->text, DR_ENUM_FOV_STATE, &type)) {
      DRSetExplicitLineNumber(word->lineNumber);
      DR_ERROR("Invalid FOV state %s on keyword %s", word->text, keywordLabel);
      DR_NOTE(active ? "FOV active state shall be <MODE|MS>" : "FOV imaging state shall be <MS|ACTION>");
      return;
    }
    const int remaining = nrOfItems - position;
    DRSetExplicitLineNumber(word->lineNumber);
    if ((type == DR_FOV_STATE_MODE && !active) || (type == DR_FOV_STATE_ACTION && active)) {
      DR_ERROR(type == DR_FOV_STATE_MODE ? "Keyword %s state MODE not allowed" : "Keyword %s state ACTION not allowed",
               keywordLabel);
      return;
    }
    const int needed = type == DR_FOV_STATE_MS ? 2 : 1;
    if (remaining < needed) {
      DR_ERROR(type == DR_FOV_STATE_MS     ? "Keyword %s state MS expects 2 labels"
               : type == DR_FOV_STATE_MODE ? "Keyword %s state MODE expects 1 label"
                                           : "Keyword %s state ACTION expects 1 label",
               keywordLabel);
      return;
    }
    DRFOVState_t* state = DRNewRecord(list, count);
    if (state == nullptr) return;
    state->stateType = type;
    if (type == DR_FOV_STATE_MODE) {
      YRKSafeStrCopy(state->mode, sizeof state->mode, items[position]->text);
    } else if (type == DR_FOV_STATE_ACTION) {
      YRKSafeStrCopy(state->action, sizeof state->action, items[position]->text);
    } else {
      YRKSafeStrCopy(state->module, sizeof state->module, items[position]->text);
      YRKSafeStrCopy(state->moduleState, sizeof state->moduleState, items[position + 1]->text);
    }
    position += needed;
  }
}

void processFOVKeyword(DRFOV_t* fov, int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  switch (keyword) {
    case DR_KW_FOV_LOOKAT:
      readVector(fov->lookAt, items);
      break;
    case DR_KW_FOV_UPVECTOR:
      readVector(fov->upVector, items);
      break;
    case DR_KW_FOV_TYPE:
      DRCheckEnumeration(items[0]->text, DR_ENUM_FOV_TYPE, &fov->fovType);
      break;
    case DR_KW_FOV_ALGORITHM:
      YRKSafeStrCopy(fov->algorithm, sizeof fov->algorithm, items[0]->text);
      for (int i = 1; i < nrOfItems && i < 3; ++i) fov->algorithmParameter[i - 1] = DRReadValue(items[i], "");
      break;
    case DR_KW_FOV_GEOMETRIC_ANGLES:
      readAngles(fov->geometricAngle, keyword, nrOfItems, items);
      break;
    case DR_KW_FOV_GEOMETRIC_PIXELS:
      readPixels(fov, nrOfItems, items);
      break;
    case DR_KW_FOV_SUB_VIEW:
      SubViewReader(fov, nrOfItems, items).run();
      break;
    case DR_KW_FOV_STRAYLIGHT_ANGLES:
      readAngles(fov->straylightAngle, keyword, nrOfItems, items);
      break;
    case DR_KW_FOV_STRAYLIGHT_DURATION:
      fov->straylightDuration = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_FOV_ACTIVE:
      readStates(fov->active, fov->nrOfActive, keyword, nrOfItems, items);
      break;
    case DR_KW_FOV_IMAGE_TIMING:
      DRCheckEnumeration(items[0]->text, DR_ENUM_FOV_TIMING, &fov->imageTiming);
      break;
    case DR_KW_FOV_IMAGING:
      readStates(fov->imaging, fov->nrOfImaging, keyword, nrOfItems, items);
      break;
    case DR_KW_FOV_PITCH:
      readAngle(fov->pitch, "pitch", nrOfItems, items);
      break;
    case DR_KW_FOV_YAW:
      readAngle(fov->yaw, "yaw", nrOfItems, items);
      break;
    case DR_KW_FOV_ROLL:
      readAngle(fov->roll, "roll", nrOfItems, items);
      break;
    default:
      break;
  }
}

void processAreaKeyword(DRArea_t* area, int keyword, DRSyntaxItem_t** items) {
  switch (keyword) {
    case DR_KW_AREA_ORIENTATION:
      readVector(area->orientation, items);
      break;
    case DR_KW_AREA_LIGHTING_ANGLE:
      area->lightingAngle = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_AREA_LIGHTING_DURATION:
      area->lightingDuration = DRReadItemValue(keyword, items, 0);
      break;
    default:
      break;
  }
}

const char* description(int nrOfItems, DRSyntaxItem_t** items) { return nrOfItems > 1 ? items[1]->text : ""; }

}  // namespace

void DRProcessFOVKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment == nullptr) return;
  if (keyword == DR_KW_FOV) {
    DRFOV_t* fov = DRAddFOV(experiment, items[0]->text);
    if (fov == nullptr) return;
    DRKeepPosition(fov, items[0]);
    YRKSafeStrCopy(fov->description, sizeof fov->description, description(nrOfItems, items));
    DRCurrent.fovPtr = fov;
  } else if (keyword == DR_KW_AREA) {
    DRArea_t* area = DRAddArea(experiment, items[0]->text);
    if (area == nullptr) return;
    YRKSafeStrCopy(area->description, sizeof area->description, description(nrOfItems, items));
    DRCurrent.areaPtr = area;
  } else if (DRDataKeyword[keyword].section == DR_SECTION_AREA) {
    if (DRCurrent.areaPtr != nullptr) processAreaKeyword(DRCurrent.areaPtr, keyword, items);
  } else if (DRCurrent.fovPtr != nullptr) {
    processFOVKeyword(DRCurrent.fovPtr, keyword, nrOfItems, items);
  }
}
