// The attitude module's set-up from its XML configuration.
#include "interface/engines/attitude/HixInterface.h"

#include <gtest/gtest.h>

#include "attitude/config/HIXConfig.h"
#include "attitude/config/XmlConfigParser.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/engines/attitude/SlewEstimationEngine.h"
#include "tests/interface/engines/attitude/AttitudeSession.h"

namespace {

using qent_test::takeLog;

class ModuleSetUp : public ::testing::Test {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    kclear_c();
    furnsh_c(session.kernels.metaKernel.c_str());
    demo = qent_test::readText(session.path("attitude/hix_config.xml"));
  }
  void TearDown() override { kclear_c(); }
  // The demo's configuration with one text replaced, set up in a new interface.
  int setUp(const std::string& from, const std::string& to) {
    std::string text = demo;
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    qent_test::writeText(session.path("config.xml"), text);
    config = hixconfig::XmlConfigParser().parse(session.path("config.xml"), "", nullptr);
    interface = std::make_unique<HixInterface>(config.get(), &session.handler);
    takeLog();
    const int result = interface->setup();
    log = takeLog();
    return result;
  }
  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  qent_test::AttitudeSession session;
  std::string demo;
  std::unique_ptr<hixconfig::HIXConfig> config;
  std::unique_ptr<HixInterface> interface;
  std::vector<std::string> log;
};

TEST_F(ModuleSetUp, EveryParameterGivenNoWarning) {
  EXPECT_EQ(setUp("", ""), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"INFO HIX module setup started", "INFO HIX module setup successfully completed"}));
  EXPECT_NE(interface->getSlewEstimator(), nullptr);
  EXPECT_EQ(interface->getModule()->getMissionSpecific(), 0);
}

TEST_F(ModuleSetUp, AMissingParameterTakesItsDefaultWithOneWarning) {
  EXPECT_EQ(setUp(R"(<Param id="SE_ACCURACY" type="PT_DOUBLE">1.0</Param>)", ""), 0);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("WARNING", 0) == 0; }), 1);
  EXPECT_TRUE(logged("WARNING getAllParameterValues: Parameter not defined, setting default values for parameter id: "
                     "SE_ACCURACY, values: 1.0"));
}

TEST_F(ModuleSetUp, TheMissionKeywordInAnyCase) {
  EXPECT_EQ(setUp(">generic<", ">gEnErIc<"), 0) << ::testing::PrintToString(log);
  EXPECT_EQ(interface->getModule()->getMissionSpecific(), 0);
}

TEST_F(ModuleSetUp, RefusedConfigurations) {
  struct Case {
    std::string from, to, cause;
  };
  for (const Case& c :
       {Case{">generic<", ">mars<", "Invalid mission value: mars"},
        Case{R"( isTargetObj="true")", "",
             "No target object defined in object list, add 'isTargetObj=\"true\"' to one object in the HIX "
             "configuration file."},
        Case{R"(<Integration id="missionSetup" type="STRING">generic</Integration>)", "",
             "Unknown string integration value: MISSIONSETUP"}}) {
    EXPECT_EQ(setUp(c.from, c.to), -1) << c.cause;
    EXPECT_TRUE(logged("ERROR Error initialising simulator:, cause:" + c.cause)) << ::testing::PrintToString(log);
    EXPECT_EQ(log.back(), "ERROR Error initialisasing HIX Environment Handler.");
    EXPECT_EQ(interface->getSlewEstimator(), nullptr);
  }
}

}  // namespace
