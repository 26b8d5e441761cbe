#include "tools/kernels/KernelFiles.h"

#include <cerrno>
#include <iostream>
#include <ostream>
#include <stdexcept>

#include "attitude/toolkit/KernelFileCheck.h"
#include "attitude/toolkit/KernelReadBack.h"
#include "outputfile/CommitRecord.h"
#include "outputfile/OutputFile.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace qent_kernels {

namespace {

// The toolkit cuts a longer file name and would create another file.
constexpr std::size_t kToolkitFileName = 255;

}  // namespace

struct KernelFiles::Staged {
  std::string target;
  std::unique_ptr<qent::OutputFile> text;
  std::unique_ptr<qent::HandedOutputFile> handed;
  std::string toolkitName;
};

KernelFiles::KernelFiles() = default;
KernelFiles::~KernelFiles() = default;

qent::WriteReporter KernelFiles::reporter() {
  // The first failure is the cause; the files of a set not put in place
  // because of it are reported after it.
  return [this](const std::string& failure) {
    if (failure_.empty()) failure_ = failure;
  };
}

void KernelFiles::fail() {
  const std::string text = failure_;
  staged_.clear();  // every temporary goes
  throw std::runtime_error(text);
}

void KernelFiles::text(const std::string& target, const std::string& content) {
  auto staged = std::make_unique<Staged>();
  staged->target = target;
  staged->text = std::make_unique<qent::OutputFile>(target, reporter());
  staged->text->stream().write(content.data(), static_cast<std::streamsize>(content.size()));
  const bool written = staged->text->flush();
  staged_.push_back(std::move(staged));
  if (!written) fail();
}

std::string KernelFiles::toolkitName(const std::string& target) {
  auto staged = std::make_unique<Staged>();
  staged->target = target;
  staged->handed = std::make_unique<qent::HandedOutputFile>(target, reporter());
  qent::HandedOutputFile& output = *staged->handed;
  staged_.push_back(std::move(staged));
  const std::string name = output.toolkitWriteName(kToolkitFileName);
  if (name.empty()) fail();
  staged_.back()->toolkitName = name;
  return name;
}

std::string KernelFiles::loadableText(const std::string& target, const std::string& content) {
  const std::string name = toolkitName(target);
  qent::HandedOutputFile& output = *handed(target).handed;
  // Written where the toolkit is to read it, without a rename of its own:
  // a kill leaves no more than the temporary, as for any other file of the set.
  const int descriptor = qent::platform::createExclusive(output.writeName());
  int error = descriptor < 0 ? errno : 0;
  for (std::size_t done = 0; error == 0 && done < content.size();) {
    const long long written = qent::platform::writeSome(descriptor, content.data() + done, content.size() - done);
    if (written < 0 && errno != EINTR) error = errno;
    if (written == 0) error = ENOSPC;  // a device that takes nothing more
    if (written > 0) done += static_cast<std::size_t>(written);
  }
  if (descriptor >= 0 && qent::platform::closeFile(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) {
    output.fail(qent::platform::reason(error));
    fail();
  }
  return name;
}

KernelFiles::Staged& KernelFiles::handed(const std::string& target) {
  for (const auto& staged : staged_) {
    if (staged->handed && staged->target == target) return *staged;
  }
  throw std::logic_error("no kernel begun for " + target);
}

void KernelFiles::closed(const std::string& target, const sims::WrittenKernel& written) {
  Staged& staged = handed(target);
  qent::HandedOutputFile& output = *staged.handed;
  std::string refusal = sims::incompleteKernelReason(output.writeName());
  if (refusal.empty()) refusal = written.readBackFailure(output.writeName(), staged.toolkitName);
  if (refusal.empty()) return;
  output.fail(refusal);
  fail();
}

void KernelFiles::failed(const std::string& target, const std::string& message) {
  qent::HandedOutputFile& output = *handed(target).handed;
  const std::string refusal = sims::kernelGrowthRefusal(output.writeName());
  if (refusal.empty()) {
    failure_ = message;
  } else {
    output.fail(refusal);
    failure_ += " (" + message + ")";
  }
  fail();
}

void KernelFiles::publish() {
  std::vector<qent::GroupedOutput> group;
  for (const auto& staged : staged_) {
    group.push_back(staged->text ? qent::GroupedOutput(*staged->text) : qent::GroupedOutput(*staged->handed));
  }
  // The tool says why it stands still while a session loads the set. A
  // record beside the set that is not obeyed fails nothing: it is named, as
  // the export names it.
  qent::CommitNotices notices;
  notices.waiting = [](const std::string& folder) {
    std::cerr << "qent-kernels: waiting for the folder \"" << folder << "\": it is locked (by this process or another)\n";
  };
  notices.recordLeftAlone = [](const std::string& record) { std::cerr << "ERROR: " << record << "\n"; };
  notices.recovered = [](const std::string& change) { std::cerr << "WARNING: " << change << "\n"; };
  const bool committed = qent::commitTogether(group, notices);
  if (!committed) fail();
  staged_.clear();
}

}  // namespace qent_kernels
