// The execution time of an event reference, asked of the event handler (its
// double here knows the occurrences it is given).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/YRK/YRK/SOURCE/INPUT_READER/InputReaderDoubles.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

namespace {

using yrkng::TimelineJsonParser;

class JsonEventTime : public ::testing::Test {
 protected:
  void SetUp() override {
    ir_test::resetDoubles();
    ir_test::doubles().executionTimes[{"AOS", 2}] = 1000.0;
    ir_test::doubles().executionTimes[{"AOS", 3}] = 5000.0;
  }
  void TearDown() override { ir_test::resetDoubles(); }
};

TEST_F(JsonEventTime, TheCountedOccurrencePlusTheDelta) {
  const struct {
    const char* event;
    int count;
    double delta;
    double time;
  } cases[] = {{"AOS", 2, 600.0, 1600.0}, {"AOS", 2, -30.5, 969.5}, {"AOS", 3, 0.0, 5000.0}};
  for (const auto& c : cases)
    EXPECT_EQ(TimelineJsonParser::getExecutionDateTime(c.event, c.count, c.delta), c.time) << c.event << c.count;
}

TEST_F(JsonEventTime, AnOccurrenceTheEventHandlerDoesNotKnowIsAnError) {
  for (const auto& [event, count] : {std::pair<const char*, int>{"AOS", 4}, {"LOS", 2}}) {
    try {
      TimelineJsonParser::getExecutionDateTime(event, count, 0.0);
      ADD_FAILURE() << event << " " << count << " was found";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Unable to retrieve execution date time");
    }
  }
}

}  // namespace
