/*
 * Covers the path of a configuration value from keyword table to reader, and the lookups by name
 * around it. Defaults are converted from text to typed values, stored as one batch and read back
 * through a separate reader on the same registry. The remaining tests fix limits and messages:
 * string length, empty names, unknown keys and unknown mnemonics.
 */
#include "ModuleFixture.h"
#include "attitude/config/HIXConfig.h"
#include "attitude/config/HixKeywords.h"

#include "ErrorText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace sims::ConfigDefinitions;
using hixconfig::HIXConfig;

namespace {

using qent_test::errorOf;

// Only the two arguments matter to the tests here; isBody stays false, so an object with
// isBodyDefined set counts as a non-body.
model::HIXObject hixObject(const std::string& mnemonic, bool isBodyDefined) {
  return model::HIXObject("p", mnemonic, "s", false, 0, false, 0, false, false, isBodyDefined, false, 0, "", "", "", 0);
}

}  // namespace

TEST(HIXConfig, EveryDefaultConvertsAndIsAccepted) {
  qent_test::ModuleFixture module;
  std::vector<ParameterValue_s> values;
  for (const auto& [key, entry] : utils::hixUtils::getParameters()) {
    // Entries with this id are passed over before getParameterInfo, whose result is dereferenced
    // at once.
    if (entry.id == PID_TOTAL) continue;
    ParameterValue_s value(entry.id, module.config->getParameterInfo(entry.id)->type);
    // substr(4) drops the first four characters of the table key; the rest is what error messages
    // give as the node id.
    HIXConfig::setParameterValue(value, entry.defaultValue, key.substr(4));
    values.push_back(value);
  }
  // Fixes the number of parameters with a default, so adding or removing one in the keyword table
  // means changing this number.
  ASSERT_EQ(values.size(), 91u);
  EXPECT_TRUE(module.config->setParameterValues(static_cast<int>(values.size()), values.data())) << module.bufferedTexts();
  EXPECT_TRUE(module.config->checkAllValuesDefined());

  // The reader is built on the registry and not on the configuration object, so it proves that the
  // values were stored where other users find them.
  const sims::ConfigHandlerIF reader(&module.registry);
  EXPECT_EQ(reader.getParameterIntValue(PID_ER_SEVERITYTHRESHOLD, "ER_SEVERITYTHRESHOLD"), 1);
  // The default is text in the table; this and the next line check that it became the right
  // enumerator.
  EXPECT_EQ(reader.getParameterIntValue(PID_SE_SLEWNROFSEG, "SE_SLEWNROFSEG"), SF_1SEGMENT);
  EXPECT_EQ(reader.getParameterIntValue(PID_SE_SLEWPATH, "SE_SLEWPATH"), SP_SUN_LINE_PX);
  EXPECT_EQ(reader.getParameterStringValue(PID_AG_GENCKDATATYPE, "AG_GENCKDATATYPE"), "");
  EXPECT_EQ(reader.getParameterStringValue(PID_AC_RW_WMM_GGT_METHOD, "AC_RW_WMM_GGT_METHOD"), "SINGLE_BODY");
  double inertia[3][3];
  reader.getParameterMat33Value(PID_SC_INERTIA, "SC_INERTIA", inertia);
  EXPECT_EQ(inertia[2][2], 1000.0);
  // Starts at -1 so that the 0 below must have been written by the call. The returned array
  // belongs to the caller, hence the delete[].
  int count = -1;
  delete[] reader.getParameterMaskValue(PID_AC_HGAPLUMEMASK, "AC_HGAPLUMEMASK", count);
  EXPECT_EQ(count, 0);
}

TEST(HIXConfig, StringValuesMustFitTheirField) {
  ParameterValue_s value(PID_AC_MGADEFAULTREQUEST, PT_STRING);
  // 255 characters is the longest text accepted, and all of it must come back. One more is refused
  // with an exception and not cut short.
  HIXConfig::setParameterValue(value, std::string(255, 's'), "AC_MGADEFAULTREQUEST");
  EXPECT_EQ(std::string(value.stringValue).size(), 255u);
  EXPECT_NE(errorOf([&] { HIXConfig::setParameterValue(value, std::string(256, 's'), "AC_MGADEFAULTREQUEST"); })
                .find("PT_STRING value longer than 255 characters for node id: AC_MGADEFAULTREQUEST"),
            std::string::npos);
  // The earlier text is kept whole.
  EXPECT_EQ(std::string(value.stringValue).size(), 255u);
}

TEST(HIXConfig, NamesAndIntegrationLookups) {
  HIXConfig config("");
  config.addObjectConfig("earth", "EARTH", "EARTH", false, 0, false, 0, false, false, false, false, 0, "", "", "", 0);
  config.addObjectConfig("Earth", "EARTH", "399", false, 0, false, 0, false, false, false, false, 0, "", "", "", 0);
  // The parser name is the key and its case counts: this call replaces the first "earth" entry,
  // while "Earth" stays separate. Two entries remain, "Earth" ahead of "earth" because capitals
  // sort first, and the second now has EARTH2.
  config.addObjectConfig("earth", "EARTH", "EARTH2", false, 0, false, 0, false, false, false, false, 0, "", "", "", 0);
  const auto objects = config.getObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].parserName, "Earth");
  EXPECT_EQ(objects[1].spiceName, "EARTH2");

  EXPECT_EQ(errorOf([&] { config.addObjectConfig("", "M", "S", 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", "", 0); }),
            "Empty parserName for environment object");
  EXPECT_EQ(errorOf([&] { config.addObjectConfig("x", "", "S", 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", "", 0); }),
            "Empty mnemonic for environment object: x");
  EXPECT_EQ(errorOf([&] { config.addFrameConfig("f", "ECL", "", false, 0, false); }),
            "Empty spiceName for environment frame: f");
  // Keys are put in upper case before the lookup, which is why the message does not show the
  // spelling that was passed.
  EXPECT_EQ(errorOf([&] { config.getIntegrationStringValue("missionSetup"); }),
            "Unknown string integration value: MISSIONSETUP");
  EXPECT_EQ(errorOf([&] { config.getIntegrationBoolValue("x"); }), "Unknown bool integration value: X");
  EXPECT_EQ(errorOf([&] { config.getIntegrationDoubleValue("y"); }), "Unknown double integration value: Y");
  // The type is empty, so the message has two spaces in a row where its text would stand.
  EXPECT_EQ(errorOf([&] { config.addIntegrationValue("id", "", "1"); }), "Unknown Integration node type:  for node id: ID");

  // Backslashes are changed only in values that carry the @BASE_PATH@ marker. This one has none
  // and comes back as given; in the next value the marker disappears and the separator becomes a
  // slash. The type name is accepted in either case.
  config.addIntegrationValue("plain", "string", "no marker \\ kept");
  EXPECT_EQ(config.getIntegrationStringValue("PLAIN"), "no marker \\ kept");
  config.addIntegrationValue("gone", "STRING", "@BASE_PATH@relative\\name");
  EXPECT_EQ(config.getIntegrationStringValue("GONE"), "relative/name");
}

TEST(HIXObject, EnvironmentKindFollowsTheMnemonic) {
  // The result pairs a kind with an index. Known mnemonics match in any case and bring their own
  // index, so earth gives 4 although 0 was passed.
  EXPECT_EQ(hixObject("earth", false).getEnvObjType(0), std::make_pair(1, 4));
  EXPECT_EQ(hixObject("Spacecraft", false).getEnvObjType(0), std::make_pair(3, 0));
  // An unknown mnemonic needs isBodyDefined and then takes the index passed in, here 7. A negative
  // index, or the flag left unset, ends in the exception.
  EXPECT_EQ(hixObject("probe", true).getEnvObjType(7), std::make_pair(2, 7));
  EXPECT_EQ(errorOf([] { hixObject("probe", true).getEnvObjType(-1); }), "No environment object defined for mnemonic: PROBE");
  EXPECT_EQ(errorOf([] { hixObject("probe", false).getEnvObjType(7); }), "No environment object defined for mnemonic: PROBE");
}
