// The overlay catalogue, the conversion of the session's data packs, and the
// headers, units and texts of the overlay manager.
#include "interface/outputs/OverlayMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "interface/outputs/DataPackHelper.h"
#include "tests/interface/support/OutputDoubles.h"

namespace {

using Overlays::OverlayMgr;

::dataPackField_s overlayDataField(const std::string& mnemonic, const std::string& p1 = "", const std::string& p2 = "",
                               const std::string& label = "", const std::string& unit = "") {
  ::dataPackField_s field;
  // QENT makes it an overlay field, so the conversion looks the mnemonic up. The vector and the
  // event settings stay at their defaults; a test that needs them sets them on the result.
  field.type = dataPackFieldType_e::QENT;
  field.overlayId = mnemonic;
  field.parameter1 = p1;
  field.parameter2 = p2;
  field.label = label;
  field.unit = unit;
  field.precision = 3;
  return field;
}

// A catalogue id is the index into both tables, so a row inserted or dropped in the middle shifts
// the entries behind it. The picked rows pin positions: with one row too many before id 148,
// ILLUM_CONE would stand at 149 and the check would fail.
TEST(OverlayCatalogue, MnemonicsAndUnitsOfTheUsersVocabulary) {
  // Identifiers at the ends of the catalogue and of its families, and rows in between.
  const struct {
    int id;
    const char* mnemonic;
    const char* unit;
  } rows[] = {{0, "TOTAL_POWER", "Watts"},
              {11, "EXP_DATAFLOW", "bits/sec"},
              {15, "STATE_PARAM", ""},
              {26, "SC_LOCAL_TIME", "hours"},
              {35, "SUN_PANEL_NORM", "degrees"},
              {49, "FLUX_PANEL_NORM", "W/m2"},
              {57, "BODY_ACC_Z", "degs/sec2"},
              {73, "WMM_BODYRATES_X", "rad/s"},
              {148, "ILLUM_CONE", "%"},
              {161, "ACCUM_FLUX_PX", "Wh/m2"},
              {167, "ATT_QUAT_VALUE", ""},
              {171, "ATT_MAT_ELEM", ""},
              {181, "REL_VEL_SC_ANGLE_AXIS", "degrees"},
              {223, "FILE_DATA", ""},
              {233, "YRK_SA_AREA", "m2"},
              {234, "YRK_MTL_TCS", "TC"},
              {250, "HIX_WMM_TARGET_BODY", ""},
              {251, "HIX_WMM_HILL_RADIUS", "km"},
              {254, "YRK_DS_FILES", "JSON"},
              {255, "TOTAL_AVAIL_DOWNLINK", "Kbits/sec"}};
  for (const auto& row : rows) {
    EXPECT_STREQ(Overlays::OverlayMnemonics[row.id], row.mnemonic) << row.id;
    EXPECT_STREQ(Overlays::DefaultValueUnits[row.id], row.unit) << row.id;
  }
  // The lookup gives one id for a text, so a mnemonic used twice would leave one of its ids out of
  // a data pack's reach. The set reports the repeated text, and the round trip from id to text and
  // back covers the whole catalogue.
  std::set<std::string> distinct;
  for (int id = 0; id < Overlays::OVERLAY_COUNT; ++id) {
    EXPECT_TRUE(distinct.insert(Overlays::OverlayMnemonics[id]).second) << Overlays::OverlayMnemonics[id];
    EXPECT_EQ(OverlayMgr::parseOverlayMnemonic(Overlays::OverlayMnemonics[id]), id);
  }
  EXPECT_STREQ(Overlays::PointingModes[0], "UNDEFINED");
  EXPECT_STREQ(Overlays::PointingModes[8], "ILLUM_POINT");
  EXPECT_STREQ(Overlays::PointingModes[11], "SPICE");
}

TEST(OverlayCatalogue, MnemonicLookupIsExact) {
  // The texts miss a valid mnemonic by case, by a space on either side or by its end. None is
  // trimmed, folded or completed, unlike the experiment names of the value tests, where abc finds
  // ABC.
  for (const char* text : {"total_power", " TOTAL_POWER", "TOTAL_POWER ", "", "TOTAL"}) {
    EXPECT_EQ(OverlayMgr::parseOverlayMnemonic(text), Overlays::NO_OVERLAY) << text;
    // The message has to be checked, so the exception is caught by hand; without ADD_FAILURE a
    // conversion that throws nothing would pass unnoticed.
    try {
      sims::DataPackHelper::convertDataField(overlayDataField(text));
      ADD_FAILURE() << "converted " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid overlayId: ") + text);
    }
  }
}

TEST(DataPackConversion, TimeFieldsKeepTheirFormatOnly) {
  ::dataPackField_s time;
  time.type = dataPackFieldType_e::TIME;
  time.format = "utc";
  time.label = "t";
  time.overlayId = "NOT_A_MNEMONIC";  // ignored for a time field
  time.parameter1 = "ABC";
  time.unit = "kW";
  time.vector = std::array<double, 3>{1, 2, 3};
  const auto converted = sims::DataPackHelper::convertDataField(time);
  // In a converted field type 0 stands for a time and 1 for an overlay. What a time field does not
  // use falls back to neutral values, although the session field carried a vector, a parameter and
  // a unit.
  EXPECT_EQ(converted.type, 0);
  EXPECT_EQ(converted.format, "utc");
  EXPECT_EQ(converted.label, "t");
  EXPECT_EQ(converted.overlayId, Overlays::NO_OVERLAY);
  EXPECT_EQ(converted.precision, -1);
  EXPECT_FALSE(converted.vector);
  EXPECT_EQ(converted.hixEventIndex, -1);
  EXPECT_EQ(converted.hixEventMode, 0);
  EXPECT_TRUE(converted.parameter1.empty() && converted.parameter2.empty() && converted.unit.empty());
  EXPECT_EQ(converted.unitFactor, 1.0);

  ::dataPackField_s overlay = overlayDataField("HIX_PROFILE", "p1", "p2", "lab", "u");
  overlay.type = dataPackFieldType_e::TULQA;
  overlay.precision = 7;
  overlay.vector = std::array<double, 3>{0.5, -1, 2};
  overlay.hixEventIndex = 3;
  overlay.hixEventMode = hixEventMode_e::VALUE;
  const auto field = sims::DataPackHelper::convertDataField(overlay);
  EXPECT_EQ(field.type, 1);
  EXPECT_EQ(field.overlayId, Overlays::HIX_PROFILE);
  EXPECT_TRUE(field.format.empty());
  EXPECT_EQ(field.precision, 7);
  ASSERT_TRUE(field.vector);
  EXPECT_EQ((*field.vector)[1], -1.0);
  EXPECT_EQ(field.hixEventIndex, 3);
  EXPECT_EQ(field.hixEventMode, 2);
  // Four members in one comparison: their texts differ, so a swapped or dropped one changes the
  // joined string.
  EXPECT_EQ(field.parameter1 + field.parameter2 + field.unit + field.label, "p1p2ulab");
  // The conversion has no engine at hand and resolves no experiment or parameter; that is left to
  // notifyEnvironmentReady.
  EXPECT_EQ(field.source, nullptr);
}

TEST(DataPackConversion, APackFailsWholeOnOneUnknownField) {
  ::dataPack_s pack;
  pack.filePath = "/out/dir/pack.csv";
  pack.timeStep = 30;
  // The bad field stands second, so a good field before it does not save the pack: the caller gets
  // the exception and no partial result. Once it is popped, the same pack converts.
  pack.fields = {overlayDataField("TOTAL_POWER"), overlayDataField("NOPE")};
  EXPECT_THROW(sims::DataPackHelper::convertDataPack(pack), std::runtime_error);
  pack.fields.pop_back();
  const auto converted = sims::DataPackHelper::convertDataPack(pack);
  EXPECT_EQ(converted.filePath, pack.filePath);
  EXPECT_EQ(converted.timeStep, 30.0);
  ASSERT_EQ(converted.fields.size(), 1u);
  // A null plan manager is enough here, because the manager is not prepared and is only asked for
  // its path. The file name is the part after the last slash.
  OverlayMgr overlays(converted, nullptr);
  EXPECT_EQ(overlays.getFileName(), "pack.csv");
  EXPECT_EQ(overlays.getFilePath(), "/out/dir/pack.csv");
}

TEST(DataPackConversion, StepRecordsCarryEveryMember) {
  sims::ISimulationSubscriber::simulationTimestepData_s data;
  powerValues_t power;
  data.time = AbsTime(123.5);
  // Passed on as a pointer: the step refers to this same object, which must therefore live as long
  // as the step is used.
  data.powerValues = &power;
  data.attitudeData.compositeIndex = 9;
  data.attitudeData.wmmTargetBody = "EARTH";
  data.attitudeDataConfig = 0x01000100;
  // Two availability flags are set and the third keeps its default, so the step must show the
  // environment engine as missing while the other two are there. With the three alike, crossed
  // flags would go unseen.
  data.isAgeAvailable = true;
  data.isIseAvailable = true;
  data.isAttitudeValid = true;
  data.solarFluxAtSpc = 1361.5;
  const auto step = sims::DataPackHelper::convertSimData(data);
  EXPECT_EQ(step.time.getSeconds(), 123.5);
  EXPECT_EQ(step.powerValues, &power);
  EXPECT_EQ(step.attitude.compositeIndex, 9);
  EXPECT_EQ(step.attitude.wmmTargetBody, "EARTH");
  EXPECT_EQ(step.attitudeDataConfig, 0x01000100);
  EXPECT_TRUE(step.hixAvailable);
  EXPECT_FALSE(step.eseAvailable);
  EXPECT_TRUE(step.yrkAvailable);
  EXPECT_TRUE(step.attitudeValid);
  EXPECT_EQ(step.solarFlux, 1361.5);
}

TEST(OverlayHeaders, HeadersAndUnitsOfFields) {
  qent_test::FakeExperimentEngine engine;
  auto& abc = engine.addExperiment("ABC");
  abc.stateParams["WITH_UNIT"] = {{5, 0, 0, 1.0}, "degC"};
  abc.stateParams["NO_UNIT"] = {{4, 0, 0, 0.0}, ""};
  qent_test::FakePlanManager plm;
  plm.experiment = &engine;

  ::dataPackField_s time;
  time.format = "utc";
  ::dataPackField_s labelledTime = time;
  labelledTime.label = "t";
  labelledTime.format = "doy";
  struct Row {
    ::dataPackField_s field;
    const char* header;
    const char* unit;
  };
  // One manager holds the rows of a call in order, so index i of its fields belongs to row i.
  // Without prepare it is asked before notifyEnvironmentReady, which shows that these headers and
  // units come from the field and the catalogue alone.
  const auto check = [&plm](const std::vector<Row>& rows, bool prepare) {
    OverlayMgr::dataPack_s pack;
    for (const auto& row : rows) pack.fields.push_back(sims::DataPackHelper::convertDataField(row.field));
    OverlayMgr overlays(pack, &plm);
    if (prepare) overlays.notifyEnvironmentReady();
    const auto fields = overlays.getFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(overlays.getFieldHeader(fields[i]), rows[i].header) << i;
      EXPECT_EQ(overlays.getFieldUnit(fields[i]), rows[i].unit) << i;
    }
  };
  // Headers and units need no engine...
  check({{time, "time", "utc"},
         {labelledTime, "t", "doy"},
         {overlayDataField("BODY_RATE_X"), "BODY_RATE_X", "degs/sec"},
         {overlayDataField("BODY_RATE_X", "", "", "", "rad/s"), "BODY_RATE_X", "rad/s"},
         {overlayDataField("BODY_RATE_X", "", "", "rate, x"), "rate, x", "degs/sec"},
         {overlayDataField("DS_MEMORY", "ABC", "SSMM"), "DS_MEMORY_ABC_SSMM", "MBytes"},
         {overlayDataField("EXP_POWER", "", "MOD"), "EXP_POWER", "Watts"},
         {overlayDataField("EXP_POWER", "ABC"), "EXP_POWER_ABC", "Watts"},
         // A unit on an overlay without default unit is not shown.
         {overlayDataField("HIX_ATT_VALID", "", "", "", "kW"), "HIX_ATT_VALID", ""}},
        false);
  // ...except a state parameter's unit, which comes from the record the preparation resolves.
  check({{overlayDataField("STATE_PARAM", "ABC", "WITH_UNIT"), "STATE_PARAM_ABC_WITH_UNIT", "degC"},
         {overlayDataField("STATE_PARAM", "ABC", "NO_UNIT"), "STATE_PARAM_ABC_NO_UNIT", ""}},
        true);
}

TEST(OverlayTexts, BlockTypesAndCsvCells) {
  using sims::TimelineDefinitions::BlockType_e;
  EXPECT_EQ(OverlayMgr::getBlockTypeStr(BlockType_e(0)), "UNDEFINED");
  EXPECT_EQ(OverlayMgr::getBlockTypeStr(BlockType_e(1)), "POINTING");
  EXPECT_EQ(OverlayMgr::getBlockTypeStr(BlockType_e(2)), "SLEW");
  EXPECT_EQ(OverlayMgr::getBlockTypeStr(BlockType_e(3)), "");
  EXPECT_EQ(OverlayMgr::jsonToCsvString(""), "\"\"");
  // Quotes are doubled and line breaks become spaces, so the cell stays on one row: the newline
  // after b and the closing carriage return turn into one space apiece, and the comma does not
  // split the cell inside the outer quotes.
  EXPECT_EQ(OverlayMgr::jsonToCsvString("a,b\n\"c\"\r"), "\"a,b \"\"c\"\" \"");
}

// The text comes from the first source that applies: the block's reference name, then, if it has a
// definition, the definition's current name, its reference name, and last the pointing mode with
// the mission mode in brackets. The members set to "ignored" show which source wins when two are
// filled.
TEST(OverlayTexts, PointingModeOfABlock) {
  qent_test::FakeBlockQueries queries;
  qent_test::FakeBlock byName;
  byName.referenceName = "OBS_A";
  byName.currentName = "ignored";
  qent_test::FakeBlock noDefinition;
  noDefinition.hasDefinition = false;
  qent_test::FakeBlock named;
  named.currentName = "DEF_1";
  named.referenceDefinitionName = "ignored";
  qent_test::FakeBlock referring;
  referring.referenceDefinitionName = "DEF_2";
  qent_test::FakeBlock byMode;
  byMode.pointingMode = 2;
  byMode.missionMode = "Sun Tracking";
  qent_test::FakeBlock unresolved;
  unresolved.modeKnown = false;
  unresolved.missionMode = "Nadir";
  const auto text = [&](qent_test::FakeBlock& block) {
    return OverlayMgr::getPointingModeStr(&queries, qent_test::FakeBlockQueries::handle(block));
  };
  EXPECT_EQ(text(byName), "OBS_A");
  EXPECT_EQ(text(noDefinition), "UNKNOWN_REF");
  EXPECT_EQ(text(named), "DEF_1");
  EXPECT_EQ(text(referring), "DEF_2");
  EXPECT_EQ(text(byMode), "TRACK(Sun Tracking)");
  EXPECT_EQ(text(unresolved), "Nadir");
  EXPECT_EQ(OverlayMgr::getPointingModeStr(&queries, nullptr), "UNKNOWN_REF");
}

}  // namespace
