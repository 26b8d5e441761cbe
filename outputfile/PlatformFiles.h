#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The operating system's file calls that the library needs beyond the
// standard library, in one small layer with one implementation per build:
// PlatformFilesPosix.cpp (Linux) and PlatformFilesWindows.cpp (Windows). The
// Linux form is the POSIX call itself. Descriptors are the C library's: POSIX
// descriptors, or on Windows the C runtime's, always in binary mode (no
// line-end translation) and not inherited by child processes.
//
// Every call that fails answers -1 (or false, or null) with errno set. On
// Windows a failure of a Windows call sets errno to kSystemErrorBase plus the
// code GetLastError gave, which `reason` turns into the system's own text
// (FormatMessage), a full disk excepted (errorOfSystemCode); errno values of
// the C runtime stay as they are. Paths are the library's narrow texts, in
// UTF-8 on both systems (a session file is JSON, whose texts are UTF-8): the
// Windows form converts them to UTF-16 once, here, for the system's wide
// calls, and nothing else in the library reads a path in the ANSI code page.
// A name in the long form ("\\?\C:\...") is resolved there too
// (resolvedLongForm), whoever joined it with '/'.
namespace qent::platform {

constexpr int kSystemErrorBase = 0x10000;

// The errno a failed Windows call's code (GetLastError) is reported with: a
// full disk as ENOSPC ("No space left on device"), as POSIX says it, any
// other code as kSystemErrorBase plus the code.
int errorOfSystemCode(unsigned long code);

// The system's reason for an errno value, as strerror gives it (on Windows,
// FormatMessage's text for a code above kSystemErrorBase).
std::string reason(int error);

// The calls of a group commit, each reported before it is made to the
// process's observer when it has one: a test stands in for a machine that
// stops (a kill) or a disk that fails at any one of them, through the same
// calls on both systems. The library itself never sets one; without it a
// call costs one pointer test more. `create`: createExclusive,
// createExclusiveShared; `write`: writeSome, writeAt; `flushFile`:
// flushFile, and the flush replaceFile and replaceOwnFile make before their
// rename; `flushFolder`: flushFolder (nothing to do on Windows, reported
// all the same); `rename`: replaceFile, replaceOwnFile; `link`: linkFile;
// `remove`: removeFile, removeHeldFile; `identity`: identityOf,
// identityOfDescriptor (a file system that numbers no file, refused as
// such). Each is reported once per call, before the system is asked.
enum class Call { create, write, flushFile, flushFolder, rename, link, remove, identity };
class CallObserver {
public:
  virtual ~CallObserver() = default;
  // 0 lets the call go; an errno value fails it with that error, as the
  // system would (-1, errno set), the system not asked. `name` is the entry
  // the call acts on (a rename's source, a link's new name, the folder
  // flushed), empty for a write; `descriptor` the file a write writes, -1
  // for the others.
  virtual int before(Call call, const std::string& name, int descriptor) = 0;
};
// Sets the observer (null: none, the default), for the calls made after.
void observeCalls(CallObserver* observer);
namespace detail {
// Whether the observer fails the call on `name` (writeRefused: the write
// into `descriptor`), errno then set: the first step of each call above.
bool callRefused(Call call, const std::string& name);
bool writeRefused(int descriptor);
}  // namespace detail

// A new file, created exclusively (fails with EEXIST when the name is taken),
// open for reading and writing, permissions 0666 less the umask.
int createExclusive(const std::string& name);
// An existing entry opened for writing and truncated.
int openTruncating(const std::string& name);
int openForReading(const std::string& name);
// An existing file opened for writing (resp. reading and writing), not
// truncated.
int openForWriting(const std::string& name);
int openForUpdate(const std::string& name);
// The counts of bytes moved, or -1; EINTR is the caller's to retry. On
// Windows the writes are the system's own (WriteFile), whose code tells why
// a write stopped.
long long writeSome(int descriptor, const char* data, std::size_t size);
long long readAt(int descriptor, char* data, std::size_t size, long long offset);
long long writeAt(int descriptor, const char* data, std::size_t size, long long offset);
// 0, or -1 with errno set (a deferred write error of the file).
int closeFile(int descriptor);

int removeFile(const std::string& name);
// Puts `from` in place of `to`, replacing a file there in one step; on
// failure `to` is as it was. The content of `from` reaches the disk first
// (POSIX: fdatasync, Windows: FlushFileBuffers), so that a machine losing
// power after the rename shows the whole new file or the old one, never an
// empty one; on Windows the move is written through as well (MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
int replaceFile(const std::string& from, const std::string& to);
// replaceFile for a recovery, whose `from` is named by a record in a folder
// others may write into: renamed only when the entry is, at the one open
// through which it is flushed, a regular file of the running user (POSIX:
// O_NOFOLLOW | O_NONBLOCK, checked with fstat; a FIFO never waited for),
// and taken out again (`swapped`) when the entry renamed is not the one
// checked (another user renamed theirs under the name in between). Windows:
// the owner as ownershipOf gives it, then replaceFile.
enum class OwnFileMove { renamed, notRegular, anotherUsers, swapped, failed /* errno */ };
OwnFileMove replaceOwnFile(const std::string& from, const std::string& to);
// The content of the existing file `name` on the disk (POSIX: fdatasync,
// Windows: FlushFileBuffers), as replaceFile does before its rename; a file
// system that cannot flush (EINVAL) counts as done. A group commit flushes
// every member before its record makes the commit's point durable.
int flushFile(const std::string& name);
// The folder's entries (the names created, renamed and removed in it) on the
// disk: fsync of the folder on POSIX; nothing on Windows, whose moves are
// written through. A file system that cannot flush a folder (EINVAL) counts
// as done.
int flushFolder(const std::string& folder);
// Opens after which the file may still be renamed (replaceFile) and removed
// (removeHeldFile) by name, by this process or another, while the open lasts:
// a group commit's record, which its writer holds locked from its creation
// until after its removal, and a finisher while it reads, locks and removes
// it. POSIX: createExclusive and openForReading. Windows: CreateFileW sharing
// read, write and delete access (the C runtime's opens share no delete
// access, so that a file it holds open can be neither renamed nor removed),
// as a C runtime descriptor; a name taken fails with EEXIST, a missing one
// with ENOENT, as the runtime's opens say them. openSharedForReading opens
// a regular file alone, once: on POSIX without following a link (ELOOP) nor
// waiting (a FIFO swapped in under the name is refused at once, EINVAL), so
// that what is read is what was checked.
int createExclusiveShared(const std::string& name);
int openSharedForReading(const std::string& name);
// Removes `name`, which this process or another may hold open (an open of
// the calls above): once the call returns, no open by that name reaches the
// file. POSIX: unlink. Windows: a removal with POSIX semantics where the file
// system has one (Windows 10 and later on NTFS); elsewhere (an older
// system, FAT, wine) a file removed while open keeps its name until its last
// handle closes and opens by that name still reach it (wine does not even
// report the removal pending), so the file is first renamed to
// "<name>.removed" and removed under that name, which then goes with the
// last close (a rename refused: removed under its own name).
int removeHeldFile(const std::string& name);
// Locks the file open at `descriptor` for this open alone, without waiting:
// 0, or -1 with errno EWOULDBLOCK while another open of the file (in this
// process or another) holds its lock. The lock goes with the descriptor's
// close or the process's end, however it ends (flock on POSIX, LockFileEx on
// Windows). Other opens may still read the file: Windows' locks are
// mandatory for the bytes they cover, so the lock there covers one byte far
// past any content.
int lockWithoutWaiting(int descriptor);
// Closes a descriptor locked by lockWithoutWaiting, its lock let go first
// (flock's LOCK_UN on POSIX): a child forked without exec holds a copy of
// the descriptor, and the lock would otherwise stay with that copy until
// the child ends. releaseFolderLock does the same.
int closeLocked(int descriptor);
// A lock that stands for a whole folder (FolderLock.h), taken without
// waiting: shared by any number of readers, or exclusive to one writer. The
// handle (>= 0) holds it until `releaseFolderLock` (which lets the lock go
// before it closes the handle, whatever copies of it a fork made), or the
// process's end however it ends; -1 with errno EWOULDBLOCK while another holder's lock
// conflicts with it (in this process or another), or with the reason the
// folder cannot be locked at all. The lock is held on the lock file
// kFolderLockFileName in the folder, never removed (removing it while
// another process opens it would give two lock files, two locks). Only an
// exclusive lock creates it: a shared one in a folder without it answers
// that the folder cannot be locked (ENOENT). POSIX: flock of the file,
// opened through the folder opened once (O_DIRECTORY | O_NOFOLLOW after its
// path was checked link by link, forbiddenLinkOnTheWay), created
// O_EXCL | O_NOFOLLOW with mode 0600 (by root in another user's folder,
// given to the folder's owner), and taken only when it is a regular file of
// the running user or of the folder's owner (EPERM otherwise): a folder
// anyone may read can no longer be locked for ever by anyone. Windows,
// whose LockFileEx takes no folder: created hidden, opened with every share
// mode, for reading alone where the folder takes no new file.
constexpr const char* kFolderLockFileName = "qent-folder.lock";
long long lockFolderWithoutWaiting(const std::string& folder, bool exclusive);
void releaseFolderLock(long long handle);
// The process that holds the lock of `folder`, where the system tells (on
// Linux /proc/locks, by the lock file's device and inode), else 0.
unsigned long long folderLockHolder(const std::string& folder);
// 0 when the existing file `name` may be replaced by a rename now, else -1
// with the refusal in errno. POSIX asks only the folder (0 here); Windows
// refuses while another program holds the file open without
// FILE_SHARE_DELETE, and a second name made for the file then could not be
// removed either until that program closes it.
int mayReplace(const std::string& name);
// A second name of an existing file (a hard link).
int linkFile(const std::string& existing, const std::string& name);
int makeDirectory(const std::string& name);

// What the system says about an entry, its links followed.
struct EntryStatus {
  bool regular = false;
  bool directory = false;
  unsigned mode = 0;  // the permission bits (07777)
  long long size = 0;
};
int statusOf(const std::string& name, EntryStatus& status);
int statusOfOpen(int descriptor, EntryStatus& status);
// 0 when the process may write the existing file `name` (the effective ids
// decide, as for an open), else -1 with the refusal in errno.
int mayWrite(const std::string& name);
// Gives the file open at `descriptor` (resp. the file `name`) the permission
// bits `mode`. Windows keeps no such bits: nothing is done there, a file the
// process may not write having been refused before.
void setMode(int descriptor, unsigned mode);
void setMode(const std::string& name, unsigned mode);

// Who a file is, whatever name reaches it: device and inode, on Windows the
// volume serial number and the file index. Unknown (false) when the system
// cannot tell.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long index = 0;
};
bool identityOf(const std::string& name, FileIdentity& identity);
// What a group commit's record needs to know of an entry before it acts on
// it (CommitRecord.cpp), the entry itself, a link not followed: anyone who
// may write into a folder can leave a file there for another user's run to
// rename or remove. POSIX: lstat, the owner compared with the effective user.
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
  FileIdentity identity;
};
int ownershipOf(const std::string& name, EntryOwnership& ownership);
// Whether `link` is a symbolic link the system's rule for shared folders
// forbids following: in a folder that is sticky and anyone may write into
// (a shared temporary folder), a link whose owner is neither the running
// user nor the folder's owner may have been planted by anyone there. Never
// on Windows, which has no such folders.
bool forbiddenSharedLink(const std::string& link);
// The first link on the way to the folder `folder` (any name of its path,
// the folder's own included, each link's own target walked in its turn)
// that forbiddenSharedLink forbids, as the walk reached it ("T/d"), or ""
// when there is none; `resolved`, when given and none is found, is the
// folder with every link replaced by its target, which then holds no link
// (a name not there yet ends the walk: the rest as written). Never on
// Windows ("", `resolved` the folder as given).
std::string forbiddenLinkOnTheWay(const std::string& folder, std::string* resolved = nullptr);
bool identityOfOpen(std::FILE* stream, FileIdentity& identity);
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

// The size in bytes of the file open as `stream`, whatever its position; -1
// (errno set) when the system cannot tell. A 64-bit count on both systems,
// where ftell's long holds only 2 GiB on Windows.
long long sizeOfOpen(std::FILE* stream);

// Opens a regular file as a C stream for reading without ever waiting: a
// FIFO, a directory or a device is refused (null, errno EISDIR for a
// directory, else EINVAL), as is an entry swapped in between the check and
// the open.
std::FILE* openRegularForReading(const std::string& name, const char* openMode);

// Whether growing a file to `size` bytes goes beyond the process's file-size
// limit (Windows has none), and whether the device under `descriptor` has no
// free block left for the process.
bool beyondFileSizeLimit(unsigned long long size);
bool deviceFull(int descriptor);

// The running process's id, the one place that asks the system.
unsigned long long processId();

// A C stream whose content is read back whole when it is done with: a memory
// stream on Linux, a temporary file removed on close on Windows.
class CapturedStream {
public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  // Null when no stream could be opened.
  std::FILE* stream() const { return stream_; }
  // Closes the stream and answers what was written to it; false when it
  // could not be read back in full.
  bool take(std::string& text);

private:
  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

// The rules a path's text is read by: the checks below are functions of the
// text alone, and the Windows rules can be tried on any build.
enum class PathRules { posix, windows };
#if defined(_WIN32)
constexpr PathRules kPathRules = PathRules::windows;
#else
constexpr PathRules kPathRules = PathRules::posix;
#endif

// Whether `path` stands as it is, never joined to the folder it is named in.
// POSIX: a leading '/', or a drive letter, ':' and '\\' (the engines' rule on
// every system). Windows: a drive and its root ("C:\", "C:/"), a share
// ("\\server\share\...", also written with '/'), the system's own forms
// ("\\?\...", "\\.\...") and a path from the root of the current drive
// ("\plans", "/plans"). A drive without its root ("C:plans") is not: it
// names a folder relative to a current folder the library does not know, so
// joined to a folder it makes a name the system refuses, and the run names it.
bool isAbsolutePath(const std::string& path, PathRules rules = kPathRules);
// Whether `path` names a drive without its root ("C:plans", "C:a.json"): a
// path from the current folder the process keeps for that drive, which the
// library does not know (from a working folder on another drive, "C:a.json"
// is a file at the root of C:). Never under the POSIX rules, where "C:" is
// part of a name.
bool isDriveRelative(const std::string& path, PathRules rules = kPathRules);
// Why a folder named `path` cannot hold the files joined to it, or empty
// ("ends with " ", which Windows drops ...", after the folder's name): at
// the end of a path Windows drops the spaces and dots a name ends with, and
// inside one a single dot, so "C:\plan 3 " is found as "C:\plan 3", while in
// "C:\plan 3 \Lage" the name "plan 3 " is kept and names a folder that is not
// there ("C:\plan 3.\Lage" is "C:\plan 3\Lage"). Never under the POSIX rules,
// nor in the long form, where the system keeps every name as written.
std::string droppedEndingRefusal(const std::string& path, PathRules rules = kPathRules);

// Whether `path` is in one of the system's own forms: the long form
// ("\\?\C:\...", "\\?\UNC\server\share\..."), in which Windows resolves
// nothing ('/' is an ordinary character there, and "." and ".." are names),
// or the device form ("\\.\C:\...", also written "//./" or "//?/"), which
// the library reads as the long form: resolved by the library and handed to
// the system in the long form (systemPathText), so that both forms reach the
// same files. Never under the POSIX rules.
bool isLongForm(const std::string& path, PathRules rules = kPathRules);
// A path in the system's own forms with '\' between its names and its "."
// and ".." resolved in the text, never above the form's root (its drive,
// volume or share), as the system resolves a path in any other form, its
// opening "\\?\", or "\\.\" for the device form; any other path as it is.
std::string resolvedLongForm(const std::string& path, PathRules rules = kPathRules);
// The text the system's calls (and the toolkit's) are given for `path`:
// resolvedLongForm, and a device form that reaches a drive's, a volume's or
// a share's files in the long form ("\\.\C:\a\..\b" is "\\?\C:\b"). The
// system would resolve a device form once more, and its ".." climbs above the
// drive there, into the devices ("\\.\C:\..\COM1" is the port). A device
// form that names a device ("\\.\NUL", "\\.\COM1") stays as it is.
std::string systemPathText(const std::string& path, PathRules rules = kPathRules);
// `file` named in the folder `folder`, as every reader and writer of a
// session's paths joins them: `file` itself when it is absolute, `file` when
// `folder` is empty, else the two joined with '/', which both systems read as
// a separator. A path in the long form (the folder's, or `file`'s own) is
// joined with '\' and resolved (resolvedLongForm) before it is handed on.
std::string joinedPath(const std::string& folder, const std::string& file, PathRules rules = kPathRules);
// `path` with its "." and ".." resolved and its separators the system's, as
// std::filesystem's lexically_normal gives it, except that a path in the
// system's own forms ("\\?\", "\\.\") is resolved as resolvedLongForm
// resolves it, its opening kept, where lexically_normal takes one of its
// backslashes for a separator to drop and prints "\\?\C:\x" as "\?\C:\x".
std::filesystem::path lexicallyNormal(const std::filesystem::path& path);

// A file's folder and its name there, and the two joined again, as the group
// commit's records name their files (CommitRecord.cpp): the standard's
// parent_path, filename and operator/, except for a path in the long form,
// which is resolved (resolvedLongForm) and cut at its last '\', never inside
// its root ("\\?\C:\x.json" is in "\\?\C:\"), and joined with '\'. mingw's
// std::filesystem keeps no long form's opening: a record named after
// "\\?\C:\work\x.json" was created as "C:\?\C:\work\x.json...", one
// backslash lost. The folder of a plain name is empty.
std::string parentFolder(const std::string& file, PathRules rules = kPathRules);
std::string entryName(const std::string& file, PathRules rules = kPathRules);
std::string pathInFolder(const std::string& folder, const std::string& name, PathRules rules = kPathRules);
// A folder absolute and normal, as the standard's absolute and lexically
// normal forms give it (from the current folder for a relative one), without
// a separator at its end but a root's; a folder in the long form, absolute
// already, resolved in its text (resolvedLongForm).
std::string absoluteFolder(const std::string& folder, PathRules rules = kPathRules);

// The device a Windows path names: the one its last part reserves in every
// folder ("CON", "PRN", "AUX", "NUL", the console's "CONIN$" and "CONOUT$",
// "COM0" to "COM9", "COM¹", "COM²", "COM³" and the same of "LPT", in any
// letter case, with any extension and trailing dots or spaces: "aux.json",
// "com1.csv", "Nul. ", "lpt²"), upper-cased; or, for a path in the system's
// own forms whose root is no drive, volume or share, that root, as written
// ("\\.\PhysicalDrive0", "\\.\pipe\x", the volume "\\.\C:" itself) or as
// its reserved name ("\\.\nul" is "NUL"). Empty when `path` names no device
// (always under the POSIX rules, where these are ordinary names).
std::string reservedDeviceName(const std::string& path, PathRules rules = kPathRules);
// ---- The texts of paths, the program's arguments, shared libraries ----

// A path from its UTF-8 text, and back. Every std::filesystem::path the
// library builds from a text comes from here: on Windows the standard one
// widens a narrow text byte by byte (each byte one character) while its
// string() encodes UTF-8, so a name outside ASCII would not come back as it
// went in.
// (A path so built gives its UTF-8 text back through string() too with this
// toolchain, whose libstdc++ encodes UTF-8 on Windows; utf8FromPath says so
// wherever a path leaves for a text that is not a message.)
std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8FromPath(const std::filesystem::path& path);

// A name under which the SPICE toolkit's narrow C calls (which read a name
// in the ANSI code page on Windows) reach the file `name`: the name itself
// when it is ASCII, or on Linux; else the file's short 8.3 form, or for a
// file not created yet its folder's short form followed by its own name when
// that name is ASCII. Empty when there is no such name.
std::string toolkitFileName(const std::string& name);

// The program's arguments in UTF-8: on Windows read from the wide command
// line (the narrow argv is in the ANSI code page), on Linux argv itself.
std::vector<std::string> programArguments(int argc, char** argv);

// The running program's own file (UTF-8), empty when the system does not tell.
std::string runningProgramFile();

// The file name of the shared library `name`: "lib" + name + ".so" on Linux
// ("lib" + name + ".dylib" on macOS), name + ".dll" on Windows.
std::string sharedLibraryFileName(const std::string& name);
// A shared library opened by its file name (UTF-8): dlopen on Linux (every
// symbol bound at once when `bindNow`, else on first use); on Windows a name
// with a folder is loaded from that folder, whose DLLs the system then finds
// first (LoadLibraryExW with LOAD_WITH_ALTERED_SEARCH_PATH, on the full
// path), and a plain name through the standard search (LoadLibraryW). Null
// when it cannot be opened; lastLibraryFailure says why.
void* openLibrary(const std::string& fileName, bool bindNow);
// True when the library was closed.
bool closeLibrary(void* library);
// The address of an exported symbol, or null.
void* librarySymbol(void* library, const char* symbol);
// Why this thread's last open or close of a library failed: on Windows the
// code GetLastError gave and its text, which names `fileName` where the
// system's text names the file (on a failed open, the name asked for); on
// Linux dlerror's text (code 0), which names the file itself.
struct LibraryFailure {
  unsigned long code = 0;
  std::string text;
};
LibraryFailure lastLibraryFailure(const std::string& fileName);

// A C stream whose bytes go to a sink, for writers that print with the C
// library into files the library places itself. On Linux a cookie stream
// (fopencookie) passes each block the C library flushes to the sink at once,
// and its fclose runs the sink's close; Windows has no such stream: the
// bytes gather in a CapturedStream until `handOver` passes them on whole.
class SinkStream {
public:
  class Sink {
  public:
    virtual ~Sink() = default;
    // False when the bytes could not be written.
    virtual bool write(const char* data, std::size_t size) = 0;
    // The stream's end: 0, or -1 when the output fails. It may destroy the
    // sink and the SinkStream.
    virtual int close() = 0;
  };
  explicit SinkStream(Sink& sink);
  ~SinkStream();
  SinkStream(const SinkStream&) = delete;
  SinkStream& operator=(const SinkStream&) = delete;
  // Null when no stream could be opened.
  std::FILE* stream() const { return stream_; }
  // What the stream still holds goes to the sink (on Linux it went there at
  // each flush); false, with errno set, when it could not be read back.
  bool handOver();
  // Ends the stream and answers the sink's close; nothing of this object is
  // used after the sink's close has run.
  int close();

private:
  Sink& sink_;
  std::FILE* stream_ = nullptr;
  std::unique_ptr<CapturedStream> capture_;
};

// The system's strptime (POSIX), or null where the system has none (Windows).
using CalendarParser = const char* (*)(const char* text, const char* format, std::tm* calendar);
CalendarParser systemCalendarParser();

}  // namespace qent::platform
