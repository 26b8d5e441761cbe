#pragma once

#include <cstdint>
#include <string>

namespace yrkng {

// A pointing-request text of an observation definition (inline, or the name of
// a file to include) with the times of its block relative to the observation.
// The delta texts are kept as read; the definition reader converts them and
// sets the deltas itself.
class ObsPTRSnippet {
 public:
  // The point of the observation a delta counts from.
  enum DeltaReference : int32_t { START = 0, CENTER = 1, END = 2 };
  struct DeltaPtrTime {
    DeltaReference reference = START;
    double delta = 0.0;  // seconds added to the reference point (may be negative)
  };
  enum ObsPTRSnippetType_e : int32_t { PTR_TEXT = 0, PTR_FILE = 1 };

  ObsPTRSnippet(const std::string& snippetId, ObsPTRSnippetType_e snippetType, const std::string& text)
      : id(snippetId), type(snippetType), value(text) {}

  std::string getId() const { return id; }
  void setType(ObsPTRSnippetType_e kind) { type = kind; }
  ObsPTRSnippetType_e getType() const { return type; }
  void setValue(std::string text) { value = std::move(text); }
  std::string getValue() const { return value; }
  void setPtrStartTimeDeltaStr(const std::string& text) { ptrStartTimeDeltaStr = text; }
  std::string getPtrStartTimeDeltaStr() const { return ptrStartTimeDeltaStr; }
  void setPtrEndTimeDeltaStr(const std::string& text) { ptrEndTimeDeltaStr = text; }
  std::string getPtrEndTimeDeltaStr() const { return ptrEndTimeDeltaStr; }
  // With the defaults a block runs from the observation's start to its end.
  void setPtrStartTimeDelta(const DeltaPtrTime& delta) { ptrStartTimeDelta = delta; }
  const DeltaPtrTime& getPtrStartTimeDelta() const { return ptrStartTimeDelta; }
  void setPtrEndTimeDelta(const DeltaPtrTime& delta) { ptrEndTimeDelta = delta; }
  const DeltaPtrTime& getPtrEndTimeDelta() const { return ptrEndTimeDelta; }

 private:
  std::string id;
  ObsPTRSnippetType_e type;
  std::string value;
  std::string ptrStartTimeDeltaStr;
  std::string ptrEndTimeDeltaStr;
  DeltaPtrTime ptrStartTimeDelta{START, 0.0};
  DeltaPtrTime ptrEndTimeDelta{END, 0.0};
};

}  // namespace yrkng
