// The planning-period registry as a store.
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/PlanningPeriodsFixture.h"

namespace {

class RegistryTest : public pp_test::PlanningPeriodsFixture {};

TEST_F(RegistryTest, LookupsAreExactAndFirstMatch) {
  yrkng::PlanningPeriods& store = registry();
  auto* mtp = new yrkng::PlanningPeriodDef("MTP");
  store.addPlanningPeriodDef(mtp);
  store.addPlanningPeriodDef(new yrkng::PlanningPeriodDef("MTP"));
  EXPECT_EQ(store.getPlanningPeriodDef("MTP"), mtp);
  EXPECT_EQ(store.getPlanningPeriodDef("mtp"), nullptr);
  EXPECT_EQ(store.getPlanningPeriodDef(2), nullptr);
  EXPECT_EQ(store.getPlanningPeriodDef(-1), nullptr);
  EXPECT_EQ(store.getNrOfPlanningPeriodDef(), 2);

  yrkng::templateAttribute_s attribute;
  attribute.name = "V";
  store.addTemplateAttribute(attribute);
  EXPECT_EQ(store.getTemplateAttribute("V"), store.getTemplateAttribute(0));
  EXPECT_EQ(store.getTemplateAttribute(-1), nullptr);
  EXPECT_EQ(store.getTemplateAttribute(1), nullptr);
  EXPECT_EQ(store.getTemplateAttribute("v"), nullptr);

  auto* files = new yrkng::FileSet("FILES");
  store.addFileSet(files);
  EXPECT_EQ(store.getFileSet("FILES"), files);
  EXPECT_EQ(store.getFileSet(store.getNrOfFileSets()), nullptr);

  pp_test::RecordingWriter first;
  pp_test::RecordingWriter second;
  store.registerWriter(&first, "ITL");
  store.registerWriter(&second, "ITL");
  EXPECT_EQ(store.getWriter("ITL"), &first);
  EXPECT_EQ(store.getWriter("itl"), nullptr);

  // The engine's teardown deletes the registry: the next use starts empty.
  yrkng::YRKNGSingletons::destroy();
  EXPECT_EQ(registry().getNrOfPlanningPeriodDef(), 0);
  EXPECT_EQ(registry().getWriter("ITL"), nullptr);
}

}  // namespace
