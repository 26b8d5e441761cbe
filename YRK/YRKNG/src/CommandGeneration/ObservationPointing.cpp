#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/JsonPtrListParser.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinitionFile.h"

// The pointing snippets of an observation definition: an inline PTR block, a
// JSON list of snippets, a PTR file to include, and the reference deltas of
// the default snippet.
namespace yrkng {

namespace {
const char* const DEFAULT_SNIPPET = "DEFAULT";

bool holdsText(const std::string& text) { return text.find_first_not_of(" \t\n\r\f\v") != std::string::npos; }
}  // namespace

bool ObservationDefinitionFile::checkIfReadyToInsertPtrDefinitions(const std::string& keywordName) {
  if (!checkHasObservation(keywordName)) return false;
  const ObsPTRSnippet* existing = pending->getObsPTRSnippet(DEFAULT_SNIPPET);
  const size_t allowed = existing != nullptr ? 1 : 0;
  // An empty default made by a delta keyword does not block a block or a list.
  if ((existing == nullptr || existing->getValue().empty()) && pending->getNrOfObsPTRSnippets() <= allowed) return true;
  reportError("Observation already has a PTR_Start or a PTR_List_Start defined.");
  return false;
}

bool ObservationDefinitionFile::advanceUntilKeyword(const std::string& keyword, std::string& text) {
  text.clear();
  --lineNumber;
  std::string line;
  while (readLine(line)) {
    ++lineNumber;
    currentPosition = streamPosition();
    if (TimelineUtils::lineIsComment(line, " \t")) continue;
    if (line.find(keyword) != std::string::npos) return true;
    text += line;
  }
  currentPosition = streamPosition();
  return false;
}

ObsPTRSnippet& ObservationDefinitionFile::getDefaultObsPTRSnippet() {
  if (pending->getObsPTRSnippet(DEFAULT_SNIPPET) == nullptr) {
    pending->addObsPTRSnippet(ObsPTRSnippet(DEFAULT_SNIPPET, ObsPTRSnippet::PTR_TEXT, ""));
    pending->setDefaultObsPTRSnippet(DEFAULT_SNIPPET);
  }
  return *pending->findObsPTRSnippet(DEFAULT_SNIPPET);
}

bool ObservationDefinitionFile::collectPtrBlock(const std::string& keyword, const std::string& endKeyword,
                                                std::string& text) {
  // The block is consumed even when the observation cannot take it.
  const bool ready = checkIfReadyToInsertPtrDefinitions(keyword);
  if (!advanceUntilKeyword(endKeyword, text)) {
    reportFatal("Could not find " + endKeyword.substr(0, endKeyword.size() - 1) + " keyword whilst parsing PTR");
    return false;
  }
  return ready && holdsText(text);
}

void ObservationDefinitionFile::processPTR_StartKeyword() {
  std::string text;
  if (!collectPtrBlock("PTR_Start:", "PTR_End:", text)) return;
  if (ObsPTRSnippet* existing = pending->findObsPTRSnippet(DEFAULT_SNIPPET)) {
    existing->setType(ObsPTRSnippet::PTR_TEXT);
    existing->setValue(text);
    return;
  }
  pending->addObsPTRSnippet(ObsPTRSnippet(DEFAULT_SNIPPET, ObsPTRSnippet::PTR_TEXT, text));
  pending->setDefaultObsPTRSnippet(DEFAULT_SNIPPET);
}

void ObservationDefinitionFile::processPTR_List_StartKeyword() {
  std::string text;
  if (collectPtrBlock("PTR_List_Start:", "PTR_List_End:", text)) storeParsedSnippets(text);
}

void ObservationDefinitionFile::storeParsedSnippets(const std::string& text) {
  JsonPtrListParser parser;
  if (!parser.parse(text)) {
    reportError(
        "Could not parse JSON text between PTR_List_Start and PTR_List_End keywords whilst parsing PTR, cause: " +
        parser.getErrorMessage());
    return;
  }
  const std::vector<ObsPTRSnippet> snippets = parser.getObsPTRSnippets();
  if (snippets.empty()) {
    reportError("Not any Ptr definition was defined in JSON text between PTR_List_Start and PTR_List_End keywords");
    return;
  }
  const std::string defaultId = parser.getDefaultObsPTRSnippetId();
  bool defaultFound = false;
  for (ObsPTRSnippet snippet : snippets) {
    defaultFound = defaultFound || snippet.getId() == defaultId;
    const auto start = parseDeltaTime("startTimeDelta", snippet.getPtrStartTimeDeltaStr());
    const auto end = parseDeltaTime("endTimeDelta", snippet.getPtrEndTimeDeltaStr());
    if (!start || !end) return;
    snippet.setPtrStartTimeDelta(*start);
    snippet.setPtrEndTimeDelta(*end);
    pending->addObsPTRSnippet(snippet);
  }
  if (defaultFound) {
    pending->setDefaultObsPTRSnippet(defaultId);
    return;
  }
  reportError("Value defaultPtrId: '" + defaultId + "' not matches any Id of the PTR List");
}

void ObservationDefinitionFile::processPTR_EndKeyword() {
  reportError("No corresponding PTR_Start found for PTR_End entry.");
}

void ObservationDefinitionFile::processPTR_List_EndKeyword() {
  reportError("No corresponding PTR_List_Start found for PTR_List_End entry.");
}

void ObservationDefinitionFile::processPTR_StartTimeDeltaKeyword() {
  const std::string text = getSanitizedLine(stream);
  if (!checkHasObservation("PTR Start Delta Time:")) return;
  if (const auto delta = parseDeltaTime("PTR_StartTimeDelta", text))
    getDefaultObsPTRSnippet().setPtrStartTimeDelta(*delta);
}

void ObservationDefinitionFile::processPTR_EndTimeDeltaKeyword() {
  const std::string text = getSanitizedLine(stream);
  if (!checkHasObservation("PTR End Delta Time:")) return;
  if (const auto delta = parseDeltaTime("PTR_EndTimeDelta", text)) getDefaultObsPTRSnippet().setPtrEndTimeDelta(*delta);
}

void ObservationDefinitionFile::processPTR_Include_FileKeyword() {
  const std::string name = getSanitizedLine(stream);
  if (!checkHasObservation("PTR_Include_File:")) return;
  pending->addObsPTRSnippet(ObsPTRSnippet(DEFAULT_SNIPPET, ObsPTRSnippet::PTR_FILE, name));
  pending->setDefaultObsPTRSnippet(DEFAULT_SNIPPET);
}

}  // namespace yrkng
