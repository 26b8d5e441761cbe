// The stream buffer over a descriptor of the platform layer (a class that did
// not exist before: the readers' stream was GCC's stdio_filebuf, which
// Apple's C++ library does not have), read as std::istream reads a file:
// across its refills, with seeks from each origin, tellg, unget after a
// refill, past the end, and its close.
#include "platform/DescriptorBuffer.h"

#include <gtest/gtest.h>

#include <istream>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace platform = qent::platform;

// 40,000 lines "line N" of 7 to 11 bytes: 428,890 bytes, seven refills.
std::string numberedLines() {
  std::string text;
  for (int n = 0; n < 40000; ++n) text += "line " + std::to_string(n) + "\n";
  return text;
}

class DescriptorBufferTest : public ::testing::Test {
protected:
  void SetUp() override {
    qent_test::writeText(name, content);
    const int descriptor = platform::openForReading(name);
    ASSERT_GE(descriptor, 0);
    buffer = std::make_unique<qent::DescriptorBuffer>(descriptor);
    stream.rdbuf(buffer.get());
  }

  qent_test::TempDir dir;
  const std::string name = dir / "lines.txt";
  const std::string content = numberedLines();
  std::unique_ptr<qent::DescriptorBuffer> buffer;
  std::istream stream{nullptr};
};

TEST_F(DescriptorBufferTest, LinesAndLargeReadsCrossItsRefills) {
  ASSERT_EQ(content.size(), 428890u);
  std::string line;
  int count = 0;
  long long offset = 0;
  while (std::getline(stream, line)) {
    ASSERT_EQ(line, "line " + std::to_string(count)) << "at byte " << offset;
    offset += static_cast<long long>(line.size()) + 1;
    if (count % 9973 == 0) {
      ASSERT_EQ(static_cast<long long>(stream.tellg()), offset);
    }
    ++count;
  }
  EXPECT_EQ(count, 40000);
  EXPECT_TRUE(stream.eof());

  // One read larger than the buffer, from an odd place, and one across a refill.
  stream.clear();
  stream.seekg(10);
  std::string large(200000, '\0');
  stream.read(&large[0], static_cast<std::streamsize>(large.size()));
  EXPECT_EQ(stream.gcount(), 200000);
  EXPECT_EQ(large, content.substr(10, 200000));
  std::string across(70000, '\0');
  stream.read(&across[0], static_cast<std::streamsize>(across.size()));
  EXPECT_EQ(across, content.substr(200010, 70000));
  EXPECT_EQ(static_cast<long long>(stream.tellg()), 270010);
  // What is left, read whole: the read stops at the end.
  std::string rest(content.size(), '\0');
  stream.read(&rest[0], static_cast<std::streamsize>(rest.size()));
  EXPECT_EQ(stream.gcount(), static_cast<std::streamsize>(content.size() - 270010));
  EXPECT_TRUE(stream.eof());
}

TEST_F(DescriptorBufferTest, SeeksFromEachOriginAndUngetsAfterARefill) {
  const auto at = [this](long long offset) { return content[static_cast<std::size_t>(offset)]; };
  stream.seekg(-5, std::ios::end);
  std::string tail(5, '\0');
  stream.read(&tail[0], 5);
  EXPECT_EQ(tail, "9999\n");
  stream.seekg(300001);  // outside what is buffered
  EXPECT_EQ(stream.get(), at(300001));
  stream.seekg(-2, std::ios::cur);  // inside it
  EXPECT_EQ(static_cast<long long>(stream.tellg()), 300000);
  EXPECT_EQ(stream.get(), at(300000));

  // The first refill ends at 65,536: its last characters stay for unget.
  stream.seekg(0);
  stream.ignore(65536);
  EXPECT_EQ(stream.get(), at(65536));
  ASSERT_TRUE(stream.unget());
  ASSERT_TRUE(stream.unget());
  EXPECT_EQ(stream.get(), at(65535));
  EXPECT_EQ(stream.get(), at(65536));

  // Past the end: the seek is taken, the read ends the input.
  EXPECT_EQ(static_cast<long long>(stream.seekg(500000).tellg()), 500000);
  EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
  stream.clear();
  EXPECT_EQ(static_cast<long long>(stream.seekg(-1, std::ios::beg).tellg()), -1) << "before the start";
}

TEST_F(DescriptorBufferTest, ItsCloseGivesTheDescriptorBackOnce) {
  EXPECT_TRUE(buffer->is_open());
  EXPECT_EQ(buffer->close(), buffer.get());
  EXPECT_FALSE(buffer->is_open());
  EXPECT_EQ(buffer->close(), nullptr);
  EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
  stream.clear();
  EXPECT_EQ(static_cast<long long>(stream.tellg()), -1);
}

}  // namespace
