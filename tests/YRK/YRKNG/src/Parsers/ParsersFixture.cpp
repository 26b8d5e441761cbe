/*
 * Sets up and takes down the environment of the XML parser tests, turns the logger's lines into
 * short comparable messages, and builds the XML texts the tests read. The builders keep a fixed
 * line layout, because the expected messages name line numbers: a change to a line break here
 * shifts the numbers in the tests.
 */
#include "ParsersFixture.h"

#include "tests/support/TextFiles.h"

void ParsersFixture::SetUp() {
  InputReaderFixture::SetUp();
  write("parsers.edf", qent_test::readText(qent_test::fixturePath("YRK/xml") + "/parsers.edf"));
  describe("parsers.edf");
  ConfigReaderSetBaseDir(qent_test::fixturePath("YRK/xml").c_str());
  ConfigReaderSetFileName("parsers.cfg");
  // A fatal failure in SetUp keeps the test body from running, so no test works with a
  // configuration that did not load. The manager is made only after this point.
  ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_INFO) << allLines();
  manager = std::make_unique<yrkng::ParsersManager>();
}

void ParsersFixture::TearDown() {
  // The manager goes before the base fixture is torn down, the reverse of the order in SetUp.
  manager.reset();
  InputReaderFixture::TearDown();
}

int ParsersFixture::readXml(const std::string& text) {
  write("main.xml", text);
  return readTimeline("main.xml");
}

std::vector<std::string> ParsersFixture::messages() const {
  std::vector<std::string> found;
  const std::vector<std::string>& lines = logger.lines();
  const std::string reader = "InputReader: ";
  const std::string trace = "   In file ";
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string text;
    if (lines[i].rfind(reader, 0) == 0)
      text = lines[i].substr(reader.size());
    else if (lines[i].rfind(kInfo, 0) == 0)
      text = "Info: " + lines[i].substr(kInfo.size());
    else
      continue;
    if (i + 1 < lines.size() && lines[i + 1].rfind(trace, 0) == 0) {
      const size_t at = lines[i + 1].find(" at line ");
      text += " @" + (at == std::string::npos ? std::string("0") : lines[i + 1].substr(at + 9));
    }
    found.push_back(text);
  }
  return found;
}

std::vector<std::string> ParsersFixture::messages(const std::string& severity) const {
  std::vector<std::string> found;
  for (const std::string& message : messages())
    if (message.rfind(severity + ": ", 0) == 0) found.push_back(message.substr(severity.size() + 2));
  return found;
}

std::string requestDocument(const std::string& type, const std::string& validity, const std::string& occurrences,
                            int count, const std::string& header2) {
  const std::string typeAttribute = type.empty() ? "" : " type=\"" + type + "\"";
  return "<?xml version=\"1.0\"?>\n"
         "<planningData>\n"
         "<commandRequests>\n"
         "<header" + typeAttribute + " formatVersion=\"1\">\n"
         "<genTime>2030-001T00:00:00Z</genTime>\n" +
         validity + "</header>\n" + header2 + "<occurrenceList count=\"" + std::to_string(count) +
         "\" creationTime=\"2030-001T00:00:00Z\" author=\"planner\">\n" + occurrences +
         "</occurrenceList>\n"
         "</commandRequests>\n"
         "</planningData>\n";
}

std::string absoluteRange(const std::string& start, const std::string& stop) {
  return "<validityRange type=\"absoluteTime\">\n<startTime>" + start + "</startTime>\n<stopTime>" + stop +
         "</stopTime>\n</validityRange>\n";
}

// The timing starts on the sixth line of the sequence. Timing and extra bring their own line ends.
std::string porSequence(const std::string& name, const std::string& timing, const std::string& extra,
                        const std::string& uniqueId) {
  return "<sequence name=\"" + name + "\">\n<uniqueID>" + uniqueId +
         "</uniqueID>\n<insertOrDeleteFlag>Insert</insertOrDeleteFlag>\n<source>PLAN</source>\n"
         "<destination>CAM</destination>\n" +
         timing + extra + "</sequence>\n";
}

std::string iorSequence(const std::string& name, const std::string& date, const std::string& uniqueId,
                        const std::string& extra) {
  return "<sequence name=\"" + name + "\">\n<uniqueID>" + uniqueId +
         "</uniqueID>\n<source>CAMX</source>\n<destination>R</destination>\n<executionTime><actionTime>" + date +
         "</actionTime></executionTime>\n" + extra + "</sequence>\n";
}

std::string withLineEnds(const std::string& text, const std::string& end) {
  std::string converted;
  // Each line end stays a single one, so line numbers hold for all styles.
  for (char c : text) converted += c == '\n' ? end : std::string(1, c);
  return converted;
}
