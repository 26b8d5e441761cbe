/*
 * Exercises a list of named definitions through sorting, lookup and duplicate counting, and checks
 * what happens to names and references when a definition is copied or assigned. The fixture builds
 * definitions on one module's registry and appends them to a list that starts out ignoring case.
 * The sorted state links the list tests: duplicates are reported after a sort, and appending an
 * entry or changing the case rule drops that state again.
 */
#include "attitude/pointing/DefinitionList.h"
#include "attitude/pointing/PositionDefinition.h"
#include "tests/attitude/PointingModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sims::DefinitionList;
using sims::PositionDefinition;

class DefinitionListTest : public ::testing::Test {
protected:
  // Allocates on the heap because appendDefinition takes a pointer. The tests append the result
  // and do not delete it themselves.
  PositionDefinition* named(const std::string& name) {
    auto* definition = new PositionDefinition(module.registry());
    definition->setCurrentName(name);
    return definition;
  }
  // The flag must be true here: with false, getDefinition gives null for such freshly built
  // definitions, and the chained call would dereference it. An unnamed entry leaves its new string
  // empty and so shows up as an empty name.
  std::vector<std::string> names(const DefinitionList<PositionDefinition>& entries) {
    std::vector<std::string> result;
    for (int i = 0; i < entries.getNrOfDefinitions(); ++i) {
      std::string name;
      entries.getDefinition(i, true)->getCurrentName(name);
      result.push_back(name);
    }
    return result;
  }

  // Declared before the list, so it is destroyed after it; the definitions are built on its
  // registry.
  qent_test::PointingModule module;
  DefinitionList<PositionDefinition> list{false};
};

TEST_F(DefinitionListTest, SortPutsNamedEntriesFirstInCaseFoldedOrder) {
  // The unnamed entry goes in first, so the sort has to move it behind the named ones.
  list.appendDefinition(new PositionDefinition(module.registry()));
  for (const char* name : {"b_x", "Bz", "a", "B", "\xC3\xA9t\xC3\xA9"}) {
    list.appendDefinition(named(name));
  }
  // Folded to upper case, Bz and b_x compare as BZ and B_X; Z is 0x5A and the underscore 0x5F, so
  // Bz comes first. Folding to lower case would reverse them, since z is 0x7A.
  list.sortList();
  // Upper-case folding puts '_' after the letters; bytes above 0x7F sort first.
  EXPECT_EQ(names(list), (std::vector<std::string>{"\xC3\xA9t\xC3\xA9", "a", "B", "Bz", "b_x", ""}));
  EXPECT_EQ(list.getDefinition(0, false), nullptr);
  EXPECT_NE(list.getDefinition(0, true), nullptr);
  // Six entries fill indexes 0 to 5, so 6 and -1 probe just outside both ends.
  EXPECT_EQ(list.getDefinition(6, true), nullptr);
  EXPECT_EQ(list.getDefinition(-1, true), nullptr);
}

TEST_F(DefinitionListTest, FindsByBinarySearchAboveFourNamesAndByWalkOtherwise) {
  for (const char* name : {"F", "a", "D", "c", "B", "e"}) {
    list.appendDefinition(named(name));
  }
  PositionDefinition* unnamed = new PositionDefinition(module.registry());
  list.appendDefinition(unnamed);
  // The first pass searches the unsorted list by walking it, the second by halving, which six
  // names are enough to trigger. Both passes must give the same answers.
  for (bool sorted : {false, true}) {
    if (sorted) {
      list.sortList();
    }
    // Each key has the opposite case of the stored name, so an exact comparison would miss it.
    for (const char* key : {"a", "b", "C", "d", "E", "f"}) {
      PositionDefinition* found = list.findDefinition(key);
      ASSERT_NE(found, nullptr) << key;
      std::string name;
      found->getCurrentName(name);
      EXPECT_TRUE(sims::StringUtils::equals(name, key, false)) << key;
    }
    // These misses lie after the last name and before the first one. The empty key must not match
    // the unnamed entry.
    EXPECT_EQ(list.findDefinition("g"), nullptr);
    EXPECT_EQ(list.findDefinition("0"), nullptr);
    EXPECT_EQ(list.findDefinition(""), nullptr);
  }
  // Appending after the sort walks every entry again, the new one included.
  list.appendDefinition(named("Zulu"));
  EXPECT_FALSE(list.getIsSorted());
  EXPECT_NE(list.findDefinition("zulu"), nullptr);
  EXPECT_EQ(list.getNrOfDuplicatesNames(), 0);
}

TEST_F(DefinitionListTest, CountsEachRepeatedNameOnce) {
  for (const char* name : {"Sun", "moon", "SUN", "Moon", "sun", "mars"}) {
    list.appendDefinition(named(name));
  }
  // Repeats are already present, yet the count stays 0 until the list is sorted.
  EXPECT_EQ(list.getNrOfDuplicatesNames(), 0);  // unsorted
  list.sortList();
  // Sun appears three times and moon twice, which makes two repeated names and not three surplus
  // entries; mars does not count.
  EXPECT_EQ(list.getNrOfDuplicatesNames(), 2);
  std::string first;
  std::string second;
  std::string third;
  ASSERT_TRUE(list.getDuplicateName(0, first));
  ASSERT_TRUE(list.getDuplicateName(1, second));
  EXPECT_FALSE(list.getDuplicateName(2, third));
  EXPECT_FALSE(list.getDuplicateName(-1, third));
  // Duplicates come in sorted order. Which spelling is returned is left open, hence the comparison
  // without case.
  EXPECT_TRUE(sims::StringUtils::equals(first, "moon", false));
  EXPECT_TRUE(sims::StringUtils::equals(second, "sun", false));
  list.clearList();
  EXPECT_EQ(list.getNrOfDefinitions(), 0);
  list.sortList();
  EXPECT_EQ(list.getNrOfDuplicatesNames(), 0);
}

TEST_F(DefinitionListTest, CaseSensitiveListsKeepSpellingsApart) {
  DefinitionList<PositionDefinition> sensitive(true);
  sensitive.appendDefinition(named("Sun"));
  sensitive.appendDefinition(named("SUN"));
  sensitive.sortList();
  EXPECT_EQ(sensitive.getNrOfDuplicatesNames(), 0);
  EXPECT_EQ(sensitive.findDefinition("sun"), nullptr);
  // Changing the case rule makes the old order worthless, so the list must be sorted again before
  // the two spellings count as one repeated name.
  sensitive.setCaseSensitive(false);
  EXPECT_FALSE(sensitive.getIsSorted());
  sensitive.sortList();
  EXPECT_EQ(sensitive.getNrOfDuplicatesNames(), 1);
}

TEST(NamedReferenceTest, CopiesReferToTheirSourceByNameAndKeepTheirOwnName) {
  qent_test::PointingModule module;
  PositionDefinition source(module.registry());
  source.setCurrentName("X");
  source.setFileAndLineTrace("defs.xml", 12);
  source.setObject(qent_test::OrbitEnvironment::MARS);
  ASSERT_TRUE(source.resolve_and_evaluate());

  PositionDefinition copy(source);
  // The first copy has no name of its own, so the second copy takes over its reference and still
  // points at X.
  PositionDefinition copyOfCopy(copy);
  std::string text;
  int line = -1;
  EXPECT_FALSE(copy.getCurrentName(text));
  EXPECT_FALSE(copy.getFileTrace(text));
  EXPECT_FALSE(copy.getLineTrace(line));
  // A failed getLineTrace overwrites the output with 0; the -1 set before does not survive.
  EXPECT_EQ(line, 0);
  ASSERT_TRUE(copyOfCopy.getReferenceName(text));
  EXPECT_EQ(text, "X");
  EXPECT_TRUE(copy.getIsEvaluated() && copy.getIsDynamic() && copy.getIsResolved());

  PositionDefinition target(module.registry());
  target.setCurrentName("Y");
  target.setFileAndLineTrace("mine.xml", 3);
  // Assignment takes the source's name as the reference but leaves the target's own name and file
  // trace in place.
  target = source;
  ASSERT_TRUE(target.getCurrentName(text));
  EXPECT_EQ(text, "Y");
  ASSERT_TRUE(target.getFileTrace(text));
  EXPECT_EQ(text, "mine.xml");
  ASSERT_TRUE(target.getReferenceName(text));
  EXPECT_EQ(text, "X");

  // A new reference name drops the resolved and evaluated state.
  target.setReferenceName("Z");
  EXPECT_FALSE(target.getIsResolved() || target.getIsEvaluated() || target.getIsDynamic());
  target.setIsResolved(true);
  target.setIsEvaluated(true);
  target.setIsDynamic(true);
  // Clearing the evaluated flag clears the dynamic flag with it, while the resolved flag stays.
  target.setIsEvaluated(false);
  EXPECT_TRUE(target.getIsResolved());
  EXPECT_FALSE(target.getIsDynamic());
}

}  // namespace
