#pragma once

#include <string>
#include <vector>

namespace yrkng {

// An ordered list of texts with joining.
class StringList {
public:
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = std::vector<std::string>::iterator;

  StringList() = default;
  StringList(const std::string& text) : texts_{text} {}  // NOLINT: a text converts to a list of one
  StringList(const StringList& other) = default;
  StringList(StringList&& other) noexcept : texts_(std::move(other.texts_)) { other.texts_.clear(); }
  StringList& operator=(const StringList& other) = default;
  StringList& operator=(StringList&& other) noexcept;
  StringList& operator=(const std::string& text);

  void append(const std::string& text) { texts_.push_back(text); }
  StringList& operator<<(const std::string& text);
  StringList& operator+=(const std::string& text);
  // std::out_of_range "Index out of range" when index is not below the size.
  void remove(std::size_t index);
  std::string at(std::size_t index) const;
  std::size_t size() const { return texts_.size(); }
  bool isEmpty() const { return texts_.empty(); }
  void clear() { texts_.clear(); }
  std::string join(const std::string& separator) const;
  StringList operator+(const StringList& other) const;

  iterator begin() { return texts_.begin(); }
  iterator end() { return texts_.end(); }
  const_iterator begin() const { return texts_.begin(); }
  const_iterator end() const { return texts_.end(); }

private:
  void checkIndex(std::size_t index) const;

  std::vector<std::string> texts_;
};

}  // namespace yrkng
