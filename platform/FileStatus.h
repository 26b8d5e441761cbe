#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// What the system says about an entry and who a file is: its kind, size and
// permission bits, its owner, its modification time, a link's text, its
// identity (device and index), the one name of a folder, and which spellings
// of a name its volume takes for one entry. Looks by name follow links
// unless a call says otherwise; each fails as Errors.h says (an int -1, a
// bool false, with errno set); identityOf and identityOfDescriptor ask the
// call observer first (CallObserver.h).
namespace qent::platform {

// What the system says about an entry, its links followed.
struct EntryStatus {
  bool regular = false;
  bool directory = false;
  unsigned mode = 0;  // the permission bits (07777)
  long long size = 0;
  unsigned long long owner = 0;  // the owner's user id (POSIX; 0 on Windows)
  unsigned long long group = 0;  // the owning group's id (POSIX; 0 on Windows)
  bool ownedByUser = true;       // the owner is the running (effective) user; always on Windows
  bool fifo = false;             // a FIFO, whose reader is another process
};
int statusOf(const std::string& name, EntryStatus& status);
int statusOfOpen(int descriptor, EntryStatus& status);
// When the file `name` (its links followed) was last written, as
// std::filesystem::last_write_time tells it: file_time_type::min() where it
// cannot tell, the reason in `error`.
std::filesystem::file_time_type modificationTimeOf(const std::string& name, std::error_code& error);

// Who a file is, whatever name reaches it: device and inode, on Windows the
// volume serial number and the file index. Unknown (false) when the system
// cannot tell.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long index = 0;
};
bool identityOf(const std::string& name, FileIdentity& identity);
// What a group commit's record (CommitRecord.cpp) and a shared folder's walk
// (SharedFolderLinks.cpp) need to know of an entry before they act on it,
// the entry itself, a link not followed: anyone who may write into a folder
// can leave a file there for another user's run to rename or remove. POSIX: lstat, the owner compared with the effective user.
// Windows: the file's owner (GetSecurityInfo) compared with the process
// token's user and its default owner (an administrator's files are owned by
// the Administrators group); `ownerKnown` false where the system gives no
// owner (a file system without security, FAT), which the caller then cannot
// hold against the file. An entry that is not there answers ENOENT on both
// systems, so that a caller tells a missing entry from one it cannot look at.
struct EntryOwnership {
  bool regular = false;  // a regular file, not a link
  bool link = false;
  bool ownerKnown = false;
  bool ownedByUser = false;
  unsigned long long links = 0;  // its names (hard links)
  unsigned long long owner = 0;  // the owner's user id (POSIX; 0 on Windows)
  FileIdentity identity;
};
int ownershipOf(const std::string& name, EntryOwnership& ownership);
// The same of the file open at `descriptor`, as that open reached it (a
// link only where the open did not follow it: Folder::openToRename).
int ownershipOfOpen(int descriptor, EntryOwnership& ownership);
// The text the symbolic link `name` holds (the entry itself, its target not
// looked at): 0 with `target` set, or -1 with errno set, EINVAL for an entry
// that is no link. POSIX: readlink. Windows: EINVAL for every entry: the
// system follows its own links (symbolic links, junctions) at each open of
// a path, and a rename over one replaces the link itself.
int linkTargetOf(const std::string& name, std::string& target);

bool identityOfDescriptor(int descriptor, FileIdentity& identity);
// The one name of the existing folder `folder`, whatever its spelling, for a
// group commit's records: on Windows the folder opened once and the final
// path the system gives for that handle (GetFinalPathNameByHandleW), so that
// "C:\Work", "c:\work", "\\?\C:\Work" and its short form give one text,
// in the usual form where that form reaches the same folder, else in the
// long one. Empty where the system cannot tell, and on POSIX, whose callers
// resolve a folder's links themselves.
std::string finalFolderPath(const std::string& folder);

// Whether the folder `folder` (an existing one) takes the entry names `one`
// and `other` for one entry: the same text, or two spellings its file system
// does not tell apart. Windows compares names without case and without
// trailing dots and spaces ("SIM.CSV", "sim.csv." and "sim.csv " are
// "sim.csv"); on POSIX a file system that folds case (a FAT or exFAT drive, a
// case-folding folder) compares them folded (Unicode's simple case folding:
// "PLANÉ.ITL" is "plané.itl"), which is probed on the folder only when the two
// differ in case alone.
bool sameEntryName(const std::string& folder, const std::string& one, const std::string& other);

// Where a file is on a volume whose file system folds case in every folder
// (a FAT or exFAT drive; a FUSE driver, whose volume is probed), by the
// volume's root and the path from there, each part folded as the volume
// compares names. There neither a file's identity nor its folder's tells the
// spellings of one name apart: a FUSE driver numbers each spelling it is
// asked for ("ATTITUDE" and "attitude" are two folder identities of one
// folder), so two spellings are one file when their folded paths are one.
// The file `name` need not exist, nor its folder (the deepest folder of its
// path that exists tells the volume). False on any other file
// system, and always on Windows, whose identities are the file system's own
// and whose folders compare names themselves (sameEntryName).
struct FoldedPlace {
  FileIdentity volume;  // the volume's root folder
  std::string path;     // from the root, folded
};
bool placeOnFoldingVolume(const std::string& name, FoldedPlace& place);

// How the volume a path would be on compares entry names, for a file whose
// folder is not there to be asked (sameEntryName): `bytes`, or as macOS's
// own volumes (APFS, HFS+) compare them, canonically equivalent spellings
// one name, without case (`canonicalFolded`) or with it (`canonical`, a
// case-sensitive APFS or HFSX volume). The deepest folder of `path` that
// exists tells the volume. Always `bytes` outside macOS.
enum class NameComparison { bytes, canonical, canonicalFolded };
NameComparison nameComparisonAt(const std::string& path);
// Whether `one` and `other` name one entry on a volume comparing names `how`.
bool sameNameAs(NameComparison how, const std::string& one, const std::string& other);

// The short 8.3 form the volume keeps of the existing entry `name` (Windows:
// GetShortPathNameW), in UTF-8; empty where it keeps none, and always on
// POSIX, whose names have no second form.
std::string shortPathName(const std::string& name);

}  // namespace qent::platform
