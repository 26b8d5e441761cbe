#pragma once

#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDPointing.h"

struct IRTimelineEntry_s;

// The lines of the operations-centre blocks: "KEYWORD = value" with the
// writer's line end, each after "<c> " in a summary. Numbers are "%g", or
// "%E" with strict output.
class OWFDBlockLines {
 public:
  explicit OWFDBlockLines(FILE* file);

  bool strict() const { return strict_; }
  bool mission() const { return format_ != OW_FD_PLAIN; }
  bool kib() const { return format_ == OW_FD_KIB; }
  bool xrb() const { return format_ == OW_FD_XRB; }

  void separator();
  void text(const std::string& line);
  void text(const char* keyword, const std::string& value);
  void numbers(const char* keyword, const double* values, int count);
  void number(const char* keyword, double value) { numbers(keyword, &value, 1); }
  // Always "%g": the raster offsets and angles.
  void plainNumber(const char* keyword, double value);
  // CS ORBIT and CS BLOCK_LABEL of the XRB format (not in a summary); the
  // block count grows with every label written.
  void blockLabel();
  void scienceCase(const PTRRequest_t& r, bool zeroWhenMissing);
  void thermalCondition(const PTRRequest_t& r);
  // The block of a pointing request, from BEGIN to END.
  void requestBlock(const IRTimelineEntry_s* entry, const std::string& begin, const std::string& end);

 private:
  void targetLines(const PTRRequest_t& r, bool axisWritten);
  bool axisLine(const PTRRequest_t& r);
  void derivedProfile(const PTRRequest_t& r);
  std::string blockType(const PTRRequest_t& r) const;

  FILE* file_;
  OWFDFormat_e format_;
  bool strict_;
};
