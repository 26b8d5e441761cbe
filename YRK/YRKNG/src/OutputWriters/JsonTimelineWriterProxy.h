#pragma once

#include <string>

#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

// The front of the JSON timeline writer: two options kept across runs, and
// the gathering of the writer's input from the configuration and the input
// reader's final timeline.
class JsonTimelineWriterProxy : public Singleton<JsonTimelineWriterProxy> {
public:
  void setJSONUseEDFData(bool use) { m_useEDFData = use; }
  void setJSONKeepInput(bool keep) { m_keepInput = keep; }
  // Writes the timeline to the path; false after an Error in the input
  // reader's buffer.
  bool writeJSONFile(const std::string& path) const;

private:
  bool m_useEDFData = false;
  bool m_keepInput = false;
};

}  // namespace yrkng
