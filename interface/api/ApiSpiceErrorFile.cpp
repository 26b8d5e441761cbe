// The session's SPICE error file, written at the run's end.
#include "interface/api/ApiSpiceErrorFile.h"

#include <cstdio>
#include <vector>

#include "interface/api/ApiLogFile.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/RunFiles.h"
#include "outputfile/OutputFile.h"
#include "platform/Files.h"
#include "platform/Utf8Paths.h"

namespace qent_api {

namespace {

// Whether the file holds toolkit errors as this file holds them, or nothing:
// an earlier SPICE error file, which a run may replace before it has read its
// timelines (none of them, nor a file they include, begins with the toolkit's
// report rule). A file that cannot be read holds none.
bool holdsToolkitErrors(const std::string& name) {
  std::FILE* file = qent::platform::openRegularForReading(name, "rb");
  if (!file) return false;
  const std::string rule = sims::toolkitReportRule() + "\n";
  std::string first(rule.size(), '\0');
  const std::size_t got = std::fread(&first[0], 1, first.size(), file);
  std::fclose(file);
  return got == 0 || (got == rule.size() && first == rule);
}

}  // namespace

bool SpiceErrorFile::write(ReportHandler& handler, const AppConfiguration& configuration, bool timelinesRead) const {
  const std::string file = qent::platform::utf8FromPath(configuration.getSessionConfig().logging.spiceErrorFile);
  if (file.empty()) return true;
  const auto notWritten = [&handler, &file](const std::string& why) {
    ReportHelper::LOG_WARN("The SPICE error file \"" + file + "\" is not written: " + why, "QENT", &handler);
    return true;
  };
  const std::vector<std::string> clashes =
      qent::outputClashes(configuration.runInputs(), {{"the SPICE error file", file}});
  if (!clashes.empty()) return notWritten(clashes.front());
  if (mayReplaceAnUnreadFile(file, timelinesRead, holdsToolkitErrors)) {
    return notWritten("it holds no toolkit errors, and the run stopped before it read its timelines, which may "
                      "include it");
  }
  const qent::WriteReporter report = [&handler](const std::string& text) {
    ReportHelper::LOG_ERROR(text, "QENT", &handler);
  };
  return qent::writeWholeFile(file, errors_.text(), report);
}

}  // namespace qent_api
