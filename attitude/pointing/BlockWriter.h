#pragma once

// The writer of one block element, shared by the two grammars a block can be
// written in; included by the block writer's sources only.

#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/pointing/XmlOutput.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace sims {

// The context of the error when a block definition's element cannot be written
// to the end.
inline constexpr const char* kBlockClosingContext = "When writing timeline block definition";

// Writes the block element of one pointing block: head, times, GSEP group,
// attitude and metadata. The generic grammar (shared by four missions) and
// the Zorix grammar differ at the points the dialect decides. An element is
// written when the request gave it ("given") or, with writeAllElements, when
// its value exists. Every failure reports its error, the context where there
// is one, then "When writing timeline block definition", and ends the element
// unclosed with false.
class BlockDefinition::BlockWriter {
public:
  enum class Dialect { GENERIC, ZORIX };

  BlockWriter(const BlockDefinition& definition, const PointingBlock& block, std::ostream& os,
              const OutputDefinitions::OutputDefs_s& defs, int vstpNumber,
              std::vector<TimelineDefinitions::PositionError_s> positionErrors, const std::string& indent,
              bool relativeTimes, Dialect dialect);

  bool write();

private:
  using Angle = AngleType_e;
  using Mode = PointingMode_e;
  using MissionMode = MissionPointingMode_e;

  // Block level (BlockWriter.cpp).
  void takeEventName();
  bool gsepGroupChosen() const;
  bool metadataChosen() const;
  bool hgaRequestChosen() const;
  bool mgaRequestChosen() const;
  bool writeGsepGroup();
  bool writeMetadata();
  bool writePositionErrors();
  void writeWheelMomentumTarget();
  void writeSolarArrays();

  // Attitude (BlockAttitudeWriter.cpp).
  bool writeAttitude();
  bool attitudeName(std::string& name);
  bool attitudeHasChildren() const;
  bool writeBoresight(const std::string& indent, const char* missing);
  bool writeYDir();
  // The phase angle in an element named `tag`.
  bool writePhaseAngle(const PhaseAngle_s& pa, bool derived, const std::string& outer, const std::string& inner,
                       const char* tag = "phaseAngle");
  bool derivedPhaseAngleInOwnElement() const;
  const char* fixedPowerOptimisedKeyword() const;
  void writeTargetOffset();
  bool writeTarget();

  // Offsets (BlockOffsetWriter.cpp).
  bool writeOffsetAxes();
  bool writeOffsetAngles();
  bool writeOffsetStartTime(const char* kind, bool relativeCapable);
  void writeRaster();
  void writeScan();
  void writeCustom();

  // Shared pieces.
  bool given(bool flag) const { return flag || all; }
  bool fail(const std::string& error);
  bool fail(const std::string& error, const std::string& context);
  // The definition at its role's name; false when it is missing (reported as
  // `missing`) or could not be written.
  template <class Definition>
  bool writePart(const std::unique_ptr<Definition>& part, const char* name, const std::string& indent,
                 const std::string& missing);
  bool writeTimeElement(const std::string& indent, double time, const char* tag);
  bool absoluteDate(double time, std::string& date) const;
  // indent, <tag units="...">, then each value followed by the value spacing,
  // and the closing tag.
  void writeList(const std::string& indent, const char* tag, const char* units, const std::vector<double>& values);
  void writeList(const std::string& indent, const char* tag, const char* units, const std::vector<std::string>& values);
  void writeNumber(const std::string& indent, const char* tag, double value, const char* units);
  void writeText(const std::string& indent, const char* tag, const std::string& value);
  void writeFlag(const std::string& indent, const char* tag, bool value);

  const BlockDefinition& d;
  const DefinedFlags_s& flags;
  std::ostream& os;
  const OutputDefinitions::OutputDefs_s& defs;
  const int vstpNumber;
  const std::vector<TimelineDefinitions::PositionError_s> positionErrors;
  const bool relativeTimes;
  const Dialect dialect;
  const bool all;
  double startTime = 0.0;
  double endTime = 0.0;
  ReferenceTime_s refTimes;
  std::string eventName;
  // The block's line, its children's and the metadata's levels.
  const std::string i0;
  const std::string i1;
  const std::string im;
  const std::string im1;
  const std::string im2;
  // The attitude element's line and its two inner levels.
  std::string ia;
  std::string ia1;
  std::string ia2;
};

}  // namespace sims
