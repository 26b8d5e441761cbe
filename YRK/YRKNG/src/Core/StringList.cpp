/*
 * Implements the list operations over one vector of strings; removal and element access share a
 * bounds check that throws before the vector is touched.
 */
#include "YRK/YRKNG/src/Core/StringList.h"

#include <stdexcept>

namespace yrkng {

StringList& StringList::operator=(StringList&& other) noexcept {
  // Without this test, moving a list onto itself would end in the clear below and lose its texts.
  if (this != &other) {
    texts_ = std::move(other.texts_);
    // A moved-from vector has unspecified content, so clearing guarantees an empty source.
    other.texts_.clear();
  }
  return *this;
}

StringList& StringList::operator=(const std::string& text) {
  texts_.assign(1, text);
  return *this;
}

StringList& StringList::operator<<(const std::string& text) {
  append(text);
  return *this;
}

StringList& StringList::operator+=(const std::string& text) {
  append(text);
  return *this;
}

void StringList::checkIndex(std::size_t index) const {
  if (index >= texts_.size()) throw std::out_of_range("Index out of range");
}

void StringList::remove(std::size_t index) {
  checkIndex(index);
  texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string StringList::at(std::size_t index) const {
  checkIndex(index);
  return texts_[index];
}

std::string StringList::join(const std::string& separator) const {
  std::string joined;
  // The separator precedes every text but the first: a, b with "-" gives "a-b", and an empty list
  // gives "".
  for (std::size_t i = 0; i < texts_.size(); ++i) joined += (i ? separator : std::string()) + texts_[i];
  return joined;
}

StringList StringList::operator+(const StringList& other) const {
  StringList sum = *this;
  sum.texts_.insert(sum.texts_.end(), other.texts_.begin(), other.texts_.end());
  return sum;
}

}  // namespace yrkng
