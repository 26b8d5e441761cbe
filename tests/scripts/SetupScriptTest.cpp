// The set-up script with the system's tools replaced by small fakes in a
// folder of their own on PATH, and pip without a package index: offline,
// unless a folder holding a stand-in wheel of the pinned spiceypy release is
// given. Every environment lives in a temporary folder.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPinned = "8.4.0";

struct Result {
  int status = -1;
  std::string output;  // standard output and error
};

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void writeScript(const fs::path& file, const std::string& body) {
  qent_test::writeText(file.string(), "#!/bin/sh\n" + body);
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// A folder whose bin/python3 answers the import check with `version`, or
// fails it when empty, with a file whose survival shows the folder untouched.
void fakeEnvironment(const fs::path& folder, const std::string& version) {
  fs::create_directories(folder / "bin");
  writeScript(folder / "bin/python3", version.empty() ? "exit 1\n" : "echo " + version + "\n");
  qent_test::writeText((folder / "keep.txt").string(), "the user's own\n");
}

class SetupScript : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(bin);
    // Every package installed; apt-get and sudo record how they were called.
    dpkgAnswers("install ok installed");
    writeScript(bin / "apt-get", "echo \"apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*\" >>" + quoted(log) + "\n");
    // The tools the script calls besides the fakes, and no sudo among them.
    for (const char* tool : {"dirname", "grep", "env", "mv", "rm", "rmdir", "mktemp", "ls", "cat"}) {
      for (const char* folder : {"/usr/bin/", "/bin/"}) {
        if (!fs::exists(fs::path(folder) / tool)) continue;
        fs::create_symlink(fs::path(folder) / tool, bin / tool);
        break;
      }
    }
  }
  // A Mac: uname says Darwin, python3 is the Command Line Tools' 3.9, and
  // the Homebrew prefix holds the headers named (none at first).
  void onMacos() {
    writeScript(bin / "uname", "echo Darwin\n");
    writeScript(bin / "python3", "echo \"python3 $*\" >>" + quoted(log) + "\necho 3.9\n");
    homebrew = dir.path() / "homebrew";
    fs::create_directories(homebrew / "include");
  }
  // Homebrew's Python 3.12 (this machine's own interpreter, which records its calls).
  void homebrewPython() {
    writeScript(bin / "python3.12", "echo \"python3.12 $*\" >>" + quoted(log) + "\nexec /usr/bin/python3 \"$@\"\n");
  }
  void installed(const std::vector<std::string>& headers, const std::vector<std::string>& tools) {
    for (const std::string& header : headers) {
      fs::create_directories((homebrew / "include" / header).parent_path());
      qent_test::writeText((homebrew / "include" / header).string(), "");
    }
    for (const std::string& tool : tools) writeScript(bin / tool, "exit 0\n");
  }
  void dpkgAnswers(const std::string& status) { writeScript(bin / "dpkg-query", "printf '%s' '" + status + "'\n"); }
  void notRoot() { writeScript(bin / "id", "echo 1000\n"); }
  // A sudo that, like the real one, passes no environment to the command.
  void fakeSudo() {
    writeScript(bin / "sudo", "echo \"sudo $*\" >>" + quoted(log) + "\nexec /usr/bin/env -i PATH=\"$PATH\" \"$@\"\n");
  }

  // Runs the script with QENT_VENV at `venv`; `wheels` is pip's only source.
  Result run(const fs::path& venv, const std::string& wheels = "", bool systemPath = true) {
    std::string command = "/usr/bin/env -i HOME=" + quoted(dir / "home") + " PATH=" +
                          quoted(bin.string() + (systemPath ? ":/usr/bin:/bin" : "")) +
                          " QENT_VENV=" + quoted(venv.string()) + " PIP_NO_INDEX=1 PIP_NO_CACHE_DIR=1";
    if (!homebrew.empty()) command += " HOMEBREW_PREFIX=" + quoted(homebrew.string());
    if (!wheels.empty()) command += " PIP_FIND_LINKS=" + quoted(wheels);
    command += " /bin/bash " + quoted(QENT_SETUP_SCRIPT) + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
#if defined(_WIN32)
    result.status = status;
#else
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return result;
  }

  // A wheel of the pinned release that only carries its version.
  std::string standInWheel() {
    const fs::path folder = dir.path() / "wheels";
    fs::create_directories(folder);
    const std::string wheel = (folder / (std::string("spiceypy-") + kPinned + "-py3-none-any.whl")).string();
    const std::string info = std::string("spiceypy-") + kPinned + ".dist-info/";
    const std::string python = "import zipfile\n"
                               "with zipfile.ZipFile(" + quoted(wheel) + ", 'w') as w:\n"
                               "  w.writestr('spiceypy/__init__.py', '__version__ = \"" + kPinned + "\"\\n')\n"
                               "  w.writestr('" + info + "METADATA', 'Metadata-Version: 2.1\\nName: spiceypy\\nVersion: " +
                               kPinned + "\\n')\n"
                               "  w.writestr('" + info + "WHEEL', 'Wheel-Version: 1.0\\nGenerator: test\\n"
                               "Root-Is-Purelib: true\\nTag: py3-none-any\\n')\n"
                               "  w.writestr('" + info + "RECORD', 'spiceypy/__init__.py,,\\n" + info + "METADATA,,\\n" +
                               info + "WHEEL,,\\n" + info + "RECORD,,\\n')\n";
    EXPECT_EQ(std::system(("/usr/bin/python3 -c " + quoted(python)).c_str()), 0);
    return folder.string();
  }

  // The names in the folder that holds the environment: nothing is left beside it.
  static std::vector<std::string> beside(const fs::path& venv) { return qent_test::folderNames(venv.parent_path().string()); }
  std::vector<std::string> calls() const {
    return fs::exists(log) ? qent_test::splitLines(qent_test::readText(log)) : std::vector<std::string>{};
  }

  qent_test::TempDir dir;
  const fs::path bin = dir.path() / "bin";
  const std::string log = dir / "calls.log";
  const fs::path venvs = dir.path() / "venvs";
  fs::path homebrew;
};

// A folder the script did not make (a user's own environment) that does not
// import the pinned release is left as it is, with advice; one that does is
// used as it is.
TEST_F(SetupScript, AFolderItDidNotMakeIsNeverReplaced) {
  const fs::path own = venvs / "mine";
  fakeEnvironment(own, "6.0.0");
  const Result refused = run(own, standInWheel());
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(refused.output.find(own.string() + " does not import spiceypy 8.4.0 (it holds 6.0.0) and is not an "
                                "environment this set-up made: it is left as it is."),
            std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("-m pip install spiceypy==8.4.0), or set QENT_VENV"), std::string::npos);
  EXPECT_EQ(qent_test::readText((own / "keep.txt").string()), "the user's own\n");
  EXPECT_EQ(qent_test::readText((own / "bin/python3").string()), "#!/bin/sh\necho 6.0.0\n");
  EXPECT_EQ(beside(own), std::vector<std::string>{"mine"});

  const fs::path current = venvs / "current";
  fakeEnvironment(current, kPinned);
  const Result used = run(current);
  EXPECT_EQ(used.status, 0) << used.output;
  EXPECT_EQ(used.output, "");
  EXPECT_TRUE(fs::exists(current / "keep.txt"));
}

// Offline, an environment the script made that holds another release comes
// back whole; with the release at hand it is replaced by one that imports
// it, and nothing is left beside it either way.
TEST_F(SetupScript, ItsOwnEnvironmentIsReplacedOnlyOnceTheNewOneWorks) {
  const fs::path venv = venvs / "env";
  fakeEnvironment(venv, "8.3.0");
  qent_test::writeText((venv / ".qent-setup").string(), "");
  const Result offline = run(venv);
  EXPECT_NE(offline.status, 0) << offline.output;
  EXPECT_EQ(qent_test::readText((venv / "bin/python3").string()), "#!/bin/sh\necho 8.3.0\n") << offline.output;
  EXPECT_TRUE(fs::exists(venv / "keep.txt"));
  EXPECT_EQ(beside(venv), std::vector<std::string>{"env"});

  const Result online = run(venv, standInWheel());
  ASSERT_EQ(online.status, 0) << online.output;
  EXPECT_FALSE(fs::exists(venv / "keep.txt"));
  EXPECT_TRUE(fs::exists(venv / ".qent-setup"));
  EXPECT_EQ(beside(venv), std::vector<std::string>{"env"});
  const Result imported = run(venv);  // current now: nothing to do
  EXPECT_EQ(imported.status, 0) << imported.output;
  EXPECT_EQ(imported.output, "");
}

// Offline, a first set-up fails and leaves no half-made environment, also
// when the folder is given with a trailing slash.
TEST_F(SetupScript, AFailedFirstSetUpLeavesNothing) {
  const fs::path venv = venvs / "fresh";
  fs::create_directories(venvs);
  const Result failed = run(venv.string() + "/");
  EXPECT_NE(failed.status, 0) << failed.output;
  EXPECT_FALSE(fs::exists(venv)) << failed.output;
  EXPECT_TRUE(fs::is_empty(venvs));
}

// Missing packages: as root apt-get is called directly, otherwise through
// sudo with the non-interactive front end on its command line (sudo passes
// no environment through); without sudo the script says what to run as root.
TEST_F(SetupScript, MissingPackagesAreInstalledNonInteractivelyOrNamedWithTheCommand) {
  const fs::path current = venvs / "current";
  fakeEnvironment(current, kPinned);
  dpkgAnswers("deinstall ok config-files");
  notRoot();
  const Result noSudo = run(current, "", false);
  EXPECT_EQ(noSudo.status, 1) << noSudo.output;
  EXPECT_NE(noSudo.output.find("sudo is not installed; run as root:\n  apt-get update && "
                               "DEBIAN_FRONTEND=noninteractive apt-get install -y cmake g++ ninja-build"),
            std::string::npos)
      << noSudo.output;
  EXPECT_TRUE(calls().empty());

  fakeSudo();
  const Result withSudo = run(current, "", false);
  EXPECT_EQ(withSudo.status, 0) << withSudo.output;
  const std::vector<std::string> made = calls();
  ASSERT_EQ(made.size(), 4u) << withSudo.output;
  EXPECT_EQ(made[0], "sudo apt-get update -qq");
  EXPECT_EQ(made[1], "apt-get DEBIAN_FRONTEND= update -qq");
  EXPECT_EQ(made[2].rfind("sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cmake g++ ", 0), 0u) << made[2];
  EXPECT_EQ(made[3].rfind("apt-get DEBIAN_FRONTEND=noninteractive install -y -qq cmake g++ ", 0), 0u) << made[3];
}

// On a Mac the environment is made with a Python of 3.10 or later found on
// PATH, not with the Command Line Tools' python3 (3.9), which spiceypy
// refuses; without one the script names how to get one and makes nothing.
// Debian's tools are never asked.
TEST_F(SetupScript, OnMacosAPythonOf310OrLaterMakesTheEnvironment) {
  onMacos();
  installed({"fmt/core.h", "nlohmann/json.hpp", "rapidjson/document.h", "gtest/gtest.h", "rapidxml_ns/rapidxml_ns.hpp"},
            {"cmake", "ninja", "c++"});
  const fs::path venv = venvs / "env";
  fs::create_directories(venvs);
  const Result none = run(venv, standInWheel(), false);
  EXPECT_EQ(none.status, 1) << none.output;
  EXPECT_NE(none.output.find("setup: spiceypy 8.4.0 needs Python 3.10 or later; python3 on PATH is 3.9. Install one, "
                             "for example with Homebrew: brew install python@3.12"),
            std::string::npos)
      << none.output;
  EXPECT_FALSE(fs::exists(venv));

  homebrewPython();
  const Result made = run(venv, standInWheel(), false);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_TRUE(fs::exists(venv / ".qent-setup"));
  const std::vector<std::string> madeBy = calls();
  EXPECT_NE(std::find_if(madeBy.begin(), madeBy.end(),
                         [&venv](const std::string& call) { return call == "python3.12 -m venv " + venv.string(); }),
            madeBy.end())
      << made.output;
  for (const std::string& call : madeBy) {
    EXPECT_EQ(call.rfind("apt-get", 0), std::string::npos) << call;
    EXPECT_EQ(call.find("python3 -m venv"), std::string::npos) << call;
  }
}

// Every run names what the macOS build still lacks, each with how to get it,
// and fails until nothing is lacking; the environment is set up all the same.
TEST_F(SetupScript, OnMacosWhatTheBuildLacksIsNamedOnEveryRun) {
  onMacos();
  homebrewPython();
  const fs::path current = venvs / "current";
  fakeEnvironment(current, kPinned);
  installed({"fmt/core.h", "gtest/gtest.h"}, {"cmake"});
  const std::string lacking = "setup: the toolkit is in " + current.string() + "; the macOS build also needs";
  for (int round = 0; round < 2; ++round) {
    const Result named = run(current, "", false);
    EXPECT_EQ(named.status, 1) << named.output;
    EXPECT_NE(named.output.find(lacking), std::string::npos) << named.output;
    for (const char* line : {"  ninja: brew install ninja\n", "  c++: xcode-select --install",
                             "  nlohmann/json.hpp: brew install nlohmann-json\n",
                             "  rapidjson/document.h: brew install rapidjson\n", "  rapidxml_ns/rapidxml_ns.hpp: svgpp's",
                             "git clone https://github.com/svgpp/rapidxml_ns and copy its rapidxml_ns*.hpp into "
                             "rapidxml_ns/ of an include folder below"}) {
      EXPECT_NE(named.output.find(line), std::string::npos) << line << "\n" << named.output;
    }
    for (const char* present : {"cmake:", "fmt/core.h", "gtest/gtest.h"}) {
      EXPECT_EQ(named.output.find(present), std::string::npos) << present << "\n" << named.output;
    }
  }
  installed({"nlohmann/json.hpp", "rapidjson/document.h", "rapidxml_ns/rapidxml_ns.hpp"}, {"ninja", "c++"});
  const Result complete = run(current, "", false);
  EXPECT_EQ(complete.status, 0) << complete.output;
  EXPECT_EQ(complete.output, "");
  EXPECT_TRUE(calls().empty() || std::none_of(calls().begin(), calls().end(), [](const std::string& call) {
                return call.rfind("apt-get", 0) == 0;
              }));
}

}  // namespace
