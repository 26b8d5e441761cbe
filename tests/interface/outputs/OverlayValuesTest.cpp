// Values of the data-pack overlays at a step: one table of fields over a step
// whose every member differs, the failure texts, the Sun geometry against an
// independent rotation, and the number format.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "interface/outputs/DataPackHelper.h"
#include "interface/outputs/OverlayMgr.h"
#include "tests/interface/support/OutputDoubles.h"

namespace {

using Overlays::OverlayMgr;

// Only the mnemonic has to be given; the defaults stand for three decimals, no parameters and the
// catalogue's unit, so {"TOTAL_POWER"} is a full row. The order of the members matters, because
// the tables fill them by position.
struct FieldSpec {
  const char* mnemonic;
  const char* p1 = "";
  const char* p2 = "";
  int precision = 3;
  const char* unit = "";
};

::dataPackField_s sessionField(const FieldSpec& spec) {
  ::dataPackField_s field;
  field.type = dataPackFieldType_e::QENT;
  field.overlayId = spec.mnemonic;
  field.parameter1 = spec.p1;
  field.parameter2 = spec.p2;
  field.precision = spec.precision;
  field.unit = spec.unit;
  return field;
}

// GoogleTest builds a new fixture for each test, so a test may change the engine, the step or the
// plan manager without touching the next. SetUp gives neighbouring members different numbers, so
// that an overlay reading the wrong one shows the wrong text.
class OverlayValues : public ::testing::Test {
protected:
  void SetUp() override {
    // The index picks the resource: 0 is power, 6 and 9 the up and down data rates, 12 memory and
    // 14 what the ACCUM overlays show. The experiments, modules and stores below use the same
    // numbering.
    engine.totals[0] = 500;
    engine.totals[6] = 600;
    engine.totals[9] = 700;
    engine.totals[12] = 800;
    engine.totals[14] = 900;
    // In bits/sec, while the overlay's default unit is Kbits/sec: 2000000 / 1000 gives the
    // 2000.000 of the table.
    engine.availableDownlink = 2000000;
    engine.dataBuses = {{"BUS1", 100.0}, {"BUS2", 23.5}};
    // Looked up without regard to case: res_a finds Res_A. A name that is not here gives -1
    // instead of an error.
    engine.reportedResources = {{"Res_A", 42.0}, {"Res_B", 7.0}};
    auto& abc = engine.addExperiment("ABC");
    abc.resources[0] = 100;
    abc.resources[6] = 2000;
    abc.resources[9] = 3000;
    abc.resources[12] = 40.5;
    abc.resources[14] = 50.25;
    // HK_DATA_VOLUME adds the two parts: 1.5 + 2.25 = 3.750.
    abc.housekeeping[0] = 1.5;
    abc.housekeeping[1] = 2.25;
    abc.modules["M1"][0] = 25.5;
    abc.modules["M1"][6] = 1.0;  // a module's rate is not what EXP_DR_UP shows
    // The flag tells whether the flow has data. F0 exists, so its preparation succeeds and the
    // failure comes only with the value; its 99.0 must not appear.
    abc.dataFlows["F1"] = {true, 1234.5};
    abc.dataFlows["F0"] = {false, 99.0};
    abc.stores.push_back({"SSMM", {}, {}});
    abc.stores.back().resources[12] = 7.5;
    abc.stores.back().resources[14] = 8.5;
    // The first number is the type and picks one of the three that follow, unsigned, signed and
    // real: 1 takes the first, 4 the second, 5 the third. P_RAW holds 4294967295 beside -1, so
    // reading the wrong member cannot pass. Type 6 picks none and makes the value fail, although
    // its numbers are filled.
    abc.stateParams["P_INT"].value = {4, 0, -3, 0.0};
    abc.stateParams["P_RAW"].value = {1, 4294967295u, -1, 0.0};
    abc.stateParams["P_REAL"].value = {5, 0, 0, 2.5};
    abc.stateParams["P_TEXT"].value = {6, 7, 7, 7.0};
    // Without an experiment YRK_MTL_TCS sums the counts, 3 + 4 = 7; with ABC it gives 3.
    abc.commands = 3;
    engine.addExperiment("XYZ").commands = 4;
    events.eventValue = 0.25;
    plm.experiment = &engine;
    plm.events = &events;
    plm.blocks = &blocks;

    // Filled by position: the values of YRK_BATTERY_DOD, YRK_SA_POWER, YRK_SA_AVAIL_POWER,
    // YRK_SA_ANGLE, YRK_SA_FLUX and YRK_SA_AREA, then the flags of YRK_SA_IS_AVAILABLE and
    // YRK_HAS_BATTERY.
    power = {12.5, 1500.25, 1600.5, 7.5, 1361.0, 10.5, true, false};
    step.time = AbsTime(86400.0 * 365 * 31 + 3600.0);
    step.powerValues = &power;
    // One byte per group, from the top: MGA, HGA, WMM and SA. A byte of 00 means not configured;
    // the test of missing engines clears them one at a time.
    step.attitudeDataConfig = 0x01010101;
    step.hixAvailable = step.eseAvailable = step.yrkAvailable = step.attitudeValid = true;
    step.solarFlux = 1361.0;
    auto& a = step.attitude;
    // Scalar last. The fourth component brings the length to 1, as a rotation needs: 0.01 + 0.04 +
    // 0.09 + 0.86 = 1.
    a.quaternion = {0.1, 0.2, 0.3, std::sqrt(0.86)};
    a.bodyRate = {0.011, -0.022, 0.033};
    a.bodyRateNorm = 0.0412;
    a.bodyAcc = {1e-4, 2e-4, 3e-4};
    a.bodyAccNorm = 3.7e-4;
    // Array angles are in radians here and in degrees in the overlays: 0.5 gives 28.648.
    // saOptRotAngle differs from saRotAngle, so the 17.189 of HIX_SA_ROT_ANG proves that it reads
    // the latter, 0.3.
    a.saFixRotAngle = 0.5;
    a.saOptRotAngle = 0.25;
    a.saRotAngle = 0.3;
    a.isSaRotFixed = true;
    a.saSunOptAngle = 0.1;
    a.saSunAngle = 0.2;
    a.isSaOptRotValid = true;
    a.wheelTorque = {1.1, 1.2, 1.3, 1.4};
    a.wheelAngMom = {2.1, 2.2, 2.3, 2.4};
    a.wheelExcursion = {3.1, 3.2, 3.3, 3.4};
    a.wmmGgTorque = {4.1, 4.2, 4.3};
    a.wmmBodyRates = {5.1, 5.2, 5.3};
    a.wmmAssMom = {6.1, 6.2, 6.3};
    a.wmmWheelAccMom = {7.1, 7.2, 7.3, 7.4};
    a.wmmWheelTorque = {8.1, 8.2, 8.3, 8.4};
    a.wmmMomInError = {false, false, true, false};
    a.wmmAssMomInError = true;
    a.wmmTorqueInError = {false, true, false, false};
    a.wmmTargetBody = "EARTH";
    a.wmmHillRadius = 800.0;
    a.hgaElevation = 10.5;
    a.hgaAzimuth = 20.5;
    a.hgaElevationRate = 0.15;
    a.hgaAzimuthRate = 0.25;
    a.hgaElevationAcc = 0.015;
    a.hgaAzimuthAcc = 0.025;
    auto& mga = a.mgaStatus[0];
    mga = {31, 32, 33, 34, 0.35, 0.36, 0.037, 0.038, 39, {1, 0, 0}, true};
    a.mgaStatus[1] = {91, 92, 93, 94, 95, 96, 97, 98, 99, {0, 1, 0}, false};  // another case, never shown
    a.mgaDataValid = true;
    a.blockType = sims::TimelineDefinitions::BLOCK_SLEW;
    a.compositeIndex = 4;
    a.inError = true;
    a.inSettling = false;
  }

  // The field prepared alone, then its value at the step.
  std::string value(const ::dataPackField_s& field) {
    // The order matters: the conversion resolves the mnemonic, notifyEnvironmentReady the
    // experiment, its parts and the unit, and only then can a value be computed. The field is
    // taken back from the manager, so that it is the prepared one. A failure in the conversion,
    // the preparation or the value leaves as an exception.
    OverlayMgr::dataPack_s pack;
    pack.fields = {sims::DataPackHelper::convertDataField(field)};
    OverlayMgr overlays(pack, &plm);
    overlays.notifyEnvironmentReady();
    return overlays.getFieldValue(overlays.fields()[0], step);
  }
  std::string value(const FieldSpec& spec) { return value(sessionField(spec)); }
  // The text of what the preparation or the value throws; empty when nothing is thrown.
  std::string failure(const ::dataPackField_s& field) {
    try {
      value(field);
    } catch (const std::exception& e) {
      return e.what();
    }
    return std::string();
  }
  std::string failure(const FieldSpec& spec) { return failure(sessionField(spec)); }

  qent_test::FakeExperimentEngine engine;
  qent_test::FakeAttitudeEvents events;
  qent_test::FakeBlockQueries blocks;
  qent_test::FakePlanManager plm;
  powerValues_t power;
  OverlayMgr::dataPackTimestepData_s step;
};

TEST_F(OverlayValues, ValuesOfEveryFamily) {
  // Results are rounded up in the last decimal shown: 0.0412 reads 0.042, and 1500.25 W in kW is
  // 1.50025 and reads 1.501. A zero or a false flag reads 0.0, a true flag 1.000; the attitude
  // checks are texts and read 0 and 1 instead. A wheel index goes through std::stoi, which skips
  // leading blanks and stops at the first character that is no digit, so " 1abc" is wheel 1.
  const struct {
    FieldSpec field;
    const char* expected;
  } rows[] = {
      // Experiment engine: totals, reports, experiments, modules, flows, stores, parameters, buses.
      {{"TOTAL_POWER"}, "500.000"},
      {{"TOTAL_DR_UP"}, "600.000"},
      {{"TOTAL_DR_DOWN"}, "700.000"},
      {{"TOTAL_MEMORY"}, "800.000"},
      {{"TOTAL_ACCUM"}, "900.000"},
      {{"TOTAL_AVAIL_DOWNLINK"}, "2000.000"},
      {{"RES_REPORT", "res_a"}, "42.000"},
      {{"RES_REPORT", "Res_C"}, "-1.000"},
      {{"EXP_POWER", "ABC"}, "100.000"},
      {{"EXP_POWER", "abc", "M1"}, "25.500"},
      {{"EXP_DR_UP", "ABC", "M1"}, "2000.000"},
      {{"EXP_DR_DOWN", "ABC"}, "3000.000"},
      {{"EXP_MEMORY", "ABC"}, "40.500"},
      {{"EXP_ACCUM", "ABC"}, "50.250"},
      {{"EXP_DATAFLOW", "ABC", "f1"}, "1234.500"},
      {{"HK_DATA_VOLUME", "ABC"}, "3.750"},
      {{"DS_MEMORY", "ABC", "SSMM"}, "7.500"},
      {{"DS_ACCUM", "ABC", "SSMM"}, "8.500"},
      {{"STATE_PARAM", "ABC", "P_INT", 0}, "-3"},
      {{"STATE_PARAM", "ABC", "P_RAW", 0}, "4294967295"},
      {{"STATE_PARAM", "ABC", "P_REAL", 2}, "2.50"},
      {{"TOTAL_DB_RATE"}, "123.500"},
      {{"DATA_BUS_RATE", "BUS2"}, "23.500"},
      {{"YRK_MTL_TCS", "", "", 0}, "7"},
      {{"YRK_MTL_TCS", "ABC", "", 0}, "3"},
      // Attitude record.
      {{"TOTAL_BODY_RATE"}, "0.042"},
      {{"BODY_RATE_X"}, "0.011"},
      {{"BODY_RATE_Y"}, "-0.022"},
      {{"BODY_RATE_Z"}, "0.033"},
      {{"TOTAL_BODY_ACC", "", "", 4}, "0.0004"},
      {{"BODY_ACC_X", "", "", 4}, "0.0001"},
      {{"BODY_ACC_Y", "", "", 4}, "0.0002"},
      {{"BODY_ACC_Z", "", "", 4}, "0.0003"},
      {{"ATT_QUAT_VALUE", "", "", 6}, "0.927362"},
      {{"ATT_QUAT_AXIS1", "", "", 6}, "0.100000"},
      {{"ATT_QUAT_AXIS2", "", "", 6}, "0.200000"},
      {{"ATT_QUAT_AXIS3", "", "", 6}, "0.300000"},
      {{"WHEEL_1_TORQUE"}, "1.100"},
      {{"WHEEL_4_TORQUE"}, "1.400"},
      {{"WHEEL_2_ANG_MOM"}, "2.200"},
      {{"WHEEL_3_EXCURS"}, "3.300"},
      {{"WMM_GGT_Y"}, "4.200"},
      {{"WMM_BODYRATES_Z"}, "5.300"},
      {{"WMM_ASS_MOM_X"}, "6.100"},
      {{"WMM_WHL_4_ACC_MOM"}, "7.400"},
      {{"WMM_WHL_2_TORQUE"}, "8.200"},
      {{"HIX_WMM_MOM_IN_ERROR", "2"}, "1.000"},
      {{"HIX_WMM_MOM_IN_ERROR", " 1abc"}, "0.0"},
      {{"HIX_WMM_ASS_MOM_IN_ERROR"}, "1.000"},
      {{"HIX_WMM_TORQUE_IN_ERROR", "1"}, "1.000"},
      {{"HIX_WMM_HILL_RADIUS"}, "0.800"},
      {{"HIX_WMM_TARGET_BODY"}, "EARTH"},
      {{"HGA_ELEV"}, "10.500"},
      {{"HGA_AZ"}, "20.500"},
      {{"HGA_ELEV_RATE"}, "0.150"},
      {{"HGA_AZ_RATE"}, "0.250"},
      {{"HGA_ELEV_ACCEL"}, "0.015"},
      {{"HGA_AZ_ACCEL"}, "0.025"},
      {{"MGA_ELEV"}, "33.000"},
      {{"MGA_AZ"}, "34.000"},
      {{"MGA_ELEV_RATE"}, "0.350"},
      {{"MGA_AZ_RATE"}, "0.360"},
      {{"MGA_ELEV_ACCEL"}, "0.037"},
      {{"MGA_AZ_ACCEL"}, "0.038"},
      {{"MGA_ANGLE"}, "39.000"},
      {{"MGA_BOOM_ROT"}, "31.000"},
      {{"MGA_DISH_ORI"}, "32.000"},
      {{"HIX_MGA_IS_STOWED"}, "1.000"},
      {{"HIX_MGA_LOOK_AT"}, "[1.000000;0.000000;0.000000]"},
      // Solar arrays: angles in degrees from radians, then the experiment engine's power values.
      {{"HIX_SA_FIX_ROT_ANG"}, "28.648"},
      {{"HIX_SA_ROT_ANG"}, "17.189"},
      {{"YRK_BATTERY_DOD"}, "12.500"},
      {{"YRK_SA_POWER"}, "1500.250"},
      {{"YRK_SA_AVAIL_POWER"}, "1600.500"},
      {{"YRK_SA_ANGLE"}, "7.500"},
      {{"YRK_SA_FLUX"}, "1361.000"},
      {{"YRK_SA_AREA"}, "10.500"},
      {{"YRK_SA_IS_AVAILABLE"}, "1.000"},
      {{"YRK_SA_IS_FIXED"}, "1.000"},
      {{"YRK_HAS_BATTERY"}, "0.0"},
      {{"YRK_SA_SUN_OPT_ANGLE"}, "5.730"},
      {{"YRK_SA_SUN_ANGLE"}, "11.460"},
      {{"YRK_SA_IS_VALID"}, "1.000"},
      // Attitude checks: texts.
      {{"HIX_ATT_VALID"}, "1"},
      {{"HIX_BLOCK_TYPE"}, "SLEW"},
      {{"HIX_POINTING_MODE"}, "SLEW"},
      {{"HIX_COMPOSITE_IDX"}, "4"},
      {{"HIX_IN_ERROR"}, "1"},
      {{"HIX_IN_SETTLING"}, "0"},
      // Units: 1500.25 W in kW; 2000 Kbits/sec in bits/sec.
      {{"YRK_SA_POWER", "", "", 3, "kW"}, "1.501"},
      {{"TOTAL_AVAIL_DOWNLINK", "", "", 1, "bits/sec"}, "2000000.0"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(value(row.field), row.expected) << row.field.mnemonic << " " << row.field.p1 << " " << row.field.p2;
  }
}

TEST_F(OverlayValues, FailureTexts) {
  // Preparation and value report through the same helper, so a text tells which check came first:
  // EXP_POWER with NOPE and M1 complains of the experiment, not the module. Units are checked in
  // the preparation: first whether the overlay's base unit can be converted at all, which MBytes
  // cannot, then whether the wanted unit fits.
  const struct {
    FieldSpec field;
    // The bare "stoi" is the text of the GNU C++ library; another standard library may word it
    // differently. x1 does not start with a digit and 99999999999 does not fit an int, so either
    // one throws before the range check 0..3 is reached.
    const char* expected;
  } rows[] = {
      // Preparation.
      {{"EXP_POWER", "NOPE"}, "Invalid experiment 'NOPE' for overlayId: EXP_POWER"},
      {{"EXP_POWER"}, "Undefined experiment for overlayId: EXP_POWER"},
      {{"EXP_ACCUM", "ABC", "NOMOD"}, "Invalid module name 'NOMOD' for overlayId: EXP_ACCUM"},
      {{"EXP_POWER", "NOPE", "M1"}, "Invalid experiment 'NOPE' for overlayId: EXP_POWER"},
      {{"EXP_DATAFLOW", "ABC", "NOFLOW"}, "Invalid dataflow 'NOFLOW' for overlayId: EXP_DATAFLOW"},
      {{"HK_DATA_VOLUME", "NOPE"}, "Invalid experiment 'NOPE' for overlayId: HK_DATA_VOLUME"},
      {{"DS_MEMORY", "ABC"}, "Undefined experiment datastore for overlayId: DS_MEMORY"},
      {{"DS_ACCUM", "ABC", "X"}, "Invalid experiment datastore 'X' for overlayId: DS_ACCUM"},
      {{"YRK_DS_FILES", "", "SSMM"}, "Undefined experiment for overlayId: YRK_DS_FILES"},
      {{"STATE_PARAM", "ABC"}, "Undefined experiment state parameter for overlayId: STATE_PARAM"},
      {{"STATE_PARAM", "ABC", "Q"}, "Invalid experiment state parameter 'Q' for overlayId: STATE_PARAM"},
      {{"DATA_BUS_RATE"}, "Undefined data bus for overlayId: DATA_BUS_RATE"},
      {{"DATA_BUS_RATE", "B9"}, "Invalid data bus 'B9' for overlayId: DATA_BUS_RATE"},
      {{"HIX_IN_ERROR", "", "", 3, "kW"}, "Unit specification not supported for overlayId: HIX_IN_ERROR"},
      {{"SC_NADIR_ALT", "", "", 3, "km"}, "Unconvertible base unit 'meters' for overlayId: SC_NADIR_ALT"},
      {{"TOTAL_MEMORY", "", "", 3, "kW"}, "Unconvertible base unit 'MBytes' for overlayId: TOTAL_MEMORY"},
      {{"TOTAL_POWER", "", "", 3, "degrees"}, "Invalid unit 'degrees' for overlayId: TOTAL_POWER"},
      {{"TOTAL_POWER", "", "", 3, "hp"}, "Invalid unit 'hp' for overlayId: TOTAL_POWER"},
      // Values.
      {{"SC_LATITUDE"}, "Overlay Id is not implemented: SC_LATITUDE"},
      {{"OBJ_ELONG_EARTH"}, "Overlay Id is not implemented: OBJ_ELONG_EARTH"},
      {{"ENVEL_SAA_MZ"}, "Overlay Id is not implemented: ENVEL_SAA_MZ"},
      {{"ATT_MAT_ELEM"}, "ATT_MAT_ELEM Overlay is not implemented yet!"},
      {{"MGA_RA"}, "MGA RA Overlay is not implemented yet!"},
      {{"MGA_DEC"}, "MGA DEC Overlay is not implemented yet!"},
      {{"SUN_PANEL_NORM"}, "Invalid Sun Panel Norm overlay vector."},
      {{"SUN_ANGLE_AXIS"}, "Invalid Sun Angle Axis overlay vector."},
      {{"FLUX_PANEL_NORM"}, "Invalid Flux Panel Norm overlay vector."},
      {{"EXP_DATAFLOW", "ABC", "F0"}, "EXP_DATAFLOW overlay data not available for experiment: ABC"},
      {{"STATE_PARAM", "ABC", "P_TEXT"}, "Error while computing getYrkExperimentStateParamValue(): STATE_PARAM"},
      {{"YRK_MTL_TCS", "NOPE"}, "Invalid experiment 'NOPE' for overlayId: YRK_MTL_TCS"},
      {{"HIX_WMM_MOM_IN_ERROR"}, "Missing parameter1 for overlay QENT_HIX_WMM_MOM_IN_ERROR."},
      {{"HIX_WMM_TORQUE_IN_ERROR"}, "Missing parameter1 for overlay QENT_HIX_WMM_TORQUE_IN_ERROR."},
      {{"HIX_WMM_MOM_IN_ERROR", "4"}, "Invalid wheel index (0..3) for overlay QENT_HIX_WMM_MOM_IN_ERROR."},
      {{"HIX_WMM_TORQUE_IN_ERROR", "-1"}, "Invalid wheel index (0..3) for overlay QENT_HIX_WMM_TORQUE_IN_ERROR."},
      {{"HIX_WMM_MOM_IN_ERROR", "x1"}, "stoi"},
      {{"HIX_WMM_MOM_IN_ERROR", "99999999999"}, "stoi"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(failure(row.field), row.expected) << row.field.mnemonic << " " << row.field.p1 << " " << row.field.p2;
  }
}

TEST_F(OverlayValues, MissingEnginesAndUnitsStopTheValue) {
  const auto without = [&](auto change, const char* mnemonic) {
    // A copy of the whole step, put back afterwards, lets the cases change one thing at a time.
    // The restore is reached even when the value fails, because failure() catches the exception. A
    // change outside the step, such as the plan manager's sunAvailable, is not undone here.
    const OverlayMgr::dataPackTimestepData_s saved = step;
    change();
    const std::string text = failure(FieldSpec{mnemonic});
    step = saved;
    return text;
  };
  EXPECT_EQ(without([&] { step.hixAvailable = false; }, "BODY_RATE_X"),
            "Unable to compute BODY_RATE_X data, HIX is disabled.");
  // No Sun position is needed for the antenna, yet it needs the environment engine.
  EXPECT_EQ(without([&] { step.eseAvailable = false; }, "HGA_ELEV"),
            "Unable to compute HGA_ELEV data, ESE is disabled.");
  EXPECT_EQ(without([&] { step.attitudeValid = false; }, "SUN_PANEL_NORM"),
            "Unable to compute SUN_PANEL_NORM data, attitude data is not valid");
  EXPECT_EQ(without([&] { step.attitudeDataConfig = 0x01000101; }, "HGA_ELEV"),
            "Unable to compute HGA_ELEV data, HGA is not configured.");
  EXPECT_EQ(without([&] { step.attitudeDataConfig = 0x00010101; }, "HIX_MGA_LOOK_AT"),
            "Unable to compute HIX_MGA_LOOK_AT data, MGA is not configured.");
  EXPECT_EQ(without([&] { step.attitudeDataConfig = 0x01010001; }, "WMM_GGT_X"),
            "Unable to compute WMM_GGT_X data, WMM is not configured.");
  EXPECT_EQ(without([&] { step.attitudeDataConfig = 0x01010100; }, "YRK_SA_POWER"),
            "Unable to compute YRK_SA_POWER data, SA is not configured.");
  EXPECT_EQ(without([&] { step.yrkAvailable = false; }, "TOTAL_POWER"),
            "Unable to compute TOTAL_POWER data, YRK is disabled.");
  EXPECT_EQ(without([&] { plm.sunAvailable = false; }, "SUN_PANEL_PX"), "Unable to get Sun relative position");
  plm.sunAvailable = true;
  // The attitude overlays do not need the experiment engine, nor the experiment overlays the attitude.
  EXPECT_EQ(without([&] { step.yrkAvailable = false; }, "BODY_RATE_X"), "");
  EXPECT_EQ(without([&] { step.attitudeValid = false; }, "TOTAL_POWER"), "");
}

TEST_F(OverlayValues, OptionalInputsGiveTheirMarkers) {
  // Power values are optional: without them numbers read -999 and flags -1, and nothing throws.
  // This holds for YRK_SA_SUN_ANGLE too, although its angle comes from the attitude record;
  // HIX_SA_ROT_ANG reads that record without regard to the power values.
  step.powerValues = nullptr;
  EXPECT_EQ(value(FieldSpec{"YRK_SA_POWER"}), "-999.000");
  EXPECT_EQ(value(FieldSpec{"YRK_SA_SUN_ANGLE"}), "-999.000");
  EXPECT_EQ(value(FieldSpec{"YRK_SA_IS_AVAILABLE"}), "-1.000");
  EXPECT_EQ(value(FieldSpec{"YRK_SA_IS_VALID"}), "-1.000");
  EXPECT_EQ(value(FieldSpec{"HIX_SA_ROT_ANG"}), "17.189");
  step.attitude.isSaRotFixed = false;
  EXPECT_EQ(value(FieldSpec{"HIX_SA_FIX_ROT_ANG"}), "-999.000");
  step.attitude.saFixRotAngle = M_PI / 2;
  step.attitude.isSaRotFixed = true;
  EXPECT_EQ(value(FieldSpec{"HIX_SA_FIX_ROT_ANG"}), "90.000");
  // Invalid antenna data gives 0.0 for a number and UNDEFINED for the vector, not an error.
  step.attitude.mgaDataValid = false;
  EXPECT_EQ(value(FieldSpec{"MGA_ELEV"}), "0.0");
  EXPECT_EQ(value(FieldSpec{"HIX_MGA_LOOK_AT"}), "UNDEFINED");
  step.attitude.wmmTargetBody.clear();
  EXPECT_EQ(value(FieldSpec{"HIX_WMM_TARGET_BODY"}), "");
}

TEST_F(OverlayValues, AttitudeEventProfile) {
  ::dataPackField_s field = sessionField({"HIX_PROFILE"});
  field.hixEventIndex = 2;
  field.hixEventMode = hixEventMode_e::STATE;
  EXPECT_EQ(value(field), "1.000");
  events.eventState = false;
  EXPECT_EQ(value(field), "0.0");
  field.hixEventMode = hixEventMode_e::VALUE;
  EXPECT_EQ(value(field), "0.250");
  EXPECT_EQ(events.asked, (std::vector<int>{2, 2, 2}));

  field.hixEventMode = hixEventMode_e::NONE;
  EXPECT_EQ(failure(field), "Invalid hixEventMode for overlay HIX_PROFILE.");
  EXPECT_EQ(events.asked.size(), 4u);  // the mode is looked at after the event is computed
  // The failing event is still asked for and makes the fifth entry. The two calls after it add
  // none, because the index is checked first: -1 is below the range, and 0 is outside it once no
  // event is configured.
  events.fails = true;
  EXPECT_EQ(failure(field), "Unable to compute HIX_PROFILE data, something is wrong, verify hixEventIndex value.");
  field.hixEventIndex = -1;
  EXPECT_EQ(failure(field), "Invalid hixEventIndex for overlay HIX_PROFILE.");
  field.hixEventIndex = 0;
  events.configured = 0;
  EXPECT_EQ(failure(field), "Invalid hixEventIndex for overlay HIX_PROFILE.");
  EXPECT_EQ(events.asked.size(), 5u);  // refused before any event is computed
}

TEST_F(OverlayValues, PointingModeOfThePointingBlock) {
  qent_test::FakeBlock block;
  // A pointing block, unlike the slew of SetUp, is asked for its own mode through the plan
  // manager's block queries: mode 4 is LIMB, followed by the mission mode in brackets.
  block.pointingMode = 4;
  block.missionMode = "Generic";
  step.attitude.block = qent_test::FakeBlockQueries::handle(block);
  step.attitude.blockType = sims::TimelineDefinitions::BLOCK_POINTING;
  EXPECT_EQ(value(FieldSpec{"HIX_POINTING_MODE"}), "LIMB(Generic)");
  EXPECT_EQ(value(FieldSpec{"HIX_BLOCK_TYPE"}), "POINTING");
}

TEST_F(OverlayValues, DataStoreFilesAsOneCsvField) {
  // File times are relative to this date: a creation at 10.0 comes out as D1010, the fake's way to
  // write 1000 + 10.
  engine.referenceDate = 1000.0;
  EXPECT_EQ(value(FieldSpec{"YRK_DS_FILES", "ABC", "SSMM"}), "\"[]\"");
  DataStoreFile_s file;
  file.name = "F1";
  file.size = 1500.7;
  file.creationTime = 10.0;
  DataStoreFile_s large;
  large.name = "BIG \"q\"";
  // Above 4294967295, the most that 32 bits can hold, so a size narrowed on its way to the text
  // would show.
  large.size = 5e9;
  large.closingTime = 20.0;
  large.downlinkStartTime = 30.0;
  large.downlinkTime = 40.0;
  large.deletionTime = 50.0;
  engine.experiments[0].stores[0].files = {file, large};
  const std::string cell = value(FieldSpec{"YRK_DS_FILES", "ABC", "SSMM"});
  ASSERT_GE(cell.size(), 2u);
  ASSERT_EQ(cell.front(), '"');
  ASSERT_EQ(cell.back(), '"');
  std::string text = cell.substr(1, cell.size() - 2);
  // Undoes the CSV doubling. After one quote is erased the search goes on behind the kept one, so
  // that four quotes in a row, as after the q of the second name, become two and not one.
  for (std::size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at + 1)) text.erase(at, 1);
  const auto files = nlohmann::json::parse(text);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(
      files[0].dump(),
      R"({"closingDate":"","creationDate":"D1010","deleteDate":"","downlinkDate":"","downlinkStartDate":"","fileName":"F1","fileSize":1500})");
  EXPECT_EQ(files[1]["fileName"], "BIG \"q\"");
  EXPECT_EQ(files[1]["fileSize"].get<long long>(), 5000000000LL);
  EXPECT_EQ(files[1]["deleteDate"], "D1050");
  EXPECT_EQ(files[1]["downlinkStartDate"], "D1030");
  // Created at the reference date itself (relative 0), as every file is
  // created before it is listed: dated, where the other times of 0 are not.
  EXPECT_EQ(files[1]["creationDate"], "D1000");
  EXPECT_EQ(files[1]["closingDate"], "D1020");

  // A file name that is not UTF-8 stands with U+FFFD instead of failing the
  // value.
  file.name = "F\xE9";
  engine.experiments[0].stores[0].files = {file};
  const std::string latin = value(FieldSpec{"YRK_DS_FILES", "ABC", "SSMM"});
  EXPECT_NE(latin.find("\"\"fileName\"\":\"\"F\xEF\xBF\xBD\"\""), std::string::npos) << latin;
}

TEST_F(OverlayValues, SunGeometryOfFacesAndAxes) {
  // Identity attitude, the Sun along +X: the +X face faces it, -X turns its back.
  step.attitude.quaternion = {0, 0, 0, 1};
  plm.sun = {2.0e8, 0, 0, 30, 0, 0};
  // SUN_PANEL is the Sun's elevation over the face, 90 when it stands straight above and negative
  // behind; SUN_ANGLE is its angle from the face's axis, 90 minus that. The flux is the step's
  // 1361 times the sine of the elevation, and 0 for a face turned away. The Sun's distance does
  // not enter.
  EXPECT_EQ(value(FieldSpec{"SUN_PANEL_PX"}), "90.000");
  EXPECT_EQ(value(FieldSpec{"SUN_PANEL_MX"}), "-90.000");
  EXPECT_EQ(value(FieldSpec{"SUN_ANGLE_PX"}), "0.0");
  EXPECT_EQ(value(FieldSpec{"FLUX_PANEL_PX"}), "1361.000");
  EXPECT_EQ(value(FieldSpec{"FLUX_PANEL_MX"}), "0.0");
  // The Sun in the +Y/+Z plane, 45 degrees from +Y; +X lies in the Sun's plane and gets no flux.
  plm.sun = {0, 1e8, 1e8, 0, 0, 0};
  EXPECT_EQ(value(FieldSpec{"SUN_PANEL_PY"}), "45.000");
  EXPECT_EQ(value(FieldSpec{"SUN_PANEL_PZ"}), "45.000");
  EXPECT_EQ(value(FieldSpec{"FLUX_PANEL_PX"}), "0.0");
  ::dataPackField_s axis = sessionField({"SUN_PANEL_NORM"});
  axis.vector = std::array<double, 3>{0, 0, 7.5};  // any length serves
  EXPECT_EQ(value(axis), value(FieldSpec{"SUN_PANEL_PZ"}));
  // A vector of zero length is accepted, where a missing one is an error: it reads as facing the
  // Sun, 90 degrees with the full flux.
  axis.vector = std::array<double, 3>{0, 0, 0};
  EXPECT_EQ(value(axis), "90.000");
  axis.overlayId = "FLUX_PANEL_NORM";
  EXPECT_EQ(value(axis), "1361.000");

  // A turned attitude. The expected values come from the toolkit: q2m_c of the
  // same quaternion scalar first, as the attitude kernel holds it, is the
  // inertial-to-body matrix; the Sun in the body is (-0.492139, 0.571028, 0.657059).
  step.attitude.quaternion = {0.1, 0.2, 0.3, std::sqrt(0.86)};
  plm.sun = {-3.0e7, 1.2e8, 4.5e7, 0, 0, 0};
  const struct {
    const char* panel;
    const char* angle;
    const char* flux;
    // For the +Y face asin(0.571028) is 34.82 degrees and 1361 * 0.571028 is 777.17. The opposite
    // face has the same elevation with its sign turned, so one face of a pair gets flux and the
    // other 0.
    double elevation;
    double fluxValue;
  } faces[] = {
      {"SUN_PANEL_PX", "SUN_ANGLE_PX", "FLUX_PANEL_PX", -29.481272502, 0.0},
      {"SUN_PANEL_MX", "SUN_ANGLE_MX", "FLUX_PANEL_MX", 29.481272502, 669.801250},
      {"SUN_PANEL_PY", "SUN_ANGLE_PY", "FLUX_PANEL_PY", 34.821929003, 777.168845},
      {"SUN_PANEL_MY", "SUN_ANGLE_MY", "FLUX_PANEL_MY", -34.821929003, 0.0},
      {"SUN_PANEL_PZ", "SUN_ANGLE_PZ", "FLUX_PANEL_PZ", 41.075951565, 894.257162},
      {"SUN_PANEL_MZ", "SUN_ANGLE_MZ", "FLUX_PANEL_MZ", -41.075951565, 0.0},
  };
  for (const auto& face : faces) {
    // Rounding up can add almost one unit of the last decimal, 1e-9 here and 1e-6 for the flux. A
    // tolerance of half a unit would therefore fail; two units also leave room for the rounding of
    // the expected numbers.
    EXPECT_NEAR(std::stod(value(FieldSpec{face.panel, "", "", 9})), face.elevation, 2e-9) << face.panel;
    EXPECT_NEAR(std::stod(value(FieldSpec{face.angle, "", "", 9})), 90.0 - face.elevation, 2e-9) << face.angle;
    EXPECT_NEAR(std::stod(value(FieldSpec{face.flux, "", "", 6})), face.fluxValue, 2e-6) << face.flux;
  }
}

TEST_F(OverlayValues, NumbersAreRoundedUpToTheirPrecision) {
  step.attitude.bodyRate[0] = 0.0;
  const struct {
    // Rounding goes towards plus infinity: 1.2341 at three decimals is 1234.1 steps, taken up to
    // 1235, while -1.2345 at two is -123.45, taken to -123. A magnitude far below one step reads
    // 0.0, so 0.00004 at four decimals is not lifted to 0.0001. The tolerance that keeps 0.07 on
    // its step is small: 0.070000001, or 7.0000001 steps, still goes up to 0.08.
    double rate;
    int precision;
    const char* expected;
  } rows[] = {
      {2.5, 3, "2.500"},
      {-1.2345, 2, "-1.23"},
      {1.2341, 3, "1.235"},
      {7.4, 0, "8"},
      {12.3, 0, "13"},
      {0.00004, 4, "0.0"},
      {0.0001, 4, "0.0001"},
      {-0.00001, 4, "0.0"},
      {-0.00001, 1, "0.0"},
      {1.0001, 3, "1.001"},
      {-1.0009, 3, "-1.000"},
      {0.0, 6, "0.0"},
      // A value on a step stays there: 0.07 * 100 is 7.000000000000001 in binary.
      {0.07, 2, "0.07"},
      {0.29, 2, "0.29"},
      {1.1, 1, "1.1"},
      {4.35, 2, "4.35"},
      {0.070000001, 2, "0.08"},
  };
  for (const auto& row : rows) {
    step.attitude.bodyRate[0] = row.rate;
    EXPECT_EQ(value(FieldSpec{"BODY_RATE_X", "", "", row.precision}), row.expected) << row.rate;
  }
}

TEST_F(OverlayValues, TimeFieldsGiveTheStepTime) {
  ::dataPackField_s time;
  time.format = "doy";  // the format does not change the text
  // Zero seconds is noon on 1 January 2000. The text has whole seconds and takes the nearest, so
  // -0.4 gives noon again and not 11:59:59.
  step.time = AbsTime(0.0);
  EXPECT_EQ(value(time), "2000-01-01T12:00:00");
  step.time = AbsTime(-0.4);
  EXPECT_EQ(value(time), "2000-01-01T12:00:00");
  // About 50.7 years after the zero point, so in the year 2050; the text is then empty and nothing
  // throws.
  step.time = AbsTime(1.6e9);  // beyond 2049
  EXPECT_EQ(value(time), "");
}

}  // namespace
