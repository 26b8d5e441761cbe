#pragma once

#include "attitude/config/SPICEWrapperIF.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sims {

enum ck_data_type_e { CK_TYPE_5 = 0, CK_TYPE_6 = 1 };

// The comment area of one CK kernel: values to report and a template text
// whose angle-bracket placeholders build() fills, returned as lines of
// printable ASCII: tabs as three blanks, the CR of a CR LF dropped, the rest
// escaped as utils::xml::asciiEscaped does ("\u00eb"), and a line longer than
// the toolkit takes cut between escapes.
class CKMetadata {
public:
  // Reads the meta-kernel identifier (MK_IDENTIFIER) through the wrapper,
  // which must not be null.
  explicit CKMetadata(const SPICEWrapperIF* wrapper);

  void setCKDataType(ck_data_type_e type) { ckDataType = type; }
  void setSc(std::int64_t id);
  void setScFrame(std::int64_t id, const std::string& relativeFrame);
  void setBoomFrame(std::int64_t id, const std::string& relativeFrame);
  void setDishFrame(std::int64_t id, const std::string& relativeFrame);
  void setSaPlusFrame(std::int64_t id, const std::string& relativeFrame);
  void setSaMinusFrame(std::int64_t id, const std::string& relativeFrame);
  void setPTRFileName(const std::string& name) { ptrFileName = name; }
  void setPTRContent(const std::string& text) { ptrContent = text; }
  void setComments(const std::string& text) { comments = text; }

  std::vector<std::string> build() const;

  static std::string getCurrentDateTime();
  static std::string getHixVersion();
  static std::string getMetaKernels(const std::vector<SPICE_kernel_info_t>& kernels);
  static std::string getLoadedKernelsWithoutMk(const std::vector<SPICE_kernel_info_t>& kernels);
  // 2026-12-16T06:03:14 gives "2026-DEC-16 06:03:14".
  static std::string formatDate(double time);

private:
  struct FrameInfo {
    std::int64_t id = 0;
    std::string name = "N/A";
    std::string relativeFrame = "N/A";
  };
  void setFrame(FrameInfo& frame, std::int64_t id, const std::string& relativeFrame);

  const SPICEWrapperIF* wrapper;
  ck_data_type_e ckDataType;
  std::int64_t scId;
  std::string scName;
  FrameInfo scFrame;
  FrameInfo boomFrame;
  FrameInfo dishFrame;
  FrameInfo saPlusFrame;
  FrameInfo saMinusFrame;
  std::string ptrFileName;
  std::string ptrContent;
  std::string mkIdentifier;
  std::string comments;
};

}  // namespace sims
