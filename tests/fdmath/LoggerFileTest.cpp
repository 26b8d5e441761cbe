// The file logger, which nothing creates, keeps its names and writes
// nothing: it has no statement to write and opens no file, so no file of the
// library is written but through the output layer.
#include "fdmath/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>

#include "tests/support/TempDir.h"

namespace {

template <class Logger, class = void>
struct TakesStatements : std::false_type {};
template <class Logger>
struct TakesStatements<Logger, std::void_t<decltype(std::declval<Logger&>() << std::string())>> : std::true_type {};

TEST(LoggerFile, OpensNoFileAndTakesNoStatement) {
  EXPECT_FALSE(TakesStatements<LoggerFile>::value);
  EXPECT_TRUE(TakesStatements<LoggerTerm>::value);
  qent_test::TempDir dir;
  { const LoggerFile log(dir / "trace.log", "> "); }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "trace.log"));
}

}  // namespace
