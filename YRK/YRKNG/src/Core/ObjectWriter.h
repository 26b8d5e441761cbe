#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRKNG/src/Core/TimeKeeper.h"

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
  // Creates directory + "/" + fileName; a file that cannot be created leaves
  // the writer closed and every later write is skipped.
  virtual void initialiseWriter(const std::string& directory, const std::string& fileName);
  // A last data line, the header when it belongs at the end, then closes.
  virtual void finaliseWriter();

  bool isOpen() const { return file.is_open(); }
  const std::string& getFilePath() const { return filePath; }

protected:
  void writeHeader();
  void prependHeader();
  // The current date in the ITL form, aligned.
  std::string currentDateText();

  std::ofstream file;
  std::vector<IWritableObject*> objects;
  ITimeKeeper* timeKeeper = nullptr;
  std::string filePath;
  bool headerAtEnd;
};

}  // namespace yrkng
