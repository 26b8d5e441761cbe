// Resource envelopes, observation consumers answering the executor's hooks,
// and resource baseline files written for a period and read back.
#include <fstream>
#include <sstream>

#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRKNG/src/CommandGeneration/CGExecutorInterface.h"
#include "tests/support/TextFiles.h"

namespace {

using yrkng::ResourceBaselineReader;
using yrkng::ResourceEnvelope;

TEST(ResourceEnvelope, ValuesHoldAsStepsAndEachPairTriggersOnceInTheStepReachingIt) {
  ResourceEnvelope envelope;
  envelope.addValuePair(3, 5);
  envelope.addValuePair(10, 7);
  const std::pair<double, double> samples[] = {{0, 0}, {2.999, 0}, {3, 5}, {9.999, 5}, {10, 7}, {1e6, 7}};
  for (const auto& s : samples) EXPECT_DOUBLE_EQ(envelope.getEnvelopeValue(s.first), s.second) << s.first;
  EXPECT_DOUBLE_EQ(ResourceEnvelope().getEnvelopeValue(5), 0);
  envelope.addValuePair(10.4, 2);
  // Walking the observation in steps of any length triggers every volume
  // once, whether or not a step lands on its time.
  const struct {
    double step;
    int triggers;
  } walks[] = {{1, 3}, {0.7, 2}, {3, 2}, {5, 3}};
  for (const auto& walk : walks) {
    double total = 0;
    int triggers = 0;
    for (int i = 0; i * walk.step <= 20; ++i) {
      YRKBool_t triggered = 0;
      double amount = -1;
      const double x = i * walk.step;
      EXPECT_DOUBLE_EQ(envelope.getTriggeredEnvelopeValue(x, walk.step, &triggered, &amount),
                       envelope.getEnvelopeValue(x));
      if (triggered == 0) {
        EXPECT_DOUBLE_EQ(amount, -1) << "untouched without a trigger";
        continue;
      }
      total += amount;
      ++triggers;
    }
    EXPECT_DOUBLE_EQ(total, 14) << walk.step;
    EXPECT_EQ(triggers, walk.triggers) << walk.step;
  }
  // Two volumes reached in one step add up; without a step only an exact time triggers.
  YRKBool_t triggered = 0;
  double amount = 0;
  envelope.getTriggeredEnvelopeValue(12, 3, &triggered, &amount);
  EXPECT_DOUBLE_EQ(amount, 9);
  triggered = 0;
  envelope.getTriggeredEnvelopeValue(4, 0, &triggered, &amount);
  EXPECT_EQ(triggered, 0);
  envelope.getTriggeredEnvelopeValue(3, 0, &triggered, &amount);
  EXPECT_EQ(triggered, 1);
  EXPECT_DOUBLE_EQ(amount, 5);
}

TEST(ResourceEnvelope, TheFileFormSpansOneLinePerPairAndReadsBack) {
  ResourceEnvelope envelope;
  envelope.addValuePair(0, 1.5);
  envelope.addValuePair(90, 2.25);
  envelope.addValuePair(3600, 0);
  std::stringstream text;
  envelope.writeToFile(text);
  // Times are aligned to the width of a day field.
  EXPECT_EQ(text.str(), "    00:00:00 1.5000000000 \\\n    00:01:30 2.2500000000 \\\n    01:00:00 0.0000000000");
  text << "\nObservation_End: 01:00:00\n";
  std::unique_ptr<ResourceEnvelope> back(ResourceBaselineReader::parseResourceEnvelope(text));
  ASSERT_EQ(back->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(back->getTime(i), envelope.getTime(i));
    EXPECT_DOUBLE_EQ(back->getValue(i), envelope.getValue(i));
  }
  // The envelope ended at the line without a backslash.
  std::string next;
  std::getline(text, next);
  EXPECT_EQ(next, "Observation_End: 01:00:00");
  std::stringstream single;
  ResourceEnvelope one;
  one.addValuePair(60, 4);
  one.writeToFile(single);
  EXPECT_EQ(single.str(), "    00:01:00 4.0000000000");
}

class ResourceBaselineTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    ASSERT_EQ(configure("Mission: Zorix ZSOC\nFile_template: CP_EXP_RBF \"RBF_[yyy]_[zzz].rbf\"\n"), YRK_SEVERITY_OK)
        << allLines();
    CRGenerateModelling = 1;
    // SURVEY: 10 W, then 25 W from 300 s; 2 bits/s, then 4 from 200 s.
    yrkng::ObservationDefinition* survey = install(define("SURVEY", {}));
    yrkng::ProfileDefinition power;
    power.pairs = {{0, "10", false, true, 1}, {300, "25", false, true, 1}};
    survey->addPowerProfileDefinition(power);
    yrkng::ProfileDefinition rate;
    rate.pairs = {{0, "2", false, true, 1}, {200, "4", false, true, 1}};
    survey->addDataRateProfileDefinition(rate);
  }
  void TearDown() override {
    CRGenerateModelling = 0;
    CommandGenerationFixture::TearDown();
  }
  // Power and data rate of CAM through the executor's hooks at each sample
  // time (seconds of the timeline's day), stepping the consumers first.
  static std::vector<std::string> sampled(const std::vector<double>& times) {
    std::vector<std::string> values;
    const int cam = executorExperiment("CAM");
    for (double t : times) {
      TECurrentDateTime = IRGetTimelineRefDate() + t;
      yrkngUpdateResourceBaseline();
      double power = 0;
      double rate = 0;
      const int powered = yrkngGetExpPowerResource(cam, &power);
      const int rated = yrkngGetExpDataRateResource(cam, &rate, -1);
      values.push_back(std::to_string(static_cast<long>(t)) + ": " + (powered ? std::to_string(power) : "-") + " " +
                       (rated ? std::to_string(rate) : "-"));
    }
    return values;
  }
};

TEST_F(ResourceBaselineTest, AFileWrittenForAPeriodReplaysTheSameResources) {
  // Two surveys inside the period (00:30 to 06:00), one across its end, and a
  // second survey overlapping the first so that their values add up.
  readTimeline("01:00:00 CAM OBS_START SURVEY\n01:10:00 CAM OBS_END SURVEY\n"
               "02:00:00 CAM OBS_START SURVEY\n02:10:00 CAM OBS_END SURVEY\n"
               "05:55:00 CAM OBS_START SURVEY\n06:05:00 CAM OBS_END SURVEY\n");
  extension()->expansionLevel = 1;
  extension()->expand();
  const std::vector<double> times = {3500, 3600, 3700, 3900, 4200, 4300, 7500, 21600};
  const std::vector<std::string> expected = {"3500: - -",
                                             "3600: 10.000000 2.000000",
                                             "3700: 10.000000 2.000000",
                                             "3900: 25.000000 4.000000",
                                             "4200: - -",
                                             "4300: - -",
                                             "7500: 25.000000 4.000000",
                                             "21600: 25.000000 4.000000"};
  EXPECT_EQ(sampled(times), expected);

  void* files = nullptr;
  int fileCount = 0;
  const double reference = IRGetTimelineRefDate();
  ASSERT_EQ(yrkngWriteBaselineFile(dir.path().string().c_str(), nullptr, 12, 45, 0, 0, reference + 1800,
                                   reference + 21600, 0, 'a', 'b', 0, 0, 'c', nullptr, &files, &fileCount),
            1)
      << joined(readerMessages());
  ASSERT_EQ(fileCount, 1);
  const std::string text = qent_test::readText(dir / "RBF_012_045.rbf");
  EXPECT_EQ(text.substr(0, text.find("Observation_Name: SURVEY\n")),
            "Ref_date: 01-Jan-2031         \n") << text;
  EXPECT_NE(text.find("Observation_Power:     00:00:00 10.0000000000 \\\n    00:05:00 25.0000000000\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Observation_Start:     02:00:00\nObservation_DataRate:     00:00:00 2.0000000000 \\\n"),
            std::string::npos)
      << text;
  // The survey across the period's end is left out.
  EXPECT_EQ(text.find("05:55:00"), std::string::npos) << text;
  struct FileRecord {
    int kind;
    char* experiment;
    char path[100];
    int last;
  };
  const FileRecord* record = static_cast<FileRecord**>(files)[0];
  EXPECT_EQ(record->kind, 1);
  EXPECT_STREQ(record->experiment, "CAM");
  EXPECT_STREQ(record->path, "RBF_012_045.rbf");
  // The list is the caller's.
  MHFreeMemory(record->experiment);
  MHFreeMemory(static_cast<FileRecord**>(files)[0]);
  MHFreeMemory(files);

  // A new run takes the file as its timeline: the same values at the same
  // steps (the survey across the end is no longer there).
  extension()->resetInstances();
  readTimeline("Include_file: \"RBF_012_045.rbf\"\n");
  std::vector<std::string> replayed = expected;
  replayed.back() = "21600: - -";
  EXPECT_EQ(sampled(times), replayed) << joined(readerMessages());
  EXPECT_EQ(coreTimeline(), (std::vector<std::string>{"3600 CAM OBS_START SURVEY", "4200 CAM OBS_END SURVEY",
                                                      "7200 CAM OBS_START SURVEY", "7800 CAM OBS_END SURVEY"}));
  // The entries are resolved like plain ones.
  EXPECT_EQ(IRGetTimelineEntry(0)->observationDef->fromResourceBaseline, 1);
  EXPECT_DOUBLE_EQ(IRGetTimelineEntry(0)->observationDef->duration, 600);
}

TEST_F(ResourceBaselineTest, TheReaderSkipsCommentsStrayKeysAndUnknownExperiments) {
  write("RBF_hand.rbf",
        "# written by hand\n"
        "Observation_Start: 00:10:00\n"
        "Ref_date: 01-Jan-2031_01:00:00\n"
        "Observation_Name: FIRST\nObservation_Experiment: cam\n"
        "Observation_Start: 00:00:00\nObservation_Power: 00:00:00 3 \\\n   00:01:00 4\nObservation_End: 00:02:00\n\n"
        "Observation_Name: OTHER\nObservation_Experiment: NOBODY\nObservation_Start: 00:00:00\n"
        "Observation_Power: 00:00:00 99\nObservation_End: 00:02:00\n");
  // As before every timeline read: the reset makes the reader that reads the file.
  extension()->resetInstances();
  readTimeline("Include_file: \"RBF_hand.rbf\"\n");
  // Both observations are in the timeline; only CAM's consumes (label case ignored).
  EXPECT_EQ(coreTimeline(), (std::vector<std::string>{"3600 cam OBS_START FIRST", "3600 NOBODY OBS_START OTHER",
                                                      "3720 cam OBS_END FIRST", "3720 NOBODY OBS_END OTHER"}));
  EXPECT_EQ(sampled({3600, 3660, 3720}),
            (std::vector<std::string>{"3600: 3.000000 -", "3660: 4.000000 -", "3720: - -"}));
  size_t consumers = 0;
  for (const yrkng::ExperimentResources* experiment : ResourceBaselineReader::Instance()->getExperimentResources())
    consumers += experiment->getResourcesList().size();
  EXPECT_EQ(consumers, 1u);
  // An experiment identifier beyond the table answers nothing.
  double value = 0;
  EXPECT_EQ(yrkngGetExpPowerResource(DRGetNrOfExperiments(), &value), 0);
}

TEST_F(ResourceBaselineTest, EveryDataVolumeCountsOnceWhateverTheStep) {
  // Volumes at 4 s, 10 s and 11 s of an observation from 01:00:00 to 01:01:00.
  write("RBF_volumes.rbf",
        "Ref_date: 01-Jan-2031\n"
        "Observation_Name: BURST\nObservation_Experiment: CAM\nObservation_Start: 01:00:00\n"
        "Observation_DataVolume: 00:00:04 8 \\\n   00:00:10 16 \\\n   00:00:11 32\n"
        "Observation_End: 01:01:00\n");
  const int cam = executorExperiment("CAM");
  // Steps of 3 s from 10 s before the start land on 5 s and 11 s of it.
  for (double step : {1.0, 3.0}) {
    extension()->resetInstances();
    readTimeline("Include_file: \"RBF_volumes.rbf\"\n");
    TEDeltaTime = step;
    double total = 0;
    std::vector<double> triggeredAt;
    for (double t = 3590; t <= 3670; t += step) {
      TECurrentDateTime = IRGetTimelineRefDate() + t;
      yrkngUpdateResourceBaseline();
      double volume = 0;
      double amount = 0;
      YRKBool_t triggered = 0;
      yrkngGetExpDataVolumeResource(cam, &volume, -1, &triggered, &amount);
      if (triggered == 0) continue;
      total += amount;
      triggeredAt.push_back(t - 3600);
    }
    EXPECT_DOUBLE_EQ(total, 56) << step;
    EXPECT_EQ(triggeredAt, step == 1.0 ? (std::vector<double>{4, 10, 11}) : (std::vector<double>{5, 11}))
        << step;
  }
}

}  // namespace
