#pragma once

#include <functional>
#include <string>

namespace qent_test {

// Creates a FIFO at `path` (no writer ever opens it by itself); false when
// it cannot.
bool makeFifo(const std::string& path);

// Runs `action`, which may open the FIFO at `fifo` to read it, and answers
// whether it returned within 30 seconds (a blocked open never returns). When
// it does not, writers open and close the FIFO until the blocked opens return,
// and the answer is false: a regression fails the test instead of hanging it.
bool returnsPromptly(const std::string& fifo, const std::function<void()>& action);

}  // namespace qent_test
