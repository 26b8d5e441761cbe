#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The readers under fuzzing, by target name. Each target's process prepares
// its reader's workspace once (the neighbours the reader meets in a session),
// then every input goes through the reader's session entry point.
namespace qent_fuzz {

class Reader {
public:
  virtual ~Reader() = default;
  // One input: written where the reader expects its file, then read. True
  // when it was read cleanly: every step of the reading succeeded and no
  // error was reported (the seeds must be; fuzzed inputs need not).
  virtual bool run(const std::uint8_t* data, std::size_t size) = 0;
};

// The reader of the target, its workspace prepared; throws for an unknown name.
Reader& readerNamed(const std::string& target);

// The target the program is built for (FuzzTarget.cpp, compiled for each):
// the replay's main is one object all the replay programs share.
const char* targetName();

}  // namespace qent_fuzz
