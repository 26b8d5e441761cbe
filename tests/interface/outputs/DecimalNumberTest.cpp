// The decimal reader of the callback messages, checked against Python's
// float(), which rounds correctly: the texts at the doubles' edges, ties
// between two doubles decided by a digit past the 800th, and random numbers
// of every length.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "interface/outputs/DecimalNumber.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

// Texts at the edges, exact decimal expansions Python makes: the largest
// double, the tie above it (which rounds to infinity) and just below that
// tie; the smallest subnormal, half of it (a tie, to zero) and just above
// that; ties between 1 and the next double, and in the subnormals, each also
// just above and just below by a digit past the 800th.
const char* const kEdges = R"(
from decimal import Decimal, getcontext
import sys
getcontext().prec = 3000
def plain(d):
    return format(d, 'f')
two = Decimal(2)
largest = Decimal(sys.float_info.max)
tie_above_largest = largest + two ** 970
tiny = two ** -1074
nudge = Decimal(10) ** -1000
cases = [largest, tie_above_largest, tie_above_largest - 1, tiny, tiny / 2, tiny / 2 + nudge,
         1 + two ** -53, 1 + 3 * two ** -53, 1 + two ** -53 + nudge, 1 + two ** -53 - nudge,
         3 * tiny / 2, 5 * tiny / 2, Decimal(2) ** -1022 - tiny / 2, two ** 53 + 1, two ** 63 + two ** 10 + 1]
for case in cases:
    print(plain(case))
    print('-' + plain(case))
)";

// Checks each "text<TAB>read" line: the double the reader gave (%a, or
// "none" for a number it refused) is the one float() gives; refused are
// only numbers beyond the doubles (infinite, or nonzero read as zero).
const char* const kCompare = R"(
import math, sys
from decimal import Decimal
wrong = []
count = 0
for line in open(sys.argv[1]):
    text, read = line.rstrip('\n').split('\t')
    count += 1
    expected = float(text)
    if read == 'none':
        if not (math.isinf(expected) or (expected == 0 and Decimal(text) != 0)):
            wrong.append(f'{text[:60]}: refused, float() gives {expected!r}')
    elif float.fromhex(read).hex() != expected.hex():
        wrong.append(f'{text[:60]}: read {float.fromhex(read)!r}, float() gives {expected!r}')
print('\n'.join(wrong[:20]))
print(f'{count - len(wrong)} of {count} texts agree')
sys.exit(1 if wrong else 0)
)";

// A decimal of up to 24 integral and 40 fraction digits, or one far below 1
// (up to 330 zeros after the point), either sign.
std::string randomDecimal(std::mt19937_64& random) {
  const auto below = [&random](unsigned n) { return static_cast<int>(random() % n); };
  std::string text = below(2) == 0 ? "-" : "";
  if (below(4) == 0) {
    text += "0." + std::string(static_cast<std::size_t>(below(31) * below(12)), '0');
  } else {
    const int integral = below(25);
    for (int i = 0; i < integral; ++i) text += static_cast<char>('0' + below(10));
    if (integral > 0 && below(3) == 0) return text;
    text += '.';
  }
  const int fraction = 1 + below(40);
  for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + below(10));
  return text;
}

TEST(DecimalNumber, ReadsEveryNumberAsACorrectlyRoundedReaderDoes) {
  const qent_test::PythonRun edges = qent_test::runPython(kEdges, {});
  ASSERT_EQ(edges.status, 0) << edges.output;
  std::vector<std::string> texts = qent_test::splitLines(edges.output);
  ASSERT_EQ(texts.size(), 30u) << edges.output;
  for (const char* text : {"0", "-0", "7", "7.", ".5", "-.5", "0.1", "-12.50", "000123.4500"}) texts.push_back(text);
  texts.push_back("1" + std::string(308, '0'));  // 1e308
  texts.push_back("1" + std::string(309, '0'));  // 1e309: beyond the doubles
  texts.push_back("0." + std::string(400, '0') + "1");
  texts.push_back(std::string(900, '9') + "." + std::string(900, '9'));
  std::mt19937_64 random(96);
  for (int i = 0; i < 3000; ++i) texts.push_back(randomDecimal(random));

  std::string table;
  for (const std::string& text : texts) {
    double value = 0.0;
    char read[64] = "none";
    if (sims::readDecimalNumber(text, value)) std::snprintf(read, sizeof read, "%a", value);
    table += text + "\t" + read + "\n";
  }
  qent_test::TempDir dir;
  qent_test::writeText(dir / "read.tsv", table);
  const qent_test::PythonRun compared = qent_test::runPython(kCompare, {dir / "read.tsv"});
  EXPECT_EQ(compared.status, 0) << compared.output;
  const std::string count = std::to_string(texts.size());
  EXPECT_NE(compared.output.find(count + " of " + count + " texts agree"), std::string::npos) << compared.output;
}

// Texts that are no decimal of the form leave the value as it was; the
// reader never asks the C locale (a comma there changes nothing).
TEST(DecimalNumber, RefusesOtherTextsAndReadsTheSameInAnyLocale) {
  for (const char* text : {"", "-", ".", "-.", "1.2.3", "--1", "1-", "+1", "1e5", " 1", "1 ", "nan", "inf", "0x10",
                           "1,5", "١"}) {
    double value = 42.0;
    EXPECT_FALSE(sims::readDecimalNumber(text, value)) << text;
    EXPECT_EQ(value, 42.0) << text;
  }
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* comma : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"}) {
    if (std::setlocale(LC_NUMERIC, comma) == nullptr) continue;
    double value = 0.0;
    EXPECT_TRUE(sims::readDecimalNumber("-12.625", value)) << comma;
    EXPECT_EQ(value, -12.625) << comma;
    EXPECT_FALSE(sims::readDecimalNumber("12,625", value)) << comma;
  }
  std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
