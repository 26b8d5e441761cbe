/*
 * Checks the text that the handler writes for its configuration and for computed event windows.
 * Each test loads definitions into an EventModule, lets the handler dump into a string stream and
 * compares the outcome with literal text. The configuration dump nests the dumps of directions,
 * objects and surfaces, so the test compares the handler's own lines first and then looks for a
 * few nested ones. Window results are made by hand instead of computed, which leaves the layout as
 * the only thing under test.
 */
#include "tests/attitude/events/EventModule.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace qent_test;

// Splits at newlines and drops them. A newline at the end of the text adds no empty line, whereas
// an empty line in the middle is kept.
Lines splitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The dump's own lines; the definitions' dumps (six blanks and more) are
// theirs and are left out here.
Lines ownLines(const std::string& text) {
  Lines own;
  for (const std::string& line : splitLines(text)) {
    // Compares the first six characters at most. A line shorter than that cannot match and is
    // kept, as are the lines indented by three blanks.
    if (line.compare(0, 6, "      ") != 0) own.push_back(line);
  }
  return own;
}

TEST(EventDumps, EmptyConfiguration) {
  EventModule module;
  std::ostringstream out;
  // Nothing has been loaded yet, so the dump has to cope with a handler that holds neither a
  // default surface nor events.
  module.handler->dumpEventConfig(out);
  EXPECT_EQ(out.str(), "No default surface defined\nNo event definitions found\n");

  ASSERT_TRUE(module.load("<event name='One' type='TOTAL_BODY_RATE'/>"));
  // The stream is used again, and without clearing it the second dump would follow the first. The
  // expected text also fixes the singular form for one definition and shows both countings: event
  // 1 has index 0.
  out.str("");
  module.handler->dumpEventConfig(out);
  EXPECT_EQ(out.str(),
            "No default surface defined\nFound 1 event definition\nEvent: 1 (index = 0)\n"
            "   Name             = One\n   Type             = TOTAL_BODY_RATE\n"
            "   Aggregate        = FALSE\n   Inverted         = FALSE\n   Get profile      = FALSE\n");
}

// One document with a default surface, six events and an aggregate, chosen so that the lines that
// depend on the kind or on optional elements each appear at least once.
TEST(EventDumps, ConfigurationDumpShowsWhatTheFileSet) {
  EventModule module;
  // Some values change between the document and the dump: the minimum of -60 min is stored wrapped
  // and printed as 1380, while the maximum of 100 lies within the day and stays. The aggregate
  // counts as one definition, which makes seven.
  ASSERT_TRUE(module.load(
      marsSurface("defaultSurface") + "\n" +
      "<event name='Local' type='TARGET_LOCAL_TIME'><outputUnit>min</outputUnit><minValue>-60</minValue>"
      "<maxValue>100</maxValue><threshold>2.5</threshold><timeStep units='sec'>30</timeStep>"
      "<getProfile>true</getProfile><inverted>true</inverted>" +
      marsSurface() + "</event>\n" +
      "<event name='Fov' type='PARTIAL_OBJ_IN_FOV'><fovType>rectangular</fovType><width units='deg'>2</width>"
      "<height units='deg'>1.5</height><object ref='SUN'/></event>\n"
      "<event name='Heat' type='THERMAL_CONSTRAINT'><thermalType>ZX</thermalType><minSunAngle "
      "units='deg'>10</minSunAngle>"
      "<minInclusive>true</minInclusive><maxSunAngle units='deg'>20</maxSunAngle><maxInclusive>false</maxInclusive>"
      "</event>\n"
      "<event name='Point' type='FULL_OBJ_IN_FOV'><fovType>circular</fovType><diameter units='deg'>3</diameter>"
      "<object><position frame='IAU_MARS'><x units='km'>3400</x><y units='km'>0</y><z units='km'>0</z></position>"
      "<origin ref='MARS'/></object></event>\n"
      "<event name='Azimuth' type='TARGET_AZIMUTH'>" +
      direction("target", "EME2000", 1, 0, 0) + "</event>\n" +
      "<event name='Panel' type='PANEL_SAA'><panelType>normal</panelType>" + direction("panelNormal", "SC", 0, 1, 0) +
      "</event>\n" +
      "<eventAggregate name='Any' type='FULL_OBJ_IN_FOV'><fovType>circular</fovType><diameter units='deg'>3</diameter>"
      "<object ref='SUN,EARTH'/></eventAggregate>"));
  std::ostringstream out;
  module.handler->dumpEventConfig(out);
  // Optional values such as the output unit, limits and threshold have a line only where the event
  // set them, so Local shows them and Azimuth does not. A rectangular field of view lists width
  // and height, a circular one its diameter. Boresight and reference axis are listed although the
  // document gives none, since the reader fills them in. Numbers have the six digits of a default
  // stream, hence 3.39619e+06. The aggregate ends after four lines, without its field of view or
  // objects.
  const Lines expected = {
      "Default surface:",
      "   Origin position:",
      "   Reference frame  = IAU_MARS",
      "   Semi axis [X]    = 3.39619e+06 (meters)",
      "   Semi axis [Y]    = 3.39619e+06 (meters)",
      "   Semi axis [Z]    = 3.39619e+06 (meters)",
      "   Attitude [0][0]  = 1",
      "   Attitude [0][1]  = 0",
      "   Attitude [0][2]  = 0",
      "   Attitude [1][0]  = 0",
      "   Attitude [1][1]  = 1",
      "   Attitude [1][2]  = 0",
      "   Attitude [2][0]  = 0",
      "   Attitude [2][1]  = 0",
      "   Attitude [2][2]  = 1",
      "Found 7 event definitions",
      "Event: 1 (index = 0)",
      "   Name             = Local",
      "   Type             = TARGET_LOCAL_TIME",
      "   Aggregate        = FALSE",
      "   Output unit      = min",
      "   Minimum value    = 1380",
      "   Maximum value    = 100",
      "   Threshold        = 2.5",
      "   Inverted         = TRUE",
      "   Get profile      = TRUE",
      "   Time step        = 30 (seconds)",
      "   Boresight:",
      "   Surface:",
      "Event: 2 (index = 1)",
      "   Name             = Fov",
      "   Type             = PARTIAL_OBJ_IN_FOV",
      "   Aggregate        = FALSE",
      "   Inverted         = FALSE",
      "   FOV type         = RECTANGULAR",
      "   Boresight:",
      "   Reference axis:",
      "   Width            = 2 (degrees)",
      "   Height           = 1.5 (degrees)",
      "   Object:",
      "Event: 3 (index = 2)",
      "   Name             = Heat",
      "   Type             = THERMAL_CONSTRAINT",
      "   Aggregate        = FALSE",
      "   Inverted         = FALSE",
      "   Thermal type     = ZX",
      "   Minimum Sun angle   = 10 (degrees)",
      "   Minimum inclusive   = TRUE",
      "   Maximum Sun angle   = 20 (degrees)",
      "   Maximum inclusive   = FALSE",
      "Event: 4 (index = 3)",
      "   Name             = Point",
      "   Type             = FULL_OBJ_IN_FOV",
      "   Aggregate        = FALSE",
      "   Inverted         = FALSE",
      "   FOV type         = CIRCULAR",
      "   Boresight:",
      "   Reference axis:",
      "   Diameter         = 3 (degrees)",
      "   Object:",
      "   Area type        = NONE",
      "Event: 5 (index = 4)",
      "   Name             = Azimuth",
      "   Type             = TARGET_AZIMUTH",
      "   Aggregate        = FALSE",
      "   Inverted         = FALSE",
      "   Get profile      = FALSE",
      "   Target:",
      "   Plane X-axis:",
      "   Plane Y-axis:",
      "Event: 6 (index = 5)",
      "   Name             = Panel",
      "   Type             = PANEL_SAA",
      "   Aggregate        = FALSE",
      "   Inverted         = FALSE",
      "   Get profile      = FALSE",
      "   Panel type       = NORMAL",
      "   Panel normal:",
      "Event: 7 (index = 6)",
      "   Name             = Any",
      "   Type             = FULL_OBJ_IN_FOV",
      "   Aggregate        = TRUE",
      "   Inverted         = FALSE",
  };
  // Titles such as Boresight: seem to have nothing below them because the nested lines were
  // filtered out. They are looked at separately below.
  EXPECT_EQ(ownLines(out.str()), expected);
  // Each definition is dumped below its title with six blanks in front; the
  // circular field of view shows its derived reference axis, -Y.
  const std::string text = out.str();
  // The search begins at the event Point because the earlier event Fov has a reference axis too.
  // If the name is missing, the inner search gives npos and the outer one then finds nothing
  // either, so the assertion below catches both cases.
  const std::size_t axis = text.find("   Reference axis:\n", text.find("Name             = Point"));
  ASSERT_NE(axis, std::string::npos);
  const std::size_t diameter = text.find("   Diameter", axis);
  // Cuts out the text from the title up to the diameter, so that what is found in it belongs to
  // this axis and not to another direction in the dump.
  const std::string axisDump = text.substr(axis, diameter - axis);
  // The title itself has three blanks, so six in a row can only come from the nested dump.
  EXPECT_NE(axisDump.find("      "), std::string::npos);
  EXPECT_NE(axisDump.find("= -1"), std::string::npos);
  // Comes from the event Fov, whose object is the Sun. The aggregate also refers to the Sun but
  // prints no objects, so it cannot supply this line.
  EXPECT_NE(text.find("      Position object  = SUN\n"), std::string::npos);
}

// The dump takes two lists side by side: event indices, which select name and type from the
// configuration, and the results at the same positions.
TEST(EventDumps, WindowResults) {
  EventModule module;
  ASSERT_TRUE(
      module.load("<event name='Rate' type='TOTAL_BODY_RATE'/>\n"
                  "<event name='Heat' type='THERMAL_CONSTRAINT'><thermalType>ZX</thermalType>"
                  "<minSunAngle units='deg'>10</minSunAngle><minInclusive>true</minInclusive>"
                  "<maxSunAngle units='deg'>20</maxSunAngle><maxInclusive>false</maxInclusive></event>"));
  std::ostringstream out;
  // With both lists empty there is one line and no titles.
  module.handler->dumpEventDataList(out, {}, {});
  EXPECT_EQ(out.str(), "No events computed\n");

  // A result as constructed has no windows and no profile. The first is stated in the dump, the
  // second leaves no line.
  std::vector<sims::EventDefinitions::EventData_s> results(1);
  out.str("");
  // Event 1 is asked for alone. Its title still says Event: 1 (index = 0), because the title
  // counts positions in the given list, while the name Heat comes from the configured index 1.
  module.handler->dumpEventDataList(out, {1}, results);
  EXPECT_EQ(out.str(),
            "Computed 1 event\nEvent: 1 (index = 0)\n   Event name = Heat\n"
            "   Event type = THERMAL_CONSTRAINT\n   No event windows found\n");

  // 2030-01-01T00:00:00 and ten minutes later; a time the calendar cannot write.
  const double t0 = 10957.5 * 86400.0;
  // t0 counts seconds from noon on 1 January 2000: 10957.5 days of 86400 s are 946728000 s, and
  // the half day leads from noon to midnight. Resizing keeps the first result and adds an empty
  // second one.
  results.resize(2);
  // A window holds start, end, a flag and the two extreme values; the flag decides whether the
  // extremes are printed. The end of 1e12 s lies more than 31000 years ahead and is written as
  // <invalid>, after which the dump goes on with the rest of the window.
  results[0].windows = {{t0, t0 + 600.0, true, 0.25, 1.5}, {t0 + 900.0, 1e12, true, 2.0, 2.0}};
  // A single sample makes the start and the end of the profile the same time.
  results[0].parameterProfile.addParameterSample({t0, 0.25});
  // The flag is false here, as fits a kind without a value, so the expected text has no minimum or
  // maximum for this window although zeros are stored.
  results[1].windows = {{t0, t0 + 60.0, false, 0.0, 0.0}};
  out.str("");
  module.handler->dumpEventDataList(out, {0, 1}, results);
  // Window numbers start again at 1 for the second event. The profile block follows the windows of
  // its event and is absent for Heat, whose result has no samples.
  EXPECT_EQ(splitLines(out.str()), (Lines{"Computed 2 events",
                                          "Event: 1 (index = 0)",
                                          "   Event name = Rate",
                                          "   Event type = TOTAL_BODY_RATE",
                                          "   Found 2 event windows",
                                          "   Event window: 1 (index = 0)",
                                          "      Window start time = 2030-01-01T00:00:00",
                                          "      Window end time   = 2030-01-01T00:10:00",
                                          "      Minimum value     = 0.25",
                                          "      Maximum value     = 1.5",
                                          "   Event window: 2 (index = 1)",
                                          "      Window start time = 2030-01-01T00:15:00",
                                          "      Window end time   = <invalid>",
                                          "      Minimum value     = 2",
                                          "      Maximum value     = 2",
                                          "   Parameter profile defined",
                                          "      Profile defined    = TRUE",
                                          "      Profile start time = 2030-01-01T00:00:00",
                                          "      Profile end time   = 2030-01-01T00:00:00",
                                          "      Number of samples  = 1",
                                          "      Parameter sample 1:",
                                          "         Sample time  = 2030-01-01T00:00:00",
                                          "         Sample value = 0.25",
                                          "      Parameter periodic = FALSE",
                                          "Event: 2 (index = 1)",
                                          "   Event name = Heat",
                                          "   Event type = THERMAL_CONSTRAINT",
                                          "   Found 1 event window",
                                          "   Event window: 1 (index = 0)",
                                          "      Window start time = 2030-01-01T00:00:00",
                                          "      Window end time   = 2030-01-01T00:01:00"}));
}

}  // namespace
