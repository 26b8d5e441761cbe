// The calling thread's locale for an exported call, and the layer's streams
// under a host's global C++ locale: a host in a comma locale reads and
// writes numbers as "2,5", the library as "2.5", and the host finds its own
// locale again after each call.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

#include "platform/CallLocale.h"
#include "inputfile/InputFile.h"
#include "outputfile/OutputFile.h"
#include "platform/StandardStreams.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

// 2.5 as the C runtime of this thread writes it, and "1.5" as it reads it.
std::string printed() {
  char text[32];
  std::snprintf(text, sizeof text, "%g", 2.5);
  return text;
}

double read() { return std::strtod("1.5", nullptr); }

class CallLocaleTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_FALSE(qent_test::commaLocale().name.empty()) << qent_test::commaLocale().why; }
};

TEST_F(CallLocaleTest, ACallReadsAndWritesTheCFormAndTheHostFindsItsOwnLocaleAfterIt) {
  for (const qent_test::HostInCommaLocale& host : qent_test::hostsInCommaLocale()) {
    SCOPED_TRACE(host.name);
    host.enter();
    ASSERT_EQ(printed(), "2,5") << "the host's locale is in force";
    const std::string locales = qent_test::hostLocales();
    const std::string environment = qent_test::environmentText();
    {
      const qent::CallLocale call;
      EXPECT_EQ(printed(), "2.5");
      EXPECT_EQ(read(), 1.5);
      EXPECT_EQ(std::to_string(0.25), "0.250000");
      EXPECT_EQ(std::stod("0.75"), 0.75);
      {
        // The host's callback runs in the host's locale; the call goes on in C.
        const qent::HostLocale callback;
        EXPECT_EQ(printed(), "2,5");
        EXPECT_EQ(read(), 1.0);
        {
          // A call the callback makes runs in C and gives the callback its locale back.
          const qent::CallLocale inner;
          EXPECT_EQ(printed(), "2.5");
        }
        EXPECT_EQ(printed(), "2,5");
      }
      EXPECT_EQ(printed(), "2.5");
    }
    EXPECT_EQ(qent_test::hostLocales(), locales);
    EXPECT_EQ(qent_test::environmentText(), environment) << "the host's environment is not touched";
    EXPECT_EQ(printed(), "2,5");
    host.leave();
  }
}

TEST_F(CallLocaleTest, OutsideACallTheHostsLocaleStaysAsItIs) {
  for (const qent_test::HostInCommaLocale& host : qent_test::hostsInCommaLocale()) {
    SCOPED_TRACE(host.name);
    host.enter();
    const std::string locales = qent_test::hostLocales();
    {
      const qent::HostLocale callback;
      EXPECT_EQ(printed(), "2,5");
    }
    EXPECT_EQ(qent_test::hostLocales(), locales);
    EXPECT_EQ(printed(), "2,5");
    host.leave();
  }
}

#if !defined(_WIN32)
// A host that set the global C++ locale (std::locale::global) before the
// streams were made: every stream made afterwards takes it, grouping and
// decimal comma included, unless it is given the classic one. (mingw's C++
// runtime knows no named locale but C, and the DLL carries one of its own,
// which no host's global locale reaches.)
TEST_F(CallLocaleTest, TheLayersStreamsKeepTheClassicFormUnderTheHostsGlobalLocale) {
  const std::locale previous = std::locale::global(std::locale(qent_test::commaLocale().name));
  std::ostringstream host;
  host << 1234.5;
  EXPECT_EQ(host.str(), "1.234,5") << "the host's streams take its locale";

  const qent_test::TempDir dir;
  const std::string path = dir / "numbers.txt";
  {
    qent::OutputFile output(path, {});
    output.stream() << 1234.5 << ' ' << 65536 << '\n';
    EXPECT_TRUE(output.commit());
  }
  EXPECT_EQ(qent_test::readText(path), "1234.5 65536\n");
  qent::InputFile input(path);
  double real = 0;
  int whole = 0;
  input >> real >> whole;
  EXPECT_EQ(real, 1234.5);
  EXPECT_EQ(whole, 65536);
  EXPECT_EQ(qent::standardError().getloc(), std::locale::classic());
  EXPECT_EQ(qent::standardOutput().getloc(), std::locale::classic());

  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
}
#endif

}  // namespace
