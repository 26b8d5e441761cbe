#include "fdmath/HostServices.h"

#include <locale>

namespace {

// Made on first use, so that the streams stand before the loggers of another
// file that refer to them are made, and outlive them.
struct Installed {
  std::ostream output{nullptr};
  std::ostream error{nullptr};
  ext::FileOpener opener = nullptr;

  Installed() {
    output.imbue(std::locale::classic());
    error.imbue(std::locale::classic());
  }
};

Installed& installed() {
  static Installed services;
  return services;
}

}  // namespace

namespace ext {

void installHostServices(const HostServices& services) {
  Installed& current = installed();
  current.output.rdbuf(services.output ? services.output->rdbuf() : nullptr);
  current.error.rdbuf(services.error ? services.error->rdbuf() : nullptr);
  current.opener = services.openForReading;
}

std::ostream& hostOutput() { return installed().output; }

std::ostream& hostError() { return installed().error; }

FileOpener fileOpener() { return installed().opener; }

}  // namespace ext
