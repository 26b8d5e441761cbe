#include "tests/support/Fifo.h"

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qent_test {

bool makeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

bool returnsPromptly(const std::string& fifo, const std::function<void()>& action) {
  std::future<void> done = std::async(std::launch::async, action);
  if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) {
    done.get();
    return true;
  }
  // A reader blocked in its open counts as one: a writer's open meets it at
  // once, and the reader then finds the FIFO empty and closed. Writers come
  // until the action ends, which may open the FIFO more than once.
  do {
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  } while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
  done.get();
  return false;
}

}  // namespace qent_test
