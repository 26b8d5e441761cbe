#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"

#include <cmath>
#include <iterator>
#include <locale>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/Core/FileUtils.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"
#include "inputfile/InputFile.h"
#include "platform/PathTexts.h"

namespace yrkng {

namespace {

// The event handler's state labels hold at most 39 characters: a longer
// name can name no event, and is not handed to the lookup.
const std::size_t kMaxEventLabel = 39;

void reportAtLine(int line, int severity, const std::string& text) {
  CRSetExplicitLineNumber(line);
  CRReportError(severity, YRK_TRACE_HIERARCHY, text.c_str());
}

}  // namespace

PlanningPeriodDef::PlanningPeriodDef(const std::string& name) : periodName(name) {}

void PlanningPeriodDef::setChildDefName(const std::string& name) {
  childDefName = name;
  childBasedDefinition = true;
}

void PlanningPeriodDef::setChildFrequency(int frequency) {
  childFrequency = frequency;
  hasChildFrequency = true;
  childBasedDefinition = true;
}

void PlanningPeriodDef::setDuration(double seconds) {
  duration = seconds;
  timeBasedDefinition = true;
}

void PlanningPeriodDef::setStartTime(double time) {
  startTime = time;
  timeBasedDefinition = true;
}

void PlanningPeriodDef::setEventName(const std::string& name) {
  eventName = name;
  eventBasedDefinition = true;
}

void PlanningPeriodDef::setMappingFileName(const std::string& name) {
  mappingFileName = name;
  hasMappingFile = true;
  childBasedDefinition = true;
}

void PlanningPeriodDef::reportAtDefinition(int severity, const std::string& text) const {
  reportAtLine(fileLocation, severity, text);
}

// Follows the child names through the registry (also of definitions already
// refused, so every member of a cycle is refused): a chain that comes back to
// this definition would make generation recurse for ever.
bool PlanningPeriodDef::childChainReturnsHere() const {
  PlanningPeriods* registry = PlanningPeriods::Instance();
  const PlanningPeriodDef* current = this;
  for (int step = 0; step <= registry->getNrOfPlanningPeriodDef(); ++step) {
    if (current->childDefName.empty()) return false;
    current = registry->getPlanningPeriodDef(current->childDefName);
    if (current == nullptr) return false;
    if (current == this) return true;
  }
  return false;
}

bool PlanningPeriodDef::resolveChild() {
  childDefPtr = PlanningPeriods::Instance()->getPlanningPeriodDef(childDefName);
  if (childDefPtr == nullptr) {
    reportAtDefinition(YRK_SEVERITY_ERROR, "Could not find child definition: " + childDefName);
    childBasedDefinition = false;
    return false;
  }
  if (childChainReturnsHere()) {
    reportAtDefinition(YRK_SEVERITY_ERROR,
                       "Planning period definition " + periodName + " is its own child through " + childDefName);
    childDefPtr = nullptr;
    childBasedDefinition = false;
    return false;
  }
  // Grouping by frequency divides child indices by it.
  if ((hasChildFrequency || !hasMappingFile) && childFrequency <= 0) {
    reportAtDefinition(YRK_SEVERITY_ERROR, "Invalid child frequency " + std::to_string(childFrequency) +
                                               " for planning period definition " + periodName +
                                               ": it must be positive");
    childBasedDefinition = false;
    return false;
  }
  if (!hasMappingFile) return true;
  const std::string path = qent::platform::slashJoined(CRGetBaseDirectory(), mappingFileName);
  qent::InputFile file;
  fileutils::openRegularFile(file, path, std::ios::in | std::ios::binary);
  if (!file.is_open()) {
    reportAtDefinition(YRK_SEVERITY_WARNING, "Could not open mapping file " + path);
    childBasedDefinition = false;
    return false;
  }
  CRAddExtLoadedFile(path.c_str());
  readMappingFile(file);
  CRRemoveExtLoadedFile();
  return true;
}

bool PlanningPeriodDef::resolvePlanningPeriod() {
  if (childBasedDefinition && !resolveChild()) return false;
  if (eventBasedDefinition) {
    int state = 0;
    if (eventName.size() > kMaxEventLabel ||
        EventHandlerGetEventState(eventName.c_str(), nullptr, nullptr, &state) == nullptr) {
      reportAtDefinition(YRK_SEVERITY_ERROR, "Could not find event definition: " + eventName);
      eventBasedDefinition = false;
      return false;
    }
  }
  // A duration that is not positive would never advance the generation.
  if (timeBasedDefinition && !(duration > 0.0 && std::isfinite(duration))) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "Invalid duration " << duration << " for planning period definition " << periodName
         << ": it must be positive";
    reportAtDefinition(YRK_SEVERITY_ERROR, text.str());
    timeBasedDefinition = false;
    return false;
  }
  resolved = true;
  return true;
}

namespace {
constexpr long long kMaxMappedChildren = 1000000;
// Earlier parents named for one repeated child of a line.
constexpr std::size_t kMaxDuplicateParentsReported = 10;

// Each earlier parent of a repeated child, as the entries of the mapping come
// (by parent index), up to a bound: a file repeating one child on every line
// would otherwise give reports in the square of its length.
void reportDuplicateChild(int lineNumber, const std::multiset<int>& earlierParents) {
  std::size_t reported = 0;
  for (int parentIndex : earlierParents) {
    if (reported == kMaxDuplicateParentsReported) {
      reportAtLine(lineNumber, YRK_SEVERITY_ERROR,
                   "Duplicate child index found in " + std::to_string(earlierParents.size() - reported) +
                       " more parents");
      return;
    }
    reportAtLine(lineNumber, YRK_SEVERITY_ERROR, "Duplicate child index found in parent: " + std::to_string(parentIndex));
    ++reported;
  }
}

}  // namespace

void PlanningPeriodDef::readMappingFile(qent::InputFile& file) {
  // The parents each child index has so far, in ascending order: a duplicate
  // is looked up, not searched for among every entry, so a line mapping a long
  // range costs time in proportion to the range.
  std::unordered_map<int, std::multiset<int>> parentsOfChild;
  for (const auto& entry : childMapping) parentsOfChild[entry.second].insert(entry.first);
  std::string line;
  int lineNumber = 0;
  for (; TimelineUtils::safeGetline(file, line); ++lineNumber) {
    if (TimelineUtils::lineIsComment(line, " \t")) continue;
    // Numbers a short line does not give count as 0, which refuses the line.
    int parent = 0;
    int firstChild = 0;
    int lastChild = 0;
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    fields >> parent >> firstChild >> lastChild;
    if (parent == 0) {
      reportAtLine(lineNumber, YRK_SEVERITY_ERROR, "Cannot use parent period index = 0");
      continue;
    }
    if (firstChild == 0) {
      reportAtLine(lineNumber, YRK_SEVERITY_ERROR, "Cannot use child period index = 0");
      continue;
    }
    if (lastChild < firstChild) {
      CRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "childEndPeriod before childStartPeriod");
      continue;
    }
    // Every child index of the range is kept: a range of billions (a number
    // of the file beyond its integer reads as the largest one) would take all
    // memory. A mapping holds at most a million children.
    const long long children = static_cast<long long>(lastChild) - firstChild + 1;
    if (static_cast<long long>(childMapping.size()) + children > kMaxMappedChildren) {
      reportAtLine(lineNumber, YRK_SEVERITY_ERROR,
                   "Too many child periods in mapping file, at most " + std::to_string(kMaxMappedChildren));
      continue;
    }
    // Each child goes after the entries of its parent: after the previous
    // child of the line, found without a search.
    auto after = childMapping.upper_bound(parent);
    for (int child = firstChild;; ++child) {
      std::multiset<int>& earlier = parentsOfChild[child];
      reportDuplicateChild(lineNumber, earlier);
      earlier.insert(parent);
      after = std::next(childMapping.emplace_hint(after, parent, child));
      if (child == lastChild) break;
    }
  }
}

void PlanningPeriodDef::resetPeriods() {
  periods.clear();
  usedChildMapping.clear();
  hasPeriodData = false;
}

bool PlanningPeriodDef::getPeriodWindow(int index, Window& window) const {
  const auto found = periods.find(index);
  if (found == periods.end()) return false;
  window = found->second;
  return true;
}

bool PlanningPeriodDef::getChildPeriodWindow(int index, Window& window) const {
  return childDefPtr != nullptr && childDefPtr->getPeriodWindow(index, window);
}

bool PlanningPeriodDef::getPeriodIndex(const double& time, int& index) const {
  for (const auto& period : periods) {
    if (period.second.first <= time && time <= period.second.second) {
      index = period.first;
      return true;
    }
  }
  return false;
}

std::vector<int> PlanningPeriodDef::getChildPeriods(int parentIndex) const {
  std::vector<int> children;
  const auto range = usedChildMapping.equal_range(parentIndex);
  for (auto it = range.first; it != range.second; ++it) children.push_back(it->second);
  return children;
}

int PlanningPeriodDef::getFirstPeriod() const { return periods.empty() ? 0 : periods.begin()->first; }
int PlanningPeriodDef::getLastPeriod() const { return periods.empty() ? 0 : periods.rbegin()->first; }

PlanningPeriodDef::Window PlanningPeriodDef::getFirstPeriodWindow() const {
  return periods.empty() ? Window(0.0, 0.0) : periods.begin()->second;
}

PlanningPeriodDef::Window PlanningPeriodDef::getLastPeriodWindow() const {
  return periods.empty() ? Window(0.0, 0.0) : periods.rbegin()->second;
}

}  // namespace yrkng
