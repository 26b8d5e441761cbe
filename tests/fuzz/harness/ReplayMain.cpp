// Replays inputs through a fuzz target without libFuzzer: every file named,
// and every file below a folder named, in name order. Prints one line per
// input and the count; a fault of a reader ends the program as it would end
// the fuzzer. With --must-load first, every input must also be read cleanly
// (the seeds: what the fuzzer starts from gets past the reader's set-up); the
// program fails naming each one that is not.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/harness/Readers.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsOf(const fs::path& path) {
  std::vector<fs::path> inputs;
  if (fs::is_directory(path)) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  } else if (fs::exists(path)) {
    inputs.push_back(path);
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const bool mustLoad = argc > 1 && std::string(argv[1]) == "--must-load";
  qent_fuzz::Reader& reader = qent_fuzz::readerNamed(qent_fuzz::targetName());
  int count = 0;
  int refused = 0;
  for (int i = mustLoad ? 2 : 1; i < argc; ++i) {
    for (const fs::path& input : inputsOf(argv[i])) {
      std::ifstream stream(input, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
      const auto start = std::chrono::steady_clock::now();
      const bool loaded = reader.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      std::printf("%s: %.3f s%s\n", input.string().c_str(), took.count(), loaded ? "" : ", not read cleanly");
      ++count;
      if (!loaded) ++refused;
    }
  }
  std::printf("%d inputs replayed\n", count);
  if (mustLoad && refused > 0) {
    std::printf("%d of them not read cleanly\n", refused);
    return 1;
  }
  return count > 0 ? 0 : 1;
}
