#include "tests/fuzz/harness/Workspace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace qent_fuzz {

namespace {

// Files in a chain: far beyond the include depth any reader allows, and deep
// enough to exhaust a reader's stack when nothing bounds the depth.
constexpr int kChainLength = 3000;

// Released at exit, which removes the folder.
std::unique_ptr<qent_test::TempDir> folder;

}  // namespace

const fs::path& workspace() {
  if (!folder) {
    folder = std::make_unique<qent_test::TempDir>();
    std::atexit([] { folder.reset(); });
  }
  return folder->path();
}

void writeInput(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(file.string().c_str(), "wb"), std::fclose);
  if (!stream) throw std::runtime_error("cannot write " + file.string());
  if (size > 0 && std::fwrite(data, 1, size, stream.get()) != size)
    throw std::runtime_error("cannot write " + file.string());
}

fs::path copyFromRepository(const std::string& relative, const std::string& name) {
  const fs::path target = workspace() / name;
  fs::copy(fs::path(QENT_SOURCE_DIR) / relative, target, fs::copy_options::recursive);
  return target;
}

void writeIncludeChain(const fs::path& directory, const std::string& stem, const std::string& ext,
                       const std::string& statement) {
  const std::string::size_type slot = statement.find("{}");
  for (int i = 0; i < kChainLength; ++i) {
    std::string text = statement;
    if (slot != std::string::npos) text.replace(slot, 2, stem + std::to_string(i + 1) + ext);
    qent_test::writeText((directory / (stem + std::to_string(i) + ext)).string(), text);
  }
}

}  // namespace qent_fuzz
