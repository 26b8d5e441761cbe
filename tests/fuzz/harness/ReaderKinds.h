#pragma once

#include <memory>

#include "tests/fuzz/harness/Readers.h"

// The kinds of readers the targets are made of; the table of targets
// (Readers.cpp) says which kind each target is and with what files.
namespace qent_fuzz {

// A chain of include files in the input's folder, for inputs that follow
// includes: "<stem>0<ext>" ... each holding `statement` naming the next ("{}").
struct IncludeChain {
  const char* stem = nullptr;
  const char* ext = nullptr;
  const char* statement = nullptr;
};

// An input of the experiment engine: the file of the session it replaces,
// the session's instrument timeline, the chain its includes may follow, and
// the fixtures (repository paths) that replace the session's configuration,
// descriptions and event definitions when the input needs others.
struct ExperimentInput {
  const char* file;
  const char* timeline;
  IncludeChain chain;
  const char* configuration = nullptr;
  const char* descriptions = nullptr;
  // The session's observation definitions and event file (names in the
  // folder), for inputs whose seeds define other experiments or events.
  const char* observations = "observations.def";
  const char* events = "eclipses.evf";
  const char* eventDefinitions = nullptr;
  // After the timeline, the pointing file "camera.ptr" is read with the
  // attitude files it names (custom and GSEP), which no session reads: the
  // engine refuses pointing files in timelines.
  bool pointing = false;
};
std::unique_ptr<Reader> makeExperimentReader(const ExperimentInput& input);

// An input of the attitude engine: the file of the session it replaces, the
// pointing dialect ("generic", "qyrante", "taquole", "zorix", or "kul", which
// only the attitude module itself selects), and the timeline the session
// names (the demo's request "ptr.xml", or a JSON segment timeline).
struct AttitudeInput {
  const char* file;
  const char* dialect;
  const char* timeline;
};
std::unique_ptr<Reader> makeAttitudeReader(const AttitudeInput& input);

// Readers reached through their module's own entry point.
std::unique_ptr<Reader> makeSessionFileReader();
std::unique_ptr<Reader> makeAttitudeScheduleReader();
std::unique_ptr<Reader> makeMdbReader();
std::unique_ptr<Reader> makePlanningPeriodsReader();
std::unique_ptr<Reader> makePlanningPeriodMapReader();
std::unique_ptr<Reader> makeMetaKernelReader();
std::unique_ptr<Reader> makeMinSlewReader();
std::unique_ptr<Reader> makeCommitRecordReader();

}  // namespace qent_fuzz
