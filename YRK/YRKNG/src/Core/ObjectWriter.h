#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRKNG/src/Core/TimeKeeper.h"
#include "outputfile/OutputFile.h"

namespace yrkng {

// An object that writes its columns into a comma-separated report line. Each
// call appends its cells and returns their number (0 for the PID columns).
class IWritableObject {
public:
  virtual ~IWritableObject() = default;
  virtual int writeDataRow(std::stringstream& stream) = 0;
  virtual int writeRowHeader(std::stringstream& stream) = 0;
  virtual int writeRowLegend(std::stringstream& stream) = 0;
  virtual int writeRowUnits(std::stringstream& stream) = 0;
};

// Writes a number cell the way an output format of the configuration asks:
// notation, width, precision with '0' as fill, the value times the factor.
void writeNumberCell(std::stringstream& stream, const CROutputFormat_t& format, double value);

// A comma-separated report of writable objects: a three-line header (names,
// legends, units) and one line per entry, the current date first. The header
// is written when the file is opened, or above the data when the writer is
// finalised (headerAtEnd), so that columns joining during the run are named.
// The file replaces an old one when finalised complete; a file that cannot be
// created or written is an Error with the system's reason, and a writer
// destroyed before (a run that failed) leaves the old file.
class ObjectWriter {
public:
  explicit ObjectWriter(bool headerLast) : headerAtEnd(headerLast) {}
  virtual ~ObjectWriter();
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  virtual void addWritableObject(IWritableObject* object) { objects.push_back(object); }
  virtual void setTimeKeeper(ITimeKeeper* keeper) { timeKeeper = keeper; }
  // One data line, when the file is open.
  virtual void writeEntry();
  // Starts directory + "/" + fileName; a file that cannot be created leaves
  // the writer closed (reported) and every later write is skipped.
  virtual void initialiseWriter(const std::string& directory, const std::string& fileName);
  // A last data line, the header when it belongs at the end, then puts the
  // file in place.
  virtual void finaliseWriter();

  bool isOpen() const { return file != nullptr && file->good() && !file->committed(); }
  const std::string& getFilePath() const { return filePath; }

protected:
  // The three header lines.
  std::string headerText();
  // The current date in the ITL form, aligned.
  std::string currentDateText();

  // Puts the file in place and lets it go.
  void closeFile();
  std::ostream& out() { return file->stream(); }

  std::unique_ptr<qent::OutputFile> file;
  std::vector<IWritableObject*> objects;
  ITimeKeeper* timeKeeper = nullptr;
  std::string filePath;
  bool headerAtEnd;
};

}  // namespace yrkng
