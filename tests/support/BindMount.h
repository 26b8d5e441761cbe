#pragma once

#include <sys/mount.h>

#include <filesystem>

// A folder mounted a second time at `at` (a bind mount: a second name of the
// folder that no path shows), unmounted with the object. Not mounted without
// the right to mount (root): the test skips then. (Linux only.)
namespace qent_test {

class BindMount {
public:
  BindMount(const std::filesystem::path& folder, const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directory(at);
    mounted_ = ::mount(folder.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~BindMount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool mounted() const { return mounted_; }

private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace qent_test
