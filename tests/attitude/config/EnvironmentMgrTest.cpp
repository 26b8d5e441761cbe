/*
 * Runs an environment manager template on doubles for its SPICE wrapper and its environment.
 * Objects and frames are added by index, the manager turns flags and mnemonics into role indices
 * and name lists, and onEnvironmentSetupReady passes the result to the environment double, where
 * the tests read it. Tests on the fixture load no kernel, so they have no environment; the others
 * write small kernels into a temporary folder and watch the toolkit's kernel count. That count
 * belongs to the whole process, so a kernel left loaded by one test would show in the next.
 */
#include "ErrorText.h"
#include "ModuleFixture.h"
#include "attitude/config/EnvironmentMgr.h"
#include "attitude/toolkit/CSpice.h"
#include "tests/support/Fifo.h"
#include "tests/support/KilledRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

using qent_test::errorOf;
using sims::EnvironmentIF;

namespace {

// A SPICE environment double that keeps the set-up handed to it.
class FakeSpiceEnvironment {
public:
  // Both pointers are borrowed: the double neither deletes them nor calls through them, so they
  // may be null or compared by address.
  FakeSpiceEnvironment(sims::SPICEWrapperIF* spiceWrapper, sims::MessageHandlerIF* messageInterface)
      : wrapper(spiceWrapper), messages(messageInterface) {}

  // Copies each argument, so a test can inspect them after the call whatever the manager does with
  // its own set-up. The result is true for any input.
  bool setEnvironmentSetup(const EnvironmentIF::EnvironmentSetup_s& setup, const std::vector<std::string>& objects,
                           const std::vector<std::string>& frames, int refObject, int refFrame) {
    received = setup;
    objectNames = objects;
    frameNames = frames;
    referenceObject = refObject;
    referenceFrame = refFrame;
    return true;
  }

  sims::SPICEWrapperIF* wrapper;
  sims::MessageHandlerIF* messages;
  EnvironmentIF::EnvironmentSetup_s received;
  std::vector<std::string> objectNames;
  std::vector<std::string> frameNames;
  // Starts at -2, which is neither a valid index nor the -1 that the set-up uses for an unfilled
  // role, so a hand-over that never took place can be told from one without a reference.
  int referenceObject = -2;
  int referenceFrame = -2;
};

using Manager = simulator::EnvironmentMgr<qent_test::FakeSpiceWrapper, FakeSpiceEnvironment>;

// The fixed values come back in the assertions: time step 5.0, gravity 2.5, orbited body "SUN" and
// the name with "_SPICE" appended. With isBodyDefined false the mnemonic alone decides whether the
// object is a body.
model::HIXObject object(const std::string& name, const std::string& mnemonic, bool target = false,
                        bool reference = false, bool isBodyDefined = false, bool isBody = false) {
  return model::HIXObject(name, mnemonic, name + "_SPICE", true, 5.0, false, 0.0, target, reference, isBodyDefined,
                          isBody, 2.5, "SUN", "ECLIPSE", "PENUMBRA", 0.3);
}

// The 30.0 is read back as bufferAttTimeStep, and the name list holds the "_SPICE" form and not
// the plain name.
model::HIXFrame frame(const std::string& name, const std::string& mnemonic, bool reference = false) {
  return model::HIXFrame(name, mnemonic, name + "_SPICE", true, 30.0, reference);
}

// Counts kernels of every type in the toolkit's process-wide list, not just those that one manager
// loaded.
int loadedKernels() {
  SpiceInt count = 0;
  ktotal_c("ALL", &count);
  return count;
}

class EnvironmentMgrTest : public ::testing::Test {
protected:
  Manager manager;
  // With an empty kernel path there is no environment, yet objects and frames can still be added,
  // which is all the fixture's tests need.
  void SetUp() override { manager.init(nullptr, ""); }
};

}  // namespace

TEST_F(EnvironmentMgrTest, ObjectsFillRolesAndEntries) {
  // The reference is taken before anything is added and read afterwards, so getEnvironmentSetup
  // must give access to the manager's live set-up; a returned copy would still show -1 below.
  const EnvironmentIF::EnvironmentSetup_s& setup = manager.getEnvironmentSetup();
  EXPECT_EQ(setup.sunObjectId, -1);
  EXPECT_EQ(setup.spacecraftFrameId, -1);

  manager.addHixObject(object("Sun", "SUN", false, true), 0);
  // One object fills two roles: the target through its flag and the spacecraft through its
  // mnemonic, so both ids become 1.
  manager.addHixObject(object("Probe", "SPACECRAFT", true), 1);
  // A lower-case mnemonic must match as well, here giving the earth role index 2.
  manager.addHixObject(object("Earth", "earth"), 2);
  // No built-in kind fits "comet". It is accepted because isBodyDefined is set, and isBody then
  // supplies the answer, false.
  manager.addHixObject(object("Comet", "comet", false, false, true, false), 3);
  EXPECT_EQ(setup.sunObjectId, 0);
  EXPECT_EQ(setup.targetObjectId, 1);
  EXPECT_EQ(setup.spacecraftObjectId, 1);
  EXPECT_EQ(setup.earthObjectId, 2);
  EXPECT_EQ(manager.getRefObjectIdx(), 0);
  ASSERT_EQ(setup.objects.size(), 4u);
  EXPECT_TRUE(setup.objects[0].isBody);
  EXPECT_FALSE(setup.objects[1].isBody);
  EXPECT_TRUE(setup.objects[2].isBody);
  EXPECT_FALSE(setup.objects[3].isBody);
  EXPECT_EQ(setup.objects[2].name, "Earth");
  EXPECT_TRUE(setup.objects[2].bufferPos);
  EXPECT_EQ(setup.objects[2].bufferPosTimeStep, 5.0);
  EXPECT_EQ(setup.objects[2].gravity, 2.5);
  EXPECT_EQ(setup.objects[2].orbitingName, "SUN");
  EXPECT_EQ(manager.getEnvObjectNames(),
            (std::vector<std::string>{"Sun_SPICE", "Probe_SPICE", "Earth_SPICE", "Comet_SPICE"}));
}

TEST_F(EnvironmentMgrTest, ObjectFaultsThrowAndKeepTheSetUp) {
  // This object takes both the target and the reference role, so each of the next two additions
  // collides on exactly one flag.
  manager.addHixObject(object("Probe", "SPACECRAFT", true, true), 0);
  EXPECT_EQ(errorOf([&] { manager.addHixObject(object("Other", "MARS", true), 1); }),
            "More than one target object defined in object list in the HIX configuration file.");
  EXPECT_EQ(errorOf([&] { manager.addHixObject(object("Other", "MARS", false, true), 1); }),
            "More than one reference object defined in object list in the HIX configuration file.");
  // With neither flag set, only the unknown mnemonic is left to refuse. The message shows it in
  // upper case although it was given in lower case.
  EXPECT_EQ(errorOf([&] { manager.addHixObject(object("Rock", "rock"), 1); }),
            "No environment object defined for mnemonic: ROCK");
  // A refused object must leave no trace in either list. Both are indexed by the same number, so
  // an entry in only one of them would shift the names against the objects.
  EXPECT_EQ(manager.getEnvironmentSetup().objects.size(), 1u);
  EXPECT_EQ(manager.getEnvObjectNames().size(), 1u);
}

TEST_F(EnvironmentMgrTest, FramesTakeTheirKindFromTheMnemonic) {
  manager.addHixFrame(frame("Ecliptic", "ECL", true), 0);
  // This mnemonic gives an inertial frame that is also dynamic and fills the target frame role,
  // hence targetFrameId 1 below.
  manager.addHixFrame(frame("Mars fixed", "cbe"), 1);
  manager.addHixFrame(frame("Body", "SBF"), 2);
  manager.addHixFrame(frame("J2000", "EME"), 3);
  const EnvironmentIF::EnvironmentSetup_s& setup = manager.getEnvironmentSetup();
  ASSERT_EQ(setup.frames.size(), 4u);
  EXPECT_EQ(setup.frames[0].refFrame, EnvironmentIF::INERTIAL);
  EXPECT_FALSE(setup.frames[0].isDynamic);
  EXPECT_EQ(setup.frames[1].refFrame, EnvironmentIF::INERTIAL);
  EXPECT_TRUE(setup.frames[1].isDynamic);
  EXPECT_EQ(setup.frames[2].refFrame, EnvironmentIF::SPACECRAFT);
  EXPECT_EQ(setup.frames[3].bufferAttTimeStep, 30.0);
  EXPECT_TRUE(setup.frames[3].comment.empty());
  EXPECT_EQ(setup.targetFrameId, 1);
  EXPECT_EQ(setup.spacecraftFrameId, 2);
  EXPECT_EQ(manager.getRefFrameIdx(), 0);
  EXPECT_EQ(manager.getEnvFrameNames()[1], "Mars fixed_SPICE");

  // The mnemonic is a valid one that was accepted before; the second reference flag is what gets
  // refused.
  EXPECT_EQ(errorOf([&] { manager.addHixFrame(frame("Other", "ECL", true), 4); }),
            "More than one reference frame defined in frame list in the HIX configuration file.");
  // "J2000" was fine as a frame's name above but is no mnemonic, so the lookup goes by the
  // mnemonic only.
  EXPECT_EQ(errorOf([&] { manager.addHixFrame(frame("Inertial", "j2000"), 4); }),
            "No environment frame defined for mnemonic: J2000");
}

TEST_F(EnvironmentMgrTest, SetUpNeedsReferencesAndAnEnvironment) {
  EXPECT_EQ(manager.getEnvironment(), nullptr);
  // Object and frame references are both missing here and the object is reported, so its check
  // comes first. Adding a reference object then brings out the message about the frame.
  EXPECT_EQ(errorOf([&] { manager.onEnvironmentSetupReady(); }),
            "No reference object defined in object list, add 'isReferenceObj=\"true\"' to one object in the HIX "
            "configuration file.");
  manager.addHixObject(object("Sun", "SUN", false, true), 0);
  EXPECT_EQ(errorOf([&] { manager.onEnvironmentSetupReady(); }),
            "No reference frame defined in frame list, add 'isReferenceFrame=\"true\"' to one frame in the HIX "
            "configuration file.");
}

// A kernel whose commit a killed writer left past its point (its record in
// place, the new kernel under its temporary name): the set-up's load
// finishes it and says so in the module's warnings, naming the record and
// the file it put in place, then loads the new kernel.
TEST(EnvironmentMgr, AKilledCommitTheSetUpFinishesIsAWarning) {
  qent_test::TempDir dir;
  const std::string kernel = dir / "test.tk";
  const std::string temporary = kernel + ".a1b2c3.partial";
  // The old kernel holds the value 1 and the new one 2, so the text found at the end tells which
  // of them is in place.
  qent_test::writeText(kernel, "KPL/PCK\n\\begindata\nQENT_TEST_VALUE = 1\n\\begintext\n");
  const std::string newKernel = "KPL/PCK\n\\begindata\nQENT_TEST_VALUE = 2\n\\begintext\n";
  qent_test::writeText(temporary, newKernel);
  qent_test::leaveRecordsAsAKill({qent_test::newFileOutput(kernel, ".a1b2c3.partial")});
  std::string record;
  // The record's name is not known beforehand, so it is found by its ending. The length check
  // keeps size() - 7 from wrapping round on short names.
  for (const std::string& name : qent_test::folderNames(dir.path().string())) {
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".commit") == 0) record = dir / name;
  }
  ASSERT_FALSE(record.empty());
  qent_test::ModuleFixture module;
  {
    // The inner scope destroys the manager while the module it was given and the temporary folder
    // still exist.
    Manager manager;
    manager.init(module.config.get(), kernel);
    EXPECT_NE(module.bufferedTexts().find("The group of files recorded in \"" + record + "\" was finished: \"" +
                                          temporary + "\" renamed to \"" + kernel + "\"\n"),
              std::string::npos)
        << module.bufferedTexts();
    EXPECT_EQ(qent_test::readText(kernel), newKernel);
  }
  // Finishing the commit must also clear up: neither the record nor the temporary name may remain
  // beside the kernel.
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), std::vector<std::string>{"test.tk"});
}

TEST(EnvironmentMgr, FurnishedKernelGivesAnEnvironmentAndIsUnloaded) {
  qent_test::TempDir dir;
  const std::string kernel = dir / "test.tk";
  qent_test::writeText(kernel, "KPL/PCK\n\\begindata\nQENT_TEST_VALUE = 1\n\\begintext\n");
  const int before = loadedKernels();
  qent_test::ModuleFixture module;
  {
    // The manager lives in its own scope so that its destructor has run before the kernels are
    // counted again.
    Manager manager;
    manager.init(module.config.get(), kernel);
    EXPECT_EQ(loadedKernels(), before + 1);
    FakeSpiceEnvironment* environment = manager.getEnvironment();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->messages, module.config.get());
    // Both references must be present before onEnvironmentSetupReady, which throws without them.
    manager.addHixObject(object("Sun", "SUN", false, true), 0);
    manager.addHixFrame(frame("J2000", "EME", true), 0);
    EXPECT_TRUE(manager.onEnvironmentSetupReady());
    EXPECT_EQ(environment->objectNames, (std::vector<std::string>{"Sun_SPICE"}));
    EXPECT_EQ(environment->received.sunObjectId, 0);
    EXPECT_EQ(environment->referenceFrame, 0);
  }
  // The count is compared with 0 and not with the earlier one, so the test passes only if the
  // toolkit's whole kernel list is empty.
  EXPECT_EQ(loadedKernels(), 0);
}

TEST(EnvironmentMgr, RefusedKernelThrowsTheSpiceMessage) {
  // The toolkit's default action on an error is to end the process. "RETURN" lets the call come
  // back so that the manager can throw, and the "NULL" device suppresses the toolkit's own
  // printout. The arrays are writable because the functions take non-const text.
  char action[] = "RETURN";
  char device[] = "NULL";
  erract_c("SET", 0, action);
  errdev_c("SET", 0, device);
  qent_test::TempDir dir;
  Manager manager;
  const std::string message = errorOf([&] { manager.init(nullptr, dir / "missing.bsp"); });
  // In "RETURN" mode most toolkit routines return at once while an error is pending, so the error
  // state has to be cleared before other tests use the toolkit.
  reset_c();
  const std::string head = "Cannot load kernel " + (dir / "missing.bsp") + ": SPICE(NOSUCHFILE): ";
  // rfind from position 0 can match only at the start, so this checks a prefix and leaves the
  // toolkit's longer explanation open.
  EXPECT_EQ(message.rfind(head, 0), 0u) << message;
  EXPECT_EQ(manager.getEnvironment(), nullptr);
}

TEST(EnvironmentMgr, AKernelThatIsNotARegularFileIsRefusedBeforeTheToolkit) {
  // The toolkit would wait for ever on a FIFO without a writer, also on one a meta-kernel lists.
  qent_test::TempDir dir;
  const std::string fifo = dir / "kernel.tm";
  ASSERT_TRUE(qent_test::makeFifo(fifo));
  qent_test::writeText(dir / "meta.tm", "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = ( '" + fifo + "' )\n\\begintext\n");
  // Both cases expect the FIFO's own path in the message, so for the meta-kernel the listed files
  // must be checked and not just the file that was passed in.
  for (const std::string& kernel : {fifo, dir / "meta.tm"}) {
    Manager manager;
    std::string error;
    EXPECT_TRUE(qent_test::returnsPromptly(fifo, [&] { error = errorOf([&] { manager.init(nullptr, kernel); }); }))
        << kernel;
    EXPECT_EQ(error, "Cannot load kernel " + fifo + ": not a regular file");
    EXPECT_EQ(manager.getEnvironment(), nullptr);
    // After a refusal nothing may stay loaded, and that includes the meta-kernel that named the
    // FIFO.
    EXPECT_EQ(loadedKernels(), 0);
  }
}
