#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outputfile/OutputFile.h"

namespace sims {
class WrittenKernel;
}

namespace qent_kernels {

// The files of a kernel set, written whole under temporary names beside
// their targets (qent::OutputFile, qent::HandedOutputFile for the kernels
// the toolkit creates) and put in place together once every one of them is
// complete: a write that fails leaves the earlier files as they were. Each
// failure throws std::runtime_error with "Cannot write the file "<target>":
// <system's reason>" (the toolkit's message added when it saw the failure).
class KernelFiles {
public:
  KernelFiles();
  ~KernelFiles();
  KernelFiles(const KernelFiles&) = delete;
  KernelFiles& operator=(const KernelFiles&) = delete;

  // A text kernel, written at once and put in place by `publish`.
  void text(const std::string& target, const std::string& content);
  // A text kernel the toolkit reads before the set is put in place (the leap
  // seconds and the clock, which the attitude kernel's times need): written
  // whole at once under its temporary name, which is given as the toolkit's
  // narrow calls take it; put in place by `publish` with the others.
  std::string loadableText(const std::string& target, const std::string& content);
  // A kernel the toolkit writes: the fresh name it is to create, as the
  // toolkit's narrow calls take it (qent::HandedOutputFile::toolkitWriteName).
  std::string toolkitName(const std::string& target);
  // The toolkit has closed the kernel it wrote for `target`: refused when the
  // file is cut short (the toolkit does not see every write the system
  // refuses) or does not read back as `written` (sims::WrittenKernel).
  void closed(const std::string& target, const sims::WrittenKernel& written);
  // The toolkit failed while writing the kernel for `target` (`message` says
  // so): the system's reason when it refuses the file to grow, else the message.
  [[noreturn]] void failed(const std::string& target, const std::string& message);
  // Puts every file in place together (qent::commitTogether), in the order
  // they were begun: all of them, or none and the earlier files stay.
  void publish();

private:
  struct Staged;
  qent::WriteReporter reporter();
  Staged& handed(const std::string& target);
  [[noreturn]] void fail();

  std::string failure_;
  std::vector<std::unique_ptr<Staged>> staged_;
};

}  // namespace qent_kernels
