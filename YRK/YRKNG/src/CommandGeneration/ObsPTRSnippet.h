#pragma once

#include <cstdint>
#include <string>

namespace yrkng {

enum ObsPTRSnippetType_e : int32_t { OBS_PTR_SNIPPET_BLOCK = 0, OBS_PTR_SNIPPET_SLEW = 1 };

// A pointing-request text of an observation definition with the times of its
// start and end relative to the observation.
class ObsPTRSnippet {
 public:
  // Reference codes: 0 the observation start, 1 its centre, 2 its end.
  struct DeltaPtrTime {
    int32_t reference = 0;
    double delta = 0.0;
  };

  ObsPTRSnippet() = default;
  ObsPTRSnippet(const std::string& snippetId, ObsPTRSnippetType_e snippetType, const std::string& text)
      : id(snippetId), type(snippetType), value(text) {}

  std::string getId() const { return id; }
  std::string getValue() const { return value; }
  ObsPTRSnippetType_e getType() const { return type; }
  DeltaPtrTime getPtrStartTimeDelta() const { return startDelta; }
  DeltaPtrTime getPtrEndTimeDelta() const { return endDelta; }
  void setPtrStartTimeDelta(const DeltaPtrTime& delta, const std::string& text) {
    startDelta = delta;
    startDeltaText = text;
  }
  void setPtrEndTimeDelta(const DeltaPtrTime& delta, const std::string& text) {
    endDelta = delta;
    endDeltaText = text;
  }

 private:
  std::string id;
  ObsPTRSnippetType_e type = OBS_PTR_SNIPPET_BLOCK;
  std::string value;
  std::string startDeltaText;
  std::string endDeltaText;
  DeltaPtrTime startDelta;
  DeltaPtrTime endDelta;
};

}  // namespace yrkng
