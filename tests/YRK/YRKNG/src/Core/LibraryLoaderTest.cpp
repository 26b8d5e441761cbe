#include "YRK/YRKNG/src/Core/LibraryLoader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using yrkng::LibraryLoader;

class LibraryLoaderTest : public ::testing::Test {
protected:
  void TearDown() override { yrkng::YRKNGSingletons::destroy(); }
  LibraryLoader& loader() { return *LibraryLoader::Instance(); }
};

int callProbe(void* handle) {
  auto answer = reinterpret_cast<int (*)()>(dlsym(handle, "qentLoaderProbeAnswer"));
  return answer ? answer() : -1;
}

TEST_F(LibraryLoaderTest, OpensByPlainNameOnceAndCachesTheHandle) {
  void* first = loader().getLibraryHandle("qent_loader_probe");
  ASSERT_NE(first, nullptr) << loader().getErrorMessage();
  EXPECT_EQ(callProbe(first), 42);
  EXPECT_EQ(loader().getLibraryHandle("qent_loader_probe"), first);
  EXPECT_EQ(loader().getErrorMessage(), "");
  EXPECT_TRUE(loader().unloadLibrary("qent_loader_probe"));
  EXPECT_TRUE(loader().unloadLibrary("qent_loader_probe"));  // now unknown: still true
}

TEST_F(LibraryLoaderTest, MissingLibraryGivesTheLoaderTextAndACachedHandleKeepsIt) {
  void* good = loader().getLibraryHandle("qent_loader_probe");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(loader().getLibraryHandle("qent_no_such_plugin"), nullptr);
  const std::string error = loader().getErrorMessage();
  EXPECT_NE(error.find("libqent_no_such_plugin.so"), std::string::npos) << error;
  // Served from the table: the earlier failure stays readable.
  EXPECT_EQ(loader().getLibraryHandle("qent_loader_probe"), good);
  EXPECT_EQ(loader().getErrorMessage(), error);
  // An unload starts with a clean error text.
  EXPECT_TRUE(loader().unloadLibrary("never_loaded"));
  EXPECT_EQ(loader().getErrorMessage(), "");
}

TEST_F(LibraryLoaderTest, FailedOpenIsNotCachedSoALibraryThatAppearsLaterOpens) {
  const std::filesystem::path late = std::filesystem::path(QENT_PROBE_LATE_DIR) / "libqent_late_probe.so";
  std::filesystem::remove(late);
  EXPECT_EQ(loader().getLibraryHandle("qent_late_probe"), nullptr);
  EXPECT_NE(loader().getErrorMessage(), "");
  std::filesystem::copy_file(QENT_PROBE_LIBRARY, late);
  void* handle = loader().getLibraryHandle("qent_late_probe");
  std::filesystem::remove(late);
  ASSERT_NE(handle, nullptr) << loader().getErrorMessage();
  EXPECT_EQ(loader().getErrorMessage(), "");
  EXPECT_EQ(callProbe(handle), 42);
}

TEST_F(LibraryLoaderTest, NamesThatCouldLeaveTheSearchAreRefusedBeforeOpening) {
  // A name with a separator would make the loader open that path directly.
  const std::string probeDir = std::filesystem::path(QENT_PROBE_LIBRARY).parent_path().string();
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {{"qent_loader_probe", true},
                        {"mission-plugin.v2", true},
                        {"", false},
                        {"../plugins/qent_loader_probe", false},
                        {probeDir + "/qent_loader_probe", false},
                        {"sub\\qent_loader_probe", false},
                        {"qent loader", false},
                        {"qent_loader_probe\n", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LibraryLoader::isValidLibraryName(c.name), c.valid) << c.name;
    if (c.valid) continue;
    EXPECT_EQ(loader().getLibraryHandle(c.name), nullptr) << c.name;
    EXPECT_NE(loader().getErrorMessage().find("Invalid library name"), std::string::npos) << c.name;
  }
}

TEST_F(LibraryLoaderTest, CloseFailureLineIsBoundedAndEndsTheLine) {
  EXPECT_EQ(LibraryLoader::closeFailureLine("probe", "busy"), "Cannot close library probe because: busy\n");
  const std::string line = LibraryLoader::closeFailureLine(std::string(9000, 'n'), "busy");
  EXPECT_EQ(line.size(), 5000u);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.rfind("Cannot close library nnn", 0), 0u);
}

TEST_F(LibraryLoaderTest, TeardownClosesEveryLibraryAndTheNextLoaderStartsEmpty) {
  LibraryLoader* before = &loader();
  ASSERT_NE(before->getLibraryHandle("qent_loader_probe"), nullptr);
  yrkng::YRKNGSingletons::destroy();
  // RTLD_NOLOAD answers whether the library is still mapped.
  EXPECT_EQ(dlopen("libqent_loader_probe.so", RTLD_LAZY | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(loader().getErrorMessage(), "");
  EXPECT_NE(loader().getLibraryHandle("qent_loader_probe"), nullptr);
}

}  // namespace
