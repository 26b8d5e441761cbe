#pragma once

#include "attitude/config/StringUtils.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sims {

// An owning list of definitions of one kind, looked up by name. Entries stay
// in insertion order until sortList puts the named ones first, in name order
// under the list's case rule; from then on lookups of longer lists are binary
// searches. Any append, clear or change of case rule makes it unsorted again.
template <class T>
class DefinitionList {
public:
  explicit DefinitionList(bool caseSensitiveNames) : caseSensitive(caseSensitiveNames) {}
  DefinitionList(const DefinitionList&) = delete;
  DefinitionList& operator=(const DefinitionList&) = delete;

  // Takes ownership of the definition.
  void appendDefinition(T* definition) {
    entries.emplace_back(definition);
    sorted = false;
  }

  void sortList() {
    if (entries.size() >= 2) {
      comparatorCaseSensitive = caseSensitive;
      std::sort(entries.begin(), entries.end(), SortHelperFunctor{comparatorCaseSensitive});
    }
    sorted = true;
    namedCount = 0;
    while (namedCount < static_cast<int>(entries.size()) && hasName(entries[namedCount].get())) {
      ++namedCount;
    }
  }

  // Number of names that occur more than once (0 while unsorted).
  int getNrOfDuplicatesNames() const {
    int runs = 0;
    walkDuplicateRuns([&runs](const std::string&) {
      ++runs;
      return false;
    });
    return runs;
  }

  // The n-th duplicated name, from 0.
  bool getDuplicateName(int n, std::string& name) const {
    if (n < 0 || n >= namedCount) {
      return false;
    }
    int run = 0;
    return walkDuplicateRuns([&](const std::string& runName) {
      if (run++ == n) {
        name = runName;
        return true;
      }
      return false;
    });
  }

  T* findDefinition(const std::string& key) const {
    if (sorted && namedCount > 4) {
      return binarySearch(key);
    }
    const int count = sorted ? namedCount : static_cast<int>(entries.size());
    std::string name;
    for (int i = 0; i < count; ++i) {
      if (entries[i] != nullptr && entries[i]->getCurrentName(name) && StringUtils::equals(name, key, caseSensitive)) {
        return entries[i].get();
      }
    }
    return nullptr;
  }

  int getNrOfDefinitions() const { return static_cast<int>(entries.size()); }

  // Indices of a sorted list are sort positions: they are refused unless
  // `evenIfSorted` says the caller walks the sorted order.
  T* getDefinition(int index, bool evenIfSorted) const {
    if (index < 0 || index >= static_cast<int>(entries.size()) || (sorted && !evenIfSorted)) {
      return nullptr;
    }
    return entries[index].get();
  }

  void clearList() {
    entries.clear();
    sorted = false;
    namedCount = 0;
  }

  bool getCaseSensitive() const { return caseSensitive; }
  void setCaseSensitive(bool flag) {
    caseSensitive = flag;
    sorted = false;
  }
  void resetCaseSensitive() { setCaseSensitive(false); }
  bool getIsSorted() const { return sorted; }

private:
  // Named entries first, in name order.
  struct SortHelperFunctor {
    bool caseFlag;
    bool operator()(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) const {
      std::string nameA;
      std::string nameB;
      if (a == nullptr || !a->getCurrentName(nameA)) {
        return false;
      }
      if (b == nullptr || !b->getCurrentName(nameB)) {
        return true;
      }
      return StringUtils::compare(nameA, nameB, caseFlag) < 0;
    }
  };

  static bool hasName(const T* definition) {
    std::string name;
    return definition != nullptr && definition->getCurrentName(name);
  }

  // Calls `atRunStart` with the name of each run of equal names among the
  // named entries, until it returns true; false when it never did.
  template <class Visit>
  bool walkDuplicateRuns(Visit atRunStart) const {
    if (!sorted) {
      return false;
    }
    std::string previous;
    std::string name;
    bool inRun = false;
    for (int i = 0; i < namedCount; ++i) {
      entries[i]->getCurrentName(name);
      if (StringUtils::equals(name, previous, caseSensitive)) {
        if (!inRun) {
          inRun = true;
          if (atRunStart(name)) {
            return true;
          }
        }
      } else {
        inRun = false;
      }
      previous = name;
    }
    return false;
  }

  T* binarySearch(const std::string& key) const {
    int lower = 0;
    int upper = namedCount - 1;
    int probe = (namedCount - 1) / 2;
    std::string name;
    for (;;) {
      entries[probe]->getCurrentName(name);
      const int order = StringUtils::compare(name, key, caseSensitive);
      if (order == 0) {
        return entries[probe].get();
      }
      if (order < 0) {
        const bool belowUpper = probe < upper;
        lower = probe + 1;
        if (!belowUpper) {
          return nullptr;
        }
        probe = (lower + upper + 1) / 2;
      } else {
        const bool aboveLower = probe > lower;
        upper = probe - 1;
        if (!aboveLower) {
          return nullptr;
        }
        probe = (lower + upper) / 2;
      }
    }
  }

  std::vector<std::unique_ptr<T>> entries;
  bool caseSensitive;
  bool sorted = false;
  int namedCount = 0;
  bool comparatorCaseSensitive = false;
};

}  // namespace sims
