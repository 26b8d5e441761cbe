#pragma once

#include "attitude/model/TimelineDefinitions.h"

#include <string>
#include <vector>

namespace sims {

class MessageHandlerIF;
class PointingBlock;
class TimelineHandler;

// Writes the timeline handler's blocks as a pointing timeline request (PTR)
// document: declaration, header and statistics comments, the header element
// and one segment per planning period that holds blocks, each block written
// by the block handler's single-block writer. Outside timeline mode only the
// blocks are written (all of them, or the handler's partial range). Texts
// from the request (file names, comments, the environment) are escaped for
// the place they go to. Lives for one write.
class TimelineWriter {
public:
  explicit TimelineWriter(TimelineHandler& handler);
  virtual ~TimelineWriter();
  TimelineWriter(const TimelineWriter&) = delete;
  TimelineWriter& operator=(const TimelineWriter&) = delete;

  void setInTimelineMode(bool flag) { inTimelineMode = flag; }
  void setWriteMtpMapping(bool flag) { writeMtpMapping = flag; }
  void setWriteRelativeTime(bool flag) { writeRelativeTime = flag; }
  void setIsTopLevel(bool flag) { isTopLevel = flag; }
  void setPtrSegments(const std::vector<TimelineDefinitions::PtrSegment_s>& segments) { ptrSegments = segments; }

  // True with `text` pointing to the document, which stays valid until the
  // next write of a timeline in the process; false after reporting, `text`
  // untouched.
  bool writeTimeline(const TimelineDefinitions::TimelineHeader_s& header, const std::vector<PointingBlock>& blocks,
                     const char*& text);
  // The period gets a metadata element: it names a definitions file.
  bool isMTPMetadataAvailable(const TimelineDefinitions::MTPMetadata_s& mtp) const;

private:
  struct Document;
  bool writeHeaderComment(Document& document) const;
  bool writeStatistics(Document& document, const std::vector<PointingBlock>& blocks) const;
  void writeHeaderElement(Document& document, const TimelineDefinitions::TimelineHeader_s& header) const;
  bool writeBody(Document& document, const std::vector<PointingBlock>& blocks) const;
  void writeSegmentMetadata(Document& document, const TimelineDefinitions::MTPMetadata_s& mtp) const;
  bool writeBlock(Document& document, const std::vector<PointingBlock>& blocks, int index, int level) const;
  bool writeBlockList(Document& document, const std::vector<PointingBlock>& blocks) const;

  TimelineHandler& timelineHandler;
  const MessageHandlerIF* messageHandler;
  bool inTimelineMode = false;
  bool writeMtpMapping = false;
  bool writeRelativeTime = false;
  bool isTopLevel = false;
  std::vector<TimelineDefinitions::PtrSegment_s> ptrSegments;
};

}  // namespace sims
