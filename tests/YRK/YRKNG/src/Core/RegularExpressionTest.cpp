#include "YRK/YRKNG/src/Core/RegularExpression.h"

#include <gtest/gtest.h>

#include "YRK/YRKNG/src/Core/StringList.h"

namespace {

TEST(RegularExpression, SearchesAnywhereIgnoringCaseAndReturnsTheGroups) {
  yrkng::RegularExpression expression("(obs)_(start|end)(_x)?");
  const yrkng::RegularExpressionMatch found = expression.match("event OBS_End at 10");
  ASSERT_TRUE(found.hasMatch());
  EXPECT_EQ(expression.captureCount(), 4);
  EXPECT_EQ(found.captured(0), "OBS_End");
  EXPECT_EQ(found.captured(1), "OBS");
  EXPECT_EQ(found.captured(2), "End");
  EXPECT_EQ(found.captured(3), "");  // took no part
  EXPECT_EQ(found.captured(4), "");
  EXPECT_EQ(found.captured(-1), "");
  EXPECT_FALSE(expression.match("nothing here").hasMatch());
  EXPECT_EQ(expression.captureCount(), 0);
}

TEST(RegularExpression, BadPatternYieldsNoMatchAndKeepsTheCount) {
  yrkng::RegularExpression good("(a)");
  good.match("a");
  yrkng::RegularExpression bad("(unclosed");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(bad.match("unclosed").hasMatch());
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error.rfind("Syntax error in regular expression: ", 0), 0u) << error;
  EXPECT_EQ(bad.captureCount(), 0);
  EXPECT_EQ(bad.errorString(), "");
}

TEST(StringList, BuildsJoinsAndGuardsIndices) {
  yrkng::StringList list("a");
  list << "b";
  list += "c";
  list.append("d");
  EXPECT_EQ(list.join(", "), "a, b, c, d");
  list.remove(1);
  EXPECT_EQ(list.at(1), "c");
  EXPECT_THROW(list.at(3), std::out_of_range);
  try {
    list.remove(3);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Index out of range");
  }
  const yrkng::StringList sum = list + yrkng::StringList("e");
  EXPECT_EQ(sum.join("|"), "a|c|d|e");
  EXPECT_EQ(yrkng::StringList().join("|"), "");
  yrkng::StringList moved(std::move(list));
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_TRUE(list.isEmpty());  // NOLINT: a moved-from list is left empty
  moved = std::string("only");
  EXPECT_EQ(moved.join(","), "only");
  yrkng::StringList& self = moved;
  moved = std::move(self);
  EXPECT_EQ(moved.size(), 1u);
  std::string all;
  for (const std::string& text : sum) all += text;
  EXPECT_EQ(all, "acde");
}

}  // namespace
