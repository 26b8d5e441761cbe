#pragma once

// Commit records as a test writes them by hand (a forger's, a killed
// writer's of an earlier form), and the tree of files a record may change.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "outputfile/FolderLock.h"
#include "tests/support/TextFiles.h"

namespace qent_test {

// A record's field: its length, a colon, its bytes, a line end.
inline std::string recordField(const std::string& text) { return std::to_string(text.size()) + ":" + text + "\n"; }

// An output as a record names it; `identity` for the present form: the
// device and inode of the file named (a forger may read them with stat).
struct RecordedName {
  std::string destination;
  std::string temporary;
  std::string kept;
  std::size_t size;
  std::string identityOf = {};  // the file whose identity the record gives as the new file's, or ""
};

inline std::string identityFields(const std::string& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return recordField(std::to_string(info.st_dev)) + recordField(std::to_string(info.st_ino));
}

// A record of the group "zzzzzz" whose commit's point is `first`: of the
// form "version 2", which no release wrote, when `folder` is empty, else
// with its folder's identity and each new file's: of the form the last
// release wrote ("version 3") when `itself` is empty, else of the one
// written now, giving the identity of the file `itself` as the record's own.
inline std::string groupRecord(const std::string& first, const std::vector<RecordedName>& outputs,
                               const std::string& folder = std::string(), const std::string& itself = std::string()) {
  const char* version = folder.empty() ? "version 2\n" : itself.empty() ? "version 3\n" : "version 4\n";
  std::string text = "qent group commit\n" + std::string(version) + "group\n" + recordField("zzzzzz");
  if (!folder.empty()) text += "folder\n" + identityFields(folder);
  if (!folder.empty() && !itself.empty()) text += "itself\n" + identityFields(itself);
  text += "first\n" + recordField("") + recordField(first);
  for (const RecordedName& output : outputs) {
    text += "output\n" + recordField(output.destination) + recordField(output.temporary) + recordField(output.kept) +
            recordField(std::to_string(output.size));
    if (!folder.empty()) text += identityFields(output.identityOf.empty() ? "/" : output.identityOf);
  }
  return text + "record\n" + recordField("") + recordField(first) + "end\n";
}

// A record of the form written now made by hand at `record` (in `folder`):
// the file made first, its identity then written in as the record's own,
// as anyone who may look at the file can. The text to write there.
inline std::string handMadeRecord(const std::string& record, const std::string& first,
                                  const std::vector<RecordedName>& outputs, const std::string& folder) {
  struct stat info {};
  if (::stat(record.c_str(), &info) != 0) writeText(record, "");
  return groupRecord(first, outputs, folder, record);
}

// Every entry under `root`, links not followed: its kind and its bytes (a
// link's target).
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().lexically_relative(root).string();
    if (entry->path().filename() == qent::kFolderLockFileName) continue;
    if (entry->is_symlink()) {
      tree[name] = "link to " + fs::read_symlink(entry->path()).string();
    } else if (entry->is_regular_file()) {
      tree[name] = "file " + readText(entry->path().string());
    } else if (entry->is_fifo()) {
      tree[name] = "fifo";
    } else {
      tree[name] = "folder";
    }
  }
  return tree;
}

}  // namespace qent_test
