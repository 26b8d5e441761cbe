#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The files a run reads and writes, each with what names it, and the check
// that no output replaces one of the run's inputs or another output.
namespace qent {

struct NamedFile {
  NamedFile(std::string named, std::filesystem::path path) : what(std::move(named)), file(std::move(path)) {}
  // A file named by its text, UTF-8 as every path of the library
  // (platform::pathFromUtf8; the implicit conversion widens it byte by byte
  // on Windows).
  NamedFile(std::string named, const std::string& path);
  NamedFile(std::string named, const char* path) : NamedFile(std::move(named), std::string(path)) {}

  // What names the file, as a message says it: "\"simDataFilePath\" at \"outputFiles\"".
  std::string what;
  std::filesystem::path file;
};

// The reasons, one a clash, for which the outputs cannot be written as named:
// an output named by a Windows device other than the null device ("aux.json",
// "COM1", "com1.csv": a serial port; "\\.\PhysicalDrive0"), refused before
// any file is opened; on Windows an output whose path holds a name from a
// drive's current folder ("C:antenne.bc", joined to its folder as written:
// on NTFS the name of a stream of a file "C"); an
// output that is one of the inputs (which it would replace) or that is
// another output (one of the two would be lost). Files are compared by
// identity, links followed: the same device and inode where both exist, else
// the same folder (by its identity, whatever name reaches it) and one name in
// it as its file system compares names (on Windows without case and trailing
// dots and spaces; on a POSIX file system that folds case without case), or
// the same path where the folder does not exist either. Entries that are
// not regular files (a device, a FIFO, a folder, a path ending in a separator)
// are written in place or not at all and clash with nothing. `alsoWritten` are outputs checked already:
// each output is compared with them too, they are not compared again.
std::vector<std::string> outputClashes(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs,
                                       const std::vector<NamedFile>& alsoWritten = {});

// The reasons of outputClashes told from the outputs' names alone (a device,
// a name from a drive's current folder, the folder's lock file), before
// anything is created or locked in their folders: the export pair checks
// both of its names so before it takes its folders' locks.
std::vector<std::string> outputNameRefusals(const std::vector<NamedFile>& outputs);

// "WHAT names a path from the current folder of the drive C:, which the
// library does not know: NAME", for `name` ("C:a.json") given as `what`.
std::string driveRelativeRefusal(const std::string& what, const std::string& name);

// The part of a path from its first name that starts with a drive without
// its root ("C:antenne.bc" in "C:\r\out/C:antenne.bc"): a session's name
// from a drive's current folder, which its folder was joined to as written.
// Empty when no name does (always on POSIX, where "C:" is part of a name).
std::string fromADrivesCurrentFolder(const std::string& path);

}  // namespace qent
