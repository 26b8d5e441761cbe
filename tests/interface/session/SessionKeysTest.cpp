/*
 * Checks how a session's JSON keys are matched against the table of known keys, and how the values
 * under known keys reach the configuration. Most tests go through the fixture: the text is written
 * to session.json in a scenario root, read by a fresh AppConfiguration, and the return value, the
 * log and the filled structures are compared. One test calls findUnknownSessionKeys directly on a
 * text and needs no folder. A key added to the table must also be added to kEveryKey, and the
 * other way round, or the comparison of the two sets fails.
 */
#include "interface/session/SessionKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/interface/session/SessionFileFixture.h"

namespace fs = std::filesystem;

namespace {

using qent_test::SessionFileTest;
using qent_test::logText;

// The warnings stay in log order and keep their whole text, so a comparison with an expected list
// also checks their order, number, place and line. Other warnings and errors are left out, which
// lets a case whose read fails be compared in the same way.
std::vector<std::string> unknownKeyWarnings(const std::vector<std::string>& log) {
  std::vector<std::string> warnings;
  for (const std::string& line : log) {
    // With position 0, rfind can match only at the start of the line, so this is a prefix test
    // that does not search the rest of a long line.
    if (line.rfind("WARNING Unknown keyword", 0) == 0) warnings.push_back(line);
  }
  return warnings;
}

struct MisspeltCase {
  // Becomes the last part of the test's name, so it has to be unique among the cases and made of
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // The whole file, with the "sessionConfiguration" key written out: a case can then put keys at
  // the top level and choose its own line breaks, on which the expected line numbers depend.
  std::string text;
  // What the read returns: 0 when the session is taken, -1 when it is refused. An unknown key
  // alone leaves it at 0.
  int result;
  // The full expected lines in the order of the keys in the text; empty when nothing may be warned
  // about.
  std::vector<std::string> warnings;
};

std::string misspeltName(const ::testing::TestParamInfo<MisspeltCase>& info) { return info.param.name; }
// GoogleTest finds this overload through the argument's namespace. Without it a failing case would
// be printed as the raw bytes of the structure.
void PrintTo(const MisspeltCase& c, std::ostream* out) { *out << c.name; }

// Joins the fixture's scenario root and log to a parameter, so each case runs in a root of its
// own, filled anew by SetUp.
class MisspeltKeys : public SessionFileTest, public ::testing::WithParamInterface<MisspeltCase> {};

// A misspelt key is named with the object that holds it and its line, and
// only the misspelt key itself: what it holds is not looked at.
TEST_P(MisspeltKeys, AreWarnedWithTheirPlace) {
  // An EXPECT and not an ASSERT, so the warnings are still compared when the result differs.
  // Calling readText instead of read keeps the text as the case wrote it, since read would wrap it
  // in another "sessionConfiguration".
  EXPECT_EQ(readText(GetParam().text), GetParam().result) << logText(log);
  EXPECT_EQ(unknownKeyWarnings(log), GetParam().warnings) << logText(log);
}

INSTANTIATE_TEST_SUITE_P(
    SessionKeys, MisspeltKeys,
    ::testing::Values(
        MisspeltCase{"OutputPath",
                     "{\"sessionConfiguration\": {\n"
                     "  \"outputFiles\": {\n"
                     "    \"simDataFilePth\": \"sim.csv\",\n"
                     "    \"txtAttitudeFilePath\": \"a.txt\"}}}",
                     0,
                     {"WARNING Unknown keyword \"simDataFilePth\" at \"sessionConfiguration.outputFiles\" (line 3) "
                      "is ignored"}},
        MisspeltCase{"SectionAndNotItsMembers",
                     "{\"sessionConfiguration\": {\n"
                     "  \"outputfiles\": {\"simDataFilePth\": \"sim.csv\", \"dataPacks\": [{\"x\": 1}]},\n"
                     "  \"logging\": {\"stdOutLogLevel\": \"INFO\"}}}",
                     0,
                     {"WARNING Unknown keyword \"outputfiles\" at \"sessionConfiguration\" (line 2) is ignored"}},
        // A key whose name spells the path of a listed object is still one
        // unknown key: what it holds is not taken for that object's keys.
        MisspeltCase{"DottedName",
                     "{\"sessionConfiguration\": {\n"
                     "  \"outputFiles.ckConfig\": {\"ckTmeStep\": 60, \"dataPacks[]\": [{\"tpe\": 1}]}}}",
                     0,
                     {"WARNING Unknown keyword \"outputFiles.ckConfig\" at \"sessionConfiguration\" (line 2) "
                      "is ignored"}},
        MisspeltCase{"TopLevel",
                     "{\"sessionConfiguration\": {},\n"
                     "\"outputFiles\": {\"simDataFilePath\": \"sim.csv\"}}",
                     0,
                     {"WARNING Unknown keyword \"outputFiles\" at the top level (line 2) is ignored"}},
        MisspeltCase{"LetterCase",
                     "{\"sessionConfiguration\": {\"simulationConfiguration\": {\"TimeStep\": 10}}}", 0,
                     {"WARNING Unknown keyword \"TimeStep\" at \"sessionConfiguration.simulationConfiguration\" "
                      "(line 1) is ignored"}},
        MisspeltCase{"ArrayItemsByIndex",
                     "{\"sessionConfiguration\": {\"outputFiles\": {\"dataPacks\": [\n"
                     "  {\"filePath\": \"a.csv\", \"fields\": [{\"type\": \"time\"}]},\n"
                     "  {\"filePath\": \"b.csv\", \"fields\": [{\"type\": \"time\"},\n"
                     "    {\"type\": \"QENT\", \"overlayId\": \"X\", \"parametr1\": \"CAM\"}],\n"
                     "   \"timestep\": 10}]}}}",
                     0,
                     {"WARNING Unknown keyword \"parametr1\" at "
                      "\"sessionConfiguration.outputFiles.dataPacks[1].fields[1]\" (line 4) is ignored",
                      "WARNING Unknown keyword \"timestep\" at \"sessionConfiguration.outputFiles.dataPacks[1]\" "
                      "(line 5) is ignored"}},
        // CR LF line ends count one line each.
        MisspeltCase{"KernelListWithCrLf",
                     "{\"sessionConfiguration\": {\r\n"
                     "  \"attitudeSimulationConfiguration\": {\r\n"
                     "    \"kernelsList\": {\"fileList\": [{\"fileRelPth\": \"k.bsp\"}]}}}}",
                     -1,
                     {"WARNING Unknown keyword \"fileRelPth\" at "
                      "\"sessionConfiguration.attitudeSimulationConfiguration.kernelsList.fileList[0]\" (line 3) "
                      "is ignored"}},
        // A section of another kind is refused as such; its items are not objects of the reader.
        MisspeltCase{"InsideAValueOfAnotherKind",
                     "{\"sessionConfiguration\": {\"logging\": [{\"jsonLogFle\": \"log.json\"}],\n"
                     "  \"outputFiles\": {\"ckConfig\": {\"ckTimeStep\": 60, \"ckTmeStep\": 30},\n"
                     "                  \"powerFilePath\": \"p.csv\", \"powerConfig\": {\"powerTimeStp\": 5}}}}",
                     -1,
                     {"WARNING Unknown keyword \"ckTmeStep\" at \"sessionConfiguration.outputFiles.ckConfig\" (line 2) "
                      "is ignored",
                      "WARNING Unknown keyword \"powerTimeStp\" at \"sessionConfiguration.outputFiles.powerConfig\" "
                      "(line 3) is ignored"}},
        MisspeltCase{"NoneInAWellSpeltSession",
                     "{\"sessionConfiguration\": {\"sessionID\": \"s\", \"source\": {\"trajectory_info\": "
                     "{\"trajectory\": \"T\"}}, \"logging\": {\"stdOutLogLevel\": \"INFO\"}}}",
                     0,
                     {}}),
    misspeltName);

// The keys beside a misspelt one are still read: the run goes on without it.
TEST_F(SessionFileTest, TheKeysBesideAMisspeltOneAreRead) {
  // Two keys are misspelt at different depths, "simDataFilePth" in the section and "ckTimeStp" in
  // the object inside it, and each has a well spelt neighbour that must still arrive.
  ASSERT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out", "simDataFilePth": "sim.csv",
      "txtAttitudeFilePath": "a.txt", "ckConfig": {"ckTimeStp": 60, "ckSclkId": -7}}})"),
            0)
      << logText(log);
  const outputFiles_s outputs = session().outputFiles;
  EXPECT_TRUE(outputs.simDataFilePath.empty());
  EXPECT_EQ(outputs.txtAttitudeFilePath, root.path() / "out/a.txt");
  // The value the field has when its key is not given: the 60 under the misspelt key must not
  // reach it.
  EXPECT_EQ(outputs.ckConfig.ckTimeStep, 300);
  EXPECT_EQ(outputs.ckConfig.ckSclkId, -7);
  EXPECT_EQ(unknownKeyWarnings(log).size(), 2u) << logText(log);
}

// A session naming every key of every object: each is read into its field,
// none is warned about, and its keys are exactly those the table lists.
const char* const kEveryKey = R"({"sessionConfiguration": {
  "sessionID": "S-1", "version": "2.0",
  "source": {"segmentation_info": {"plan_id": "P", "mnemonic": "M", "name": "N", "description": "D"},
             "trajectory_info": {"trajectory": "T"}},
  "simulationConfiguration": {"timeStep": 2, "outputTimeStep": 4, "filterStartTime": "2031-01-01T00:00:00",
                              "filterEndTime": "2031-01-02T00:00:00", "resizePtrBlocks": true,
                              "simulateTimeline": false},
  "attitudeSimulationConfiguration": {
    "kernelsList": {"id": "K", "version": "3", "baselineRelPath": "kernels",
                    "fileList": [{"fileRelPath": "k.bsp", "description": "kd"}]},
    "baselineRelPath": "att", "ageConfigFileName": "age.xml", "fixedDefinitionsFile": "fixed.xml",
    "userDefinitionFile": "old.xml", "predefinedBlockFile": "blocks.xml", "eventDefinitionsFile": "events.xml",
    "externalConstraintIds": ["C1"]},
  "instrumentSimulationConfiguration": {"baselineRelPath": "inst", "unitFileName": "units.def",
                                        "configFileName": "config.cfg", "eventDefFileName": "events.def"},
  "inputFiles": {"baselineRelPath": "data", "jsonSegmentFilePath": "segments.json",
                 "segmentTimelineFilePath": "timeline.itl", "eventTimelineFilePath": "events.evf",
                 "xmlPtrPath": "ptr.xml",
                 "modellingConfiguration": {"baselineRelPath": "../model", "edfFileName": "exp.edf",
                                            "observationDefFileName": "obs.def"}},
  "outputFiles": {"baselineRelPath": "out", "simOutputFilesPath": "yrk", "ckAttitudeFilePath": "sc.bc",
                  "ckSaFilePath": "sa.bc", "ckMgaFilePath": "mga.bc",
                  "ckConfig": {"ckSclkId": -1, "ckFrameId": -2, "ckSaPYFrameId": -3, "ckSaMYFrameId": -4,
                               "ckTimeStep": 20, "spiceSaRotFixed": true},
                  "txtAttitudeFilePath": "att.txt", "attitudeXmlPtr": "ptr.xml", "simDataFilePath": "sim.csv",
                  "saDataFilePath": "sa.csv", "mgaDataFilePath": "mga.csv", "ssmmFilesFilePath": "ssmm.csv",
                  "jsonItlPath": "itl.json", "powerFilePath": "power.csv",
                  "powerConfig": {"powerTimeStep": 8, "powerOptimized": true},
                  "dataPacks": [{"type": "CALLBACK", "filePath": "pack", "timeStep": 6, "precision": 3,
                                 "fields": [{"type": "time", "label": "UTC", "format": "utc"},
                                            {"type": "QENT", "overlayId": "SA_ANGLE", "label": "L", "precision": 5,
                                             "vector": [0, 1, 0], "hixEventIndex": 2, "hixEventMode": "VALUE",
                                             "parameter1": "A", "parameter2": "B", "unit": "deg",
                                             "format": "ignored"}]}]},
  "logging": {"stdOutLogLevel": "DEBUG", "jsonLogFile": "log.json", "spiceErrorFile": "spice.log"}}})";

// Every "path key" of a JSON value's objects, paths named as the table names them.
void collectKeys(const nlohmann::json& value, const std::string& path, std::set<std::string>& keys) {
  // An array adds "[]" and no index, so the keys of all its items fall together in the set: the
  // two items of "fields" give one list under
  // "sessionConfiguration.outputFiles.dataPacks[].fields[]". Items that are plain values, such as
  // those of "vector", add nothing and end the recursion.
  if (value.is_array()) {
    for (const auto& item : value) collectKeys(item, path + "[]", keys);
  } else if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      // A space parts path and key, while dots join the path itself. At the top level the path is
      // empty, so the entry is " sessionConfiguration" with a leading space, which the table's
      // side gives too for an object with an empty path.
      keys.insert(path + " " + key);
      // The test for an empty path keeps a leading dot out of the paths below the top level.
      collectKeys(member, path.empty() ? key : path + "." + key, keys);
    }
  }
}

TEST_F(SessionFileTest, EveryKeyTheTableListsIsReadIntoItsField) {
  ASSERT_EQ(readText(kEveryKey), 0) << logText(log);
  EXPECT_EQ(unknownKeyWarnings(log), std::vector<std::string>{}) << logText(log);

  std::set<std::string> written;
  collectKeys(nlohmann::json::parse(kEveryKey), "", written);
  std::set<std::string> listed;
  // Built in the same "path key" form as the keys of the text. Because whole sets are compared, a
  // key that is only in the table fails the test just as one that is only in the text does.
  for (const SessionObjectKeys& object : sessionObjectKeys()) {
    for (const std::string& key : object.keys) listed.insert(object.path + " " + key);
  }
  EXPECT_EQ(written, listed);

  // session() returns a copy, and the references taken below, down to the single pack field, point
  // into it, so it has to live to the end of the test.
  const sessionConfiguration_s s = session();
  const auto in = [&](const char* relative) { return root.path() / relative; };
  EXPECT_EQ(s.sessionID, "S-1");
  EXPECT_EQ(s.version, "2.0");
  // Each member holds its own letter, so one comparison of the joined text also notices two
  // members exchanged.
  EXPECT_EQ(s.segmentationInfo.plan_id + s.segmentationInfo.mnemonic + s.segmentationInfo.name +
                s.segmentationInfo.description,
            "PMND");
  EXPECT_EQ(s.trajectory, "T");
  // The time steps in the text all differ (2, 4, 20, 8 and 6), so a step read into another one's
  // field shows up.
  EXPECT_EQ(s.timeStep, 2);
  EXPECT_EQ(s.outputTimeStep, 4);
  // From 2000-01-01 to 2031-01-01 there are 31 * 365 + 8 leap days = 11323 days, less the half day
  // to noon; 11322.5 * 86400 = 978264000, with no leap seconds counted.
  EXPECT_EQ(s.filterStartTime.getSeconds(), 978264000.0);  // 11322.5 days after 2000-01-01T12:00:00
  EXPECT_EQ(s.filterEndTime.getSeconds() - s.filterStartTime.getSeconds(), 86400.0);
  EXPECT_TRUE(s.resizePtrBlocks);
  EXPECT_FALSE(s.simulateTimeline);

  const attitudeSimulationConfiguration_s& a = s.attitudeSimulationConfiguration;
  EXPECT_TRUE(s.attitudeSimulationConfigured);
  EXPECT_EQ(a.kernelsList.id + a.kernelsList.version, "K3");
  // SetUp makes no k.bsp and no age.xml, yet the read gave 0: these two paths are joined to their
  // folders without the files having to exist.
  EXPECT_EQ(config->getKernelsList(), std::vector<fs::path>{in("kernels/k.bsp")});
  EXPECT_EQ(a.kernelsList.fileList.at(0).description, "kd");
  EXPECT_EQ(config->getAgeConfigFile(), in("att/age.xml"));
  EXPECT_EQ(config->getFixedDefinitionsFile(), in("att/fixed.xml"));
  EXPECT_EQ(config->getPredefinedBlockFile(), in("att/blocks.xml"));
  EXPECT_EQ(config->getEventDefinitionsFile(), in("att/events.xml"));
  EXPECT_EQ(a.externalConstraintIds, std::vector<std::string>{"C1"});

  const instrumentSimulationConfiguration_s& i = s.instrumentSimulationConfiguration;
  EXPECT_TRUE(s.instrumentSimulationConfigured);
  EXPECT_EQ(i.unitFileName, in("inst/units.def"));
  EXPECT_EQ(i.configFileName, in("inst/config.cfg"));
  EXPECT_EQ(i.eventDefFileName, in("inst/events.def"));
  // The modelling folder "../model" is taken from the folder of "inputFiles", and the ".." stays
  // in the path. Paths compare element by element, so "model/exp.edf" would not be equal. The two
  // modelling files are given under "inputFiles" but land in the instrument's structure.
  EXPECT_EQ(i.edfFileName, in("data/../model/exp.edf"));
  EXPECT_EQ(i.observationDefFileName, in("data/../model/obs.def"));
  EXPECT_EQ(s.inputFiles.jsonSegmentFilePath, in("data/segments.json"));
  EXPECT_EQ(s.inputFiles.segmentTimelineFilePath, in("data/timeline.itl"));
  EXPECT_EQ(s.inputFiles.eventTimelineFilePath, in("data/events.evf"));
  EXPECT_EQ(s.inputFiles.xmlPtrPath, in("data/ptr.xml"));

  const outputFiles_s& o = s.outputFiles;
  // Keyed by the name written in the text, so the names must differ or the map would drop an entry
  // unchecked. "ptr.xml" is also the name of an input, but that one lies in "data" and this one in
  // "out", so they do not clash.
  const std::map<std::string, fs::path> paths = {
      {"yrk", o.simOutputFilesPath},   {"sc.bc", o.ckAttitudeFilePath}, {"sa.bc", o.ckSaFilePath},
      {"mga.bc", o.ckMgaFilePath},     {"att.txt", o.txtAttitudeFilePath}, {"ptr.xml", o.attitudeXmlPtr},
      {"sim.csv", o.simDataFilePath},  {"sa.csv", o.saDataFilePath},   {"mga.csv", o.mgaDataFilePath},
      {"ssmm.csv", o.ssmmFilesFilePath}, {"itl.json", o.jsonItlPath},  {"power.csv", o.powerFilePath}};
  for (const auto& [name, path] : paths) EXPECT_EQ(path, in("out") / name);
  EXPECT_EQ(o.ckConfig.ckSclkId, -1);
  EXPECT_EQ(o.ckConfig.ckFrameId, -2);
  EXPECT_EQ(o.ckConfig.ckSaPYFrameId, -3);
  EXPECT_EQ(o.ckConfig.ckSaMYFrameId, -4);
  EXPECT_EQ(o.ckConfig.ckTimeStep, 20);
  EXPECT_TRUE(o.ckConfig.spiceSaRotFixed);
  // The members of "powerConfig" are stored directly in the outputs' structure, while those of
  // "ckConfig" have a structure of their own.
  EXPECT_EQ(o.powerTimeStep, 8);
  EXPECT_TRUE(o.powerOptimized);
  // Stops the test here if the pack is absent, since indexing an empty vector below would be
  // undefined behaviour. The check on the number of fields does the same.
  ASSERT_EQ(o.dataPacks.size(), 1u);
  const dataPack_s& pack = o.dataPacks[0];
  EXPECT_EQ(pack.type, dataPackType_e::CALLBACK);
  // The name is joined to the outputs' folder like any output's, although a callback pack writes
  // no file.
  EXPECT_EQ(pack.filePath, in("out/pack"));
  EXPECT_EQ(pack.timeStep, 6);
  ASSERT_EQ(pack.fields.size(), 2u);
  EXPECT_EQ(pack.fields[0].label, "UTC");
  EXPECT_EQ(pack.fields[0].format, "utc");
  const dataPackField_s& field = pack.fields[1];
  EXPECT_EQ(field.type, dataPackFieldType_e::QENT);
  EXPECT_EQ(field.overlayId, "SA_ANGLE");
  EXPECT_EQ(field.label, "L");
  EXPECT_EQ(field.precision, 5);
  // The parentheses keep the commas of the template arguments and of the braces from being read by
  // the macro as further arguments.
  EXPECT_EQ(field.vector, (std::array<double, 3>{0, 1, 0}));
  EXPECT_EQ(field.hixEventIndex, 2);
  EXPECT_EQ(field.hixEventMode, hixEventMode_e::VALUE);
  EXPECT_EQ(field.parameter1 + field.parameter2 + field.unit, "ABdeg");
  EXPECT_EQ(s.logging.stdOutLogLevel, "DEBUG");
  // "logging" has no folder key of its own: its files are placed in the folder that "outputFiles"
  // names.
  EXPECT_EQ(s.logging.jsonLogFile, in("out/log.json"));
  EXPECT_EQ(s.logging.spiceErrorFile, in("out/spice.log"));
}

// Nesting far beyond the reader's objects is walked without following it.
TEST(SessionKeys, DeepNestingIsWalkedWithoutFollowingIt) {
  // Deep enough that a walk using one call per level would risk running out of stack.
  const int depth = 200000;
  const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
  std::string objects;
  // Every level uses a name the table knows, yet none may be reported or followed, because the
  // whole value hangs under the unknown key "y".
  for (int level = 0; level < depth; ++level) objects += "{\"outputFiles\": ";
  objects += "1" + std::string(depth, '}');
  const auto found = findUnknownSessionKeys("{\"sessionConfiguration\": {\"x\": " + arrays + ",\n\"y\": " + objects +
                                            "}}");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].key, "x");
  EXPECT_EQ(found[1].key, "y");
  EXPECT_EQ(found[1].where, "sessionConfiguration");
  EXPECT_EQ(found[1].line, 2);
}

}  // namespace
