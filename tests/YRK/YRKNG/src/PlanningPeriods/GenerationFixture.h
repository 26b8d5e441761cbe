/*
 * Adds the experiment description, two recording writers and an output folder to the event
 * fixture, so that a test can run a whole generation and read back the files. Base setup comes
 * first and base teardown last, which keeps the description's lifetime inside that of the event
 * handler and units.
 */
#pragma once

#include <filesystem>
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/EventPeriodsFixture.h"

namespace pp_test {

// File-set generation: the test description (experiments CAM, then SSMM),
// recording writers registered as "ITL" and "XML", and an output directory.
class GenerationFixture : public EventPeriodsFixture {
protected:
  void SetUp() override {
    EventPeriodsFixture::SetUp();
    DescriptionReaderSetBaseDir(qent_test::fixturePath("YRK/description").c_str());
    DescriptionReaderSetFileName("zorix.edf");
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING);
    // Tests that expect one file per experiment assume exactly these two.
    ASSERT_EQ(DRGetNrOfExperiments(), 2);
    registry().registerWriter(&itl, "ITL");
    registry().registerWriter(&xml, "XML");
    std::filesystem::create_directory(out());
    CRResetErrorBuffer();
  }
  void TearDown() override {
    DescriptionReaderCleanup();
    EventPeriodsFixture::TearDown();
  }
  std::string out() const { return dir / "out"; }
  std::string outFile(const std::string& relative) const { return qent_test::readText(out() + "/" + relative); }
  bool exists(const std::string& relative) const { return std::filesystem::exists(out() + "/" + relative); }

  RecordingWriter itl;
  RecordingWriter xml;
};

}  // namespace pp_test
