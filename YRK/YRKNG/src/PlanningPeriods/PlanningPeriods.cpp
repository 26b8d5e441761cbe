#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"

#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"

namespace yrkng {

namespace {

template <typename T>
T* atPosition(const std::vector<T*>& list, int position) {
  return position >= 0 && position < static_cast<int>(list.size()) ? list[position] : nullptr;
}

}  // namespace

PlanningPeriods::~PlanningPeriods() {
  for (PlanningPeriodDef* definition : definitions) delete definition;
  for (FileSet* fileSet : fileSets) delete fileSet;
}

bool PlanningPeriods::addPlanningPeriodDef(PlanningPeriodDef* definition) {
  definitions.push_back(definition);
  return true;
}

PlanningPeriodDef* PlanningPeriods::getPlanningPeriodDef(const std::string& name) const {
  for (PlanningPeriodDef* definition : definitions)
    if (definition->getPeriodName() == name) return definition;
  return nullptr;
}

PlanningPeriodDef* PlanningPeriods::getPlanningPeriodDef(int position) const {
  return atPosition(definitions, position);
}

void PlanningPeriods::addTemplateAttribute(const templateAttribute_s& attribute) {
  templateAttributes.push_back(attribute);
}

templateAttribute_s* PlanningPeriods::getTemplateAttribute(const std::string& name) {
  for (templateAttribute_s& attribute : templateAttributes)
    if (attribute.name == name) return &attribute;
  return nullptr;
}

templateAttribute_s* PlanningPeriods::getTemplateAttribute(int position) {
  return position >= 0 && position < getNrOfTemplateAttributes() ? &templateAttributes[position] : nullptr;
}

void PlanningPeriods::addFileSet(FileSet* fileSet) { fileSets.push_back(fileSet); }

FileSet* PlanningPeriods::getFileSet(const std::string& name) const {
  for (FileSet* fileSet : fileSets)
    if (fileSet->getName() == name) return fileSet;
  return nullptr;
}

FileSet* PlanningPeriods::getFileSet(int position) const { return atPosition(fileSets, position); }

void PlanningPeriods::registerWriter(BasicTimelineWriter* writer, const std::string& name) {
  writers.emplace_back(name, writer);
}

BasicTimelineWriter* PlanningPeriods::getWriter(const std::string& name) const {
  for (const auto& entry : writers)
    if (entry.first == name) return entry.second;
  return nullptr;
}

}  // namespace yrkng
