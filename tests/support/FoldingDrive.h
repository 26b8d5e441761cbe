#pragma once

#include <filesystem>
#include <string>

// A drive whose file system folds case, mounted through its FUSE driver in a
// folder of a test, for the tests of names spelled in another case: an exFAT
// image (exfatprogs' mkfs.exfat, on a loop device, exfat-fuse's
// mount.exfat-fuse) or a FAT image (written here, mounted by fusefat). Both
// drivers give each spelling of a file or a folder an inode of its own; the
// exFAT one folds letters outside ASCII too, fusefat takes no name outside
// ASCII. Not mounted when the machine cannot (no root, no FUSE, no loop
// device, a tool missing): the test skips then. The drive is unmounted with
// the object, also when the test fails; its loop device is detached as soon
// as it is mounted, and goes with the unmount.
// (POSIX only.)
namespace qent_test {

class FoldingDrive {
public:
  enum class Kind { exfat, fat };
  // Who may write on it: everyone, as its driver mounts it by default (mode
  // 0777 everywhere, every file the running user's, no mode that can be
  // changed, as a drive mounted for all users with umask=0 is), or its user
  // alone (exFAT mounted with umask=022: mode 0755; a FAT drive is mounted for
  // everyone either way).
  enum class Writers { everyone, userAlone };
  // The image and the mount folder go into `dir`.
  FoldingDrive(const std::filesystem::path& dir, Kind kind, Writers writers = Writers::everyone);
  ~FoldingDrive();
  FoldingDrive(const FoldingDrive&) = delete;
  FoldingDrive& operator=(const FoldingDrive&) = delete;

  bool mounted() const { return mounted_; }
  // The exFAT drive unmounted and mounted again (unplugged and plugged in,
  // or the machine restarted): its driver numbers every file anew. Whether
  // it is mounted again.
  bool remount();
  const char* name() const { return kind_ == Kind::exfat ? "exFAT" : "FAT"; }
  // A path on the drive.
  std::string operator/(const std::string& name) const { return (folder_ / name).string(); }

private:
  // The exFAT image on a loop device, mounted by its FUSE driver.
  void mountExfat();

  Kind kind_;
  Writers writers_;
  std::filesystem::path image_;
  std::filesystem::path folder_;
  std::string loop_;     // the exFAT image's loop device
  bool mounted_ = false;
};

}  // namespace qent_test
