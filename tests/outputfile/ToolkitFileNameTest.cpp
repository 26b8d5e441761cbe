#include "outputfile/ToolkitFileName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/PathTexts.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The SPICE toolkit opens files with its narrow C calls, which on Windows
// read a name in the ANSI code page: the name it is given reaches the file
// in a folder named outside ASCII (its short 8.3 form there), also a file
// not created yet (its folder's short form and its own name).
TEST(ToolkitFileName, TheToolkitsNameOfAFileOutsideAsciiReachesThatFile) {
  qent_test::TempDir dir;
  const fs::path folder = dir.path() / fs::u8path(u8"\u00dcbung d\u00e9mo");
  fs::create_directory(folder);
  std::ofstream(folder / "leap.tls", std::ios::binary) << "KPL/LSK\n";
  const std::string existing = qent::toolkitFileName((folder / "leap.tls").u8string());
  ASSERT_FALSE(existing.empty());
  const auto ascii = [](const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
  };
#if defined(_WIN32)
  EXPECT_TRUE(ascii(existing)) << existing;
#else
  // Linux's calls take the UTF-8 name itself.
  EXPECT_FALSE(ascii(existing)) << existing;
#endif
  std::FILE* read = std::fopen(existing.c_str(), "rb");
  ASSERT_NE(read, nullptr) << existing;
  char text[16] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, read), 8U);
  std::fclose(read);
  EXPECT_EQ(std::string(text), "KPL/LSK\n");

  const std::string fresh = qent::toolkitFileName((folder / "attitude.bc").u8string());
  ASSERT_FALSE(fresh.empty());
  std::FILE* written = std::fopen(fresh.c_str(), "wb");
  ASSERT_NE(written, nullptr) << fresh;
  std::fputs("DAF/CK", written);
  std::fclose(written);
  std::ifstream back(folder / "attitude.bc", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), std::istreambuf_iterator<char>()), "DAF/CK");
  // An ASCII name is given as it is.
  EXPECT_EQ(qent::toolkitFileName(dir / "plain.bsp"), dir / "plain.bsp");
}

// Two folders a volume gives one short 8.3 name (wine gave "n2-simout" and
// "n2-simout2" both "N2-S~ATZ"), in a folder named outside ASCII: that short
// form reaches one of them alone, and the toolkit, handed it for a file of
// the other, read or wrote the first folder's file. Each file's name for
// the toolkit reaches its own folder: the short form of the folder above,
// the ASCII names below it as they are.
TEST(ToolkitFileName, TwoFoldersOfOneShortNameEachGetANameThatReachesThem) {
  qent_test::TempDir dir;
  const fs::path folder = dir.path() / fs::u8path(u8"\u00dcbung");
  for (const char* name : {"n2-simout", "n2-simout2"}) {
    fs::create_directories(folder / name);
    std::ofstream(folder / name / "k.bc", std::ios::binary) << name;
  }
  for (const std::string name : {"n2-simout", "n2-simout2"}) {
    SCOPED_TRACE(name);
    const std::string existing = qent::toolkitFileName((folder / name / "k.bc").u8string());
    std::FILE* read = std::fopen(existing.c_str(), "rb");
    ASSERT_NE(read, nullptr) << existing;
    char text[16] = {};
    std::fread(text, 1, sizeof text - 1, read);
    std::fclose(read);
    EXPECT_EQ(std::string(text), name) << existing;
    const std::string fresh = qent::toolkitFileName((folder / name / "new.bc").u8string());
    std::FILE* written = std::fopen(fresh.c_str(), "wb");
    ASSERT_NE(written, nullptr) << fresh;
    std::fclose(written);
    EXPECT_TRUE(fs::exists(folder / name / "new.bc")) << fresh;
  }
}

// The names the toolkit is given for the two folders of one short name and
// their files, each folder named with and without a separator at its end
// (as a kernel's folder is cut from its path): each reaches its own entry,
// and only the name outside ASCII is shortened, so that a name written into
// a meta-kernel goes on reaching its folder whatever folders are made beside
// it. The folder "n2-simout2\" was refused, and "n2-simout" given as the
// shared "N2-S~ATZ", which a meta-kernel then listed.
TEST(ToolkitFileName, OnlyTheNamesOutsideAsciiAreShortenedEachToAFormThatReachesIt) {
  qent_test::TempDir dir;
  const fs::path folder = dir.path() / fs::u8path(u8"Kerne_\u00f1");
  for (const char* name : {"n2-simout", "n2-simout2"}) {
    fs::create_directories(folder / "kurz" / name);
    std::ofstream(folder / "kurz" / name / "k.bc", std::ios::binary) << name;
  }
  for (const std::string name : {"n2-simout", "n2-simout2"}) {
    const fs::path own = folder / "kurz" / name;
    for (const std::string& spelled : {own.u8string(), (own / "").u8string(), (own / "k.bc").u8string()}) {
      SCOPED_TRACE(spelled);
      const std::string given = qent::toolkitFileName(spelled);
      ASSERT_FALSE(given.empty());
      // It reaches the folder's own file.
      const bool isFolder = spelled.size() < 4 || spelled.compare(spelled.size() - 4, 4, "k.bc") != 0;
      std::ifstream read(isFolder ? fs::path(given) / "k.bc" : fs::path(given), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), std::istreambuf_iterator<char>()), name) << given;
      const std::string below = spelled.substr(folder.u8string().size());
      ASSERT_GE(given.size(), below.size());
#if defined(_WIN32)
      EXPECT_EQ(given.substr(given.size() - below.size()), below) << given;
      EXPECT_EQ(given.find(u8"\u00f1"), std::string::npos) << given;
#else
      EXPECT_EQ(given, spelled);
#endif
    }
  }
}

// Two folders named outside ASCII that the volume gave one short name (wine
// gives "Kerne_ñ_8" and "Kerne_ñ_364" one): a kernel in the folder the short
// name does not reach has no name for the toolkit, and the reason is that,
// not the want of a short form, which the loading of a kernel gave.
TEST(ToolkitFileName, AShortNameThatReachesAnotherFolderIsTheReason) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's short names";
  qent_test::TempDir dir;
  const fs::path reached = dir.path() / fs::u8path(u8"Kerne_\u00f1_364");
  const fs::path other = dir.path() / fs::u8path(u8"Kerne_\u00f1_8");
  for (const fs::path& folder : {reached, other}) {
    fs::create_directory(folder);
    std::ofstream(folder / "k.tm", std::ios::binary) << "KPL/MK\n";
  }
  const std::string kernel = (other / "k.tm").u8string();
  const std::string refusal = qent::toolkitNameRefusal(kernel, "no short form");
  EXPECT_EQ(qent::toolkitFileName(kernel), "");
  EXPECT_EQ(refusal.rfind("the short 8.3 form \"", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("\" reaches another entry, which the volume gave the same short name"), std::string::npos)
      << refusal;
}

// A path that climbs out of a folder that does not exist ("Nirgendwo_ß\..")
// into one named outside ASCII: Windows opens it, resolving ".." in the
// text, and so does the toolkit's name for it. The short form was asked for
// the path as written, and the missing folder failed it.
TEST(ToolkitFileName, AClimbThroughAMissingFolderIsResolvedAsWindowsResolvesIt) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows resolves \"..\" in the text";
  qent_test::TempDir dir;
  const fs::path folder = dir.path() / fs::u8path(u8"\u00dcbung \u03a9");
  fs::create_directory(folder);
  std::ofstream(folder / "leap.tls", std::ios::binary) << "KPL/LSK\n";
  const std::string climbing = dir.path().u8string() + u8"\\Nirgendwo_\u00df\\..\\\u00dcbung \u03a9";
  for (const std::string& name : {climbing + "\\leap.tls", climbing + "\\fresh.bc"}) {
    SCOPED_TRACE(name);
    const std::string given = qent::toolkitFileName(name);
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(given.find("Nirgendwo"), std::string::npos) << given;
  }
  std::FILE* read = std::fopen(qent::toolkitFileName(climbing + "\\leap.tls").c_str(), "rb");
  ASSERT_NE(read, nullptr);
  std::fclose(read);
  EXPECT_FALSE(fs::exists(dir.path() / fs::u8path(u8"Nirgendwo_\u00df")));
}

}  // namespace
