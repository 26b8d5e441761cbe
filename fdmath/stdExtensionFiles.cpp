// Path and file helpers of namespace ext.
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>

#include "fdmath/ExceptionOpeningFile.h"
#include "fdmath/ExceptionTooSmallSize.h"
#include "fdmath/HostServices.h"
#include "fdmath/stdExtension.h"

namespace ext {

namespace {

// The file through the program's opener (HostServices.h); null when there is
// none or the file cannot be opened.
std::unique_ptr<std::istream> openForReading(const std::string& sPath) {
  const FileOpener open = fileOpener();
  return open ? open(sPath) : nullptr;
}

}  // namespace

bool isReadable(const std::string& sPath) { return openForReading(sPath) != nullptr; }

void getDirnameAndBasename(const std::string& sPath, std::string& sDirname, std::string& sBasename) {
  const std::size_t slash = sPath.rfind('/');
  if (slash == std::string::npos) {
    sDirname.clear();
    sBasename = sPath;
    return;
  }
  sDirname = sPath.substr(0, slash);
  sBasename = sPath.substr(slash + 1);
}

std::string getDirname(const std::string& sPath) {
  std::string dirname;
  std::string basename;
  getDirnameAndBasename(sPath, dirname, basename);
  return dirname;
}

std::string getBasename(const std::string& sPath) {
  std::string dirname;
  std::string basename;
  getDirnameAndBasename(sPath, dirname, basename);
  return basename;
}

std::string getFileExtension(const std::string& sFilename) {
  std::string name = sFilename;
  trimRight(name);
  const std::vector<std::string> parts = split(name, '.');
  if (parts.size() < 2) {
    throw ExceptionTooSmallSize<std::vector<std::string>>(
        "std::string ext::getFileExtension( const std::string &sFilename )",
        "parts of sFilename separated by '.' character", 2, parts,
        "min allowed number of substrings are two: one for the filename, one for the extension");
  }
  return parts.back();
}

bool areFilesIdentical(const std::string& sFilepath1, const std::string& sFilepath2) {
  static const char* const sCaller =
      " bool ext::areFilesIdentical( const std::string &sFilepath1, const std::string &sFilepath2 )";
  const std::unique_ptr<std::istream> first = openForReading(sFilepath1);
  if (!first) {
    throw ExceptionOpeningFile(sCaller, sFilepath1, "");
  }
  const std::unique_ptr<std::istream> second = openForReading(sFilepath2);
  if (!second) {
    throw ExceptionOpeningFile(sCaller, sFilepath2, "");
  }
  const bool same = std::equal(std::istreambuf_iterator<char>(*first), std::istreambuf_iterator<char>(),
                               std::istreambuf_iterator<char>(*second), std::istreambuf_iterator<char>());
  return same && !first->bad() && !second->bad();
}

void sleep(unsigned int) {}

void waitForEnterKeystroke() {
  hostOutput() << "\nPress ENTER key to continue ...\n" << std::endl;
  std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

}  // namespace ext
