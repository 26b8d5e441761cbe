#pragma once

#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

class BasicTimelineWriter;
class FileSet;
class PlanningPeriodDef;

// A value that file-name templates put into names. INT attributes with
// `increment` count up by one for every name they give (99999 wraps to 1).
struct templateAttribute_s {
  enum Type { INT = 0, STRING = 1 };
  std::string name;
  int type = INT;
  std::string stringValue;
  int intValue = 0;
  bool increment = false;
};

// The planning-period registry: definitions, template attributes and file
// sets read from the definition file, and the timeline writers a host
// registers. Names are looked up exactly (case-sensitive), first match in
// registration order. Definitions and file sets are owned; writers are not.
class PlanningPeriods : public Singleton<PlanningPeriods> {
public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::PlanningPeriods;

  PlanningPeriods() = default;
  ~PlanningPeriods() override;
  PlanningPeriods(const PlanningPeriods&) = delete;
  PlanningPeriods& operator=(const PlanningPeriods&) = delete;

  bool addPlanningPeriodDef(PlanningPeriodDef* definition);
  PlanningPeriodDef* getPlanningPeriodDef(const std::string& name) const;
  PlanningPeriodDef* getPlanningPeriodDef(int position) const;
  int getNrOfPlanningPeriodDef() const { return static_cast<int>(definitions.size()); }

  // The pointers stay valid until the next addTemplateAttribute.
  void addTemplateAttribute(const templateAttribute_s& attribute);
  templateAttribute_s* getTemplateAttribute(const std::string& name);
  templateAttribute_s* getTemplateAttribute(int position);
  int getNrOfTemplateAttributes() const { return static_cast<int>(templateAttributes.size()); }

  void addFileSet(FileSet* fileSet);
  FileSet* getFileSet(const std::string& name) const;
  FileSet* getFileSet(int position) const;
  int getNrOfFileSets() const { return static_cast<int>(fileSets.size()); }

  // The caller keeps the writer alive while file sets may be generated.
  void registerWriter(BasicTimelineWriter* writer, const std::string& name);
  BasicTimelineWriter* getWriter(const std::string& name) const;

  // Reads the definition file (configuration base directory + "/" + name);
  // false only when it cannot be opened.
  bool loadPlanningPeriods(const std::string& name);
  // Resolves every definition, then every file set; true when all succeeded.
  bool resolve();
  // Generates every definition over the range, narrowing it until all of
  // them cover the same range; that range is kept.
  void generatePlanningPeriods(double start, double end);
  void getValidTimelineRange(double& start, double& end) const;

  const std::string& getFileName() const { return fileName; }

private:
  std::vector<PlanningPeriodDef*> definitions;
  std::vector<templateAttribute_s> templateAttributes;
  std::vector<FileSet*> fileSets;
  std::string fileName;
  std::vector<std::pair<std::string, BasicTimelineWriter*>> writers;
  double validStart = 0.0;
  double validEnd = 0.0;
};

}  // namespace yrkng
