#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "outputfile/CommitRecord.h"
#include "platform/CallObserver.h"
#include "platform/FileStatus.h"

namespace qent_test {

// Every removal refused while one lives: a writer's records then stay as a
// kill leaves them, each under its name and held by nobody once the writer
// has let go of it.
class RemovalsRefused : public qent::platform::CallObserver {
public:
  RemovalsRefused() { qent::platform::observeCalls(this); }
  ~RemovalsRefused() override { qent::platform::observeCalls(nullptr); }
  RemovalsRefused(const RemovalsRefused&) = delete;
  RemovalsRefused& operator=(const RemovalsRefused&) = delete;
  int before(qent::platform::Call call, const std::string&, int) override {
    return call == qent::platform::Call::remove ? EIO : 0;
  }
};

// The output whose new file is the complete temporary `destination` +
// `suffix`, with its size and identity, as a writer records it (any path
// the platform layer takes, the long form too).
inline qent::RecordedOutput newFileOutput(const std::string& destination, const std::string& suffix) {
  qent::RecordedOutput output{destination, destination + suffix, "", 0, true};
  qent::platform::EntryStatus status;
  EXPECT_EQ(qent::platform::statusOf(output.temporary, status), 0) << output.temporary;
  output.size = status.size;
  qent::platform::FileIdentity identity;
  EXPECT_TRUE(qent::platform::identityOf(output.temporary, identity)) << output.temporary;
  output.device = identity.device;
  output.index = identity.index;
  return output;
}

// The group's records written, left as a writer killed after it wrote them
// leaves them (the commit's point passed, nothing renamed yet).
inline void leaveRecordsAsAKill(const std::vector<qent::RecordedOutput>& outputs) {
  const RemovalsRefused kill;
  qent::CommitRecord record;
  EXPECT_EQ(record.write(outputs), 0);
}

}  // namespace qent_test
