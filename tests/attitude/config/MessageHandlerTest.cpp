/*
 * Drives a module's message buffer, both directly and through a unit that forwards to it, and
 * checks what is stored, counted and printed. Each test starts from a fresh ModuleFixture, whose
 * registry is how the unit reaches the buffer. Limits are changed by writing parameters into the
 * configuration handler, and they take effect on the messages reported afterwards. Prefix, time
 * and traces are joined to the text on the way in, so the tests inspect the stored Message_s and,
 * for the layout, the dumped text.
 */
#include "ModuleFixture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace sims::ConfigDefinitions;
using namespace sims::MessageDefinitions;

namespace {

// A named definition double with optional input traces.
struct FakeDefinition {
  std::string file;
  int line = 0;
  // An empty name means there is no file trace. The result tells the caller so, although fileName
  // is overwritten in both cases.
  bool getFileTrace(std::string& fileName) const {
    fileName = file;
    return !file.empty();
  }
  bool getLineTrace(int& lineNumber) const {
    lineNumber = line;
    return line != 0;
  }
};

// A unit of the module that reports under its own prefix.
class ReportingUnit : public sims::MessageHandlerIF {
public:
  explicit ReportingUnit(const sims::ModuleRegistryIF* registry) : MessageHandlerIF(registry) {
    setMessagePrefix("EnvironmentHandler");
  }
};

// ASSERT_TRUE needs a void function, and a failure returns only from this helper: the calling test
// records it but runs on.
void setIntParameter(qent_test::ModuleFixture& module, ParameterID_e id, ParameterType_e type, int value) {
  ParameterValue_s parameter(id, type);
  parameter.intValue = value;
  ASSERT_TRUE(module.config->setParameterValue(&parameter));
}

class MessageHandlerTest : public ::testing::Test {
protected:
  // Must stay the first member: unit is built from its registry and buffer refers to its message
  // handler, and members are initialised in declaration order.
  qent_test::ModuleFixture module;
  ReportingUnit unit{&module.registry};
  sims::MessageHandler& buffer = *module.messages;
};

}  // namespace

TEST_F(MessageHandlerTest, DefaultLimitsBufferEverythingUpToAThousand) {
  buffer.reportMessage(MS_NONE, "none", 0.0);
  ASSERT_EQ(buffer.getNrOfBufferedMessages(), 1);
  // A thousand more reports follow the first one, so 1001 are counted while 1000 are kept.
  for (int k = 1; k < 1001; ++k) buffer.reportInfo("info", 0.0);
  EXPECT_EQ(buffer.getNrOfBufferedMessages(), 1000);
  EXPECT_EQ(buffer.getTotalNrOfMessages(), 1001);

  // A full buffer drops the text but still raises the overall status, so a fatal error cannot go
  // unnoticed.
  buffer.reportFatal("lost but counted", 0.0);
  EXPECT_EQ(buffer.getMessageStatus(), MS_FATAL);
  EXPECT_EQ(buffer.getNrOfBufferedMessages(), 1000);

  buffer.resetMessageBuffer();
  EXPECT_EQ(buffer.getNrOfBufferedMessages(), 0);
  EXPECT_EQ(buffer.getTotalNrOfMessages(), 0);
  EXPECT_EQ(buffer.getMessageStatus(), 0);
  EXPECT_EQ(buffer.getBufferedMessage(0), nullptr);
}

TEST_F(MessageHandlerTest, ConfiguredLimitsApplyFromTheNextMessage) {
  // Messages below the threshold leave no mark at all: they are neither counted nor reflected in
  // the status.
  setIntParameter(module, PID_ER_SEVERITYTHRESHOLD, PT_SEVERITY, MS_WARNING);
  buffer.reportDebug("dropped", 0.0);
  buffer.reportInfo("dropped", 0.0);
  EXPECT_EQ(buffer.getTotalNrOfMessages(), 0);
  EXPECT_EQ(buffer.getMessageStatus(), 0);

  setIntParameter(module, PID_ER_MAXNROFMESSAGES, PT_INT, 2);
  for (int k = 0; k < 3; ++k) buffer.reportWarning("warning", 0.0);
  EXPECT_EQ(buffer.getNrOfBufferedMessages(), 2);
  EXPECT_EQ(buffer.getTotalNrOfMessages(), 3);

  // Zero lifts the limit. The 2 warnings already kept plus 1005 errors make 1007, which is also
  // beyond the default of 1000.
  setIntParameter(module, PID_ER_MAXNROFMESSAGES, PT_INT, 0);
  for (int k = 0; k < 1005; ++k) buffer.reportError("error", 0.0);
  EXPECT_EQ(buffer.getNrOfBufferedMessages(), 1007);
}

TEST_F(MessageHandlerTest, PrefixAndTimeGoWithTheMessage) {
  unit.reportWarning("no ephemeris", 12.5);
  // A time of 0.0 means that no time was given, so hasTime stays false.
  unit.reportInfo("no time", 0.0);
  const Message_s* timed = buffer.getBufferedMessage(0);
  ASSERT_NE(timed, nullptr);
  EXPECT_EQ(timed->text, "EnvironmentHandler: no ephemeris");
  EXPECT_EQ(timed->severity, MS_WARNING);
  EXPECT_TRUE(timed->hasTime);
  EXPECT_DOUBLE_EQ(timed->time, 12.5);
  EXPECT_FALSE(buffer.getBufferedMessage(1)->hasTime);

  // An empty prefix is still a prefix and leaves its separator in the text; only
  // clearMessagePrefix removes both.
  unit.setMessagePrefix("");
  unit.reportInfo("empty prefix", 0.0);
  EXPECT_EQ(buffer.getBufferedMessage(2)->text, ": empty prefix");
  unit.clearMessagePrefix();
  unit.reportInfo("plain", 0.0);
  EXPECT_EQ(buffer.getBufferedMessage(3)->text, "plain");
}

TEST_F(MessageHandlerTest, FileTraceLastsOneMessage) {
  // The trailing 0 gives neither a line trace nor a time.
  unit.reportError("bad block", "ptr.xml", 0);
  // The empty file name adds no trace, so a trace found on this message could only be left over
  // from the one before.
  unit.reportError("no trace", "", 0);
  const Message_s* traced = buffer.getBufferedMessage(0);
  EXPECT_TRUE(traced->hasFileTrace);
  EXPECT_EQ(traced->fileTrace, "ptr.xml");
  EXPECT_FALSE(traced->hasLineTrace);
  EXPECT_FALSE(buffer.getBufferedMessage(1)->hasFileTrace);
  EXPECT_FALSE(buffer.getBufferedMessage(1)->hasTime);

  std::ostringstream dump;
  buffer.dumpMessageBuffer(dump);
  EXPECT_EQ(dump.str(),
            "Reporting 2 of 2 messages\n"
            "Overall message status: ERROR\n"
            "ERROR: EnvironmentHandler: bad block\n"
            " Info: In input file ptr.xml\n"
            "ERROR: EnvironmentHandler: no trace\n");
}

TEST_F(MessageHandlerTest, DefinitionTracesLastOneMessage) {
  FakeDefinition definition{"defs.xml", 42};
  unit.reportWarning("odd definition", &definition, 0.0);
  unit.reportWarning("null definition", nullptr, 0.0);
  const FakeDefinition* none = nullptr;
  unit.reportInfo("null pointer", none, 0.0);

  const Message_s* traced = buffer.getBufferedMessage(0);
  EXPECT_EQ(traced->text, "EnvironmentHandler: odd definition");
  EXPECT_TRUE(traced->hasFileTrace && traced->hasLineTrace);
  EXPECT_EQ(traced->lineTrace, 42);
  for (int index : {1, 2}) {
    EXPECT_FALSE(buffer.getBufferedMessage(index)->hasFileTrace);
    EXPECT_FALSE(buffer.getBufferedMessage(index)->hasLineTrace);
  }
}

TEST_F(MessageHandlerTest, DumpShowsTimeAndTraces) {
  buffer.reportInfo("one", 0.0);
  std::ostringstream single;
  buffer.dumpMessageBuffer(single);
  EXPECT_EQ(single.str(), "Reporting 1 of 1 message\nOverall message status: Information\n Info: one\n");

  buffer.resetMessageBuffer();
  buffer.setLineTrace(7);
  buffer.reportDebug("timed", 0.0);
  buffer.setFileTrace("a.xml");
  // Times count seconds from 2000-01-01 noon, so 43200, half a day, is printed as the following
  // midnight.
  buffer.reportDebug("both", 43200.0);
  std::ostringstream dump;
  buffer.dumpMessageBuffer(dump);
  EXPECT_EQ(dump.str(),
            "Reporting 2 of 2 messages\n"
            "Overall message status: Debug\n"
            "DEBUG: timed\n"
            " Info: In line 7 of input data\n"
            "DEBUG: both\n"
            " Info: Reference time 2000-01-02T00:00:00\n"
            " Info: In line 7 of file a.xml\n");

  // An empty buffer prints nothing, not even the header lines.
  std::ostringstream empty;
  buffer.resetMessageBuffer();
  buffer.dumpMessageBuffer(empty);
  EXPECT_EQ(empty.str(), "");
}

TEST_F(MessageHandlerTest, SpiceErrorIsReportedAtDebugLevel) {
  unit.reportSpiceMessages();
  const Message_s* message = buffer.getBufferedMessage(0);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->severity, MS_DEBUG);
  // The text joins the short and long messages of FakeSpiceWrapper behind the unit's prefix.
  EXPECT_EQ(message->text, "EnvironmentHandler: SPICE(NOSUCHFILE): The file was not found.");

  // This registry has the message handler but no SPICE wrapper, so the unit could report but has
  // nothing to ask. The count stays at the 1 message from above.
  sims::ModuleRegistry withoutSpice;
  withoutSpice.registerUnit(module.messages.get());
  ReportingUnit silent(&withoutSpice);
  silent.reportSpiceMessages();
  EXPECT_EQ(buffer.getNrOfBufferedMessages(), 1);
}
