#include "fdmath/HostServices.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "fdmath/log.h"
#include "fdmath/stdExtension.h"

namespace {

int g_opened = 0;

std::unique_ptr<std::istream> openAnyAsOneLine(const std::string& path) {
  ++g_opened;
  return std::make_unique<std::istringstream>(path == "same-1" || path == "same-2" ? "one line" : path);
}

// The program's own services are handed back whatever a case leaves.
class HostServicesTest : public testing::Test {
protected:
  void TearDown() override { ext::installHostServices({&std::cout, &std::cerr, programOpener}); }

  const ext::FileOpener programOpener = ext::fileOpener();
};

TEST_F(HostServicesTest, TheLoggersPrintThroughTheStreamsHandedInAndNothingWithoutThem) {
  std::ostringstream output;
  std::ostringstream error;
  ext::installHostServices({&output, &error, nullptr});
  logger::info << "info " << 2.5;
  logger::err << "trace " << 1234567;
  EXPECT_EQ(output.str(), "info 2.5");
  EXPECT_EQ(error.str(), "trace 1234567");

  ext::installHostServices({});
  logger::err << "lost";
  EXPECT_EQ(error.str(), "trace 1234567");
  ext::installHostServices({&output, &error, nullptr});
  logger::err << " again";
  EXPECT_EQ(error.str(), "trace 1234567 again");
}

TEST_F(HostServicesTest, TheFileHelpersReadThroughTheOpenerHandedInAndOpenNothingWithoutOne) {
  std::ostringstream error;
  ext::installHostServices({nullptr, &error, openAnyAsOneLine});
  g_opened = 0;
  EXPECT_TRUE(ext::isReadable("/no/such/file"));
  EXPECT_TRUE(ext::areFilesIdentical("same-1", "same-2"));
  EXPECT_FALSE(ext::areFilesIdentical("same-1", "other"));
  EXPECT_EQ(g_opened, 5);

  ext::installHostServices({nullptr, &error, nullptr});
  EXPECT_FALSE(ext::isReadable("same-1"));
  EXPECT_THROW(ext::areFilesIdentical("same-1", "same-2"), std::exception);
  EXPECT_NE(error.str().find("same-1"), std::string::npos);
}

}  // namespace
