#pragma once

#include "attitude/xml/FDXmlParser.h"

#include <memory>
#include <string>
#include <vector>

namespace sims {

class ExtEventTimeline;

// The pointing request grammar of the Taq mission (mission setup TAQUOLE):
// pointing definitions documents (PDXV), predefined blocks, request
// timelines ("prm" with header, ICD version check, segments, VSTP numbers and
// include files) and single blocks. Its blocks are OBS, SLEW, NADIR_SLEW or
// references to predefined blocks; its attitudes are seven mission pointing
// modes (inertial, Sun tracking with or without a fixed roll, occultation,
// nadir power optimised, yaw suspension and ground track), with offset
// angles on the axes a and b. Times may be relative to external events.
//
// Every reader returns true when nothing went wrong; otherwise it has
// reported why (errors with file and line, then context lines innermost
// first). The readers of one block share the per-block state of the base.
class FDXmlParserTaq : public FDXmlParser {
public:
  // A duration below this (seconds) counts as zero.
  static constexpr double TIME_ZERO_MARGIN = ZERO_DURATION_MARGIN;
  // The id of an object the environment does not know.
  static constexpr int UNKNOWN_OBJECT = -1;

  FDXmlParserTaq(const ModuleRegistryIF* registry, FDXmlParser* parent);
  ~FDXmlParserTaq() override;

  // ---- Entry operations ----
  bool parsePDXVData(const char* text, ParseType_e context) override;
  // Looks the objects MARS, SUN and EARTH up in the environment first.
  bool parsePTRData(const char* text, ParseType_e context, ParseOption_e option) override;
  // An empty text is refused: it holds no block for the definition.
  bool parseSingleBlock(const char* text, BlockDefinition& definition) override;

  // ---- Request document and blocks ----
  bool parsePRMNode(const XmlNode* node);
  bool parseBlockDef(const XmlNode* node, BlockDefinition& definition) override;
  // The "direction" of a NADIR_SLEW block; no value is accepted and the slew type stays.
  bool parseNadirSlewBlock(const XmlNode* node, BlockReference::SlewType_e& type);
  bool parseAttitude(const XmlNode* node, BlockDefinition& definition);
  bool parseMetadata(const XmlNode* node, BlockDefinition& definition);
  bool parsePlanning(const XmlNode* node, BlockDefinition& definition);
  // Appends each epoch relative to the block start.
  bool parseWolTimesNode(const XmlNode* node, std::vector<double>& epochs);
  bool setBehaveLikeSlew(const XmlNode* node, BlockDefinition& definition, bool& error);

  // ---- The general phase-angle element and default phase angles ----
  // No element of this grammar hands one over.
  bool parsePhaseAngle(const XmlNode* node, BlockDefinition& definition);
  // Power optimised, +Y, 90 degrees, marked as an implicit default.
  static bool setDefaultPhaseAngle(BlockDefinition& definition);
  static bool setDefaultDerivedPhaseAngle(BlockDefinition& definition);

  // ---- Pointing modes of an "attitude" element ----
  bool parsePointingMode(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingIntertial(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingSunTracking(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingSunTrackingFixRoll(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingOccultation(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingNadirPowerOptimised(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingNadirYawSusp(const XmlNode* node, BlockDefinition& definition);
  bool parsePointingNadirGroundTrack(const XmlNode* node, BlockDefinition& definition);
  bool parseInertialPhaseAngle(const XmlNode* node, BlockDefinition& definition);
  bool parsePhaseAngleAlign(const XmlNode* node, DirectionDefinition& scAxis, DirectionDefinition& inertialAxis);

  // ---- Azimuth, fixed-roll and real-value nodes ----
  bool parseSunTrackingAziNode(const XmlNode* node, BlockDefinition& definition);
  bool parseOccultationAziNode(const XmlNode* node, BlockDefinition& definition);
  bool parseAziNode(const XmlNode* node, BlockDefinition& definition);
  bool parseNadirYawSuspAziNode(const XmlNode* node, BlockDefinition& definition);
  bool parseNadirGroundTrackAziNode(const XmlNode* node, BlockDefinition& definition);
  bool parseSunTrackingFixRollNode(const XmlNode* node, BlockDefinition& definition);
  bool parseSunTrackingFixRollRelTimeNode(const XmlNode* node, BlockDefinition::TimeRef_e& timeRef,
                                          double& relativeTime);
  bool setSunTrackingFixRoll(double relativeTime, BlockDefinition::TimeRef_e timeRef,
                             BlockDefinition::RefType_e refType, double azimuth, double height,
                             BlockDefinition& definition);
  // A real value whose element also carries a "ref" attribute.
  bool parseRealValueFixRoll(const XmlNode* node, UnitType_e unitType, double& value) const;
  // The sphere of radius 3397.52 km about the environment's target body, in its frame.
  SurfaceDefinition getMarsSurface() const;
  bool setDefaultBoresight(BlockDefinition& definition);
  bool getDefaultInertialTarget(DirectionDefinition& direction);
  bool getDefaultTrackTarget(PositionDefinition& position);

  // ---- Offset angles on the axes a and b ----
  bool parseOffsetAngles(const XmlNode* node, BlockDefinition& definition);
  // Spacecraft +X, marked as a default.
  bool setDefaultOffsetRefAxis(BlockDefinition& definition);

  // The environment ids of MARS, SUN and EARTH of the last parsePTRData.
  int getMarsObjectId() const { return marsObjectId; }
  int getSunObjectId() const { return sunObjectId; }
  int getEarthObjectId() const { return earthObjectId; }

protected:
  std::unique_ptr<FDXmlParser> createIncludeParser() override;

private:
  static const RequestRules_s& requestRules();
  void lookUpObjectIds();
  // The position of a named object, refused with an error at the line when
  // the environment does not know it.
  bool objectPosition(int id, const char* name, int line, PositionDefinition& position) const;
  PositionDefinition spacecraftPosition() const;
  // The mode's target: the position of the object, tracked.
  bool setTrackedObject(int id, const char* name, const XmlNode* attitude, BlockDefinition& definition) const;
  bool setNadirBoresight(BlockDefinition& definition) const;
  // A pointing mode that reads a "boresight" element: the mission mode, the
  // element check, the tracked Sun, the boresight, the mode's own children
  // (by the reader given), then the offsets when the mode has them.
  template <class ReadOwnChildren>
  bool readBoresightMode(const XmlNode* node, BlockDefinition& definition, BlockDefinition::MissionPointingMode_e mode,
                         const SubDefList& ownChildren, bool tracksSun, bool hasOffsets, ReadOwnChildren readOwn);
  bool readOffsets(const XmlNode* node, BlockDefinition& definition);
  // The azimuth of the element and the phase angle it sets: the spacecraft
  // axis aligned (or inversely aligned) with the second direction.
  bool setAzimuthPhaseAngle(const XmlNode* node, const DirectionDefinition& scAxis, const DirectionDefinition& second,
                            bool inverted, BlockDefinition& definition);
  bool readConfiguredDuration(ConfigDefinitions::ParameterID_e id, const char* name, double& duration) const;
  StartTimeRead_e readCompositeStartTime(const XmlNode* node, double& relative);

  ExtEventTimeline* extEventTimeline;
  double blockEndTime = 0.0;
  int marsObjectId = UNKNOWN_OBJECT;
  int sunObjectId = UNKNOWN_OBJECT;
  int earthObjectId = UNKNOWN_OBJECT;
};

}  // namespace sims
