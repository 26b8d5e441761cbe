#include "TimelineWriterFixture.h"

#include <memory>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"

namespace {

class PTRWriterTest : public TimelineWriterFixture {
 protected:
  void TearDown() override {
    OWResetPTRCreationDate();
    OWSetPTRNewLineDOS(0);
    OWSetPTRTimeType(1);
    TimelineWriterFixture::TearDown();
  }
  int readPointing(const std::string& name) {
    InputReaderCleanup();
    InputReaderSetInputType(0, 0, 1);
    InputReaderSetPointingName(name.c_str());
    InputReaderSetBaseDir(dir.path().string().c_str());
    logger.clear();
    return InputReaderInitialise();
  }
  void writePTR(const std::string& name) {
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    double value = 0;
    YRKCheckIfDateTime("01-Jan-2030_00:00:00", &type, &format, &value);
    OWSetPTRCreationDate(value);
    writeWith(name, [](FILE* file, const char* fileName) { EXPECT_EQ(OWWritePTRFile(file, fileName), 0); });
  }
  // Each request: absolute start, centre label, mode and parameters.
  static std::vector<std::string> requests() {
    std::vector<std::string> lines;
    for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
      const IRTimelineEntry_s* entry = IRGetPointingRequest(i);
      const IRPointingDef_t* def = entry->pointingDef;
      char text[128];
      std::snprintf(text, sizeof text, "%.3f %s %d kind %d dur %.3f:", IRGetPointingRefDate() + entry->timeEntry->time,
                    def->experimentGiven != 0 ? def->experiment : "-", def->request.mode, def->requestKind,
                    def->durationGiven != 0 ? def->duration : -1.0);
      std::string line = text;
      std::unique_ptr<char[][PTR_LABEL_SIZE]> names(new char[PointingHandlerGetMaxNrOfPars()][PTR_LABEL_SIZE]);
      std::vector<DRParamValue_t> values(static_cast<size_t>(PointingHandlerGetMaxNrOfPars()));
      int count = 0;
      PointingHandlerGetParList(def, &count, names.get(), values.data());
      for (int p = 0; p < count; ++p) line += std::string(" ") + names[p] + "=" + values[p].text;
      lines.push_back(line);
    }
    return lines;
  }
};

const char* const kPointing =
    "Ref_date: 01-Jan-2030_06:00:00\n"
    "Start_time: 00:00:00\n"
    "End_time: 2_00:00:00\n"
    "Comment: \"look at Mars\"\n"
    "00:10:00 SOC INERT(OBJECT=MARS DURATION=3600)\n"
    "02:00:00 CAM INERT(RA=123.456789 DEC=-12.3456789 DURATION=1800)\n";

TEST_F(PTRWriterTest, PrintsIt) {
  write("in.ptr", kPointing);
  ASSERT_LE(readPointing("in.ptr"), YRK_SEVERITY_WARNING) << logger.text();
  const std::vector<std::string> before = requests();
  writePTR("out.ptr");
  std::cout << read("out.ptr");
  ASSERT_LE(readPointing("out.ptr"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(requests(), before);
}

}  // namespace
