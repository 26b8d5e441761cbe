#include "YRK/YRKNG/src/Core/LibraryLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"
#include "platform/SharedLibraries.h"
#include "tests/support/TempDir.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using yrkng::LibraryLoader;

class LibraryLoaderTest : public ::testing::Test {
protected:
  void TearDown() override { yrkng::YRKNGSingletons::destroy(); }
  LibraryLoader& loader() { return *LibraryLoader::Instance(); }
};

// The file the engine opens for a plain name, by the build's rule that names
// the test plugins (qent_plugin_library): the engine's name and the files
// the tests load are checked against one definition.
std::string pluginFile(const std::string& name) { return QENT_PLUGIN_FILE_PREFIX + name + QENT_PLUGIN_FILE_SUFFIX; }

int callProbe(void* handle) {
  auto answer = reinterpret_cast<int (*)()>(yrkng::platform::findSymbol(handle, "qentLoaderProbeAnswer"));
  return answer ? answer() : -1;
}

// Whether the probe library is still mapped into the process.
bool probeStillLoaded() {
#if defined(_WIN32)
  return GetModuleHandleW(L"qent_loader_probe.dll") != nullptr;
#else
  // RTLD_NOLOAD answers whether the library is still mapped.
  return dlopen(pluginFile("qent_loader_probe").c_str(), RTLD_LAZY | RTLD_NOLOAD) != nullptr;
#endif
}

TEST(PluginLibraryFileName, IsThePlatformsNameOfThePlainName) {
  for (const char* name : {"qent_loader_probe", "mission-plugin.v2"})
    EXPECT_EQ(yrkng::platform::libraryFileName(name), pluginFile(name));
  // The rule itself, so that the build and the engine cannot drift together.
#if defined(_WIN32)
  EXPECT_EQ(pluginFile("mission-plugin.v2"), "mission-plugin.v2.dll");
#elif defined(__APPLE__)
  EXPECT_EQ(pluginFile("mission-plugin.v2"), "libmission-plugin.v2.dylib");
#else
  EXPECT_EQ(pluginFile("mission-plugin.v2"), "libmission-plugin.v2.so");
#endif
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
#if defined(_WIN32)
  // The plain name, without ".dll".
  EXPECT_EQ(error, "Library could not be found: qent_no_such_plugin");
#else
  EXPECT_NE(error.find(pluginFile("qent_no_such_plugin")), std::string::npos) << error;
#endif
  // Served from the table: the earlier failure stays readable.
  EXPECT_EQ(loader().getLibraryHandle("qent_loader_probe"), good);
  EXPECT_EQ(loader().getErrorMessage(), error);
  // An unload starts with a clean error text.
  EXPECT_TRUE(loader().unloadLibrary("never_loaded"));
  EXPECT_EQ(loader().getErrorMessage(), "");
}

TEST_F(LibraryLoaderTest, FailedOpenIsNotCachedSoALibraryThatAppearsLaterOpens) {
  const std::filesystem::path late =
      std::filesystem::path(QENT_PROBE_LATE_DIR) / yrkng::platform::libraryFileName("qent_late_probe");
  std::filesystem::remove(late);
  EXPECT_EQ(loader().getLibraryHandle("qent_late_probe"), nullptr);
  EXPECT_NE(loader().getErrorMessage(), "");
  std::filesystem::copy_file(QENT_PROBE_LIBRARY, late);
  void* handle = loader().getLibraryHandle("qent_late_probe");
  EXPECT_NE(handle, nullptr) << loader().getErrorMessage();
  EXPECT_EQ(loader().getErrorMessage(), "");
  if (handle != nullptr) {
    EXPECT_EQ(callProbe(handle), 42);
  }
  // Windows keeps a loaded library's file: it goes once closed.
  EXPECT_TRUE(loader().unloadLibrary("qent_late_probe"));
  std::filesystem::remove(late);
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
  EXPECT_FALSE(probeStillLoaded());
  EXPECT_EQ(loader().getErrorMessage(), "");
  EXPECT_NE(loader().getLibraryHandle("qent_loader_probe"), nullptr);
}

#if defined(_WIN32)
// A file that exists under the name but is no library: the loader's other
// text, with the system's code in decimal (193, ERROR_BAD_EXE_FORMAT).
TEST_F(LibraryLoaderTest, AFileThatIsNoLibraryGivesTheSystemErrorCodeText) {
  const std::filesystem::path fake = std::filesystem::path(QENT_PROBE_LATE_DIR) / "qent_not_a_library.dll";
  {
    std::FILE* file = std::fopen(fake.string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is text, not a library\n", file);
    std::fclose(file);
  }
  EXPECT_EQ(loader().getLibraryHandle("qent_not_a_library"), nullptr);
  std::filesystem::remove(fake);
  EXPECT_EQ(loader().getErrorMessage(), "Unknown error: System Error (see MSDN System Error Codes) : 193");
}

// The name is UTF-8, as every path of the library: "é" (C3 A9) reaches
// LoadLibraryW as the one character U+00E9. Widened byte by byte it named
// "qent_probe_Ã©.dll", which is not there.
TEST_F(LibraryLoaderTest, TheNameIsConvertedFromUtf8) {
  const std::filesystem::path late = std::filesystem::path(QENT_PROBE_LATE_DIR);
  const std::wstring wideName = std::wstring(L"qent_probe_") + static_cast<wchar_t>(0xE9) + L".dll";
  std::filesystem::copy_file(QENT_PROBE_LIBRARY, late / wideName, std::filesystem::copy_options::overwrite_existing);
  void* handle = yrkng::platform::openLibraryFile(std::string("qent_probe_\xC3\xA9.dll"));
  EXPECT_NE(handle, nullptr) << yrkng::platform::lastLibraryError("qent_probe_\xC3\xA9");
  if (handle != nullptr) {
    EXPECT_EQ(callProbe(handle), 42);
    EXPECT_TRUE(yrkng::platform::closeLibrary(handle));
  }
  std::filesystem::remove(late / wideName);
}

// A plugin opened by its path, in a folder of its own with the DLL it needs:
// the system looks for that DLL beside the plugin, whatever separators the
// path has. Without it beside the plugin, the system's "not found" is about
// a file that is there: the platform names the DLL that is missing.
TEST_F(LibraryLoaderTest, APluginOpenedByItsPathFindsTheDllItNeedsBesideIt) {
  struct Case {
    const char* label;
    bool copied;
    bool dependencyBeside;
    bool backslashes;
  };
  const Case cases[] = {{"both in the build's folder", false, true, false},
                        {"copied, with backslashes", true, true, true},
                        {"copied, forward slashes", true, true, false},
                        {"the needed DLL left out", true, false, true}};
  for (const Case& c : cases) {
    const qent_test::TempDir dir;
    std::filesystem::path plugin = QENT_DEPENDENT_PROBE;
    if (c.copied) {
      plugin = dir.path() / "mission plugins" / plugin.filename();
      std::filesystem::create_directories(plugin.parent_path());
      std::filesystem::copy_file(QENT_DEPENDENT_PROBE, plugin);
      if (c.dependencyBeside) {
        std::filesystem::copy_file(QENT_PROBE_DEPENDENCY,
                                   plugin.parent_path() / std::filesystem::path(QENT_PROBE_DEPENDENCY).filename());
      }
    }
    std::string name = c.backslashes ? plugin.string() : plugin.generic_string();
    if (c.backslashes) std::replace(name.begin(), name.end(), '/', '\\');
    void* handle = yrkng::platform::openLibraryFile(name);
    if (!c.dependencyBeside) {
      EXPECT_EQ(handle, nullptr) << c.label;
      const qent::platform::LibraryFailure failure = qent::platform::lastLibraryFailure(name);
      EXPECT_EQ(failure.missing, qent::platform::LibraryFailure::Missing::nowhere) << c.label << ": " << failure.text;
      EXPECT_EQ(failure.dependency, "qent_probe_dependency.dll") << c.label;
      continue;
    }
    ASSERT_NE(handle, nullptr) << c.label << ": " << qent::platform::lastLibraryFailure(name).text;
    EXPECT_EQ(callProbe(handle), 43) << c.label;
    EXPECT_TRUE(yrkng::platform::closeLibrary(handle)) << c.label;
  }
}
#endif

}  // namespace
