// A read of an input that the system refuses, or a file that ends before the
// size it had when it was opened, is a failure of its reading, never its
// end: the stream ends there, the failure is named with the file and the
// system's reason, and the C stream the experiment engine's readers are
// handed holds what was read before it. The faults are the platform layer's
// (platform::CallObserver), on every system.
#include "inputfile/InputFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "inputfile/InputStream.h"
#include "inputfile/ReadFailures.h"
#include "platform/CallObserver.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;
using qent::platform::Call;

// While it lives, every read brings at most `block` bytes, the `n`-th read
// (from 1; 0 for none) fails with EIO, and `beforeFirst` runs as the first
// read is about to be made.
class Reads : public qent::platform::CallObserver {
public:
  Reads(std::size_t block, int n, std::function<void()> beforeFirst = nullptr)
      : block_(block), n_(n), beforeFirst_(std::move(beforeFirst)) {
    qent::platform::observeCalls(this);
  }
  ~Reads() override { qent::platform::observeCalls(nullptr); }
  Reads(const Reads&) = delete;
  Reads& operator=(const Reads&) = delete;

  int before(Call call, const std::string&, int) override {
    if (call != Call::read) return 0;
    ++count_;
    if (count_ == 1 && beforeFirst_) beforeFirst_();
    return count_ == n_ ? EIO : 0;
  }
  std::size_t readable(int, std::size_t size) override { return std::min(size, block_); }

private:
  std::size_t block_;
  int n_;
  std::function<void()> beforeFirst_;
  int count_ = 0;
};

// 10,000 bytes of numbered lines.
std::string numberedText() {
  std::string text;
  for (int line = 0; text.size() < 10000; ++line) text += "line " + std::to_string(line) + "\n";
  text.resize(10000);
  return text;
}

class InputReads : public ::testing::Test {
protected:
  void SetUp() override {
    qent::ReadFailures::reset();
    qent_test::writeText(path, text);
  }
  void TearDown() override { qent::ReadFailures::reset(); }

  qent_test::TempDir dir;
  const std::string path = dir / "input.txt";
  const std::string text = numberedText();
};

TEST_F(InputReads, AFileReadToItsEndIsNoFailure) {
  Reads reads(4096, 0);
  qent::InputFile file(path);
  EXPECT_EQ(file.readRest(), text);
  EXPECT_EQ(file.readFailure(), "");
  EXPECT_TRUE(qent::ReadFailures::all().empty());
}

// The second 4,096-byte block refused: the text stops after the first, and
// the failure names the file and the system's reason.
TEST_F(InputReads, ARefusedReadEndsTheTextAndIsNamed) {
  Reads reads(4096, 2);
  qent::InputFile file(path);
  EXPECT_EQ(file.readRest(), text.substr(0, 4096));
  EXPECT_EQ(file.readFailure(), qent::platform::reason(EIO));
#if defined(__linux__)
  EXPECT_EQ(file.readFailure(), "Input/output error");
#endif
  EXPECT_EQ(qent::ReadFailures::all(),
            std::vector<std::string>{"Cannot read the file \"" + path + "\": " + qent::platform::reason(EIO)});
  // Nothing after the gap is read as the text's next part.
  file.clear();
  char c = 0;
  EXPECT_FALSE(file.get(c));
}

// The refused read is the one at the end, after every byte came.
TEST_F(InputReads, ARefusedReadAtTheEndIsAFailureToo) {
  Reads reads(text.size(), 2);
  qent::InputFile file(path);
  EXPECT_EQ(file.readRest(), text);
  EXPECT_EQ(file.readFailure(), qent::platform::reason(EIO));
}

TEST_F(InputReads, AFileCutAfterItsOpenEndsShortOfItsSize) {
  qent::InputFile file(path);
  Reads reads(4096, 0, [this]() { fs::resize_file(path, 5000); });
  EXPECT_EQ(file.readRest(), text.substr(0, 5000));
  EXPECT_EQ(file.readFailure(), "it ended at 5000 bytes, short of the 10000 bytes it had when it was opened");
  EXPECT_EQ(qent::ReadFailures::all().size(), 1u);
}

// The C stream of the engines' readers: its lines, its size and identity
// those of the text and the file read; a failure noted as the InputFile's.
TEST_F(InputReads, AnInputStreamHoldsTheTextReadAndTheFilesIdentity) {
  {
    std::FILE* stream = qent::openInputStream(path);
    ASSERT_NE(stream, nullptr);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "line 0\n");
    std::rewind(stream);
    EXPECT_EQ(std::fgetc(stream), 'l');
    EXPECT_EQ(qent::inputStreamSize(stream), 10000);
    qent::platform::FileIdentity opened;
    qent::platform::FileIdentity named;
    ASSERT_TRUE(qent::inputStreamIdentity(stream, opened));
    ASSERT_TRUE(qent::platform::identityOf(path, named));
    EXPECT_EQ(opened.device, named.device);
    EXPECT_EQ(opened.index, named.index);
    EXPECT_EQ(qent::closeInputStream(stream), 0);
    EXPECT_TRUE(qent::ReadFailures::all().empty());
  }
  Reads reads(4096, 3);
  std::FILE* stream = qent::openInputStream(path);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(qent::inputStreamSize(stream), 8192);
  EXPECT_EQ(qent::ReadFailures::all().size(), 1u);
  EXPECT_EQ(qent::closeInputStream(stream), 0);
  EXPECT_EQ(qent::openInputStream(dir / "missing.txt"), nullptr);
  EXPECT_EQ(qent::openInputStream(dir.path().string()), nullptr);
}

}  // namespace
