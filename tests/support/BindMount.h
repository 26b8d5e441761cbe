#pragma once

#if defined(__linux__)
#include <sys/mount.h>
#endif

#include <filesystem>

// A folder mounted a second time at `at` (a bind mount: a second name of the
// folder that no path shows), unmounted with the object. Not mounted without
// the right to mount (root): the test skips then. macOS has no bind mount
// (a second name of a folder needs a file system of a third party there):
// never mounted on it.
namespace qent_test {

class BindMount {
public:
  BindMount(const std::filesystem::path& folder, const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directory(at);
#if defined(__linux__)
    mounted_ = ::mount(folder.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
#else
    (void)folder;
#endif
  }
  ~BindMount() {
#if defined(__linux__)
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
#endif
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool mounted() const { return mounted_; }

private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace qent_test
