#pragma once

#include "attitude/toolkit/KernelReadBack.h"
#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/model/AttitudeProfileList.h"
#include "outputfile/OutputFile.h"
#include "attitude/spice/CKMetadata.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sims {

class ModuleRegistryIF;
class SPICEWrapperIF;

// Writes attitude profile lists into CK kernels (type 5 or 6, chosen by the
// parameter AG_GENCKDATATYPE): the spacecraft attitude, the medium-gain
// antenna (boom and dish) and the solar arrays (plus and minus wing). The
// lists are sampled at a fixed step; sample times become encoded
// spacecraft-clock ticks. Each profile is one segment (type 5) or
// mini-segment (type 6), cut where its rotation jumps between two samples and
// where its rate changes abruptly at a sample; each piece is written with the
// degree, and for the spacecraft the subtype, whose reads stay on the arc
// between its samples (CKInterpolation.h).
class SPICEAttitudeData : private MessageHandlerIF, private ConfigHandlerIF {
public:
  explicit SPICEAttitudeData(const ModuleRegistryIF* registry);
  ~SPICEAttitudeData();

  void cleanup();
  // Refuses an empty list, a list without a positive span and a list with gaps.
  bool setProfileList(const AttitudeProfileList& list);
  void setCommentsFile(const std::string& name) { commentsFile = name; }
  void setPTRFilename(const std::string& name) { ptrFilename = name; }
  void setPTRContent(const std::string& text) { ptrContent = text; }

  // Seconds per tick of the clock (1 / its second modulus).
  bool getSclkRate(std::int64_t clockId, double& rate) const;
  bool getFrameId(const char* name, std::int64_t& id) const;
  ck_data_type_e getCKDataType() const;
  bool checkCKParameters(std::int64_t scId, std::int64_t clockId, double step) const;
  bool checkInstrumentParameters(std::int64_t frameId, const std::string& refFrame) const;

  // Writes the stored profiles into an open kernel, which stays open. A start
  // or end of 0 means that of the stored profiles.
  bool writeToKernel(std::int64_t handle, std::int64_t scId, std::int64_t clockId, std::int64_t frameId,
                     const char* refFrame, double step, bool withRates, double start, double end);
  bool writeProfilesToCK5(std::int64_t handle, std::int64_t clockId, std::int64_t frameId, const char* refFrame,
                          double step, bool withRates, double start, double end);
  bool writeProfilesToCK6(std::int64_t handle, std::int64_t clockId, std::int64_t frameId, const char* refFrame,
                          double step, bool withRates, double start, double end);
  bool writeMetaData(std::int64_t handle, const CKMetadata& metadata);

  bool generateScCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId, std::int64_t frameId,
                        const std::string& refFrame, double step, bool withRates, double start, double end);
  bool generateMgaCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId, std::int64_t boomId,
                         const std::string& boomRefFrame, std::int64_t dishId, const std::string& dishRefFrame,
                         const AttitudeProfileList& boomList, const AttitudeProfileList& dishList, double step,
                         double start, double end);
  bool generateSaCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId, std::int64_t plusId,
                        const std::string& plusRefFrame, std::int64_t minusId, const std::string& minusRefFrame,
                        const AttitudeProfileList& plusList, const AttitudeProfileList& minusList, double step,
                        double start, double end);

  bool loadSpiceKernels(const std::string& file);
  bool unloadSpiceKernels(const std::string& file);

private:
  // The samples of one profile overlap, or of one piece of it: encoded ticks,
  // packets and the samples' times, and the subtype and degree the piece is
  // written with (`chooseInterpolations`). A held piece bridges a jump (see
  // RotationJumps.h): its two samples, the jump's, both hold the later one's
  // attitude, and it is written with degree 1.
  struct Samples {
    std::vector<double> ticks;
    std::vector<double> packets;
    std::vector<double> times;
    bool held = false;
    int subtype = 1;
    int degree = 9;
    int count() const { return static_cast<int>(ticks.size()); }
  };
  // Calls `segment(pieces)` for each visited profile: its samples cut at the
  // rotation's jumps (`splitAtJumps`), in time order.
  template <class Segment>
  bool sampleProfiles(std::int64_t clockId, double step, bool withRates, double start, double end, Segment segment);
  // How a sample's time becomes a whole clock tick: the nearest one, or, at
  // the first and the last instant of the requested period, the tick at or
  // before and the one at or after it, so that the kernel covers the period
  // to its borders (a nearest tick lies up to half a tick inside it).
  enum class TickRounding { Nearest, Down, Up };
  // Samples [s, e] of the profile `own`; its last sample is own's value where
  // the next profile does not continue it. `periodStart` and `periodEnd`: s
  // and e are the borders of the requested period.
  bool sampleOverlap(double s, double e, std::int64_t clockId, double step, bool withRates, AttitudeProfile& own,
                     Samples& samples, bool periodStart, bool periodEnd);
  bool addSample(double t, std::int64_t clockId, bool withRates, Samples& samples, bool isLast,
                 AttitudeProfile& own, TickRounding rounding);
  // The pieces of at least two samples between the jumps, and a held piece
  // over each jump, in time order: no interpolation runs across a jump, and
  // every time of the overlap stays covered.
  std::vector<Samples> splitAtJumps(const Samples& samples, bool withRates, AttitudeProfile& own);
  // Each piece cut at the samples where the rotation's rate changes abruptly
  // (`isRateChange`, RotationJumps.h) and where it comes to rest or starts
  // from rest (`isRestChange`), the parts sharing the sample there: no
  // interpolation window straddles a start, a stop or a reversal, and a
  // rotation at rest reads its rest. A step rests where its two samples, the
  // run's own steps between them and its attitude halfway lie within
  // `kRestDeg` of each other (`own`: two equal samples of a unit that turns
  // out and back between them are no rest).
  std::vector<Samples> splitAtRateChanges(std::vector<Samples> pieces, bool withRates, AttitudeProfile& own);
  // The largest angle (degrees) between the sample `i` of `piece` (packets
  // of `size`) and the run's own rotation up to the next sample.
  double ownTurnBetween(AttitudeProfile& own, const Samples& piece, std::size_t i, std::size_t size);
  // The pieces cut again into the stretches whose reads stay on the arc
  // between their samples, each with its interpolation
  // (`ckinterpolation::chooseInterpolations`), `own` being the profile the
  // pieces were sampled from; the stretches share their end samples.
  std::vector<Samples> chooseInterpolations(std::vector<Samples> pieces, bool withRates, AttitudeProfile& own);
  // The attitude of `profile`, or of the stored list when it is null, at t:
  // in a unit kernel, between two of the run's steps, kept on the arc between
  // their rotations (`unitStepsOnTheirArcs`).
  AttitudeValue sampledValue(AttitudeProfile* profile, double t, AttitudeProfile::ValueType_e type);
  bool writeCK5Segment(std::int64_t handle, std::int64_t frameId, const char* refFrame, double rate,
                       const Samples& piece);

  // The whole-file writing shared by the three generators.
  struct UnitFrame {
    std::int64_t id;
    const std::string* refFrame;
  };
  // Opens a new kernel under the output's temporary name (the target's name
  // as its internal file name) and writes its comment area.
  bool openKernelWithComments(qent::HandedOutputFile& output, CKMetadata& metadata, std::int64_t& handle);
  // Closes the kernel; when `written`, puts it in place if it is whole.
  bool finishKernel(qent::HandedOutputFile& output, std::int64_t handle, bool written);
  // How the kernel output of `file` reports that it cannot be written.
  qent::WriteReporter kernelReporter() const;
  bool prepareMetadata(const std::string& templateText, std::int64_t scId, CKMetadata& metadata);
  bool generateUnitCKFile(const std::string& file, std::int64_t scId, std::int64_t clockId, bool solarArrays,
                          const UnitFrame frames[2], const AttitudeProfileList* lists[2], double step, double start,
                          double end);
  bool wrapperMissing() const;
  void closeKernel(std::int64_t handle) const;
  void reportToolkitFailure(const std::string& text) const;
  // A toolkit call that writes into the kernel (a segment, a comment line)
  // failed: the kernel could not be written, unlike one whose samples the
  // toolkit could not convert.
  void reportKernelWriteFailure(const std::string& text);

  const SPICEWrapperIF* wrapper;
  AttitudeProfileList profiles;
  double profilesStart;
  double profilesEnd;
  bool profilesSet;
  std::string commentsFile;
  std::string ptrFilename;
  std::string ptrContent;
  // Since the kernel being written was opened.
  bool kernelWriteFailed = false;
  // What the kernel being written was handed, and its name as the toolkit
  // was given it: it is put in place only when it reads back as written.
  WrittenKernel handedToToolkit{WrittenKernel::Kind::ck};
  std::string kernelToolkitName;
  // While an antenna or solar-array kernel is written: its lists hold one
  // sample per step of the run, and a kernel sample between two steps stays
  // on the arc between theirs (the list's own interpolation, a cubic through
  // four steps, swings beyond both where a unit starts to turn).
  bool unitStepsOnTheirArcs = false;
};

}  // namespace sims
