#include "attitude/spice/CKMetadata.h"

#include "attitude/config/HixVersion.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/spice/CKTemplates.h"
#include "tests/support/SpiceWrapperStub.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

using sims::CKMetadata;
using sims::SPICE_kernel_info_t;

// A wrapper double with a fixed list of loaded kernels and no pool variables.
class KernelListWrapper : public qent_test::SpiceWrapperStub {
public:
  std::vector<SPICE_kernel_info_t> kernels;
  std::vector<SPICE_kernel_info_t> getLoadedKernels() const override { return kernels; }
};

TEST(CKTemplatesTest, TemplatesHaveTheirSizesAndLineCounts) {
  const struct {
    const std::string& text;
    std::size_t characters;
    long lines;
  } cases[] = {{sims::CKTemplates::spacecraft(), 4207, 55},
               {sims::CKTemplates::mediumGainAntenna(), 4547, 59},
               {sims::CKTemplates::solarArrays(), 4468, 58}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.text.size(), c.characters);
    EXPECT_EQ(std::count(c.text.begin(), c.text.end(), '\n'), c.lines);
  }
}

class CKMetadataTest : public ::testing::Test {
protected:
  std::vector<std::string> buildSpacecraft() {
    CKMetadata metadata(&wrapper);
    metadata.setCKDataType(sims::CK_TYPE_5);
    metadata.setPTRContent(ptrContent);
    metadata.setComments(sims::CKTemplates::spacecraft());
    return metadata.build();
  }

  KernelListWrapper wrapper;
  std::string ptrContent;
};

TEST_F(CKMetadataTest, WithoutKernelsEachListFollowsALineOfIndentation) {
  const std::vector<std::string> lines = buildSpacecraft();
  ASSERT_EQ(lines.size(), 57u);
  EXPECT_EQ(lines[33], std::string(6, ' '));
  EXPECT_EQ(lines[34], "No meta-kernel was loaded" + std::string(75 - 20, ' '));
  EXPECT_EQ(lines[43], std::string(6, ' '));
  EXPECT_EQ(lines[44], "No kernels was loaded" + std::string(75 - 23, ' '));
  EXPECT_EQ(lines[38].substr(0, 32), "      MK_IDENTIFIER = 'N/A'     ");
  EXPECT_EQ(lines[23].substr(0, 46), "   NAIF API CKW05, thus this is a Type 5 CK.  ");
  EXPECT_EQ(lines.back(), "       N/A" + std::string(75 - 20, ' '));
}

TEST_F(CKMetadataTest, KernelListsAndPtrContentAreCleanedIntoLines) {
  wrapper.kernels = {{"TEXT", "y.tls"}, {"SPK", "x.bsp"}, {"META", "a.tm"}, {"META", "b.tm"}};
  ptrContent = "a\r\nb\tc\xc3\xa9";
  const std::vector<std::string> lines = buildSpacecraft();
  EXPECT_EQ(lines[34], "META a.tmMETA b.tm" + std::string(75 - 20, ' '));
  EXPECT_EQ(lines[44], "TEXT y.tls");
  EXPECT_EQ(lines[45], "SPK  x.bsp");
  EXPECT_EQ(lines[46], std::string(52, ' '));
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 3], std::string(7, ' '));
  EXPECT_EQ(lines[n - 2], "a");
  // The letter outside ASCII is escaped, and the CR of the CR LF dropped.
  EXPECT_EQ(lines[n - 1], "b   c\\u00e9" + std::string(55, ' '));
}

TEST_F(CKMetadataTest, TextWithoutPlaceholdersOnlyLosesItsControlCharacters) {
  CKMetadata metadata(&wrapper);
  metadata.setComments("plain\ttext\nsecond line\n\nlast");
  EXPECT_EQ(metadata.build(), (std::vector<std::string>{"plain   text", "second line", "", "last"}));
}

// The toolkit takes lines of up to 1000 characters: a longer escaped line is
// cut between two escapes, never inside one, and no character is lost.
TEST_F(CKMetadataTest, ALongEscapedLineIsCutBetweenEscapes) {
  CKMetadata metadata(&wrapper);
  metadata.setComments(std::string(998, 'a') + "\xC3\xAB" + std::string(994, 'b') + "\\" + "\xF0\x9F\x98\x80z");
  EXPECT_EQ(metadata.build(), (std::vector<std::string>{std::string(998, 'a'),
                                                        "\\u00eb" + std::string(994, 'b'),
                                                        "\\\\\\U0001f600z"}));
}

double absolute(const char* text) {
  double time = 0.0;
  EXPECT_TRUE(sims::TimeUtils::parseAbsoluteTime(text, time, sims::TimeUtils::NO_PARSE_MSECS,
                                                 sims::TimeUtils::NO_MSECS, sims::TimeUtils::NO_ZULU));
  return time;
}

// The English month abbreviations, whatever the locale of the process.
TEST(CKMetadataDateTest, GenerationDateFormat) {
  const char* const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // Where the machine has one, a locale with other month names.
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    for (int month = 1; month <= 12; ++month) {
      const std::string date = fmt::format("2026-{:02}-16T06:03:14", month);
      EXPECT_EQ(CKMetadata::formatDate(absolute(date.c_str())), fmt::format("2026-{}-16 06:03:14", months[month - 1]))
          << locale;
    }
  }
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(CKMetadata::formatDate(absolute("2000-02-29T23:59:59") + 0.6), "2000-MAR-01 00:00:00");
  EXPECT_EQ(CKMetadata::formatDate(std::nan("")), "N/A");
}

// The version written into the kernels is the attitude module's one text.
TEST(CKMetadataVersionTest, HixVersionIsTheModuleVersion) {
  EXPECT_EQ(CKMetadata::getHixVersion(), sims::kHixVersion);
  KernelListWrapper wrapper;
  CKMetadata metadata(&wrapper);
  metadata.setComments(sims::CKTemplates::spacecraft());
  const std::vector<std::string> lines = metadata.build();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) {
                           return line.rfind(std::string("   HIX Version: ") + sims::kHixVersion, 0) == 0;
                         }),
            lines.end());
}

}  // namespace
