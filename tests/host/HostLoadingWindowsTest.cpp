// The host program loading qent-if.dll by its path on Windows, as a user
// installs them: the program in one folder, the DLL and the toolkit's DLL in
// a folder of their own. The programs of this build sit beside the toolkit's
// DLL, and the build's runs put that folder on the search path: each case
// runs a copy of the host, away from it, with the search path left to the
// system's folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Environment.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// PATH set to the system's folders for as long as it lives.
class SystemSearchPathOnly {
public:
  SystemSearchPathOnly() {
    const char* path = std::getenv("PATH");
    previous_ = path != nullptr ? path : "";
    const char* windows = std::getenv("SystemRoot");
    const std::string root = windows != nullptr ? windows : "C:\\windows";
    qent_test::setEnvironment("PATH", root + "\\system32;" + root);
  }
  ~SystemSearchPathOnly() { qent_test::setEnvironment("PATH", previous_); }
  SystemSearchPathOnly(const SystemSearchPathOnly&) = delete;
  SystemSearchPathOnly& operator=(const SystemSearchPathOnly&) = delete;

private:
  std::string previous_;
};

// A folder with the host program and, in its folder lib, the DLL.
struct Installation {
  qent_test::TempDir dir;
  fs::path program = dir.path() / "app" / "qent-host.exe";
  fs::path lib = dir.path() / "app" / "lib";
  Installation() {
    fs::create_directories(lib);
    fs::copy_file(QENT_HOST, program);
  }
  qent_test::ProgramRun run(const std::string& library) const {
    const SystemSearchPathOnly searchPath;
    // The temporary folder's path has no space: cmd.exe takes the words as they are.
    return qent_test::runProgram(program.string() + " --library " + library + " --version", dir / "err.txt");
  }
};

std::string backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

TEST(HostLoading, ADllInAFolderOfItsOwnFindsTheToolkitBesideIt) {
  const Installation installed;
  fs::copy_file(QENT_LIBRARY, installed.lib / "qent-if.dll");
  fs::copy_file(QENT_TOOLKIT_DLL, installed.lib / "cspice.dll");
  // The library named as a user names it, and with the other separator.
  for (const std::string& library : {backslashed((installed.lib / "qent-if.dll").string()),
                                     (installed.lib / "qent-if.dll").generic_string()}) {
    const qent_test::ProgramRun run = installed.run(library);
    EXPECT_EQ(run.status, 0) << library << "\n" << run.err;
    EXPECT_EQ(run.out.rfind("QENT ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nYRK "), std::string::npos) << run.out;
  }
}

// The system says only "Module not found" for a DLL that is there: the text
// names the DLL it needs that is missing.
TEST(HostLoading, AMissingToolkitBesideTheDllIsNamed) {
  const Installation installed;
  fs::copy_file(QENT_LIBRARY, installed.lib / "qent-if.dll");
  const std::string library = backslashed((installed.lib / "qent-if.dll").string());
  const qent_test::ProgramRun run = installed.run(library);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("qent-host: cannot load " + library + ": ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("cspice.dll, which it needs, is neither beside it nor on the search path"),
            std::string::npos)
      << run.err;
}

// The toolkit's DLL beside the program but not beside qent-if.dll, which is
// loaded from its folder: the system looks for the DLLs it needs there and on
// the search path, not in the program's folder, and the text says so rather
// than that a DLL it needs "lacks one of its own".
TEST(HostLoading, AToolkitBesideTheProgramAloneIsNamedAsNotBesideTheDll) {
  const Installation installed;
  fs::copy_file(QENT_LIBRARY, installed.lib / "qent-if.dll");
  fs::copy_file(QENT_TOOLKIT_DLL, installed.program.parent_path() / "cspice.dll");
  const std::string library = backslashed((installed.lib / "qent-if.dll").string());
  const qent_test::ProgramRun run = installed.run(library);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("qent-host: cannot load " + library + ": ", 0), 0u) << run.err;
  const std::string named = ": cspice.dll, which it needs, is not beside it: a DLL loaded from its folder takes the DLLs "
                            "it needs from there or the search path, not from beside the program\n";
  ASSERT_GE(run.err.size(), named.size()) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - named.size()), named) << run.err;
}

// A file that is no DLL: the system's text names the file where its
// message has a place for it, which is filled, not left as "%1".
TEST(HostLoading, AFileThatIsNoDllIsNamedInTheSystemsText) {
  const Installation installed;
  const std::string library = backslashed((installed.lib / "notes.dll").string());
  qent_test::writeText(library, "this is text, not a library\n");
  const qent_test::ProgramRun run = installed.run(library);
  EXPECT_EQ(run.status, 2);
  const std::string prefix = "qent-host: cannot load " + library + ": ";
  ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
  const std::string reason = run.err.substr(prefix.size());
  EXPECT_EQ(reason.find('%'), std::string::npos) << reason;
  EXPECT_NE(reason.find(library), std::string::npos) << reason;
  EXPECT_EQ(reason.back(), '\n');
}

}  // namespace
