// The EDF generation from the mission database: its files and its order.
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFGenerator.h"

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFText.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "platform/PathTexts.h"

namespace {

// Holds for the whole process: it applies to each later generation until it is set again.
int edfNewLineDOS = 0;

using mh_edf::kContext;

// Gives the path used in messages; a null directory counts as an empty one, as it does when the
// file is opened.
std::string pathOf(const char* directory, const char* name) {
  return qent::platform::joinedPath(directory != nullptr ? directory : "", name);
}

// The files of one generation. A generation that completes closes them (each
// stream checked); one that ends early drops them all, so that no file stands
// half-written in place of the old one. Every path out drops what is left.
class GenerationFiles {
 public:
  // Keeps the pointer and not a copy, so the directory text must stay valid as long as this object
  // opens files.
  explicit GenerationFiles(const char* directory) : directory_(directory) {}
  // Does nothing after closeAll() or discardAll(), since both empty the list; it matters when the
  // scope is left before either was called.
  ~GenerationFiles() { discardAll(); }
  // Clearing the list afterwards keeps the destructor from discarding streams that are already
  // closed.
  void closeAll() {
    for (Open& open : open_) MHCloseOutputFile(open.file, open.path.c_str(), kContext);
    open_.clear();
  }
  void discardAll() {
    for (Open& open : open_) YRKOutputFileDiscard(open.file);
    open_.clear();
  }
  // `failure` holds two %s: the path and the system's reason.
  FILE* open(const char* name, const char* failure) {
    const std::string path = pathOf(directory_, name);
    // The stream stays owned by this object: callers write to it but must not close it. On failure
    // the finding is reported here, so the caller only has to stop.
    FILE* file = YRKFileOpen(directory_ != nullptr ? directory_ : "", name, 1);
    if (file == nullptr) {
      MHReportOpenFailure(failure, path.c_str(), kContext);
      return nullptr;
    }
    // Only a stream that did open is registered, so closing and discarding never meet a null file.
    open_.push_back(Open{file, path});
    return file;
  }

 private:
  struct Open {
    FILE* file;
    // Kept so that a failure at closing can still name the file.
    std::string path;
  };
  const char* directory_;
  std::vector<Open> open_;
};

// The database is unloaded when the generation ends, on every path.
struct LoadedDatabase {
  // Must exist only after a successful MHMDBInitialise(), as its end unloads the database.
  ~LoadedDatabase() { MHMDBCleanup(); }
};

// Always returns false, so that generate() can report and end early in one statement; the files
// opened so far are then dropped by the caller.
bool namingMissing(const char* format, const char* experiment) {
  MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, experiment);
  MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "A definition is expected in the CFG file");
  MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, kContext);
  return false;
}

// Takes the last VDF record as the version of the database. An empty table or a missing name gives
// no line, without an error.
void versionLine(FILE* edf, const char* nl) {
  const int records = MHGetNrOfRecords(MH_VDF);
  if (records == 0) return;
  const char* name = mh::text(MH_VDF, records - 1, 0);
  if (name == nullptr) return;
  const char* comment = mh::text(MH_VDF, records - 1, 1);
  // A comment that can not be quoted is treated like a missing one.
  if (comment != nullptr && !YRKCanBeQuoted(comment)) comment = nullptr;
  unsigned domain = 0, release = 0, issue = 0;
  // The numbers are used only when all three can be read, and only together with a comment. Name
  // DB, comment Flight and numbers 1, 2, 3 give: MDB_version: DB "Flight (1, 2, 3)". Without a
  // comment just the name is written.
  const bool numbers = mh::unsignedValue(MH_VDF, records - 1, 2, domain) &&
                       mh::unsignedValue(MH_VDF, records - 1, 3, release) &&
                       mh::unsignedValue(MH_VDF, records - 1, 4, issue);
  if (comment != nullptr && numbers)
    std::fprintf(edf, "MDB_version: %s \"%s (%u, %u, %u)\"%s%s", name, comment, domain, release, issue, nl, nl);
  else if (comment != nullptr)
    std::fprintf(edf, "MDB_version: %s \"%s\"%s%s", name, comment, nl, nl);
  else
    std::fprintf(edf, "MDB_version: %s%s%s", name, nl, nl);
}

// A name chosen by the caller gets the general title whatever is generated. With a null name at
// least one of the two flags is set, because generate() opens no discarded log otherwise.
const char* discardedTitle(const char* name, int sequences, int commands) {
  if (name != nullptr || (sequences != 0 && commands != 0)) return "Sequences and/or commands discarded from MDB data";
  return sequences != 0 ? "Sequences discarded from MDB data" : "Commands discarded from MDB data";
}

const char* discardedName(int sequences, int commands) {
  if (sequences != 0 && commands != 0) return "discarded_all.log";
  return sequences != 0 ? "discarded_seqs.log" : "discarded_cmds.log";
}

// Writes the files of a generation; false where a failure ends it early.
bool generate(mh_edf::Files& files, GenerationFiles& opened, const char* fileName, const char* discardedFile,
              int generateSequences, int generateCommands, const char* commandLine) {
  // The streams are entered in `files` as they open, and the section writers find them there. All
  // files are opened before any section is written, so an open failure ends the run before the
  // tables are worked through.
  const char* nl = files.nl;
  const char* experiment = files.experiment;
  files.edf = opened.open(fileName != nullptr ? fileName : "generated.edf", "Can not open EDF output file %s: %s");
  if (files.edf == nullptr) return false;
  std::fprintf(files.edf, "#%s# EDF sections generated from MDB data%s#%s# %cLog: %c%s#%s%s", nl, nl, nl, '$', '$', nl,
               nl, nl);
  // A discarded log that the caller names is created even when neither sequences nor commands are
  // generated.
  if (discardedFile != nullptr || generateSequences != 0 || generateCommands != 0) {
    files.discarded = opened.open(discardedFile != nullptr ? discardedFile : discardedName(generateSequences, generateCommands),
                                  "Can not open output file %s: %s");
    if (files.discarded == nullptr) return false;
    std::fprintf(files.discarded, "#%s# %s%s# YRKShell Command line: %s%s#%s%s", nl,
                 discardedTitle(discardedFile, generateSequences, generateCommands), nl,
                 commandLine != nullptr ? commandLine : "", nl, nl, nl);
  }
  // The platform logs belong to the sequence run alone: they are filled while the run actions are
  // written, so a run for commands only leaves them untouched.
  if (generateSequences != 0) {
    files.platformCommands = opened.open("platform_cmds.log", "Can not open output file %s: %s");
    if (files.platformCommands == nullptr) return false;
    files.platformSequences = opened.open("platform_seqs.log", "Can not open output file %s: %s");
    if (files.platformSequences == nullptr) return false;
  }
  versionLine(files.edf, nl);
  if (generateSequences != 0) {
    // Naming is required only when one experiment is asked for. A run for all experiments goes on
    // without it and leaves the decision to the ownership rules.
    if (experiment != nullptr && !mh::sequenceNamingDefined(experiment))
      return namingMissing("No sequence naming defined for exp %s", experiment);
    mh_edf::MHGenerateSequences(files);
  }
  if (generateCommands != 0) {
    if (experiment != nullptr && !mh::commandNamingDefined(experiment))
      return namingMissing("No command naming defined for exp %s", experiment);
    // Sets the discarded commands apart from the discarded sequences, which share this log.
    if (generateSequences != 0 && files.discarded != nullptr) std::fprintf(files.discarded, "%s%s", nl, nl);
    mh_edf::MHGenerateCommands(files);
  }
  return true;
}

}  // namespace

void MHEDFGenSetNewLineDOS(int dos) { edfNewLineDOS = dos; }

// Each way out publishes the findings gathered since the reset at the start. The experiment is
// checked before the database is loaded, so a wrong name costs no loading and touches no file.
void MHGenerateEDF(const char* mdbDirectory, const char* outputDirectory, const char* fileName,
                   const char* discardedFile, int generateSequences, int generateCommands, const char* experiment,
                   const char* commandLine) {
  mh_edf::Files files;
  files.nl = MHNewLine(edfNewLineDOS);
  files.experiment = experiment;
  MHResetErrorBuffer();
  // An experiment can be checked only against descriptions that have been read; with none loaded,
  // any name is accepted here.
  if (experiment != nullptr && DRGetNrOfExperiments() > 0 && DRGetExperimentL(experiment) == nullptr) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Experiment %s not defined in EDF", experiment);
    MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, kContext);
    return MHPublishFindings();
  }
  if (MHMDBInitialise(mdbDirectory) == 0) return MHPublishFindings();
  // Declared before the files, so it is destroyed after them: the database stays loaded until the
  // files are closed or dropped.
  LoadedDatabase database;
  GenerationFiles opened(outputDirectory);
  // Closing comes before the publishing below, so that findings made while closing are published
  // too.
  if (generate(files, opened, fileName, discardedFile, generateSequences, generateCommands, commandLine))
    opened.closeAll();
  else
    opened.discardAll();
  MHPublishFindings();
}
