#include "inputfile/InputStream.h"

#include <map>
#include <mutex>
#include <utility>

#include "inputfile/InputFile.h"
#include "platform/FileStatus.h"
#include "platform/Streams.h"
#include "platform/Utf8Paths.h"

namespace qent {

namespace {

struct OpenInput {
  bool identified = false;
  platform::FileIdentity identity;
  long long size = 0;
};

struct OpenInputs {
  std::mutex lock;
  std::map<std::FILE*, OpenInput> streams;
};

// Readers of host threads open theirs here too.
OpenInputs& openInputs() {
  static OpenInputs inputs;
  return inputs;
}

}  // namespace

std::FILE* openInputStream(const std::string& path) {
  InputFile file(platform::pathFromUtf8(path));
  if (!file.is_open()) return nullptr;
  OpenInput input;
  input.identified = file.identity(input.identity);
  std::string text = file.readRest();
  input.size = static_cast<long long>(text.size());
  std::FILE* stream = platform::openTextStream(std::move(text));
  if (stream == nullptr) return nullptr;
  OpenInputs& inputs = openInputs();
  const std::lock_guard<std::mutex> hold(inputs.lock);
  inputs.streams[stream] = input;
  return stream;
}

bool inputStreamIdentity(std::FILE* stream, platform::FileIdentity& identity) {
  OpenInputs& inputs = openInputs();
  const std::lock_guard<std::mutex> hold(inputs.lock);
  const auto found = inputs.streams.find(stream);
  if (found == inputs.streams.end() || !found->second.identified) return false;
  identity = found->second.identity;
  return true;
}

long long inputStreamSize(std::FILE* stream) {
  OpenInputs& inputs = openInputs();
  const std::lock_guard<std::mutex> hold(inputs.lock);
  const auto found = inputs.streams.find(stream);
  return found == inputs.streams.end() ? -1 : found->second.size;
}

int closeInputStream(std::FILE* stream) {
  {
    OpenInputs& inputs = openInputs();
    const std::lock_guard<std::mutex> hold(inputs.lock);
    inputs.streams.erase(stream);
  }
  return std::fclose(stream) == 0 ? 0 : -1;
}

}  // namespace qent
