#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The answers of a stepped session. Each answer hands out the log records
// gathered since the one before, so the session's whole log exists only as
// the sum of the answers: this keeps it, for the host to write at the end.
class StepAnswers {
public:
  StepAnswers();
  ~StepAnswers();
  StepAnswers(const StepAnswers&) = delete;
  StepAnswers& operator=(const StepAnswers&) = delete;

  // Reads one answer and frees it; true when the step succeeded. A missing
  // or unreadable answer is a failed step (`problem` says why).
  bool take(char* answer, std::string& problem);
  std::size_t recordCount() const;
  // Writes the records of every answer taken, as a JSON array indented by
  // four blanks (the library's own log format), as the library writes its
  // outputs: complete or not at all, any earlier file left as it was when the
  // writing fails. Empty on success, else the message that names the file
  // and the system's reason.
  std::string write(const std::string& path) const;

private:
  struct Records;
  std::unique_ptr<Records> records_;
};
