/*
 * Reads a definition file as a sequence of keyword lines, passing each to a handler that takes its
 * argument straight from the stream. The keyword loop and the handlers share `stream`,
 * `lineNumber` and `currentPosition`: a block handler advances them through `readBlockLine`, and
 * the loop resumes where they point. An include creates a nested reader and runs it to its end
 * before the outer file continues, with `openChain` listing the readers at work. Timeline blocks
 * also go through the input reader's global state, which they redirect to this file's level and
 * put back afterwards. Call `process` before `finaliseProcessing`, which closes the stream.
 */
#include "YRK/YRKNG/src/CommandGeneration/GenericDefFile.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinitionFile.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinitionFile.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/Core/FileUtils.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"
#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace yrkng {

const char* const GenericDefFile::BLANKS = " \t\n\r";
std::vector<const GenericDefFile*> GenericDefFile::openChain;

namespace {
const char* const FILE_TYPE_KEYWORD = "FileType:";
// The statements of a definition are ITL, timed from the definition's start.
const int ITL_INPUT = 2;
// A plugin parameter's key and value fill fields of 256 characters.
const size_t PLUGIN_TEXT_LIMIT = 256;

std::string trimmed(const std::string& text) { return TimelineUtils::trim(text, GenericDefFile::BLANKS); }
bool isComment(const std::string& line) { return TimelineUtils::lineIsComment(line, " \t"); }

// Where the core's opener finds the file: an absolute name as it is,
// otherwise the first directory of the ';' list that holds it.
std::string locate(const std::string& fileName, const std::string& directory) {
  if (YRKCheckIfAbsPath(fileName.c_str()) != 0) return fileName;
  const char* found = YRKGetFileDir(directory.c_str(), fileName.c_str());
  // If no directory of the list holds the file, the list text itself is joined to the name; for a
  // single directory that is simply the expected path.
  return qent::platform::slashJoined(found != nullptr && found[0] != '\0' ? std::string(found) : directory, fileName);
}

// Zeroing makes flags and pointers that the caller doesn't set read as 0 or null. The result is
// null when the allocation fails.
template <typename T>
T* zeroedRecord() {
  auto* record = static_cast<T*>(IR_ALLOCATE(sizeof(T)));
  if (record != nullptr) std::memset(record, 0, sizeof(T));
  return record;
}

// The declared kind of a definition file: the text after the first
// "FileType:" of the first non-comment line holding one.
std::string declaredKind(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::string line;
  // A last line without a line break is still examined; the loop ends on an empty line read at the
  // end of the file.
  while (TimelineUtils::safeGetline(in, line) && !(in.eof() && line.empty())) {
    if (isComment(line)) continue;
    const size_t found = line.find(FILE_TYPE_KEYWORD);
    if (found != std::string::npos) return trimmed(line.substr(found + std::strlen(FILE_TYPE_KEYWORD)));
  }
  return "";
}
}  // namespace

// The text is read once here just to learn the kind; the chosen reader then opens the file again
// for itself. The kind is compared exactly, and a file of another or no declared kind gets this
// base reader.
GenericDefFile* GenericDefFile::openFile(const std::string& name, const std::string& base) {
  if (name.size() >= YRK_FILE_NAME_SIZE) {
    // The include trace keeps 639 characters of a name: a cut one would name another file.
    IRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, ("File name too long: " + name).c_str());
    return nullptr;
  }
  std::string text;
  try {
    // A failed read arrives as an exception and is turned into a reported error, so callers need
    // only test for null.
    text = fileutils::readYRKFile(base, name);
  } catch (const std::exception& error) {
    IRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, error.what());
    return nullptr;
  }
  const std::string kind = declaredKind(text);
  if (kind == "OBSERVATION") return new ObservationDefinitionFile(name, base);
  if (kind == "ACTIVITY") return new ActivityDefinitionFile(name, base);
  return new GenericDefFile(name, base);
}

IDefinitionFile* GenericDefFile::open(const std::string& name, const std::string& base) {
  return openFile(name, base);
}

// The trace entry is pushed here, before `process`, so a reader that is created but not run must
// be destroyed to remove it. Keywords live in a map, so registering the same keyword again
// replaces its handler.
GenericDefFile::GenericDefFile(const std::string& name, const std::string& base)
    : fileName(name), directory(base), path(locate(name, base)) {
  // The file as the opener found it, which may be an absolute name or lie in
  // any directory of the list.
  stream.open(qent::platform::pathFromUtf8(path), std::ios::in | std::ios::binary);
  if (stream.is_open()) {
    // The size is measured now because `streamPosition` needs it once the stream has hit its end
    // and can no longer tell its position.
    stream.seekg(0, std::ios::end);
    fileSize = stream.tellg();
    stream.seekg(0, std::ios::beg);
  }
  traceEntry = IRPushTraceEntry(fileName.c_str());
  if (traceEntry != nullptr) traceEntry->lineNumber = 0;
  addKeyword<GenericDefFile, &GenericDefFile::processFileTypeKeyword>(FILE_TYPE_KEYWORD, this);
  addKeyword<GenericDefFile, &GenericDefFile::processInclude>("Include:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processLoadExpLibrary>("LoadExpLibrary:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processLoadLibrary>("LoadLibrary:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processModifyTimelineFuncKeyword>("ModifyTimelineFunc:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processPluginParameter>("Plugin_parameter:", this);
  initFileInfo();
}

GenericDefFile::~GenericDefFile() {
  popTraceEntry();
  releaseParameterCalls();
  // `fileLevel` is a member, so the global pointer would dangle if it still referred to this
  // reader.
  if (IRCurrentFileLevelInfo == &fileLevel) IRCurrentFileLevelInfo = nullptr;
}

// The memset has to precede the assignments, which then describe a file already in its body with a
// reference date of 0.
void GenericDefFile::initFileInfo() {
  std::memset(&fileLevel, 0, sizeof fileLevel);
  fileLevel.includeType = IR_INCLUDE_TIME_RELATIVE;
  fileLevel.fileType = ITL_INPUT;
  fileLevel.fileState = IR_STATE_BODY;
  fileLevel.refDateDefined = 1;
  fileLevel.refDate = 0.0;
}

// Pops only while this reader's entry is innermost, so another file's entry is not removed in its
// place. Clearing the pointer makes a second call, such as the destructor's after `process`, do
// nothing.
void GenericDefFile::popTraceEntry() {
  if (traceEntry != nullptr && IRGetInnermostTraceEntry() == traceEntry) IRPopTraceEntry();
  traceEntry = nullptr;
}

void GenericDefFile::releaseParameterCalls() {
  if (parameterCalls != nullptr) TimelineUtils::cleanupParameterCall(parameterCalls, nrOfParameterCalls);
  parameterCalls = nullptr;
  nrOfParameterCalls = 0;
}

bool GenericDefFile::readLine(std::string& line) {
  if (!TimelineUtils::safeGetline(stream, line)) return false;
  return !(stream.eof() && line.empty());
}

// Storing the position after the line is what lets the keyword loop continue behind the block
// instead of reading its lines again as keywords.
bool GenericDefFile::readBlockLine(std::string& line) {
  if (!readLine(line)) return false;
  ++lineNumber;
  currentPosition = streamPosition();
  line = trimmed(line);
  return true;
}

std::streamoff GenericDefFile::streamPosition() {
  // A stream at its end answers -1 to `tellg`, which would be useless as a place to seek to.
  if (stream.eof()) return fileSize;
  const std::streamoff position = stream.tellg();
  return position < 0 ? fileSize : position;
}

// The keyword may stand anywhere in the line, and map order decides between several. For a reader
// that registers both, a line with "JSONTimelineEnd:" also holds "TimelineEnd:", and the JSON
// handler wins because 'J' sorts before 'T'.
Delegate* GenericDefFile::findHandler(const std::string& line) const {
  for (const auto& keyword : keywords)
    if (line.find(keyword.first) != std::string::npos) return keyword.second.get();
  return nullptr;
}

// A trace entry is pushed again if an earlier run already popped it. `endOfFile` runs before both
// pops, so its messages are still placed in this file.
bool GenericDefFile::process() {
  if (traceEntry == nullptr) traceEntry = IRPushTraceEntry(fileName.c_str());
  openChain.push_back(this);
  const bool processed = endOfFile(runKeywordLoop());
  openChain.pop_back();
  popTraceEntry();
  return processed;
}

// Starts by rewinding, so the file can be processed again while its stream is open. It stops at
// the first line without a known keyword or at the first error.
bool GenericDefFile::runKeywordLoop() {
  if (!stream.is_open()) {
    reportError("Could not read file " + path);
    return false;
  }
  stream.clear();
  lineNumber = 0;
  currentPosition = 0;
  stream.seekg(0, std::ios::beg);
  std::string line;
  while (readLine(line)) {
    lineStartPosition = currentPosition;
    currentPosition = streamPosition();
    ++lineNumber;
    IRSetTraceStackLineNumber(lineNumber);
    if (isComment(line)) continue;
    Delegate* handler = findHandler(line);
    if (handler == nullptr) {
      std::ostringstream text;
      text.imbue(std::locale::classic());
      text << "Invalid keyword found: " << line << "\nValid Keywords for this filetype are: \n";
      listKeywords(text);
      reportError(text.str());
      return false;
    }
    const size_t colon = line.find(':');
    // Reading the last line may have left the end-of-file state set, and a stream in a failed
    // state refuses to seek.
    stream.clear();
    // Places the stream just behind the line's first colon. For "Include: a.def" starting at byte
    // 120 the colon has index 7, so the handler starts reading at byte 128 and gets " a.def".
    stream.seekg(lineStartPosition + static_cast<std::streamoff>(colon == std::string::npos ? 0 : colon + 1));
    (*handler)();
    if (IRGetErrorSeverity() >= YRK_SEVERITY_ERROR) return false;
    stream.clear();
    // For a one-line keyword this is the start of the next line; after a block it is the start of
    // the line following the last one the block read.
    stream.seekg(currentPosition);
  }
  return true;
}

// Once closed, the file can't be processed again: `process` would report it as unreadable.
void GenericDefFile::finaliseProcessing() {
  if (stream.is_open()) stream.close();
}

void GenericDefFile::listKeywords(std::ostream& out) const {
  int index = 0;
  for (const auto& keyword : keywords) out << index++ << ".  " << keyword.first << "\n";
}

void GenericDefFile::reportError(const std::string& message) {
  // Sets the line again because a block handler may have moved `lineNumber` past the value the
  // loop recorded.
  IRSetTraceStackLineNumber(lineNumber);
  IRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, message.c_str());
}

void GenericDefFile::reportFatal(const std::string& message) {
  IRSetTraceStackLineNumber(lineNumber);
  IRReportError(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, message.c_str());
}

std::string GenericDefFile::getSanitizedLine(std::istream& in) {
  std::string line;
  TimelineUtils::safeGetline(in, line);
  return sanitizeInputLine(trimmed(line));
}

// Cuts at the first '#', even inside quotes: "5 # note" gives "5". Text without a '#' comes back
// unchanged, blanks included, so callers trim it beforehand.
std::string GenericDefFile::sanitizeInputLine(const std::string& line) {
  const size_t hash = line.find('#');
  return hash == std::string::npos ? line : trimmed(line.substr(0, hash));
}

// A text of 39 characters passes and one of 40 is reported.
bool GenericDefFile::checkLength(const std::string& what, const std::string& text) {
  if (text.size() <= MAX_LABEL_LENGTH) return true;
  reportError(what + " " + text + " is longer than " + std::to_string(MAX_LABEL_LENGTH) + " characters");
  return false;
}

// Equal paths match even when the file's identity can't be obtained. Comparing device and index
// also catches one file reached under two different names.
bool GenericDefFile::isOpenInChain(const std::string& candidate) const {
  qent::platform::FileIdentity file;
  const bool known = qent::platform::identityOf(candidate, file);
  for (const GenericDefFile* reader : openChain) {
    if (reader->path == candidate) return true;
    qent::platform::FileIdentity open;
    if (known && qent::platform::identityOf(reader->path, open) && open.device == file.device && open.index == file.index)
      return true;
  }
  return false;
}

void GenericDefFile::processInclude() {
  const std::string name = getSanitizedLine(stream);
  if (name.empty()) {
    reportFatal("Missing filename in Include:");
    return;
  }
  if (YRKIncludeTooDeep(static_cast<int>(openChain.size()))) {
    reportError(YRKIncludeTooDeepMessage(name.c_str()));
    return;
  }
  // Depth and recursion are checked before `openFile`, whose reader pushes a trace entry on
  // construction; errors reported here thus belong to the including file.
  if (isOpenInChain(locate(name, directory))) {
    reportError("Recursive include of file " + name);
    return;
  }
  GenericDefFile* reader = openFile(name, directory);
  if (reader == nullptr) {
    reportError("Could not open Include: " + name);
    return;
  }
  // Ownership is taken before processing, so the reader stays in the list even when its file
  // fails. By the time `process` returns it has popped its trace entry, and the message below
  // names this file's line.
  includedFiles.emplace_back(reader);
  if (reader->process()) {
    reader->finaliseProcessing();
  } else {
    reportError("Could not process Include: " + name);
  }
}

// The kind was already settled by `openFile`; registering the keyword just keeps its line from
// being rejected as invalid.
void GenericDefFile::processFileTypeKeyword() {}

void GenericDefFile::processLoadLibrary() {
  std::string name = getSanitizedLine(stream);
  InputReaderExt* extension = InputReaderExt::Instance();
  if (extension->getEnablePlugins()) extension->addLibrary(name);
}

void GenericDefFile::processLoadExpLibrary() {
  std::vector<std::string> words;
  TimelineUtils::splitString(getSanitizedLine(stream), words, " ");
  InputReaderExt* extension = InputReaderExt::Instance();
  if (words.size() == 2 && extension->getEnablePlugins()) extension->addExpLibrary(words[0], words[1]);
}

void GenericDefFile::processModifyTimelineFuncKeyword() {
  const std::string name = getSanitizedLine(stream);
  // A missing name is an error even with plugins disabled, whereas an unknown function is reported
  // only when they are enabled.
  if (name.empty()) {
    reportError("No plugin function was specified");
    return;
  }
  InputReaderExt* extension = InputReaderExt::Instance();
  if (!extension->getEnablePlugins()) return;
  if (!extension->addModificationTimelinePlugin(name)) reportError("Could not find plugin function " + name);
}

void GenericDefFile::processPluginParameter() {
  const std::string line = getSanitizedLine(stream);
  std::vector<std::string> pieces;
  TimelineUtils::splitString(line, pieces, "=");
  if (pieces.size() != 2) {
    reportError("Plugin parameter " + line + " does not have a valid key = value entry");
    return;
  }
  const std::string key = trimmed(pieces[0]);
  std::string value = trimmed(pieces[1]);
  // A text of 255 characters is the longest accepted, leaving room for the terminator.
  if (key.size() >= PLUGIN_TEXT_LIMIT) {
    reportError("Key " + key + " in Plugin parameter too long");
    return;
  }
  if (value.size() >= PLUGIN_TEXT_LIMIT) {
    reportError("Value " + value + " in Plugin parameter too long");
    return;
  }
  // Drops all double quotes, not just an enclosing pair, so key = "2" stores the value 2.
  value = TimelineUtils::replace(value, "\"", "");
  for (int i = 0; i < IRGetNrOfPluginParameters(); ++i) {
    if (YRKCompareLabels(IRGetPluginParameter(i)->name, key.c_str()) != 0) {
      reportError("Duplicated plugin parameter " + key);
      return;
    }
  }
  IRAddPluginParameter(key.c_str(), value.c_str());
}

void GenericDefFile::processTimelineStartKeyword() {
  --lineNumber;
  IRFileLevelInfo_t* previous = IRCurrentFileLevelInfo;
  // The statements are analysed against this file's level; the pointer found here is put back at
  // the end, so nested readers leave the outer one's level in place.
  IRCurrentFileLevelInfo = &fileLevel;
  fileLevel.hasPreviousTime = 0;
  IRComponentList_t components{0, nullptr};
  IRSyntaxData_t syntax{};
  std::string line;
  while (readBlockLine(line)) {
    if (isComment(line)) continue;
    if (line.find("TimelineEnd:") != std::string::npos) break;
    // One statement, continued over the lines that end with '\'.
    std::string statement;
    std::vector<int> lines;
    std::vector<int> offsets;
    for (bool more = true; more;) {
      std::string part = sanitizeInputLine(line);
      more = false;
      // A blank or comment-only line adds no part and ends the statement, even after a line that
      // asked to be continued.
      if (!part.empty()) {
        lines.push_back(lineNumber);
        offsets.push_back(static_cast<int>(statement.size()));
        more = part.back() == '\\';
        if (more) part.pop_back();
        statement += part;
      }
      if (!more) break;
      more = readBlockLine(line);
    }
    if (statement.empty()) continue;
    IRSetTraceStackLineNumber(lineNumber);
    IRSyntaxAnalyserProcessLine(statement.c_str(), &components, &syntax, static_cast<int>(lines.size()),
                                lines.data(), offsets.data(), ITL_INPUT, 0, 0);
  }
  saveTimelineEntries();
  IRCurrentFileLevelInfo = previous;
}

void GenericDefFile::processJSONTimelineStartKeyword() {
  const int offset = lineNumber - 1;
  --lineNumber;
  IRFileLevelInfo_t* previous = IRCurrentFileLevelInfo;
  IRCurrentFileLevelInfo = &fileLevel;
  fileLevel.hasPreviousTime = 0;
  std::string text;
  std::string line;
  while (readBlockLine(line)) {
    if (line.find("JSONTimelineEnd:") != std::string::npos) break;
    // Every line is kept, so that line k of the text is line offset + k of the file.
    text += line + "\n";
  }
  TimelineJsonParser parser;
  parser.setLineNumberOffset(offset);
  parser.parseJSONTimelineFromObsDef(text);
  saveTimelineEntries();
  IRCurrentFileLevelInfo = previous;
}

// A block handler consumes its own closing line, so this runs when the keyword loop itself meets
// one.
void GenericDefFile::processTimelineEndKeyword() {
  reportFatal("No corresponding TimelineStart found for TimelineEnd entry.");
}

void GenericDefFile::processJSONTimelineEndKeyword() {
  reportFatal("No corresponding JSONTimelineStart found for JSONTimelineEnd entry.");
}

// Detaches the input reader's global list so that the next block starts with an empty one. An
// override that wants the entries has to take them before they are detached.
void GenericDefFile::saveTimelineEntries() {
  IRNrOfTimelineEntries = 0;
  IRTimelineEntry = nullptr;
}

// The block has no closing keyword: it goes on while lines end with '\' and stops after the first
// one that doesn't. Comment lines in between are skipped without ending it.
void GenericDefFile::processParametersKeyword() {
  --lineNumber;
  std::string line;
  while (readBlockLine(line)) {
    if (isComment(line)) continue;
    line = sanitizeInputLine(line);
    const bool last = line.empty() || line.back() != '\\';
    if (!last) {
      line = trimmed(line.substr(0, line.size() - 1));
      // A lone '\', for instance right after the keyword, carries no parameter but continues the
      // block.
      if (line.empty()) continue;
    }
    // NAME = VALUE [UNIT]
    const size_t equals = line.find('=');
    const std::string name = trimmed(line.substr(0, equals));
    std::string value;
    std::string unit;
    if (equals != std::string::npos) {
      const std::string rest = line.substr(equals + 1);
      const size_t open = rest.find('[');
      value = trimmed(rest.substr(0, open));
      // For " 5 [V]" the brackets are at 3 and 5, so one character, "V", is taken and the value is
      // "5". Without a closing bracket the unit runs to the end of the line.
      if (open != std::string::npos) unit = trimmed(rest.substr(open + 1, rest.find(']', open) - open - 1));
    }
    if (!checkLength("Parameter name", name) || !checkLength("Parameter value", value) ||
        !checkLength("Parameter unit", unit))
      return;
    auto* record = zeroedRecord<DRParamValue_t>();
    auto* call = zeroedRecord<DRParameterCall_t>();
    auto** calls = static_cast<DRParameterCall_t**>(
        IRReallocateMemory(parameterCalls, nrOfParameterCalls, static_cast<int>(sizeof(DRParameterCall_t*)), __FILE__,
                           __LINE__));
    if (record == nullptr || call == nullptr || calls == nullptr) {
      IRFreeMemory(record);
      IRFreeMemory(call);
      return;
    }
    YRKSafeStrCopy(record->text, sizeof record->text, value.c_str());
    record->valueType = DR_VALUE_PARAMETER;
    // "RAW" selects the raw calibration and is not stored as a unit; another unit means an
    // engineering value. With no unit the calibration type keeps its zeroed value.
    if (unit == "RAW") {
      record->calibType = IR_RAW;
    } else if (!unit.empty()) {
      record->calibType = IR_ENG;
      record->hasUnit = 1;
      YRKSafeStrCopy(record->unit, sizeof record->unit, unit.c_str());
    }
    YRKSafeStrCopy(call->label, sizeof call->label, name.c_str());
    call->hasValue = 1;
    call->value = record;
    parameterCalls = calls;
    parameterCalls[nrOfParameterCalls++] = call;
    if (last) break;
  }
}

}  // namespace yrkng
