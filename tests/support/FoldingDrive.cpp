#include "tests/support/FoldingDrive.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace qent_test {

namespace {

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

void putLittleEndian(std::vector<char>& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An empty FAT16 file system of 16 MiB (no formatter of FAT is installed):
// 512-byte sectors, 4 to a cluster, one reserved sector, two FATs of 32
// sectors, 512 entries in the root folder.
bool writeFatImage(const fs::path& image) {
  constexpr std::uint32_t kSectors = 32768;
  constexpr std::uint32_t kFatSectors = 32;
  std::vector<char> bytes(static_cast<std::size_t>(kSectors) * 512, '\0');
  const std::string jump = "\xEB\x3C\x90MSWIN4.1";
  std::copy(jump.begin(), jump.end(), bytes.begin());
  putLittleEndian(bytes, 11, 512, 2);           // bytes per sector
  putLittleEndian(bytes, 13, 4, 1);             // sectors per cluster
  putLittleEndian(bytes, 14, 1, 2);             // reserved sectors
  putLittleEndian(bytes, 16, 2, 1);             // FATs
  putLittleEndian(bytes, 17, 512, 2);           // root folder entries
  putLittleEndian(bytes, 19, kSectors, 2);      // sectors
  putLittleEndian(bytes, 21, 0xF8, 1);          // media: a fixed disk
  putLittleEndian(bytes, 22, kFatSectors, 2);   // sectors per FAT
  putLittleEndian(bytes, 24, 32, 2);            // sectors per track
  putLittleEndian(bytes, 26, 64, 2);            // heads
  putLittleEndian(bytes, 36, 0x80, 1);          // drive number
  putLittleEndian(bytes, 38, 0x29, 1);          // extended boot signature
  putLittleEndian(bytes, 39, 0x12345678, 4);    // volume serial number
  const std::string labels = "NO NAME    FAT16   ";
  std::copy(labels.begin(), labels.end(), bytes.begin() + 43);
  putLittleEndian(bytes, 510, 0xAA55, 2);
  // Each FAT starts with the media entry and the end-of-chain mark.
  for (std::uint32_t fat = 0; fat < 2; ++fat) putLittleEndian(bytes, (1 + fat * kFatSectors) * 512, 0xFFFFFFF8, 4);
  std::ofstream file(image, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

FoldingDrive::FoldingDrive(const fs::path& dir, Kind kind, Writers writers)
    : kind_(kind), writers_(writers), image_(dir / (kind == Kind::exfat ? "exfat.img" : "fat.img")), folder_(dir / "mnt") {
  fs::create_directory(folder_);
  const std::string quiet = " >/dev/null 2>&1";
  if (kind == Kind::fat) {
    mounted_ = writeFatImage(image_) &&
               run("timeout 20 fusefat -o rw+ '" + image_.string() + "' '" + folder_.string() + "'" + quiet);
    return;
  }
  if (!run("truncate -s 16M '" + image_.string() + "'" + quiet) || !run("mkfs.exfat '" + image_.string() + "'" + quiet))
    return;
  mountExfat();
}

void FoldingDrive::mountExfat() {
  const std::string quiet = " >/dev/null 2>&1";
  const std::string device = (image_.parent_path() / "device").string();
  if (!run("losetup -f --show '" + image_.string() + "' > '" + device + "' 2>/dev/null")) return;
  loop_ = readText(device);
  while (!loop_.empty() && loop_.back() == '\n') loop_.pop_back();
  const std::string options = writers_ == Writers::userAlone ? " -o umask=022" : " -o umask=0";
  mounted_ = !loop_.empty() &&
             run("timeout 20 mount.exfat-fuse" + options + " '" + loop_ + "' '" + folder_.string() + "'" + quiet);
  // Detached at once: the driver holds the device open, and the system frees
  // it when the driver lets it go at the unmount, even after a test that
  // never came to its end.
  if (!loop_.empty()) run("losetup -d '" + loop_ + "'" + quiet);
}

bool FoldingDrive::remount() {
  if (kind_ != Kind::exfat || !mounted_) return false;
  mounted_ = false;
  if (!run("umount '" + folder_.string() + "' >/dev/null 2>&1")) return false;
  mountExfat();
  return mounted_;
}

FoldingDrive::~FoldingDrive() {
  if (mounted_) run("umount '" + folder_.string() + "' >/dev/null 2>&1");
}

}  // namespace qent_test
