#pragma once

#include <string>

#include <rapidjson/document.h>

namespace yrkng {

// Small helpers that add members and elements to RapidJSON values; names and
// texts are copied into the document's allocator. Included by the JSON
// writers' sources only.
class JsonWritersCommon {
public:
  typedef rapidjson::Document::AllocatorType Allocator;

  static void AddMember(rapidjson::Value& object, const std::string& name, const std::string& text,
                        Allocator& allocator) {
    object.AddMember(rapidjson::Value(name.c_str(), allocator), rapidjson::Value(text.c_str(), allocator), allocator);
  }
  static void AddMemberIfAvailable(rapidjson::Value& object, const std::string& name, const std::string& text,
                                   Allocator& allocator) {
    if (!text.empty()) AddMember(object, name, text, allocator);
  }
  template <class T>
  static void AddMember(rapidjson::Value& object, const std::string& name, T value, Allocator& allocator) {
    object.AddMember(rapidjson::Value(name.c_str(), allocator), rapidjson::Value(value), allocator);
  }
  // Moves the value in; the source is left null.
  static void AddMember(rapidjson::Value& object, const std::string& name, rapidjson::Value& value,
                        Allocator& allocator) {
    object.AddMember(rapidjson::Value(name.c_str(), allocator), value, allocator);
  }
  static void PushBack(rapidjson::Value& array, rapidjson::Value& value, Allocator& allocator) {
    array.PushBack(value, allocator);
  }
};

}  // namespace yrkng
