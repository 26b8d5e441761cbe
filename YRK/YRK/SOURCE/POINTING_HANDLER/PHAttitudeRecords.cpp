// Attitude records given as quaternions: the lines of custom pointing blocks
// (an event occurrence and a delta time per record) and of GSEP attitude files
// (dated records in TDB inside header-delimited blocks).
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHRequest.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

const int kRecordItems = 6;
const int kGSEPRecordItems = 5;
const char* const kGSEPHeader = "VOXA_NUR_KAB_ATTITUDE_FILE_VERSION";
const size_t kGSEPDateLength = 28;

bool isPlainLabel(const IRSyntaxItem_t* item) {
  return item->isLabel != 0 && item->hasValue == 0 && item->hasUnit == 0 && item->rawEng == IR_RAW_ENG_NONE &&
         item->isFixed == 0 && item->nrOfParameters == 0;
}

bool allPlainLabels(const IRSyntaxData_t* line) {
  for (int i = 0; i < line->nrOfItems; ++i)
    if (!isPlainLabel(line->items[i])) return false;
  return true;
}

// "name = value": an unquoted label with a value, no unit, qualifier or parameters.
bool isAssignment(const IRSyntaxItem_t* item) {
  return item->isLabel != 0 && item->hasValue != 0 && item->hasUnit == 0 && item->rawEng == IR_RAW_ENG_NONE &&
         item->isFixed == 0 && item->nrOfParameters == 0;
}

bool isKeyword(const IRSyntaxData_t* line, const char* keyword) {
  return line->nrOfItems == 1 && isPlainLabel(line->items[0]) && YRKCompareLabels(line->items[0]->text, keyword);
}

// A quaternion component: a real from -1 to 1.
bool component(const char* text, double* value) { return YRKCheckIfReal(text, value) && *value >= -1.0 && *value <= 1.0; }

IRCustomRecord_t* newRecord(IRCustomBlock_t* block) { return IRNewRecord(block->record, block->nrOfRecords); }

// EVTTYPE_EVTCOUNT: one "_", a type before it, a positive count after it.
bool eventItem(const char* text, char* label, int* count) {
  const char* separator = std::strchr(text, '_');
  if (separator == nullptr || separator == text || std::strchr(separator + 1, '_') != nullptr) return false;
  if (!YRKCheckIfInt(separator + 1, count) || *count <= 0) return false;
  const size_t length = static_cast<size_t>(separator - text);
  YRKSafeStrCopy(label, length + 1 < IR_LABEL_SIZE ? length + 1 : IR_LABEL_SIZE, text);
  return true;
}

bool customRecord(const IRSyntaxData_t* line, const IRFileLevelInfo_t* file) {
  IRSyntaxItem_t* const* items = line->items;
  char label[IR_LABEL_SIZE];
  int count = 0;
  if (!eventItem(items[0]->text, label, &count)) {
    IR_ERROR("Invalid custom pointing event %s", items[0]->text);
    IR_NOTE("Expected event format EVTTYPE_EVTCOUNT, with");
    IR_NOTE("event type being a valid event state label,");
    IR_NOTE("and event count being a positive integer value");
    return false;
  }
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double delta = 0;
  if (!YRKCheckIfDateTime(items[1]->text, &type, &format, &delta) || type != YRK_RELATIVE_TIME) {
    IR_ERROR("Invalid custom pointing delta time %s", items[1]->text);
    return false;
  }
  double quaternion[4];
  for (int i = 0; i < 4; ++i) {
    if (component(items[2 + i]->text, &quaternion[i])) continue;
    IR_ERROR("Invalid custom pointing quaternion %s", items[2 + i]->text);
    return false;
  }
  if (file->customBlockRefused != 0 || IRNrOfCustomBlocks == 0) return true;
  IRCustomRecord_t* record = newRecord(IRCustomBlock[IRNrOfCustomBlocks - 1]);
  if (record == nullptr) return false;
  record->timeKind = IR_EVENT_ENTRY;
  record->eventEntry = PHCountedEvent(label, count, delta, delta != 0.0 ? 1 : 0);
  std::memcpy(record->quaternion, quaternion, sizeof quaternion);
  return record->eventEntry != nullptr;
}

// The GSEP state of the file level: file error, header found, block error, in
// block header and in block data.
class GSEPFile {
 public:
  explicit GSEPFile(IRFileLevelInfo_t* file) : f_(file) {}

  void line(const IRSyntaxData_t* line) {
    const int n = line->nrOfItems;
    if (n == kGSEPRecordItems) return record(line);
    if (n > 2 || !shortLine(line)) {
      IR_ERROR("Invalid format of GSEP pointing record");
      IR_NOTE("Expected %d items found %d", kGSEPRecordItems, n);
    }
  }

 private:
  bool inBlock() const { return f_->gsepBlockStarted != 0 || f_->gsepDataFound != 0; }

  void setData(YRKBool_t data) {
    f_->gsepDataFound = data;
    f_->gsepMetaStopFound = data;
  }

  // An error outside the blocks of a file with a header concerns the block;
  // any other one the file.
  void blockOrFileError() {
    if (f_->gsepHeaderFound != 0 && inBlock()) {
      f_->gsepBlockError = 1;
    } else {
      f_->gsepRejected = 1;
    }
  }

  void fileError() {
    f_->gsepRejected = 1;
    if (inBlock()) f_->gsepBlockError = 1;
  }

  // Lines of one or two items; false when the line is none of them.
  bool shortLine(const IRSyntaxData_t* line) {
    const IRSyntaxItem_t* first = line->items[0];
    const bool alone = line->nrOfItems == 1;
    if (isAssignment(first) && (alone || isPlainLabel(line->items[1]))) {
      if (YRKCompareLabels(first->text, kGSEPHeader)) {
        header(alone, IRGetItemValue(first));
      } else if (f_->gsepHeaderFound == 0 || f_->gsepBlockStarted == 0) {
        IR_ERROR("GSEP parameter %s not in block header", first->text);
        blockOrFileError();
      }
      return true;
    }
    if (isKeyword(line, "META_START")) {
      metaStart(first->text);
      return true;
    }
    if (isKeyword(line, "META_STOP")) {
      metaStop(first->text);
      return true;
    }
    return false;
  }

  void header(bool alone, const char* value) {
    if (!alone) {
      IR_ERROR("Invalid format of GSEP file header %s", value);
      return fileError();
    }
    if (f_->gsepHeaderFound != 0) {
      IR_ERROR("Already found GSEP file header %s", value);
      return fileError();
    }
    f_->gsepHeaderFound = 1;
    f_->gsepBlockStarted = 0;
    setData(0);
  }

  void metaStart(const char* text) {
    if (f_->gsepHeaderFound == 0) {
      IR_ERROR("Missing GSEP file header at block start %s", text);
      f_->gsepRejected = f_->gsepHeaderFound = f_->gsepBlockStarted = 1;
      f_->gsepBlockError = 0;
      setData(0);
    } else if (f_->gsepBlockStarted != 0) {
      IR_ERROR("Already inside header at block start %s", text);
      f_->gsepBlockError = 1;
    } else {
      f_->gsepBlockStarted = 1;
      f_->gsepBlockError = 0;
      setData(0);
    }
  }

  void metaStop(const char* text) {
    if (f_->gsepHeaderFound == 0 || f_->gsepBlockStarted == 0) {
      IR_ERROR("Not inside header at block end %s", text);
      return blockOrFileError();
    }
    if (f_->gsepRejected == 0 && f_->gsepBlockError == 0 && IRNrOfGSEPFiles > 0) {
      IRGSEPFile_t* gsep = IRGSEPFile[IRNrOfGSEPFiles - 1];
      IRNewRecord(gsep->block, gsep->nrOfBlocks);
    }
    f_->gsepBlockStarted = 0;
    setData(1);
  }

  // Date and time of 28 characters: a date, then eight digits of fractions of a
  // second after the 20th character; TDB, turned into UTC.
  static bool recordTime(const char* text, double* time) {
    if (std::strlen(text) != kGSEPDateLength) return false;
    const std::string date = std::string(text, 19) + "Z";
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    double tdb = 0;
    if (!YRKCheckIfDateTime(date.c_str(), &type, &format, &tdb) || type != YRK_ABSOLUTE_TIME) return false;
    double fraction = 0;
    double scale = 0.1;
    for (size_t k = 20; k < kGSEPDateLength; ++k, scale /= 10.0) {
      if (text[k] < '0' || text[k] > '9') return false;
      fraction += (text[k] - '0') * scale;
    }
    *time = YRKDateTimeTDBToUTC(tdb + fraction);
    return true;
  }

  // A component written with a "d" or "D" exponent reads as with "e".
  static bool gsepComponent(const char* text, double* value) {
    std::string written(text);
    for (char& c : written) {
      if (c == 'd') c = 'e';
      if (c == 'D') c = 'E';
    }
    return component(written.c_str(), value);
  }

  void record(const IRSyntaxData_t* line) {
    if (!allPlainLabels(line)) {
      IR_ERROR("Invalid format of GSEP pointing record");
      IR_NOTE("Items shall be plain label items");
      return;
    }
    double time = 0;
    if (!recordTime(line->items[0]->text, &time)) {
      IR_ERROR("Invalid GSEP pointing date and time %s", line->items[0]->text);
      return;
    }
    double quaternion[4];
    for (int i = 0; i < 4; ++i) {
      if (gsepComponent(line->items[1 + i]->text, &quaternion[i])) continue;
      IR_ERROR("Invalid GSEP pointing quaternion %s", line->items[1 + i]->text);
      return;
    }
    place(time, quaternion);
  }

  void place(double time, const double* quaternion) {
    const bool f = f_->gsepRejected != 0;
    const bool b = f_->gsepBlockError != 0;
    if (f_->gsepHeaderFound != 0 && f_->gsepBlockStarted != 0) {
      if (!f && !b) IR_ERROR("GSEP record not allowed in block header");
      if (f || !b) f_->gsepBlockError = 1;
      return;
    }
    if (f_->gsepHeaderFound != 0 && f_->gsepDataFound != 0) {
      if (f || b || IRNrOfGSEPFiles == 0) return;
      IRGSEPFile_t* gsep = IRGSEPFile[IRNrOfGSEPFiles - 1];
      if (gsep->nrOfBlocks == 0) return;
      IRCustomRecord_t* record = newRecord(gsep->block[gsep->nrOfBlocks - 1]);
      if (record == nullptr) return;
      record->timeKind = IR_TIME_ENTRY;
      record->timeEntry = IRCreateTimeEntry(IR_UTC, time);
      std::memcpy(record->quaternion, quaternion, 4 * sizeof(double));
      return;
    }
    if (f) return;
    IR_ERROR("GSEP record not allowed outside block");
    f_->gsepRejected = 1;
  }

  IRFileLevelInfo_t* f_;
};

}  // namespace

int PHProcessCustomPointing(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  const int n = line->nrOfItems;
  if (n == 1 && isPlainLabel(line->items[0])) {
    if (YRKCompareLabels(line->items[0]->text, "BLOCK_END")) {
      file->inCustomBlock = 0;
      return 1;
    }
    if (YRKCompareLabels(line->items[0]->text, "BLOCK_START")) {
      IR_ERROR("BLOCK_START found inside a custom block");
      return 0;
    }
  }
  if (n != kRecordItems) {
    IR_ERROR("Invalid format of custom pointing record");
    IR_NOTE("Expected %d items found %d", kRecordItems, n);
    return 0;
  }
  if (!allPlainLabels(line)) {
    IR_ERROR("Invalid format of custom pointing record");
    IR_NOTE("Items shall be plain label items");
    return 0;
  }
  return customRecord(line, file) ? 1 : 0;
}

int PHProcessGSEPFileRecord(IRSyntaxData_t* line, IRFileLevelInfo_t* file) {
  if (line->nrOfItems == 0) return 0;
  GSEPFile(file).line(line);
  return 1;
}
