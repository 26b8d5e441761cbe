// Loading, resolution and generation of the registry's contents as a whole.
#include <iterator>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRKNG/src/Core/FileUtils.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodParser.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"
#include "inputfile/InputFile.h"
#include "platform/PathTexts.h"

namespace yrkng {

namespace {

// Narrowing settles within a few passes; the bound only keeps a pathological
// set of definitions from holding the engine.
const int kMaxNarrowingPasses = 1000;

// Raises start to the first window and lowers end to the last window of
// every definition that has periods.
void narrowToDefinitions(const PlanningPeriods& registry, double& start, double& end) {
  for (int i = 0; i < registry.getNrOfPlanningPeriodDef(); ++i) {
    const PlanningPeriodDef* definition = registry.getPlanningPeriodDef(i);
    const double first = definition->getFirstPeriodWindow().first;
    const double last = definition->getLastPeriodWindow().second;
    if (first != 0.0 && first > start) start = first;
    if (last != 0.0 && last < end) end = last;
  }
}

}  // namespace

bool PlanningPeriods::loadPlanningPeriods(const std::string& name) {
  const std::string path = qent::platform::slashJoined(CRGetBaseDirectory(), name);
  qent::InputFile file;
  fileutils::openRegularFile(file, path, std::ios::in | std::ios::binary);
  if (!file.is_open()) {
    CRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "Could not open planning periods file %s",
                        path.c_str());
    return false;
  }
  CRAddExtLoadedFile(path.c_str());
  fileName = path;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  PlanningPeriodParser parser;
  parser.parsePlanningPeriodDefFile(text.c_str());
  CRRemoveExtLoadedFile();
  return true;
}

bool PlanningPeriods::resolve() {
  // Messages of the resolution name the definition file and their element's line.
  const bool pushed = !fileName.empty();
  if (pushed) CRAddExtLoadedFile(fileName.c_str());
  bool ok = true;
  for (PlanningPeriodDef* definition : definitions) ok = definition->resolvePlanningPeriod() && ok;
  for (FileSet* fileSet : fileSets) ok = fileSet->resolveFileSet() && ok;
  if (pushed) CRRemoveExtLoadedFile();
  return ok;
}

void PlanningPeriods::generatePlanningPeriods(double start, double end) {
  for (int pass = 0; pass < kMaxNarrowingPasses; ++pass) {
    for (PlanningPeriodDef* definition : definitions) definition->resetPeriods();
    for (PlanningPeriodDef* definition : definitions) definition->generatePeriods(start, end);
    validStart = start;
    validEnd = end;
    narrowToDefinitions(*this, start, end);
    if (start == validStart && end == validEnd) return;
  }
}

void PlanningPeriods::getValidTimelineRange(double& start, double& end) const {
  start = validStart;
  end = validEnd;
  narrowToDefinitions(*this, start, end);
}

}  // namespace yrkng
