#include "tools/bench/OutputBench.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "outputfile/OutputFile.h"

namespace qent_bench {

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 20;               // a one-shot demo run puts 18 in place
constexpr std::size_t kFileBytes = 200000;  // about a run's report or event file
constexpr int kRounds = 5;               // the shortest of these is kept

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The files as the library writes them.
bool writeFlushed(const fs::path& folder, const std::string& text) {
  bool ok = true;
  for (int i = 0; i < kFiles; ++i) {
    ok = qent::writeWholeFile((folder / ("output" + std::to_string(i) + ".txt")).string(), text) && ok;
  }
  return ok;
}

// The same, committed in pairs (qent::commitTogether, as the export and its
// summary are): each pair's files handed to the disk before its records, the
// records and the renames.
bool writeGrouped(const fs::path& folder, const std::string& text) {
  bool ok = true;
  for (int i = 0; i + 1 < kFiles; i += 2) {
    qent::OutputFile first((folder / ("output" + std::to_string(i) + ".txt")).string());
    qent::OutputFile second((folder / ("output" + std::to_string(i + 1) + ".txt")).string());
    first.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    second.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    ok = qent::commitTogether({first, second}) && ok;
  }
  return ok;
}

// The same, written and renamed with nothing flushed.
bool writeUnflushed(const fs::path& folder, const std::string& text) {
  bool ok = true;
  for (int i = 0; i < kFiles; ++i) {
    const std::string target = (folder / ("output" + std::to_string(i) + ".txt")).string();
    const std::string temporary = target + ".bench.partial";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ok = descriptor >= 0 && ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ok;
    ok = descriptor >= 0 && ::close(descriptor) == 0 && ok;
    ok = std::rename(temporary.c_str(), target.c_str()) == 0 && ok;
  }
  return ok;
}

}  // namespace

OutputFigure outputFlushCost() {
  OutputFigure figure;
  figure.files = kFiles;
  std::error_code error;
  const fs::path folder = fs::current_path(error) / (".qent-bench-outputs." + std::to_string(::getpid()));
  if (error || !fs::create_directory(folder, error)) return figure;
  const std::string text(kFileBytes, 'x');
  figure.ok = true;
  figure.flushedSeconds = figure.unflushedSeconds = figure.groupedSeconds = 1e9;
  for (int round = 0; round < kRounds && figure.ok; ++round) {
    auto start = std::chrono::steady_clock::now();
    figure.ok = writeUnflushed(folder, text);
    figure.unflushedSeconds = std::min(figure.unflushedSeconds, secondsSince(start));
    start = std::chrono::steady_clock::now();
    figure.ok = writeFlushed(folder, text) && figure.ok;
    figure.flushedSeconds = std::min(figure.flushedSeconds, secondsSince(start));
    start = std::chrono::steady_clock::now();
    figure.ok = writeGrouped(folder, text) && figure.ok;
    figure.groupedSeconds = std::min(figure.groupedSeconds, secondsSince(start));
  }
  fs::remove_all(folder, error);
  return figure;
}

}  // namespace qent_bench
