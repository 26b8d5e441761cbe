#include <gtest/gtest.h>

#include <string>

#include "inputfile/Environment.h"
#include "tests/support/Environment.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/TempDir.h"
#endif

namespace {

constexpr const char* kVariable = "QENT_ENVIRONMENT_SAMPLE";

TEST(EnvironmentVariable, IsTakenInUtf8AsTheProcessHoldsItAndNoneWhenUnset) {
#if defined(_WIN32)
  // Windows holds the environment in UTF-16; a narrow value would be read
  // in the ANSI code page.
  _wputenv_s(L"QENT_ENVIRONMENT_SAMPLE", L"Daten_\u00F1/\u65E5");
#else
  qent_test::setEnvironment(kVariable, "Daten_\xC3\xB1/\xE6\x97\xA5");
#endif
  EXPECT_EQ(qent::environmentVariable(kVariable), std::optional<std::string>("Daten_\xC3\xB1/\xE6\x97\xA5"));
  qent_test::unsetEnvironment(kVariable);
  EXPECT_EQ(qent::environmentVariable(kVariable), std::nullopt);
}

#if !defined(_WIN32)
// The probe's output when it runs as the user "nobody" from `program`, with
// the variable set in the environment it is handed.
std::string probeAsNobody(const std::string& program) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], 1);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(121);
    const std::string assignment = std::string(kVariable) + "=/the/callers/choice";
    char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(kVariable), nullptr};
    char* const environment[] = {const_cast<char*>(assignment.c_str()), nullptr};
    ::execve(program.c_str(), arguments, environment);
    ::_exit(122);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[256];
  ssize_t got;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
  return text;
}

// A set-user-ID program's caller chose its environment: the variable is not
// taken there, while the same program without the bit, run by the same user
// with the same environment, takes it.
TEST(EnvironmentVariable, IsNotTakenInAProgramThatRunsWithItsOwnersRights) {
  if (::geteuid() != 0) GTEST_SKIP() << "a set-user-ID copy of root's needs the tests to run as root";
  qent_test::TempDir folder;
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  const std::string plain = folder / "plain-probe";
  const std::string setUserId = folder / "set-user-id-probe";
  for (const std::string& copy : {plain, setUserId}) {
    std::filesystem::copy_file(QENT_ENVIRONMENT_PROBE, copy);
  }
  ASSERT_EQ(::chmod(plain.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(setUserId.c_str(), 04755), 0);

  EXPECT_EQ(probeAsNobody(plain), "set:/the/callers/choice");
  EXPECT_EQ(probeAsNobody(setUserId), "unset");
}
#endif

}  // namespace
