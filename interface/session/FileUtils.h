#pragma once

#include <filesystem>
#include <string>

class ReportHelper;

// File checks and reading of the session layer; messages go through the
// caller's helper so they carry the caller's module name. A path given as a
// text is UTF-8: a caller holding a text makes it a path with
// qent::platform::pathFromUtf8 (an implicit conversion would widen it byte by
// byte on Windows).
class FileUtils {
public:
  // `file` in `folder`, joined by qent::platform::joinedPath: `file` itself
  // when it is absolute by the platform's rules (a share keeps its server,
  // which std::filesystem's join drops on Windows), the long form
  // ("\\?\C:\...") joined with '\' and resolved, no second separator after
  // a folder's own ("/", "C:\", "out/"); "C:plans" joins the folder. On
  // Windows a relative name comes in the one separator the folder is written
  // with, where it is written with one (qent::platform::inSeparatorOf).
  static std::filesystem::path joined(const std::filesystem::path& folder, const std::filesystem::path& file);
  // The path made absolute: one absolute by the platform's rules stands as
  // it is, where qent::platform::absolutePath gives a share on Windows the
  // current drive ("Z:\\srv\\share").
  static std::filesystem::path absolute(const std::filesystem::path& path);
  static bool pathExists(const std::filesystem::path& path,
                         std::filesystem::file_status status = std::filesystem::file_status{});
  // Whether the folder that would hold the file `file` (UTF-8) is there, the
  // folder by the platform's rules: for a file at a drive's root in the
  // long or the device form ("\\?\E:\x.bc", "\\.\E:\x.bc") that root,
  // where the standard's parent_path gives the volume "\\?\E:", which no
  // look finds.
  static bool folderOfFileExists(const std::string& file);
  // Why `path` cannot be reached when it is not simply missing: the system's
  // reason, "Permission denied" for a folder on its way that the user may not
  // search; empty when it exists or is not there (no entry, or a file where a
  // folder of the path should be).
  static std::string unreachableReason(const std::filesystem::path& path);
  // True when the path may be written as an output file.
  static bool absFilePathChecks(const std::filesystem::path& path, const std::string& label, ReportHelper* reporter);
  // The same checks for an output the session names: a path that cannot take
  // it is also an ERROR naming the file with the reason, and an output not
  // written (counted in qent::WriteFailures, so the run fails).
  static bool outputPathChecks(const std::filesystem::path& path, const std::string& label, ReportHelper* reporter);
  // The whole file as a NUL-terminated buffer (release with delete[]); null on
  // failure. `length`, when given, receives the number of bytes read.
  static char* loadTextFromFile(const std::string& fileName, ReportHelper* reporter, std::size_t* length = nullptr);
};
