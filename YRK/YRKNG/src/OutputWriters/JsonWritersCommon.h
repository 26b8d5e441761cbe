#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

#include "text/xmltext/XmlText.h"

namespace yrkng {

// Small helpers that add members and elements to RapidJSON values; names and
// texts are copied into the document's allocator as valid UTF-8 (a byte that
// is none becomes U+FFFD, counted in `replacedBytes`), since outside readers
// refuse a document holding one. Included by the JSON writers' sources only.
class JsonWritersCommon {
public:
  typedef rapidjson::Document::AllocatorType Allocator;

  // Bytes replaced since the writer last set it to 0.
  static inline std::size_t replacedBytes = 0;

  static rapidjson::Value Text(const std::string& text, Allocator& allocator) {
    std::size_t replaced = 0;
    const std::string valid = utils::xml::validUtf8(text, &replaced);
    replacedBytes += replaced;
    return rapidjson::Value(valid.c_str(), allocator);
  }
  static void AddMember(rapidjson::Value& object, const std::string& name, const std::string& text,
                        Allocator& allocator) {
    object.AddMember(Text(name, allocator), Text(text, allocator), allocator);
  }
  static void AddMemberIfAvailable(rapidjson::Value& object, const std::string& name, const std::string& text,
                                   Allocator& allocator) {
    if (!text.empty()) AddMember(object, name, text, allocator);
  }
  template <class T>
  static void AddMember(rapidjson::Value& object, const std::string& name, T value, Allocator& allocator) {
    object.AddMember(Text(name, allocator), rapidjson::Value(value), allocator);
  }
  // Moves the value in; the source is left null.
  static void AddMember(rapidjson::Value& object, const std::string& name, rapidjson::Value& value,
                        Allocator& allocator) {
    object.AddMember(Text(name, allocator), value, allocator);
  }
  static void PushBack(rapidjson::Value& array, rapidjson::Value& value, Allocator& allocator) {
    array.PushBack(value, allocator);
  }
};

}  // namespace yrkng
