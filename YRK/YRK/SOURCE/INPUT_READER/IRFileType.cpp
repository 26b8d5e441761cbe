// The type of a timeline file: from its name, overridden by its content.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Decides what kind of timeline or pointing file a name stands for, and whether that kind may be
// used at this point. A first guess comes from the name and a second from opening the file, and
// the content wins when it gives a type. The result is then checked against the pointing rules.
// The labels here are indexed by the type value, so their order has to follow the IR_FILE_
// constants.
const char* const kTypeLabel[6] = {"POR", "XML", "ITL", "PTR", "RBF", "JSON"};

// The type the name gives, or -1 when no rule matches.
int typeFromName(const char* fileName) {
  // Directories are dropped first, so that a folder called "POR_x/" can't decide the type.
  const char* slash = std::strrchr(fileName, '/');
  const std::string base = slash != nullptr ? slash + 1 : fileName;
  if (base.size() < 4) return -1;
  const std::string prefix = base.substr(0, 4);
  const int extensionLength = YRKGetFilenameExtensionLength(base.c_str());
  const std::string extension =
      extensionLength > 0 ? base.substr(base.size() - static_cast<size_t>(extensionLength) - 1) : std::string();
  auto isPrefix = [&prefix](const char* text) { return YRKCompareLabels(prefix.c_str(), text) != 0; };
  auto isExtension = [&extension](const char* text) { return YRKCompareLabels(extension.c_str(), text) != 0; };
  int type = -1;
  // The rules run in order and a later match replaces an earlier one: "POR_A.xml" first gives POR
  // and then XML, while "ITL_A.xml" ends as ITL.
  if (isPrefix("POR_") || isPrefix("LOR_") || isExtension(".por") || isExtension(".lor")) type = IR_FILE_POR;
  if (isExtension(".xml")) type = IR_FILE_XML;
  if ((isPrefix("ITL_") || isPrefix("OTL_")) && isExtension(".json")) type = IR_FILE_JSON;
  if ((isPrefix("ITL_") || isExtension(".itl")) && !isExtension(".json")) type = IR_FILE_ITL;
  if (isPrefix("PTR_") || isExtension(".ptr")) type = IR_FILE_PTR;
  if (isPrefix("RBF_") || isExtension(".rbf")) type = IR_FILE_RBF;
  return type;
}

// The type the content gives (XML or POR), or -1.
int typeFromContent(const char* fileName) {
  // A file that can't be opened gives -1 without a message, which leaves the decision to the name.
  FILE* file = YRKFileOpen(IRGetBaseDirectory(), fileName, 0);
  if (file == nullptr) return -1;
  int type = -1;
  if (YRKCheckIfXMLFile(file)) {
    type = IR_FILE_XML;
  } else if (YRKCheckIfPOR(file)) {
    type = IR_FILE_POR;
  }
  YRKFileClose(file);
  return type;
}

bool allowed(int type, YRKBool_t isPointing, YRKBool_t pointingAllowed, const char* fileName) {
  if (isPointing == 0) {
    if (type != IR_FILE_PTR || pointingAllowed != 0) return true;
    IR_ERROR("Illegal PTR include file %s", fileName);
    IR_NOTE("PTR include not allowed for POR or ITL");
    return false;
  }
  // Inside a pointing file just PTR and JSON pass. `type` must be a valid index by now, since it
  // selects the label.
  if (type == IR_FILE_PTR || type == IR_FILE_JSON) return true;
  IR_ERROR("Illegal %s include file %s", kTypeLabel[type], fileName);
  IR_NOTE("%s include not allowed for PTR", kTypeLabel[type]);
  return false;
}

}  // namespace

int IRGetFileType(const char* fileName, YRKBool_t isPointing, YRKBool_t pointingAllowed, int* type) {
  const int fromName = typeFromName(fileName);
  const int fromContent = typeFromContent(fileName);
  *type = fromContent >= 0 ? fromContent : fromName;
  if (*type < 0) {
    *type = isPointing != 0 ? IR_FILE_PTR : IR_FILE_ITL;
    IR_WARNING("No file type found for include file %s", fileName);
    IR_NOTE("Assuming default file type %s", kTypeLabel[*type]);
  }
  return allowed(*type, isPointing, pointingAllowed, fileName) ? 1 : 0;
}
