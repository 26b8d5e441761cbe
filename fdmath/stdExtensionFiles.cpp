// Path and file helpers of namespace ext.
#include <iostream>
#include <iterator>
#include <limits>

#include "fdmath/ExceptionOpeningFile.h"
#include "fdmath/ExceptionTooSmallSize.h"
#include "fdmath/stdExtension.h"
#include "inputfile/InputFile.h"
#include "platform/StandardStreams.h"
#include "platform/Utf8Paths.h"

namespace ext {

bool isReadable(const std::string& sPath) {
  return qent::InputFile(qent::platform::pathFromUtf8(sPath), std::ios::binary).is_open();
}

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
  qent::InputFile first(qent::platform::pathFromUtf8(sFilepath1), std::ios::binary);
  if (!first.is_open()) {
    throw ExceptionOpeningFile(sCaller, sFilepath1, "");
  }
  qent::InputFile second(qent::platform::pathFromUtf8(sFilepath2), std::ios::binary);
  if (!second.is_open()) {
    throw ExceptionOpeningFile(sCaller, sFilepath2, "");
  }
  const bool same = std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                               std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
  return same && !first.bad() && !second.bad();
}

void sleep(unsigned int) {}

void waitForEnterKeystroke() {
  qent::standardOutput() << "\nPress ENTER key to continue ...\n" << std::endl;
  std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

}  // namespace ext
