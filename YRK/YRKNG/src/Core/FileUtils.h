#pragma once

#include <ios>
#include <iosfwd>
#include <string>

#include "inputfile/InputFile.h"

// Path tests and joins that accept '/' and '\' as separators and a drive
// letter followed by ":\" as absolute, existence checks, and a whole-file
// reader that opens through the core's opener (';'-separated base directories).
namespace yrkng::fileutils {

// Throws std::runtime_error "Invalid <what>, file does not exist: <path>"
// when the file is not a regular file that opens for reading.
void checkFile(const std::string& path, const std::string& what);
bool fileExist(const std::string& path);
// Opens `file` on `path` when it names a regular file, else leaves it closed:
// a FIFO would block the open until a writer comes (for ever without one).
// The file is opened in binary mode whatever `mode` says.
void openRegularFile(qent::InputFile& file, const std::string& path, std::ios::openmode mode = std::ios::in);
bool checkFileExists(const std::string& path);
bool isAbsolute(const std::string& path);
bool isRelative(const std::string& path);
// `path` when it is absolute or `base` is empty, else base + "/" + path.
std::string appendPathToAbsPath(const std::string& base, const std::string& path);
std::string getPathWithoutFilename(const std::string& path);
std::string getBasename(const std::string& path);
std::string getFileExtension(const std::string& path);
bool hasFileExtension(const std::string& path);
// The whole content, every byte kept; throws std::runtime_error
// "Could not open file <baseDir>/<fileName>: <the system's reason>".
std::string readYRKFile(const std::string& baseDir, const std::string& fileName);
// '\' not followed by a blank becomes '/', then each "//" found scanning from
// the left becomes "/".
std::string fixPath(const std::string& path);

}  // namespace yrkng::fileutils
