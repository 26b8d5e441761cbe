#pragma once

#include <memory>
#include <string>

#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/GenericDefFile.h"
#include "tests/YRK/support/ErrorText.h"

// Definition files written into the test's directory and read by the reader
// their "FileType:" line chooses, over the fixture's description (CAM, SSMM).
class DefinitionFileFixture : public CommandGenerationFixture {
 protected:
  void TearDown() override {
    reader.reset();
    CommandGenerationFixture::TearDown();
  }
  // Writes the file and reads it: the answer of `process`, false when it
  // could not be opened. The reader is kept until the next read.
  bool read(const std::string& name, const std::string& text) {
    write(name, text);
    return readWritten(name);
  }
  bool readWritten(const std::string& name) {
    extension();
    reader.reset(yrkng::GenericDefFile::openFile(name, dir.path().string()));
    if (!reader) return false;
    const bool processed = reader->process();
    reader->finaliseProcessing();
    return processed;
  }
  // An observation file of CAM (or `experiment`) with this body after its name and experiment lines.
  bool readObservation(const std::string& body, const std::string& experiment = "CAM") {
    return read("obs.def", "FileType: OBSERVATION\nObservationName: SCAN\nExperiment: " + experiment + "\n" + body);
  }
  yrkng::ObservationDefinition* observation(const std::string& label, const std::string& experiment = "CAM") {
    yrkng::ExperimentDefinition* found = extension()->getExperiment(experiment.c_str());
    return found != nullptr ? found->getObservationDefinition(label) : nullptr;
  }
  // The message holding `text` as "<text> @ <its file and line trace>"; empty when none.
  static std::string located(const std::string& text) {
    for (int i = 0; i < IRErrorBuffer.nrOfMessages; ++i) {
      const YRKErrorMessage_t& message = IRErrorBuffer.message[i];
      const std::string written = yrk_test::textWithoutOwnPlace(message);
      if (written.find(text) == std::string::npos) continue;
      std::string trace = message.fileTrace;
      return written + " @ " + trace.substr(0, trace.find('\n'));
    }
    return "";
  }
  // Replaces the fixture's description (CAM, SSMM) by the probe's: PROBE with
  // the data flows SCIENCE and HOUSEKEEPING and the action SET_GAIN(GAIN LEVEL).
  void useProbeDescription() { useDescription("YRK/definitions", "probe.edf"); }
  // Replaces the fixture's description by the file `name` of the fixture
  // directory `directory`.
  void useDescription(const std::string& directory, const std::string& name) {
    DescriptionReaderCleanup();
    DescriptionReaderSetBaseDir(qent_test::fixturePath(directory).c_str());
    DescriptionReaderSetFileName(name.c_str());
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << allLines();
  }
  void reset() {
    IRResetErrorBuffer();
    logger.clear();
  }

  std::unique_ptr<yrkng::GenericDefFile> reader;
};
