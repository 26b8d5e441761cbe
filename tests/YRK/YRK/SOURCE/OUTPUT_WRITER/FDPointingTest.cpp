// Which pointing requests have a block form in the operations centre's
// request format, and where a request lies against the output window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDPointing.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "tests/YRK/support/ReaderFixture.h"

namespace {

// PLAIN reads an empty configuration file, so the defaults hold; KIB and XRB each switch one
// format setting on.
enum Format { PLAIN, KIB, XRB };

// Holds one timeline entry whose pointers lead to the other members, so a test changes def, event
// or timeEntry in place and the next check on entry sees it.
class FDPointingTest : public yrk_test::ReaderFixture {
 protected:
  // The base request is timed: it starts at 50, lasts 60 and so ends at 110. The event is prepared
  // here but stays unattached until asEventRelative.
  void SetUp() override {
    def.durationGiven = 1;
    def.duration = 60;
    def.request.mode = PTR_MODE_INERT;
    def.request.pointingAxis = PH_AXIS_Z;
    timeEntry.time = 50;
    entry.entryKind = IR_POINTING_ENTRY;
    entry.timeKind = IR_TIME_ENTRY;
    entry.timeEntry = &timeEntry;
    entry.pointingDef = &def;
    event.kind = IR_COUNTED_EVENT;
  }
  void TearDown() override {
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    // The other tests of this program expect no configuration file read.
    CRConfigFileLoaded = 0;
    CRFileNameSet = 0;
    CRBaseDirectorySet = 0;
    // The window test sets these globals. Left set, they would clip the requests of whichever test
    // runs next.
    IRVOXAFDStartDefined = IRVOXAFDEndDefined = 0;
    IRVOXAFDStartHasEvent = IRVOXAFDEndHasEvent = 0;
    IRVOXAFDStartIsResolved = IRVOXAFDEndIsResolved = 0;
  }
  // Reads the configuration afresh for one case. Cleanup and defaults come first so that a format
  // switched on by the previous case does not stay on. ASSERT_LE needs a void function and leaves
  // only this one: the loop in the caller goes on after a failure.
  void useFormat(Format format) {
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    write("fd.cfg", format == KIB   ? "Setting: USE_KIB_PTR_FORMAT ON\n"
                    : format == XRB ? "Setting: USE_XRB_PTR_FORMAT ON\n"
                                    : "");
    ConfigReaderSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetFileName("fd.cfg");
    // Units are not loaded here: their warnings do not matter.
    ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_WARNING) << allLines();
  }
  // Changes the kind and the pointer together. The time entry is nulled so that a check still
  // reading it cannot pass on the old time of 50.
  void asEventRelative() {
    entry.timeKind = IR_EVENT_ENTRY;
    entry.timeEntry = nullptr;
    entry.eventEntry = &event;
  }

  IRTimeEntry_t timeEntry{};
  IREventEntry_t event{};
  IRPointingDef_t def{};
  IRTimelineEntry_t entry{};
};

// One request, the format it is held against and the expected answer. The change is applied to a
// zeroed inertial request, not to the one from SetUp, so it has to set each field the case depends
// on.
struct RequestCase {
  const char* what;
  Format format;
  std::function<void(PTRRequest_t&)> change;
  YRKBool_t compatible;
};

// Stores the vector as given, without normalising it. The length matters to the cases: a warm-up
// with (0, 0, 1) has a block form, one with (0, 0, 2) has none.
void user(PTRRequest_t& r, double x, double y, double z) {
  r.pointingAxis = PH_AXIS_USER;
  r.pointingAxisVector[0] = x;
  r.pointingAxisVector[1] = y;
  r.pointingAxisVector[2] = z;
}

// The size of the target is not known from a char pointer, so the field passed must hold at least
// PTR_LABEL_SIZE characters.
void object(char* field, const char* name) { YRKSafeStrCopy(field, PTR_LABEL_SIZE, name); }

// Shared by two cases so that only the format differs between them: this same request is refused
// in PLAIN and accepted in KIB.
void earthWithHGA(PTRRequest_t& r) {
  r.inertialTargetKind = 2;
  object(r.inertialObject, "EARTH");
  r.objectToBePointedGiven = 1;
  object(r.objectToBePointed, "HGA");
}

TEST_F(FDPointingTest, RequestsHaveABlockFormOnlyWhereTheFormatHoldsThem) {
  const RequestCase cases[] = {
      {"inertial RA and DEC", PLAIN, [](PTRRequest_t&) {}, 1},
      {"velocity", PLAIN, [](PTRRequest_t& r) { r.mode = PTR_MODE_VELOCITY; }, 0},
      {"mode code 14", PLAIN, [](PTRRequest_t& r) { r.mode = 14; }, 0},
      {"Earth", PLAIN, [](PTRRequest_t& r) { r.inertialTargetKind = 2; object(r.inertialObject, "EARTH"); }, 1},
      {"Mars", PLAIN, [](PTRRequest_t& r) { r.inertialTargetKind = 2; object(r.inertialObject, "MARS"); }, 0},
      {"Earth with HGA, plain", PLAIN, earthWithHGA, 0},
      {"Earth with HGA, KIB", KIB, earthWithHGA, 1},
      {"Earth without HGA, KIB", KIB, [](PTRRequest_t& r) { r.inertialTargetKind = 2; object(r.inertialObject, "EARTH"); }, 0},
      // A target the format has no form for keeps the Z axis.
      {"warm-up, axis (0, 0, 1)", PLAIN, [](PTRRequest_t& r) { r.mode = PTR_MODE_WARMUP; user(r, 0, 0, 1); }, 1},
      {"warm-up, axis (0, 0, 2)", PLAIN, [](PTRRequest_t& r) { r.mode = PTR_MODE_WARMUP; user(r, 0, 0, 2); }, 0},
      {"axis along +Y", PLAIN, [](PTRRequest_t& r) { user(r, 0, 1, 0); }, 0},
      {"axis along -Y", PLAIN, [](PTRRequest_t& r) { user(r, 0, -2, 0); }, 0},
      {"axis along +Y with an up vector", PLAIN,
       [](PTRRequest_t& r) {
         // The same axis without an up vector is refused in the cases above. The up vector becomes
         // (0, 0, 1), as the request starts zeroed, and turns the answer to 1.
         user(r, 0, 1, 0);
         r.upVectorGiven = 1;
         r.upVector[2] = 1;
       },
       1},
      {"axis along +Y with a reference axis", PLAIN,
       [](PTRRequest_t& r) {
         // A reference axis, here (1, 0, 0), lifts the refusal of the Y axis just as an up vector
         // does.
         user(r, 0, 1, 0);
         r.refAxisGiven = 1;
         r.refAxis[0] = 1;
       },
       1},
      {"axis near Y", PLAIN, [](PTRRequest_t& r) { user(r, 0.1, 1, 0); }, 1},
      {"track distance", PLAIN, [](PTRRequest_t& r) { r.crossTrackDistance = 5; }, 0},
      {"roll fixed", PLAIN, [](PTRRequest_t& r) { r.rollMode = 1; }, 0},
      {"nadir, spacecraft angle, plain", PLAIN, [](PTRRequest_t& r) { r.mode = PTR_MODE_NADIR; r.crossScAngle = 2; }, 1},
      {"nadir, track angle, plain", PLAIN, [](PTRRequest_t& r) { r.mode = PTR_MODE_NADIR; r.alongTrackAngle = 2; }, 0},
      {"nadir, one track angle, KIB", KIB,
       [](PTRRequest_t& r) {
         // KIB takes one track angle along with the camera alignment. The next case differs only
         // in a second non-zero angle, and that alone makes the answer 0.
         r.mode = PTR_MODE_NADIR;
         r.rollMode = PH_ROLL_ALIGN_CAMERA;
         r.alongTrackAngle = 2;
       },
       1},
      {"nadir, both track angles, KIB", KIB,
       [](PTRRequest_t& r) {
         r.mode = PTR_MODE_NADIR;
         r.rollMode = PH_ROLL_ALIGN_CAMERA;
         r.alongTrackAngle = 2;
         r.crossTrackAngle = 1;
       },
       0},
      {"pitch, plain", PLAIN, [](PTRRequest_t& r) { r.pitch = 3; }, 1},
      {"pitch, XRB", XRB, [](PTRRequest_t& r) { r.pitch = 3; }, 0},
      {"spiral", PLAIN, [](PTRRequest_t& r) { r.spiralGiven = 1; }, 0},
      {"computed slew path", PLAIN, [](PTRRequest_t& r) { r.slewPath = 3; }, 0},
      {"limb angle, power optimised", PLAIN, [](PTRRequest_t& r) { r.mode = PTR_MODE_LIMB; r.limbKind = 3; }, 0},
      {"limb angle, aligned to the limb", PLAIN,
       [](PTRRequest_t& r) {
         // Differs from the case before only in the roll mode, which shows that the limb angle
         // itself is not what is refused.
         r.mode = PTR_MODE_LIMB;
         r.limbKind = 3;
         r.rollMode = PH_ROLL_ALIGN_LIMB;
       },
       1},
      {"limb latitude without reference body", PLAIN, [](PTRRequest_t& r) { r.mode = PTR_MODE_LIMB; }, 0},
      {"reference body of an inertial request", PLAIN, [](PTRRequest_t& r) { r.refBodyGiven = 1; object(r.refBody, "MARS"); }, 0},
  };
  for (const RequestCase& c : cases) {
    useFormat(c.format);
    def.request = PTRRequest_t{};
    def.request.mode = PTR_MODE_INERT;
    c.change(def.request);
    // Neither 0 nor 1, so that finding 0 later proves the check wrote the flag. For refused
    // requests the flag is not looked at.
    YRKBool_t skip = 5;
    EXPECT_EQ(OWPTRCheckVOXAFD(&entry, &skip, 0), c.compatible) << c.what;
    if (c.compatible != 0) {
      EXPECT_EQ(skip, 0) << c.what;
    }
  }
  // A query does not hold the computed slew path against the request.
  def.request = PTRRequest_t{};
  def.request.mode = PTR_MODE_INERT;
  // The format in force is still that of the last case, PLAIN. The same request gets 0 from the
  // full check and 1 from the query.
  def.request.slewPath = 3;
  EXPECT_EQ(OWPTRCheckVOXAFD(&entry, nullptr, 0), 0);
  EXPECT_EQ(OWPTRIsVOXAFDCompatible(&entry), 1);
}

// Each step builds on the state left by the one before, so the order matters: the duration stays
// absent to the end, and from asEventRelative on it is the partner that closes the request.
TEST_F(FDPointingTest, TimingOfEventRelativeRequests) {
  IRPointingDef_t start{};
  def.durationGiven = 0;
  EXPECT_EQ(OWPTRCheckVOXAFD(&entry, nullptr, 0), 0);  // a timed request needs its duration
  EXPECT_EQ(OWPTRIsVOXAFDCompatible(&entry), 1);        // unless only asked
  asEventRelative();
  def.partner = &start;  // closed by an END request
  // Start and end share one event object, so changing its kind below changes it for both.
  def.partnerEvent = &event;
  EXPECT_EQ(OWPTRCheckVOXAFD(&entry, nullptr, 0), 1);
  event.kind = IR_GENERIC_EVENT;
  EXPECT_EQ(OWPTRCheckVOXAFD(&entry, nullptr, 0), 0);  // the event must be counted
  event.kind = IR_COUNTED_EVENT;
  // The END request is written with its START request.
  def.requestKind = IR_POINTING_END;
  // Reset to 0 so that the 1 expected next has to come from the check. The END request counts as
  // compatible, yet is marked to be skipped.
  YRKBool_t skip = 0;
  EXPECT_EQ(OWPTRCheckVOXAFD(&entry, &skip, 0), 1);
  EXPECT_EQ(skip, 1);
  entry.timeKind = IR_TIME_ENTRY;
  entry.timeEntry = &timeEntry;
  EXPECT_EQ(OWPTRCheckVOXAFD(&entry, &skip, 0), 0);
}

TEST_F(FDPointingTest, TheOutputWindowClipsOnlyKnownTimes) {
  IRVOXAFDStartDefined = 1;
  // Equal to the end of the request, 50 + 60, to pin down the boundary: a request that only
  // touches the window start lies outside.
  IRVOXAFDStartTime = 110;  // the request runs from 50 to 110
  IRVOXAFDEndDefined = 1;
  IRVOXAFDEndTime = 80;
  YRKBool_t afterEnd = 5;
  EXPECT_EQ(OWCheckFDEndTime(&entry, &def, 0, &afterEnd), 1);  // it ends at the window start
  EXPECT_EQ(afterEnd, 1);                                        // and after the window end
  // Half a second before the end at 110 is enough to keep the request. With 1 as third argument
  // the start at 50 is what counts, and that is too early.
  IRVOXAFDStartTime = 109.5;
  EXPECT_EQ(OWCheckFDEndTime(&entry, &def, 0, &afterEnd), 0);
  EXPECT_EQ(OWCheckFDEndTime(&entry, &def, 1, &afterEnd), 1);  // its start lies before the window start
  EXPECT_EQ(afterEnd, 0);
  // An unresolved window start, or request time, never clips.
  IRVOXAFDStartHasEvent = 1;
  EXPECT_EQ(OWCheckFDEndTime(&entry, &def, 1, &afterEnd), 0);
  // Made usable again, so that the next 0 can only come from the request's own event, which has no
  // execution time yet.
  IRVOXAFDStartHasEvent = 0;
  asEventRelative();
  EXPECT_EQ(OWCheckFDEndTime(&entry, &def, 1, &afterEnd), 0);
  EXPECT_EQ(afterEnd, 0);
  // Resolved: the end without duration is the resolved END request's event.
  event.hasExecutionTime = 1;
  event.executionTime = 100;
  IREventEntry_t endEvent{};
  endEvent.hasExecutionTime = 1;
  endEvent.executionTime = 105;
  // An end taken from the duration would be 100 + 60 = 160, past the window start at 109.5. The
  // partner's 105 lies before it, hence 1, and after the window end at 80, hence afterEnd.
  def.durationGiven = 0;
  def.partnerEvent = &endEvent;
  EXPECT_EQ(OWCheckFDEndTime(&entry, &def, 0, &afterEnd), 1);
  EXPECT_EQ(afterEnd, 1);
}

}  // namespace
