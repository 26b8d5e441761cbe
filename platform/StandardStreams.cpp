#include "platform/StandardStreams.h"

#include <atomic>
#include <cstdio>
#include <locale>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/PlatformStandardCopies.h"

namespace qent {

namespace {

// The copies of the running call; kNoCall outside one, -1 for a descriptor
// that was closed when the call began.
constexpr int kNoCall = -2;
std::atomic<int> g_output{kNoCall};
std::atomic<int> g_error{kNoCall};

void printTo(const std::atomic<int>& copy, std::FILE* outsideACall, std::string_view text) {
  const int descriptor = copy.load();
  if (descriptor == kNoCall) {
    std::fwrite(text.data(), 1, text.size(), outsideACall);
  } else {
    platform::writeToPrivateCopy(descriptor, text.data(), text.size());
  }
}

// A stream buffer that hands each finished line to one of the print calls.
class LineBuffer : public std::streambuf {
public:
  explicit LineBuffer(void (*print)(std::string_view)) : print_(print) {}

protected:
  int_type overflow(int_type character) override {
    if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
    pending_ += traits_type::to_char_type(character);
    if (traits_type::to_char_type(character) == '\n') sync();
    return character;
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    const std::string_view part(text, static_cast<std::size_t>(size));
    pending_.append(part);
    if (part.find('\n') != std::string_view::npos) sync();
    return size;
  }
  int sync() override {
    if (!pending_.empty()) print_(pending_);
    pending_.clear();
    return 0;
  }

private:
  void (*print_)(std::string_view);
  std::string pending_;
};

// A stream of numbers in the classic locale whatever the global C++ locale
// was when it was made (a host's std::locale::global before it loads the
// library, or before its first call).
class ClassicStream : public std::ostream {
public:
  explicit ClassicStream(std::streambuf* buffer) : std::ostream(buffer) { imbue(std::locale::classic()); }
};

}  // namespace

CallStandardStreams::CallStandardStreams() {
  // What the host printed before the call comes before the call's lines.
  std::fflush(stdout);
  std::fflush(stderr);
  g_output = platform::privateCopyOfStandard(1);
  g_error = platform::privateCopyOfStandard(2);
}

CallStandardStreams::~CallStandardStreams() {
  standardOutput().flush();
  standardError().flush();
  platform::closePrivateCopy(g_output.exchange(kNoCall));
  platform::closePrivateCopy(g_error.exchange(kNoCall));
}

void printToStandardOutput(std::string_view text) { printTo(g_output, stdout, text); }

void printToStandardError(std::string_view text) { printTo(g_error, stderr, text); }

// Made at their first use, and so gone after the static objects of other
// files that print through them (the engines' loggers), and with the library
// when a host unloads it.
std::ostream& standardOutput() {
  static LineBuffer buffer(printToStandardOutput);
  static ClassicStream stream(&buffer);
  return stream;
}

std::ostream& standardError() {
  static LineBuffer buffer(printToStandardError);
  static ClassicStream stream(&buffer);
  return stream;
}

}  // namespace qent
