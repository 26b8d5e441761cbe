#include <gtest/gtest.h>

#include "WriterFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/OutputWriters/TimelineWriter.h"

namespace {

typedef std::vector<std::string> Lines;

class TimelineWriterTest : public WriterFixture {};

Lines definitions() {
  Lines lines;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i)
    lines.push_back(describeDefinition(IRGetTimelineEntries()[i]->actionDef));
  return lines;
}

TEST_F(TimelineWriterTest, AWrittenTimelineReadsBackAsTheTimelineItCameFrom) {
  ASSERT_LE(readText(header() +
                     "01-Jan-2030_00:10:00 CAMX * RECORD (EXPOSURE=2.5 CAPTION=\"a<b & 'c' -- d>\")\n"
                     "01-Jan-2030_01:00:00 CAMX * IMAGING (POWER_PROFILE=00:00:00 10 [W] 00:01:30 20.5 [W] "
                     "DATA_RATE_PROFILE=00:00:10 8 [Kbits/sec])\n"
                     "AOS(COUNT=2) 00:02:00 CAMX * SURVEY\n"),
            YRK_SEVERITY_INFO)
      << allLines();
  const Lines read = entries();
  const Lines profiles = definitions();
  ASSERT_EQ(read.size(), 3u);
  const std::string document = xmlTimeline(xmlInput());

  ASSERT_LE(readXml(document), YRK_SEVERITY_WARNING) << allLines() << document;
  EXPECT_EQ(entries(), read) << document;
  EXPECT_EQ(definitions(), profiles) << document;
  EXPECT_EQ(profiles[2], "P=0:10,90:20.5 D=10:8192");
  EXPECT_EQ(read[1], "600 CAMX * RECORD(EXPOSURE=2.5 ENG CAPTION=\"a<b & 'c' -- d>\" RAW)");
}

}  // namespace
