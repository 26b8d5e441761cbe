// Writes the synthetic kernel set: qent-kernels <output folder> [<start UTC> <end UTC>]
#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "platform/PlatformDescriptors.h"
#include "platform/Program.h"
#include "tools/kernels/SyntheticKernels.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kUsageLine = "Usage: qent-kernels OUTPUT_FOLDER [START_UTC END_UTC]\n";

// The help after the usage line; the default period is the writer's own.
std::string helpText() {
  const qent_kernels::Period defaults;
  return "\n"
         "Writes the synthetic SPICE kernel set (leap seconds, clock, frames, planetary constants,\n"
         "ephemeris, predicted attitude and the meta-kernel) into OUTPUT_FOLDER, created when missing,\n"
         "and prints the meta-kernel's path. START_UTC and END_UTC (e.g. 2031-03-01T00:00:00) give the\n"
         "period to cover (default " +
         defaults.startUtc + " to " + defaults.endUtc +
         "); the ephemeris covers one more\n"
         "day on each side.\n"
         "\n"
         "Options:\n"
         "  -h, --help  print this help, and exit\n"
         "\n"
         "Exit status: 0 when the set was written, 1 when writing it failed, 2 on a usage error.\n";
}

enum class Parsed { Run, Help, UsageError };

// Every argument beginning with '-' is an option: a folder of that name would
// otherwise be written where the user asked for help or mistyped an option
// (give such a folder as ./-name).
Parsed parseArguments(const std::vector<std::string>& arguments, std::vector<std::string>& positional) {
  bool help = false;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (!argument.empty() && argument[0] == '-') {
      std::cerr << "qent-kernels: unknown option " << argument << "\n";
      return Parsed::UsageError;
    } else {
      positional.push_back(argument);
    }
  }
  if (help) return Parsed::Help;
  if (positional.size() != 1 && positional.size() != 3) return Parsed::UsageError;
  return Parsed::Run;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a shell's file-size limit (ulimit -f) or into a closed pipe
  // fails with its reason, which names the file, and the earlier set stays.
  qent::ignoreWriteSignals();
  // A closed standard output would otherwise be the first kernel written.
  qent::platform::keepStandardDescriptorsOpen();
  std::vector<std::string> positional;
  // The arguments in UTF-8, as every path the kernel writer takes (on
  // Windows the narrow argv is in the ANSI code page).
  switch (parseArguments(qent::platform::programArguments(argc, argv), positional)) {
    case Parsed::Help:
      std::cout << kUsageLine << helpText();
      return 0;
    case Parsed::UsageError:
      std::cerr << kUsageLine;
      return 2;
    case Parsed::Run:
      break;
  }
  qent_kernels::Period period;
  if (positional.size() == 3) {
    period.startUtc = positional[1];
    period.endUtc = positional[2];
  }
  if (const std::string problem = qent::folderLockWaitProblem(); !problem.empty())
    std::cerr << "qent-kernels: " << problem << "\n";
  try {
    const qent_kernels::KernelSet set = qent_kernels::writeKernelSet(positional[0], period);
    std::cout << set.metaKernel << "\n";
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
