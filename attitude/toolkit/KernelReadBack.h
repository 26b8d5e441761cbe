#pragma once

#include <string>
#include <vector>

namespace sims {

// What a writer handed the toolkit for one kernel (an SPK or a CK), kept to
// be compared with what the closed file reads back before it is put in
// place. The toolkit reads back records of a kernel it is writing through
// reads that do not tell a failure from an end of file, and a host that
// writes into a descriptor the kernel holds leaves its bytes among the
// records: either way the toolkit closes the file as whole.
struct WrittenBlock {
  // The records (CK packets, SPK states) and their epochs, one after the
  // other at the start of the block: the whole data of a type 5 CK or a
  // type 13 SPK segment, each mini-segment of a type 6 CK.
  std::vector<double> records;
  std::vector<double> epochs;
};

struct WrittenSegment {
  int type = 0;
  int body = 0;    // the CK's instrument, the SPK's target
  int center = 0;  // the SPK's centre; unused for a CK
  std::string frame;
  bool angularVelocity = false;  // a CK's flag
  double begin = 0.0;
  double end = 0.0;
  std::string id;
  std::vector<WrittenBlock> blocks;
};

class WrittenKernel {
public:
  enum class Kind { ck, spk };
  explicit WrittenKernel(Kind kind) : kind_(kind) {}

  void add(WrittenSegment segment) { segments_.push_back(std::move(segment)); }
  // A line of its comment area, as handed to the toolkit (however it cut it).
  void comment(const std::string& line) { comments_ += line; }

  // Why the closed kernel does not read back as written; empty when it does.
  // Its bytes are read through the library's own checked reads (`path`, as
  // the platform takes it): a read that fails or ends short of the size, an
  // identification word of another kind, a file record or a chain of
  // summaries that does not hold the segments written. Then through the
  // toolkit (`toolkitPath`, as its narrow calls take it): each segment's
  // descriptor, name, records and epochs, in the order written, exactly as
  // handed, and its comment area the text handed (its blanks aside: the
  // toolkit cuts long lines and drops trailing blanks). A toolkit error of
  // the read-back is taken and reset: it is the reason.
  std::string readBackFailure(const std::string& path, const std::string& toolkitPath) const;

private:
  std::string bytesFailure(const std::string& path) const;
  std::string valuesFailure(int handle) const;
  std::string commentsFailure(int handle) const;

  Kind kind_;
  std::vector<WrittenSegment> segments_;
  std::string comments_;
};

}  // namespace sims
