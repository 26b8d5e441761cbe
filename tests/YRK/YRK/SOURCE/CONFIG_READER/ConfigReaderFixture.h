#pragma once

#include <gtest/gtest.h>

#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/EventHandlerSettings.h"
#include "tests/YRK/support/ReaderFixture.h"

// Reads configuration texts written into a temporary directory, with the test
// units loaded and every published line captured.
class ConfigReaderFixture : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    resetEventHandlerSettings();
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK").c_str());
    YRKUnitUtilsInitialise();
    ASSERT_EQ(YRKUnitUtilsHasError(), 0);
  }
  void TearDown() override {
    EventHandlerCleanup();
    resetEventHandlerSettings();
    DescriptionReaderCleanup();
    ConfigReaderCleanup();
    YRKUnitUtilsCleanup();
  }
  int load(const std::string& text) {
    write("yrk.cfg", text);
    return loadFrom(dir.path().string(), "yrk.cfg");
  }
  int loadFrom(const std::string& directory, const std::string& name) {
    ConfigReaderSetBaseDir(directory.c_str());
    ConfigReaderSetFileName(name.c_str());
    logger.clear();
    return ConfigReaderInitialise();
  }
  // Event definitions read by the event handler, one line each as the
  // definitions file holds them (see eventLine); the handler's state after.
  int defineEvents(const std::string& lines) {
    write("test.def", lines);
    EventHandlerCleanup();
    resetEventHandlerSettings();
    EventHandlerSetDefDir(dir.path().string().c_str());
    EventHandlerSetDefFileName("test.def");
    EventHandlerInitDefinitions();
    return EHExecutionState;
  }
  // Occurrences of the defined events read from an event file text (its
  // header first), every kind of event from files; the handler's state after.
  int loadEvents(const std::string& text) {
    write("test.evf", text);
    EventHandlerSetBaseDir(dir.path().string().c_str());
    EventHandlerSetInFileName("test.evf");
    EHFixedEventSource = EHGlobalEventSource = EHPTBEventSource = EHYRKEventSource = EH_SOURCE_FILE;
    EHInitTimeType = 1;
    EventHandlerInitEvents();
    return EHExecutionState;
  }
  // The definition line of an event with the engine labels <name>_ON (active)
  // and <name>_OFF: FIXED and GLOBAL ones with flight-dynamics labels of the
  // name's first three letters and S or E, the others without; a PTB event
  // with multi-events counted in thousands when `multiEvents` is given.
  static std::string eventLine(int id, const std::string& name, const std::string& type = "GLOBAL",
                               int multiEvents = 0) {
    const bool fd = type == "FIXED" || type == "GLOBAL";
    const std::string multi = multiEvents > 0 ? "TRUE " + std::to_string(multiEvents) + " 1000" : "FALSE - 0";
    return std::to_string(id) + " " + name + " " + name + "_ON " + name + "_OFF " +
           (fd ? name.substr(0, 3) + "S " + name.substr(0, 3) + "E " : "- - ") + multi + " " + type +
           " CONTINUOUS INACTIVE\n";
  }
  // Loads an experiment description for the cross-checks; its messages are captured too.
  int loadDescription(const std::string& text) {
    write("test.edf", text);
    DescriptionReaderSetBaseDir(dir.path().string().c_str());
    DescriptionReaderSetFileName("test.edf");
    return DescriptionReaderInitialise();
  }
};
