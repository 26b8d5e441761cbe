#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRKNG/src/CommandGeneration/Delegate.h"
#include "YRK/YRKNG/src/CommandGeneration/IDefinitionFile.h"
#include "YRK/YRKNG/src/CommandGeneration/ProfileDefinition.h"
#include "inputfile/InputFile.h"
#include "platform/PathTexts.h"

namespace yrkng {

// The reader of one definition file: keyword lines ("Keyword: argument") and
// blocks a keyword opens and a closing keyword ends. `openFile` picks the
// reader from the file's "FileType:" line; `process` runs the keyword loop
// over the lines, each handled by the first keyword of the table (ascending
// byte order) that the line holds. This base handles includes, plugin
// libraries and plugin parameters, and offers the timeline (ITL and JSON),
// parameter and profile blocks that the observation and activity readers
// register. Messages go to the input reader's buffer with this file's name and
// line; after any handler an Error stops the file.
class GenericDefFile : public IDefinitionFile {
 public:
  // A reader of the kind the file declares (owned by the caller); null after
  // an Error when the file cannot be read.
  static GenericDefFile* openFile(const std::string& fileName, const std::string& directory);
  // `openFile` in the form the input-reader extension registers.
  static IDefinitionFile* open(const std::string& fileName, const std::string& directory);

  GenericDefFile(const std::string& fileName, const std::string& directory);
  GenericDefFile(const GenericDefFile&) = delete;
  GenericDefFile& operator=(const GenericDefFile&) = delete;
  ~GenericDefFile() override;

  bool process() override;
  void finaliseProcessing() override;
  virtual void processInclude();
  virtual void processTimelineStartKeyword();
  virtual void processTimelineEndKeyword();
  virtual void processJSONTimelineStartKeyword();
  virtual void processJSONTimelineEndKeyword();
  virtual void saveTimelineEntries();
  virtual void processFileTypeKeyword();
  virtual void processModifyTimelineFuncKeyword();
  virtual void processLoadLibrary();
  virtual void processLoadExpLibrary();
  virtual void processParametersKeyword();
  // Reads the profile after the keyword into `profile`, converted into
  // `profileUnit`; false after reporting the first error.
  virtual bool processProfile();
  void processPluginParameter();

  std::string getFullFileName() const { return qent::platform::slashJoined(directory, fileName); }
  void listKeywords(std::ostream& out) const;
  void reportError(const std::string& message);
  void reportFatal(const std::string& message);
  // The rest of the current line, trimmed and without its comment.
  std::string getSanitizedLine(std::istream& in);
  static std::string sanitizeInputLine(const std::string& line);
  void initFileInfo();

  const std::vector<std::unique_ptr<GenericDefFile>>& getIncludedFiles() const { return includedFiles; }

  // Parameter names, values and units, and computed-parameter items, fill
  // fields of this many characters at most.
  static const size_t MAX_LABEL_LENGTH = 39;
  static const char* const BLANKS;

 protected:
  template <class Class, void (Class::*member)()>
  void addKeyword(const std::string& keyword, Class* object) {
    keywords[keyword].reset(Delegate::create<Class, member>(object));
  }
  // Called when the keyword loop has answered, while this file's trace is
  // still innermost, so that what is completed there is reported at its
  // place; answers the file's outcome (an Error reported here fails it).
  virtual bool endOfFile(bool processed) { return processed; }
  // The next line of the stream; false at the end of the file.
  bool readLine(std::string& line);
  // The next line of a block, counted, trimmed, with the loop's position after it.
  bool readBlockLine(std::string& line);
  // Where the stream stands, the end of the file once it was reached.
  std::streamoff streamPosition();
  // Reports a text longer than a record field holds; true when it fits.
  bool checkLength(const std::string& what, const std::string& text);
  // The first keyword of the table that the line holds, or none.
  Delegate* findHandler(const std::string& line) const;

  std::string fileName;
  std::string directory;
  std::string path;  // where the file was found
  qent::InputFile stream;
  std::streamoff fileSize = 0;
  std::vector<std::unique_ptr<GenericDefFile>> includedFiles;
  IRFileLevelInfo_t fileLevel;
  IRTraceEntry_t* traceEntry = nullptr;
  int lineNumber = 0;
  std::streamoff lineStartPosition = 0;
  std::streamoff currentPosition = 0;
  std::map<std::string, std::unique_ptr<Delegate>> keywords;
  DRParameterCall_t** parameterCalls = nullptr;
  int nrOfParameterCalls = 0;
  std::string profileUnit;
  bool averageAllowed = false;
  bool toFlowAllowed = false;
  ProfileDefinition profile;

 private:
  void popTraceEntry();
  bool runKeywordLoop();
  void releaseParameterCalls();
  bool isOpenInChain(const std::string& candidate) const;
  bool readProfileText(std::string& text);
  bool readProfilePairs(const std::string& text);

  // The readers whose `process` is running, outermost first: an include of
  // one of their files would never end.
  static std::vector<const GenericDefFile*> openChain;
};

}  // namespace yrkng
