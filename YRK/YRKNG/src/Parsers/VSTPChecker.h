#pragma once

#include <map>
#include <string>

namespace yrkng {

// The pairing of one experiment's VSTP slot-opening and slot-closing actions
// (the description's "VSTP_start_actions" and "VSTP_end_actions", paired by
// position). Labels are compared exactly.
class VSTPChecker {
 public:
  // Refills the pairs from the experiment's description: true for an unknown
  // experiment (no pairs), false when the two lists differ in length.
  bool init(const std::string& experiment);
  bool isVSTPStartAction(const std::string& label) const;
  bool isVSTPEndAction(const std::string& label) const;
  // Empty when there is no pair.
  std::string getVSTPEndAction(const std::string& startLabel) const;
  std::string getVSTPStartAction(const std::string& endLabel) const;

 private:
  std::map<std::string, std::string> startToEnd;
};

}  // namespace yrkng
