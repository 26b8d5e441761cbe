/*
 * Loads the fixture description from disk and checks the records it yields through the DRGet
 * lookups, from file and bus level down to single action calls. GoogleTest builds a fresh fixture
 * object for each test, so every test loads a description itself before any lookup. Most tests
 * only read the records. The last two also write files into the test's own directory: one loads a
 * copy with a single bad word to check the error report, the other adds a configuration file and
 * cross-checks it against the loaded description.
 */
#include "DescriptionReaderFixture.h"

namespace {

// The fixture description: a data bus, a mass memory with a store, and a
// camera in an included file with a field of view, a module with two states,
// two modes, parameters, actions and a constraint.
class FixtureTest : public DescriptionReaderFixture {
 protected:
  // Returns the severity of the load. Only the first test looks at it; the others go straight to
  // the lookups, so a failed load shows up there as missing records.
  int loadFixture() { return loadFrom(qent_test::fixturePath("YRK/description"), "zorix.edf"); }
};

TEST_F(FixtureTest, LoadsCleanlyWithItsIncludeAndVersions) {
  EXPECT_LE(loadFixture(), YRK_SEVERITY_INFO) << allLines();
  EXPECT_TRUE(logger.lines().empty()) << allLines();
  // ASSERT rather than EXPECT, because the lines below dereference entry 1 and would crash if only
  // one file had been loaded.
  ASSERT_EQ(DRGetNrOfLoadedFiles(), 2);
  EXPECT_STREQ(DRGetLoadedFile(0)->fileName, "zorix.edf");
  EXPECT_STREQ(DRGetLoadedFile(0)->version, "1.7");
  EXPECT_STREQ(DRGetLoadedFile(1)->fileName, "cam.edf");
  // Levels count from 1 for the main file, so a file included directly by it has level 2.
  EXPECT_EQ(DRGetLoadedFile(1)->fileLevel, 2);
  EXPECT_STREQ(DRGetLoadedFile(1)->version, "2.3");
  const DRMDBVersion_t* version = DRGetMDBVersion();
  EXPECT_STREQ(version->label, "01022031");
  EXPECT_STREQ(version->description, "Test database");
  ASSERT_EQ(DRGetNrOfDataBuses(), 1);
  // The lower-case label also shows that lookups ignore case: the camera names the same bus as
  // PAYLOAD_BUS.
  const DRDataBus_t* bus = DRGetDataBusL("payload_bus");
  // Rates are held in bits per second with 1024 bits to the Kbit, so 800 Kbits/sec becomes 819200.
  EXPECT_EQ(bus->rateWarning, 800.0 * 1024);
  EXPECT_EQ(bus->rateLimit, 1000.0 * 1024);
}

TEST_F(FixtureTest, TheMassMemoryCountsItsStores) {
  loadFixture();
  // Experiments are ordered by label, not by place in the files, which puts CAM at index 0 and the
  // mass memory at index 1.
  ASSERT_EQ(DRGetNrOfExperiments(), 2);
  EXPECT_STREQ(DRGetExperiment(0)->label, "CAM");
  const DRExperiment_t* ssmm = DRGetExperiment(1);
  EXPECT_EQ(ssmm->dataflow, DR_DATAFLOW_MASS_MEMORY) << "a receiving experiment without dataflow is a mass memory";
  EXPECT_EQ(ssmm->localMemory, 250.0);
  ASSERT_EQ(ssmm->nrOfDataStores, 1);
  const DRDataStore_t* store = ssmm->dataStore[0];
  EXPECT_EQ(store->kind, DR_STORE_OWN);
  EXPECT_EQ(store->packetSize, 2048.0);
  EXPECT_EQ(store->priority, 3);
  EXPECT_EQ(store->id, 7);
  const DRExperiment_t* cam = DRGetExperimentL("cam");
  EXPECT_EQ(cam->dataflow, DR_DATAFLOW_TO);
  EXPECT_STREQ(cam->dataflowTarget, "SSMM");
  EXPECT_STREQ(cam->dataBus, "PAYLOAD_BUS");
  EXPECT_EQ(cam->dataflowSpare, 0) << "the mass memory has a store for the camera";
}

TEST_F(FixtureTest, FieldOfViewEdgesGetTheirAngularPositions) {
  loadFixture();
  const DRFOV_t* fov = DRGetFOVL("CAM", "NAC");
  ASSERT_NE(fov, nullptr);
  EXPECT_EQ(fov->fovType, DR_FOV_RECTANGULAR);
  EXPECT_EQ(fov->geometricAngle[1], 1.5);
  EXPECT_EQ(fov->pixelHeight, 768);
  // Edges are given as pixel numbers and mapped linearly onto the angular range. 1024 pixels have
  // 1023 steps between them, so pixel 0 lies at -1.0 and pixel 1023 at +1.0; pixel 100 lands at
  // -1.0 + 200/1023, about -0.8045. The vertical edges use 767 steps over 1.5 in the same way,
  // which puts pixel 700 at about 0.6190.
  EXPECT_NEAR(fov->subView[DR_EDGE_LEFT].position, -1.0 + 100 * 2.0 / 1023, 1e-12);
  EXPECT_NEAR(fov->subView[DR_EDGE_RIGHT].position, -1.0 + 900 * 2.0 / 1023, 1e-12);
  EXPECT_NEAR(fov->subView[DR_EDGE_BOTTOM].position, -0.75 + 100 * 1.5 / 767, 1e-12);
  EXPECT_NEAR(fov->subView[DR_EDGE_TOP].position, -0.75 + 700 * 1.5 / 767, 1e-12);
  ASSERT_EQ(fov->nrOfActive, 1);
  EXPECT_STREQ(fov->active[0]->mode, "SCIENCE");
}

TEST_F(FixtureTest, ModulesModesAndParameters) {
  loadFixture();
  const DRModule_t* detector = DRGetModuleL("CAM", "DETECTOR");
  ASSERT_EQ(DRGetNrOfModuleStates(detector), 2);
  EXPECT_STREQ(DRGetModuleState(detector, 0)->label, "OFF");
  const DRModuleState_t* on = DRGetModuleStateL("CAM", "detector", "on");
  EXPECT_EQ(on->power[0], 12.5);
  ASSERT_EQ(on->nrOfDataRates, 1);
  // 100 Kbits/sec times 1024.
  EXPECT_EQ(on->dataRate[0]->rate[0], 102400.0);
  EXPECT_EQ(on->dataRate[0]->flowType, DR_FLOW_VALUE_DEFAULT);
  const DRMode_t* idle = DRGetModeL("CAM", "IDLE");
  // The class is a zero-based position in the list OFF, INITIALISE, STANDBY, MEASUREMENT and so
  // on, so 2 is STANDBY and the 3 of SCIENCE is MEASUREMENT.
  EXPECT_EQ(idle->modeClass, 2);
  EXPECT_STREQ(idle->moduleState[0]->moduleState, "OFF");
  EXPECT_STREQ(idle->transition[0], "POWER_ON");
  EXPECT_EQ(DRGetModeL("CAM", "SCIENCE")->modeClass, 3);

  const DRParameter_s* exposure = DRGetParameterL("CAM", "EXPOSURE", nullptr);
  EXPECT_EQ(exposure->defaultValue->valueType, DR_VALUE_REAL);
  EXPECT_STREQ(exposure->defaultValue->unit, "sec");
  EXPECT_EQ(exposure->engLimit[0].minimum->realValue, 0.1);
  EXPECT_EQ(exposure->commandParam, 1) << "listed by a COMMAND";
  const DRParameter_s* filter = DRGetParameterL("CAM", "FILT", nullptr);
  ASSERT_NE(filter, nullptr) << "found by its alias";
  EXPECT_STREQ(filter->label, "FILTER");
  ASSERT_EQ(filter->nrOfParamValues, 3);
  EXPECT_STREQ(filter->paramValue[2]->text, "BLUE");
  EXPECT_EQ(filter->paramValue[2]->valueSpare, 1) << "the text came from the value alias";
  // The calibration type and the value type are separate: this default is marked as raw and still
  // has the value type of an enumeration.
  EXPECT_EQ(filter->defaultValue->calibType, DR_CALIB_RAW);
  EXPECT_EQ(filter->defaultValue->valueType, DR_VALUE_ENUM);
  EXPECT_EQ(filter->rawLimit[0].maximum->uintValue, 2u);
}

TEST_F(FixtureTest, ActionsAndTheirCalls) {
  loadFixture();
  ASSERT_EQ(DRGetNrOfActionsL("CAM"), 3);
  // IMG is the alias; the record found through it carries the full label IMAGING.
  const DRAction_s* imaging = DRGetActionL("CAM", "IMG");
  ASSERT_NE(imaging, nullptr);
  EXPECT_STREQ(imaging->label, "IMAGING");
  EXPECT_EQ(imaging->globalAction, 1) << "a mode action is used globally";
  EXPECT_EQ(imaging->runType, DR_RUN_RELATIVE);
  ASSERT_EQ(imaging->nrOfRunActions, 2);
  const DRActionCall_t* first = imaging->runAction[0];
  EXPECT_EQ(first->hasTime, 0);
  EXPECT_EQ(first->action, DRGetActionL("CAM", "TAKE_IMG")) << "checked calls keep the action they found";
  EXPECT_EQ(first->parameter[0]->value->realValue, 2.0);
  EXPECT_EQ(first->parameter[1]->value->valueType, DR_VALUE_TEXT);
  const DRActionCall_t* second = imaging->runAction[1];
  EXPECT_EQ(second->time, 30.0);
  EXPECT_EQ(second->parameter[0]->value->realValue, 30.0) << "half a minute in seconds";
  EXPECT_EQ(second->parameter[1]->value->valueType, DR_VALUE_ENUM);
  const DRAction_s* powerOn = DRGetActionL("CAM", "POWER_ON");
  ASSERT_EQ(powerOn->nrOfUpdatesWhenReady, 2);
  EXPECT_EQ(powerOn->updateWhenReady[1]->updateType, DR_UPDATE_MS);
  const DRConstraint_t* constraint = DRGetConstraintL("CAM", "NO_IMAGING_IDLE");
  EXPECT_EQ(constraint->severity, 2);
  ASSERT_EQ(constraint->nrOfConditions, 2);
  EXPECT_STREQ(constraint->condition[1]->action, "IMAGING");
}

TEST_F(FixtureTest, AFaultyCopyIsReportedWithItsIncludeChain) {
  const std::string fixtures = qent_test::fixturePath("YRK/description");
  write("zorix.edf", qent_test::readText(fixtures + "/zorix.edf"));
  std::string camera = qent_test::readText(fixtures + "/cam.edf");
  // 19 is the length of "Mode_class: STANDBY". Only the first occurrence is replaced, and no line
  // is added or removed, so the line numbers expected below still match the fixture. If the text
  // were gone from cam.edf, find would return npos and replace would throw.
  camera.replace(camera.find("Mode_class: STANDBY"), 19, "Mode_class: DOZING");
  write("cam.edf", camera);
  EXPECT_EQ(loadFrom(dir.path().string(), "zorix.edf"), YRK_SEVERITY_ERROR);
  // The expected lines give the place of the fault first, then the line of zorix.edf that included
  // the file. Both numbers depend on the fixture files, so inserting a line above either place
  // means updating them here.
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid enumeration DOZING", "   In file cam.edf at line 29",
                        "   Called from line 16 of file zorix.edf", "   (Base directory: " + dir.path().string() + ")",
                        "   Info: Enumeration mode class should be of: ",
                        "   Info: OFF|INITIALISE|STANDBY|MEASUREMENT|CALIBRATION|MAINTENANCE",
                        "   Info: Keyword Mode_class expects a single enumeration"}));
}

TEST_F(FixtureTest, TheConfigurationCrossCheckPassesOverIt) {
  // The description has to be loaded first, since the cross-check resolves the experiment, mode,
  // module state and bus names of the configuration against it.
  loadFixture();
  write("yrk.cfg",
        "Mission: Zorix\n"
        "Resource: ACQUISITION_RATE MODE CAM SCIENCE 100\n"
        "Resource: ACQUISITION_RATE MS CAM DETECTOR ON 12\n"
        "Output_format: BUS_RATE PAYLOAD_BUS bits/second\n");
  // Directory and file name must be set before ConfigReaderInitialise, which reads the file they
  // point to.
  ConfigReaderSetBaseDir(dir.path().string().c_str());
  ConfigReaderSetFileName("yrk.cfg");
  ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_INFO) << allLines();
  // Drops what was logged up to here, so a failure below prints just the lines of the cross-check.
  logger.clear();
  EXPECT_EQ(ConfigReaderCrossCheck(1, 0), YRK_SEVERITY_OK) << allLines();
  // Entry 0 comes from the first Resource line, MODE CAM SCIENCE; the cross-check has linked it to
  // the very mode record held by the description.
  EXPECT_EQ(CRResource[0]->owner, DRGetModeL("CAM", "SCIENCE"));
}

}  // namespace
