#include <gtest/gtest.h>

#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRKNG/src/OutputWriters/EventWriter.h"
#include "YRK/YRKNG/src/OutputWriters/WritersManager.h"
#include "tests/YRK/YRKNG/src/Events/EventsFixture.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TextFiles.h"

namespace {

typedef std::vector<std::string> Lines;

// The fixture's input events (events.xml) made the output list, written as an
// XML event file through the output writer's entry point and read back by the
// engine's XML event-file reader.
class EventWriterTest : public EventsFixture {
 protected:
  void TearDown() override {
    EHOutputEventList = nullptr;
    EHNrOfOutputEvents = 0;
    OWSetEVFFileFormat(0);
    OWResetEVFCreationDate();
    EventsFixture::TearDown();
  }
  // The input list stands for the output list (they are not freed twice: the
  // output list is emptied before the handler's cleanup).
  static void outputTheInputEvents() {
    EHOutputEventList = EHInputEventList;
    EHNrOfOutputEvents = EHNrOfInputEvents;
    EHOutputRefDate = EHEventRefDate;
  }
  std::string writeEventFile(const std::string& name = "out.xml", int dos = 0) {
    OWSetEVFFileFormat(1);
    OWSetEVFNewLineDOS(dos);
    OWSetEVFCreationDate(EHEventRefDate);
    yrkng::WritersManager manager;
    FILE* file = std::fopen((dir / name).c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return "";
    OWWriteEVFFile(file, name.c_str());
    std::fclose(file);
    OWSetEVFNewLineDOS(0);
    return qent_test::readText(dir / name);
  }
  static Lines timedEvents() {
    Lines lines;
    for (int i = 0; i < EHNrOfInputEvents; ++i) {
      const EHEventItem_t* occurrence = EHInputEventList[i];
      if (!occurrence->isTimed) continue;
      // Absolute times: a file read back takes its reference date from its range.
      char time[32];
      std::snprintf(time, sizeof time, "%.0f", occurrence->time + EHEventRefDate);
      std::string line = std::string(EHGetStateLabelText(occurrence->stateItem->eventDef, occurrence->state)) + " @" + time;
      if (occurrence->hasCount) line += " #" + std::to_string(occurrence->count);
      for (int p = 0; p < occurrence->nrOfPropertyValues; ++p) {
        const EHPropertyValue_t* value = occurrence->propertyValues[p];
        if (value == nullptr) continue;
        line += std::string(" ") + value->label + "=";
        line += value->isReal ? std::to_string(value->realValue) : (value->textValue != nullptr ? value->textValue : "");
      }
      lines.push_back(line);
    }
    return lines;
  }
  static EHPropertyValue_t* propertyOf(EHEventItem_t* occurrence, const char* label) {
    for (int p = 0; p < occurrence->nrOfPropertyValues; ++p)
      if (occurrence->propertyValues[p] != nullptr && std::strcmp(occurrence->propertyValues[p]->label, label) == 0)
        return occurrence->propertyValues[p];
    return nullptr;
  }
  int reload(const std::string& name = "out.xml") {
    EHOutputEventList = nullptr;
    EHNrOfOutputEvents = 0;
    EventHandlerEventsCleanup();
    return loadEvents(dir.path().string(), name);
  }
};

TEST_F(EventWriterTest, AWrittenEventFileReadsBackAsTheEventsItCameFrom) {
  const Lines events = timedEvents();
  ASSERT_GE(events.size(), 10u);
  outputTheInputEvents();
  const std::string text = writeEventFile();
  ASSERT_EQ(reload(), EH_STATE_INITIALISED) << allLines() << text;
  EXPECT_EQ(timedEvents(), events) << text;
  EXPECT_NE(text.find("   <header gen_time=\"2031-001T00:00:00Z\"\n"
                      "         validity_start=\"2031-001T01:00:00Z\"\n"
                      "         validity_end=\"2031-001T09:30:00Z\"\n"
                      "         spacecraft=\"DUZ\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("      <wheel time=\"2031-001T04:00:00Z\" id=\"WOLB\" />\n"), std::string::npos) << text;
}

TEST_F(EventWriterTest, TextsAreEscapedAndNamesThatWouldSpoilTheFileAreLeftOut) {
  outputTheInputEvents();
  EHEventItem_t* start = occurrenceOf("ECL_START");
  ASSERT_NE(start, nullptr);
  EHPropertyValue_t* body = propertyOf(start, "body");
  ASSERT_NE(body, nullptr);
  free(body->textValue);
  body->textValue = strdup("a<b & \"c\" -- 'd'");
  std::string text = writeEventFile();
  EXPECT_NE(text.find("body=\"a&lt;b &amp; &quot;c&quot; -- &apos;d&apos;\""), std::string::npos) << text;
  ASSERT_EQ(reload(), EH_STATE_INITIALISED) << allLines() << text;
  start = occurrenceOf("ECL_START");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(propertyOf(start, "body"), nullptr);
  EXPECT_STREQ(propertyOf(start, "body")->textValue, "a<b & \"c\" -- 'd'");

  // Control characters and bytes that are not UTF-8 stand as U+FFFD: the file
  // stays readable for an outside reader.
  outputTheInputEvents();
  body = propertyOf(occurrenceOf("ECL_START"), "body");
  free(body->textValue);
  body->textValue = strdup("caf\xE9\x01");
  text = writeEventFile();
  EXPECT_NE(text.find("body=\"caf\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << text;
  EXPECT_EQ(qent_test::outsideReaderComplaint(dir / "out.xml", "xml"), "") << text;

  // A property named like an attribute of the element, or no XML name, and
  // an element name that is no XML name.
  outputTheInputEvents();
  start = occurrenceOf("ECL_START");
  body = propertyOf(start, "body");
  std::snprintf(body->label, sizeof body->label, "%s", "time");
  EHEventDef_t* burn = occurrenceOf("BURN_ON")->stateItem->eventDef;
  const std::string burnElement = burn->startElementLabel;
  std::snprintf(burn->startElementLabel, sizeof burn->startElementLabel, "%s", "1 burn");
  text = writeEventFile();
  std::snprintf(burn->startElementLabel, sizeof burn->startElementLabel, "%s", burnElement.c_str());
  std::snprintf(body->label, sizeof body->label, "%s", "a b");
  const std::string other = writeEventFile("other.xml");
  std::snprintf(body->label, sizeof body->label, "%s", "body");
  EXPECT_EQ(text.find("1 burn"), std::string::npos);
  EXPECT_NE(text.find("<eclipseStart time=\"2031-001T01:00:00Z\" count=\"1\" />"), std::string::npos) << text;
  EXPECT_NE(other.find("<eclipseStart time=\"2031-001T01:00:00Z\" count=\"1\" />"), std::string::npos) << other;
  ASSERT_EQ(reload(), EH_STATE_INITIALISED) << allLines() << text;
}

TEST_F(EventWriterTest, HeaderCommentAndLineEnds) {
  outputTheInputEvents();
  const std::string text = writeEventFile("out--1.xml-", 1);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Event File YRKNG Header\r\n"
                       "Output Filename:  out- -1.xml- \r\n", 0),
            0u)
      << text;
  size_t lineFeeds = 0, crlf = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    lineFeeds += text[i] == '\n';
    crlf += text[i] == '\n' && i > 0 && text[i - 1] == '\r';
  }
  EXPECT_EQ(lineFeeds, crlf);
  EXPECT_NE(text.find("Input EVF:        events.xml\r\n"), std::string::npos) << text;

  // Nothing in the list: no validity range, no occurrence.
  EHNrOfOutputEvents = 0;
  const std::string empty = writeEventFile();
  EXPECT_NE(empty.find("   <header gen_time=\"2031-001T00:00:00Z\"\n         spacecraft=\"DUZ\"\n         icd_version=\"1\"\n"
                       "         format_version=\"1\"/>\n   <events>\n   </events>\n</eventfile>\n"),
            std::string::npos)
      << empty;
}

TEST_F(EventWriterTest, TheManagerRegistersFreshWritersAndRemovesThemAll) {
  EXPECT_EQ(OWXMLWriterRegistered(), 0);
  EXPECT_EQ(OWEVFXMLWriterRegistered(), 0);
  {
    yrkng::WritersManager first;
    EXPECT_EQ(OWXMLWriterRegistered(), 1);
    EXPECT_EQ(OWEVFXMLWriterRegistered(), 1);
    yrkng::WritersManager* second = new yrkng::WritersManager();
    delete second;
    EXPECT_EQ(OWXMLWriterRegistered(), 0);
    EXPECT_EQ(OWEVFXMLWriterRegistered(), 0);
    // The first manager's writers went with the second: forwarding finds none.
    const char* text = "unchanged";
    OWXMLOutputData_t output{};
    OWXMLInputData_t input{};
    yrkng::WritersManager::writeXMLTimeline(&input, &output, &text);
    EXPECT_STREQ(text, "unchanged");
    FILE* file = std::fopen((dir / "none.xml").c_str(), "wb");
    OWWriteXMLEVFOptions_t options{};
    yrkng::WritersManager::writeEvents(&options, file, "none.xml");
    std::fclose(file);
    EXPECT_EQ(qent_test::readText(dir / "none.xml"), "");
  }
  EXPECT_EQ(OWXMLWriterRegistered(), 0);
}

}  // namespace
