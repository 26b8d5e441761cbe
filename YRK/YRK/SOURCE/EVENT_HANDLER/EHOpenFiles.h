#pragma once

#include <cstdio>
#include <utility>
#include <vector>

// The files open on an include stack, by device and inode: an include of a
// file already open higher up, whatever name reached it ("a.evf" and
// "./a.evf"), would otherwise nest without end.
class EHOpenFiles {
 public:
  void push(FILE* file) { open_.push_back(identityOf(file)); }
  void pop() {
    if (!open_.empty()) open_.pop_back();
  }
  bool contains(FILE* file) const;

 private:
  static std::pair<unsigned long long, unsigned long long> identityOf(FILE* file);
  std::vector<std::pair<unsigned long long, unsigned long long>> open_;
};
