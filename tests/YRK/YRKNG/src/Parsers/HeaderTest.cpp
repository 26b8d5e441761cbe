#include <gtest/gtest.h>

#include "ParsersFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "tests/support/TestNames.h"

// The request header: type, format and file versions, generation time.
namespace {

typedef std::vector<std::string> Lines;

struct HeaderCase {
  std::string type;
  std::string attributes;
  std::string validity;
  Lines messages;
  int entries;
};

class HeaderTest : public ParsersFixture, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, ChecksItsAttributes) {
  const HeaderCase& c = GetParam();
  const bool ior = c.type == "IOR";
  const std::string occurrence =
      ior ? iorSequence("IMAGING", "2030-001T01:00:00Z", "CAMX_1")
          : porSequence("IMAGING", "<executionTime><actionTime>2030-001T01:00:00Z</actionTime></executionTime>\n");
  std::string text = requestDocument(c.type, c.validity, occurrence, 1, ior ? "<header2 instrument=\"CAMX\"/>\n" : "");
  text.replace(text.find(" formatVersion=\"1\""), 18, c.attributes);
  readXml(text);
  Lines found;
  for (const std::string& message : messages())
    if (message.find("arsing timeline") == std::string::npos && message.find("commands read") == std::string::npos)
      found.push_back(message);
  EXPECT_EQ(found, c.messages);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), c.entries);
  EXPECT_EQ(IRTimelineVersion, 1);
}

const std::string kRange = absoluteRange("2030-001T00:00:00Z", "2030-002T00:00:00Z");

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(HeaderCase{"POR",
                                 " formatVersion=\"0\"",
                                 kRange,
                                 {"Warning: Input format version 0 older than YRKNG format version 1 @4"},
                                 1},
                      HeaderCase{"POR",
                                 " formatVersion=\"2\" fileVersion=\"7\"",
                                 "",
                                 {"Warning: Input format version 2 newer than YRKNG format version 1 @4",
                                  "Error: File version is not supported @4"},
                                 1},
                      HeaderCase{"PDOR",
                                 " formatVersion=\"1\"",
                                 "<validityRange type=\"absoluteTime\"><startTime>x</startTime>"
                                 "<stopTime>2030-002T00:00:00Z</stopTime></validityRange>\n",
                                 {"Error: Invalid absolute time value x @6"},
                                 1},
                      HeaderCase{
                          "IOR", " formatVersion=\"2\"", kRange, {"Error: Invalid format version 2 expected 1 @4"}, 1},
                      HeaderCase{"IOR",
                                 " formatVersion=\"1\"",
                                 "<validityRange type=\"relativeTime\"><start/><end/></validityRange>\n",
                                 {"Error: Unknown element <start> found in parent element <validityRange> @6",
                                  "Error: Unknown element <end> found in parent element <validityRange> @6",
                                  "Error: Mandatory element <startTime> not found in parent element <validityRange> @6",
                                  "Error: Mandatory element <stopTime> not found in parent element <validityRange> @6",
                                  "Error: Relative Time not supported  @6"},
                                 1}),
    qent_test::namedBy([](const HeaderCase& c) { return qent_test::words(c.type, c.attributes); }));

}  // namespace
