#include <gtest/gtest.h>

#include "ParsersFixture.h"

// Requests included by an instrument timeline relative to an event: their
// absolute action times become times relative to the include's event.
namespace {

typedef std::vector<std::string> Lines;

class IncludeTest : public ParsersFixture {};

std::string at(const std::string& date) { return "<executionTime><actionTime>" + date + "</actionTime></executionTime>\n"; }

TEST_F(IncludeTest, APorIncludedRelativeToAnEventTimesItsOccurrencesFromTheEvent) {
  write("plan.xml", requestDocument("POR", "",
                                    porSequence("IMAGING", at("2030-003T10:00:00Z")) +
                                        porSequence("SURVEY", at("2030-003T10:10:00Z"), "", "CAMX_2"),
                                    2));
  readText(header() + "AOS(COUNT=1) 00:01:00 CAMX INCLUDE \"plan.xml\"\n");
  EXPECT_EQ(messages(), Lines()) << allLines();
  // The first action time is the file's reference date: the include's delta
  // plus each time's distance from it.
  EXPECT_EQ(entries(), Lines({"AOS_1+60 CAMX * IMAGING", "AOS_1+660 CAMX * SURVEY"}));
}

TEST_F(IncludeTest, AnIorIncludedRelativeToAnEventDropsADeltaThatSumsToZero) {
  write("plan.xml",
        requestDocument("IOR", absoluteRange("2030-003T09:00:00Z", "2030-003T12:00:00Z"),
                        iorSequence("IMAGING", "2030-003T09:00:00Z", "CAMX_1") +
                            iorSequence("SURVEY", "2030-003T09:02:00Z", "CAMX_2"),
                        2, "<header2 instrument=\"CAMX\"/>\n"));
  readText(header() + "AOS(COUNT=2) 00:00:00 CAMX INCLUDE \"plan.xml\"\n");
  EXPECT_EQ(messages("Error"), Lines()) << allLines();
  EXPECT_EQ(entries(), Lines({"AOS_2 CAMX * IMAGING", "AOS_2+120 CAMX * SURVEY"}));
}

}  // namespace
