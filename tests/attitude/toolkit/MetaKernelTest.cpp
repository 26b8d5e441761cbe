// The files a meta-kernel lists, read as the toolkit reads them, and the
// refusal of those that would block the toolkit's open.
#include "attitude/toolkit/MetaKernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "tests/support/Fifo.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// The file the toolkit names when it cannot find a kernel the meta-kernel
// lists ("The first file '...' specified by KERNELS_TO_LOAD ..."); the whole
// message when it says something else, empty when everything loads.
std::string fileTheToolkitMisses(const std::string& metaKernel) {
  sims::returnOnToolkitErrors();
  furnsh_c(metaKernel.c_str());
  std::string named;
  if (failed_c()) {
    char message[sims::kToolkitLongMessageSize] = {};
    getmsg_c("LONG", sizeof message, message);
    named = message;
    const std::size_t from = named.find("file '");
    const std::size_t to = named.find("' specified by KERNELS_TO_LOAD");
    if (from != std::string::npos && to != std::string::npos) named = named.substr(from + 6, to - from - 6);
    reset_c();
  }
  kclear_c();
  return named;
}

std::string firstMissing(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!fs::exists(file)) return file;
  }
  return "";
}

TEST(MetaKernel, ListedFilesAreTheOnesTheToolkitLooksFor) {
  qent_test::TempDir dir;
  const std::string d = dir.path().string();
  // A text kernel that loads, so that the toolkit goes on to the next file.
  qent_test::writeText(dir / "present.tpc", "\\begindata\nQENT_PRESENT = 1\n\\begintext\n");
  const std::string present = "'" + d + "/present.tpc'";
  const std::string values = "PATH_VALUES = ( '" + d + "/one' '" + d + "/two' )\n";
  const std::string cases[] = {
      "KERNELS_TO_LOAD = ( '" + d + "/a.bsp',\n   '" + d + "/b.bsp' )\n",
      // The longest symbol that matches, whatever their order; a symbol may end inside a word.
      values + "PATH_SYMBOLS = ( 'A' 'AB' )\nKERNELS_TO_LOAD = ( '$AB/x.bsp' )\n",
      values + "PATH_SYMBOLS = ( 'AB' 'A' )\nKERNELS_TO_LOAD = ( '$A/$A.x$Ax' )\n",
      // Names match case for case: an unknown one stays as written.
      values + "PATH_SYMBOLS = ( 'A' 'B' )\nKERNELS_TO_LOAD = ( '$a/x.bsp' )\n",
      // Continued strings keep the blanks before the mark and at the start of the next.
      "KERNELS_TO_LOAD = ( '" + d + "/abc  +' '  def.bsp' )\n",
      "PATH_VALUES = ( '" + d + "/one+' '/more' )\nPATH_SYMBOLS = ( 'A' )\nKERNELS_TO_LOAD = ( '$A/x.bsp' )\n",
      // "=" replaces, "+=" appends.
      "KERNELS_TO_LOAD = ( '" + d + "/first.bsp' )\nKERNELS_TO_LOAD = '" + d + "/second.bsp'\n",
      "KERNELS_TO_LOAD = ( " + present + " )\nKERNELS_TO_LOAD += ( '" + d + "/appended.bsp' )\n",
      // (Through a symbol: the line stays within the toolkit's line length
      // whatever the temporary folder's.)
      "PATH_VALUES=('" + d + "')\nPATH_SYMBOLS=('D')\nKERNELS_TO_LOAD=('$D/present.tpc','$D/tight.bsp')\n",
      // A doubled quote stands for one; trailing blanks do not count.
      "KERNELS_TO_LOAD = ( '" + d + "/it''s.bsp   ' )\n",
      "OTHER = ( 1, 2.5 @2031-MAR-01 ) KERNELS_TO_LOAD = ( " + present + " )\nKERNELS_TO_LOAD += '" + d +
          "/same-line.bsp'\n",
  };
  for (const std::string& data : cases) {
    // Assignments outside the data sections are comments.
    const std::string text = "KPL/MK\nKERNELS_TO_LOAD = ( '" + d + "/comment.bsp' )\n  \\begindata  \n" + data +
                             "\\begintext\nKERNELS_TO_LOAD = ( '" + d + "/text.bsp' )\n";
    qent_test::writeText(dir / "meta.tm", text);
    const std::string missed = fileTheToolkitMisses(dir / "meta.tm");
    ASSERT_FALSE(missed.empty()) << data;
    EXPECT_EQ(firstMissing(sims::kernelsToLoad(text)), missed) << data;
  }
}

// The kernels of `names` (in a folder `D`) as a meta-kernel lists them.
std::string kernelList(const qent_test::TempDir& dir, const std::string& names) {
  return "\\begindata\nPATH_VALUES = ( '" + dir.path().string() + "' )\nPATH_SYMBOLS = ( 'D' )\nKERNELS_TO_LOAD = ( " +
         names + " )\n";
}

struct NotRegularCase {
  std::string kernel;
  std::string refused;
};

void expectRefused(const std::vector<NotRegularCase>& cases) {
  for (const NotRegularCase& c : cases) {
    EXPECT_EQ(qent_test::eitherSeparator(sims::firstKernelNotARegularFile(c.kernel)), qent_test::eitherSeparator(c.refused))
        << c.kernel;
  }
}

TEST(MetaKernel, AFileThatIsNotRegularIsNamedBeforeTheToolkitOpensIt) {
  qent_test::TempDir dir;
  fs::create_directory(dir / "folder.bsp");
  const std::string list = kernelList(dir, "'$D/missing.bsp' '$D/folder.bsp'");
  qent_test::writeText(dir / "meta.tm", "KPL/MK\n" + list);
  // A binary kernel lists nothing, whatever its bytes.
  qent_test::writeText(dir / "binary.bc", "DAF/CK  \n" + list);
  expectRefused({
      {dir / "folder.bsp", dir / "folder.bsp"},
      {dir / "meta.tm", dir / "folder.bsp"},  // a missing file is the toolkit's to report
      {dir / "binary.bc", ""},
      {dir / "missing.tm", ""},
  });
}

// A FIFO, given or listed, is named without waiting for a writer.
TEST(MetaKernel, AFifoIsNamedWithoutWaiting) {
  qent_test::TempDir dir;
  const std::string fifo = dir / "fifo.bsp";
  ASSERT_TRUE(qent_test::makeFifo(fifo));
  qent_test::writeText(dir / "meta.tm", "KPL/MK\n" + kernelList(dir, "'$D/missing.bsp' '$D/fifo.bsp'"));
  EXPECT_TRUE(qent_test::returnsPromptly(fifo, [&] { expectRefused({{fifo, fifo}, {dir / "meta.tm", fifo}}); }));
}

// A device is refused before the toolkit opens it, wherever a meta-kernel
// names it: the console would make the toolkit wait for its input.
TEST(MetaKernel, ADeviceListedAsAKernelIsNamedBeforeTheToolkitOpensIt) {
#if defined(_WIN32)
  // (CON, the console, is one too; a program under wine has no console.)
  const std::vector<std::string> devices{"NUL", "nul"};
#else
  const std::vector<std::string> devices{"/dev/null", "/dev/zero"};
#endif
  qent_test::TempDir dir;
  for (const std::string& device : devices) {
    qent_test::writeText(dir / "meta.tm", "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = ( '" + device + "' )\n");
    EXPECT_EQ(sims::firstKernelNotARegularFile(dir / "meta.tm"), device);
    EXPECT_EQ(sims::firstKernelNotARegularFile(device), device);
  }
}

}  // namespace
