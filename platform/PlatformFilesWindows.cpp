#include <windows.h>

#include <aclapi.h>
#include <shellapi.h>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Calendar.h"
#include "platform/PlatformCallRefusals.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "platform/PlatformDescriptors.h"
#include "platform/PlatformPathForms.h"
#include "platform/PlatformStandardCopies.h"
#include "platform/PlatformWindowsCalls.h"
#include "platform/Program.h"
#include "platform/SharedLibraries.h"
#include "platform/Streams.h"
#include "platform/Utf8Paths.h"

namespace qent::platform {

namespace {

// The library's narrow texts are UTF-8: the one conversion to the system's
// UTF-16 and back.
std::wstring utf16(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

// The name the system's calls are given for a path of the library's. A name
// in the long form ("\\?\C:\...") is resolved first, and one in the device
// form ("\\.\C:\...") handed over in the long form (systemPathText): the
// system takes '/' there for a character of a name and ".." for a name, and
// the engines join their folders and files with '/'. The long form knows no
// device names either: "\\?\C:\out\NUL" made a file named NUL, which
// ordinary tools can neither open nor remove, where "NUL" and "C:\out\nul.txt"
// discard. The null device is the null device in every form; the other
// devices' names are refused by the session's checks in every form before
// anything opens them.
std::wstring wide(const std::string& name) {
  const std::string text = systemPathText(name);
  if (isLongForm(text) && reservedDeviceName(text) == "NUL") return L"\\\\.\\NUL";
  return utf16(text);
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

// Records the code of the Windows call that just failed; answers -1.
int failedCall() {
  errno = errorOfSystemCode(GetLastError());
  return -1;
}

constexpr int kBinary = _O_BINARY | _O_NOINHERIT;
// A file handle that only reads the file's attributes (folders too).
HANDLE attributeHandle(const std::string& name) {
  return CreateFileW(wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool identityOfHandle(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &information) == 0) return false;
  identity.device = information.dwVolumeSerialNumber;
  identity.index = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return true;
}

void copyStatus(const struct _stat64& info, EntryStatus& status) {
  status.regular = (info.st_mode & _S_IFMT) == _S_IFREG;
  status.directory = (info.st_mode & _S_IFMT) == _S_IFDIR;
  status.mode = info.st_mode & 07777;
  status.size = info.st_size;
}

// A chunk the C runtime's unsigned int counts take.
unsigned chunk(std::size_t size) { return static_cast<unsigned>(size < (1U << 30) ? size : (1U << 30)); }

// A write through the system's call at the file's position, or at `offset`
// when given: the C runtime's _write can leave errno from a stale last error
// when the device is full, where WriteFile's own code tells it.
long long systemWrite(int descriptor, const char* data, std::size_t size, const long long* offset) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) return -1;  // errno EBADF, from the runtime
  OVERLAPPED at{};
  if (offset != nullptr) {
    at.Offset = static_cast<DWORD>(static_cast<unsigned long long>(*offset) & 0xFFFFFFFFULL);
    at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(*offset) >> 32);
  }
  DWORD written = 0;
  if (WriteFile(handle, data, chunk(size), &written, offset != nullptr ? &at : nullptr) == 0) return failedCall();
  return static_cast<long long>(written);
}

// A copy of `descriptor` on a number above the three. The runtime gives the
// lowest free number, one of the three while one is closed: those are held
// until a copy lands above them.
int copyAboveStandard(int descriptor) {
  int low[3] = {-1, -1, -1};
  int copy = _dup(descriptor);
  for (int held = 0; copy >= 0 && copy <= 2 && held < 3; ++held) {
    low[held] = copy;
    copy = _dup(descriptor);
  }
  for (const int number : low) {
    if (number >= 0) _close(number);
  }
  if (copy >= 0 && copy <= 2) {
    _close(copy);
    errno = EMFILE;
    return -1;
  }
  return copy;
}

// A file the library opens never keeps 0, 1 or 2, free only because a thread
// of the host closed it a moment before: what the host then printed to that
// number would reach the file. It moves above them, the number free again.
int aboveStandardDescriptors(int descriptor) {
  if (descriptor < 0 || descriptor > 2) return descriptor;
  const int moved = copyAboveStandard(descriptor);
  const int error = errno;
  _close(descriptor);
  errno = error;
  return moved;
}

// Windows refuses a folder opened for writing, or named as the target of a
// rename, as "access denied", which sends the user to the permissions: the
// cause is told as POSIX tells it (EISDIR, "Is a directory"). `result` is the
// call's answer, errno its refusal.
int refusedAsFolder(int result, const std::string& name) {
  if (result >= 0) return result;
  const int error = errno;
  EntryStatus status;
  errno = statusOf(name, status) == 0 && status.directory ? EISDIR : error;
  return -1;
}

// A device name (NUL, CON, COM1, in whatever folder) names a device, which
// the C runtime's stat does not see: the type of a handle opened on it tells.
// Opening a device without access to its data neither waits nor reads.
bool namesADevice(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

// After a create that failed for a missing folder: POSIX says "Not a
// directory" when the nearest entry of the path that exists is no folder (a
// regular file in the folder's place), where Windows says the path is not
// found.
void refuseAFileAsAFolder(const std::string& name) {
  if (errno != ENOENT) return;
  namespace fs = std::filesystem;
  fs::path entry = fs::path(wide(name)).parent_path();
  std::error_code error;
  while (!entry.empty() && !fs::exists(entry, error)) {
    const fs::path parent = entry.parent_path();
    if (parent == entry) break;
    entry = parent;
  }
  // The checks may leave errno changed.
  errno = !entry.empty() && fs::exists(entry, error) && !fs::is_directory(entry, error) ? ENOTDIR : ENOENT;
}

// The one place that turns an error into text.
std::string textOfError(int error, const std::string& subject) {
  if (error < kSystemErrorBase) return std::strerror(error);
  // Some of the system's texts name the file or program they are about
  // ("Bad EXE format for %1."): every insert is filled with the subject. The
  // texts come wide, so that they reach the library in UTF-8 whatever the
  // ANSI code page.
  const std::wstring named = utf16(subject.empty() ? std::string("the file") : resolvedLongForm(subject));
  DWORD_PTR inserts[99];
  for (DWORD_PTR& insert : inserts) insert = reinterpret_cast<DWORD_PTR>(named.c_str());
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr,
      static_cast<DWORD>(error - kSystemErrorBase), 0, reinterpret_cast<wchar_t*>(&text), 0,
      reinterpret_cast<va_list*>(inserts));
  std::string result = size > 0 && text != nullptr ? utf8(std::wstring(text, size)) : std::string();
  if (text != nullptr) LocalFree(text);
  // The system's texts end with a full stop and a line end.
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) result.pop_back();
  if (result.empty()) result = "System error " + std::to_string(error - kSystemErrorBase);
  return result;
}

}  // namespace

std::string reason(int error) { return textOfError(error, std::string()); }

int createExclusive(const std::string& name) {
  if (detail::callRefused(Call::create, name)) return -1;
  const int descriptor =
      aboveStandardDescriptors(_wopen(wide(name).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | kBinary, _S_IREAD | _S_IWRITE));
  if (descriptor < 0) refuseAFileAsAFolder(name);
  return descriptor;
}

int openTruncating(const std::string& name) {
  return refusedAsFolder(aboveStandardDescriptors(_wopen(wide(name).c_str(), _O_WRONLY | _O_TRUNC | kBinary)), name);
}

int openForReading(const std::string& name) {
  return aboveStandardDescriptors(_wopen(wide(name).c_str(), _O_RDONLY | kBinary));
}

int openForWriting(const std::string& name) {
  return refusedAsFolder(aboveStandardDescriptors(_wopen(wide(name).c_str(), _O_WRONLY | kBinary)), name);
}

int openForUpdate(const std::string& name) {
  return refusedAsFolder(aboveStandardDescriptors(_wopen(wide(name).c_str(), _O_RDWR | kBinary)), name);
}

long long writeSome(int descriptor, const char* data, std::size_t size) {
  if (detail::writeRefused(descriptor)) return -1;
  return systemWrite(descriptor, data, size, nullptr);
}

long long readAt(int descriptor, char* data, std::size_t size, long long offset) {
  if (detail::readRefused(descriptor, size)) return -1;
  if (_lseeki64(descriptor, offset, SEEK_SET) < 0) return -1;
  return _read(descriptor, data, chunk(size));
}

long long writeAt(int descriptor, const char* data, std::size_t size, long long offset) {
  if (detail::writeRefused(descriptor)) return -1;
  return systemWrite(descriptor, data, size, &offset);
}

int closeFile(int descriptor) {
  // A refused close still lets the descriptor go, as a close that reports
  // a deferred write error does.
  const bool refused = detail::descriptorCallRefused(Call::close, descriptor);
  const int error = errno;
  const int closed = _close(descriptor);
  if (!refused) return closed;
  errno = error;
  return -1;
}

int removeFile(const std::string& name) {
  if (detail::callRefused(Call::remove, name)) return -1;
  return DeleteFileW(wide(name).c_str()) != 0 ? 0 : failedCall();
}

int flushFile(const std::string& name) {
  if (detail::callRefused(Call::flushFile, name)) return -1;
  HANDLE handle = CreateFileW(wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failedCall();
  const bool flushed = FlushFileBuffers(handle) != 0;
  const DWORD flushError = GetLastError();
  CloseHandle(handle);
  if (!flushed) {
    SetLastError(flushError);
    return failedCall();
  }
  return 0;
}

int replaceFile(const std::string& from, const std::string& to) {
  // The content on the disk before the name that makes it the output.
  if (flushFile(from) != 0 || detail::callRefused(Call::rename, from)) return -1;
  if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
    return refusedAsFolder(failedCall(), to);
  return 0;
}

int flushFolder(const std::string& folder) { return detail::callRefused(Call::flushFolder, folder) ? -1 : 0; }

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A failed open as the C runtime's opens name it: EEXIST for a name taken,
// ENOENT for one not there, else the system's code.
int failedOpen() {
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
    errno = EEXIST;
  } else if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
    errno = ENOENT;
  } else {
    failedCall();
  }
  return -1;
}

// The handle an open just gave, as a C runtime descriptor.
int descriptorOf(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) return failedOpen();
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (descriptor < 0) CloseHandle(handle);  // errno from the runtime
  return aboveStandardDescriptors(descriptor);
}

// A handle that leaves the file renamable and removable by name, as a C
// runtime descriptor.
int sharedDescriptor(const std::string& name, DWORD access, DWORD disposition, int flags) {
  return descriptorOf(
      CreateFileW(wide(name).c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr), flags);
}

// The removal with POSIX semantics (FileDispositionInfoEx, named here by
// value: the headers give it only to builds for Windows 10 and later).
bool removedAtOnce(const std::wstring& path) {
  const HANDLE handle = CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  constexpr auto kDispositionEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
  struct {
    DWORD flags = 0x1 | 0x2;  // delete, with POSIX semantics
  } disposition;
  const bool removed = SetFileInformationByHandle(handle, kDispositionEx, &disposition, sizeof disposition) != 0;
  CloseHandle(handle);
  return removed;
}

}  // namespace

int createExclusiveShared(const std::string& name) {
  if (detail::callRefused(Call::create, name)) return -1;
  const int descriptor = sharedDescriptor(name, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, kBinary);
  if (descriptor < 0) refuseAFileAsAFolder(name);
  return descriptor;
}

int openSharedForReading(const std::string& name) {
  return sharedDescriptor(name, GENERIC_READ, OPEN_EXISTING, _O_RDONLY | kBinary);
}

int removeHeldFile(const std::string& name, const std::string& aside) {
  if (detail::callRefused(Call::remove, name)) return -1;
  const std::wstring path = wide(name);
  if (removedAtOnce(path)) return 0;
  // The name goes now, the file with its last handle.
  const std::wstring away = wide(aside);
  if (MoveFileExW(path.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING) == 0)
    return DeleteFileW(path.c_str()) != 0 ? 0 : failedCall();
  // The second call of the removal: a stop here leaves the file under `aside`.
  if (detail::callRefused(Call::remove, aside)) return -1;
  return DeleteFileW(away.c_str()) != 0 ? 0 : failedCall();
}

int lockWithoutWaiting(int descriptor, bool exclusive) {
  if (detail::lockRefused(descriptor)) return -1;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) return -1;
  // A lock of the content would refuse the other opens its reading.
  OVERLAPPED past{};
  past.OffsetHigh = 0x7FFFFFFF;
  const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
  if (LockFileEx(handle, flags, 0, 1, 0, &past) != 0) return 0;
  const DWORD code = GetLastError();
  if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
    errno = EWOULDBLOCK;
    return -1;
  }
  SetLastError(code);
  return failedCall();
}

// No process inherits a descriptor of the library's (no fork, and its
// descriptors are not inherited): the close lets the lock go.
int closeLocked(int descriptor) { return closeFile(descriptor); }

int detail::openForLocking(const std::string& path, bool create, bool& created) {
  const std::wstring name = wide(path);
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_HIDDEN, nullptr);
  created = create && handle != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
  // A folder this user may only read: the file as the others made it.
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
    handle = CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  return descriptorOf(handle, _O_RDONLY | kBinary);
}

int detail::openToRename(const std::string& path) {
  // Deletion, for the rename by the handle itself; writing, for the flush
  // before it, asked where the file allows it (a read-only one then fails
  // at its flush, as replaceFile's would).
  const std::wstring name = wide(path);
  const auto open = [&name](DWORD access) {
    return CreateFileW(name.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES | DELETE | access, kShareAll, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  };
  HANDLE handle = open(GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) handle = open(0);
  return descriptorOf(handle, _O_RDONLY | kBinary);
}

int detail::renameHeld(int descriptor, const std::string& from, const std::string& to) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) return -1;  // errno EBADF, from the runtime
  // The content on the disk before the name that makes it the output.
  if (detail::callRefused(Call::flushFile, from)) return -1;
  if (FlushFileBuffers(handle) == 0) return failedCall();
  if (detail::callRefused(Call::rename, from)) return -1;
  // The target by its full path: a name relative to a folder's handle
  // (RootDirectory) is not taken everywhere.
  const std::wstring target = wide(to);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t), 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, target.c_str(), target.size() * sizeof(wchar_t));
  if (SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) == 0)
    return refusedAsFolder(failedCall(), to);
  return 0;
}

int mayReplace(const std::string& name) {
  // The access a rename over the file needs, asked alone: it is refused as
  // the rename would be, and nothing is changed.
  HANDLE handle = CreateFileW(wide(name).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failedCall();
  CloseHandle(handle);
  return 0;
}

int linkFile(const std::string& existing, const std::string& name) {
  if (detail::callRefused(Call::link, name)) return -1;
  if (CreateHardLinkW(wide(name).c_str(), wide(existing).c_str(), nullptr) != 0) return 0;
  const DWORD code = GetLastError();
  // A taken name is retried under another by the callers, as with link(2).
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
    errno = EEXIST;
    return -1;
  }
  return failedCall();
}

int makeDirectory(const std::string& name) { return _wmkdir(wide(name).c_str()); }

int statusOf(const std::string& name, EntryStatus& status) {
  // The C runtime's stat refuses a folder named with a separator at its end
  // ("out/yrk/"), which POSIX accepts: the separators go, except the one of a
  // root ("/", "C:\\", "\\?\C:\", without which the long form names the
  // volume, no folder); a file so named is refused as POSIX refuses it.
  std::wstring path = wide(name);
  const std::size_t named = path.size();
  while (path.size() > 1 && (path.back() == L'/' || path.back() == L'\\') &&
         !(path.size() >= 3 && path[path.size() - 2] == L':'))
    path.pop_back();
  struct _stat64 info {};
  if (_wstat64(path.c_str(), &info) != 0) {
    if (!namesADevice(path)) return -1;
    status = EntryStatus{};
    return 0;
  }
  if (path.size() != named && (info.st_mode & _S_IFMT) != _S_IFDIR) {
    errno = ENOTDIR;
    return -1;
  }
  copyStatus(info, status);
  return 0;
}

int statusOfOpen(int descriptor, EntryStatus& status) {
  struct _stat64 info {};
  if (_fstat64(descriptor, &info) != 0) return -1;
  copyStatus(info, status);
  return 0;
}

int mayWrite(const std::string& name) {
  // A read-only file is refused to every user on Windows (wine, run as root,
  // leaves that to the Unix permissions, which root passes).
  const DWORD attributes = GetFileAttributesW(wide(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failedCall();
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return failedCall();
  }
  // An open for writing of the file itself: it refuses one that another
  // process holds open without letting others write.
  HANDLE handle = CreateFileW(wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failedCall();
  CloseHandle(handle);
  return 0;
}

int giveOwnership(int descriptor, unsigned long long, unsigned long long) {
  return detail::descriptorCallRefused(Call::mode, descriptor) ? -1 : 0;
}

int setMode(int descriptor, unsigned) { return detail::descriptorCallRefused(Call::mode, descriptor) ? -1 : 0; }

bool identityOf(const std::string& name, FileIdentity& identity) {
  if (detail::callRefused(Call::identity, name)) return false;
  HANDLE handle = attributeHandle(name);
  const bool known = identityOfHandle(handle, identity);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return known;
}

bool identityOfDescriptor(int descriptor, FileIdentity& identity) {
  if (detail::callRefused(Call::identity, std::string())) return false;
  return identityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), identity);
}

namespace {

// The final path of an open entry (GetFinalPathNameByHandleW, in the long
// form "\\?\C:\..." or "\\?\UNC\server\share\..."), or empty.
std::wstring finalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (int tries = 0; tries < 2; ++tries) {
    const DWORD size = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return std::wstring();
    if (size < path.size()) {
      path.resize(size);
      return path;
    }
    path.assign(size, L'\0');
  }
  return std::wstring();
}

// The usual form of a final path where the system reads it as the same
// folder: every name without the trailing dots and spaces it would drop and
// no device's, the whole short enough for a folder (248 characters). Else
// the long form, as the system gave it.
std::string usualFormWhereAlike(const std::string& longForm) {
  std::string usual;
  if (longForm.rfind("\\\\?\\UNC\\", 0) == 0) {
    usual = "\\\\" + longForm.substr(8);
  } else if (longForm.size() >= 7 && longForm.compare(0, 4, "\\\\?\\") == 0 && longForm[5] == ':' &&
             longForm[6] == '\\') {
    usual = longForm.substr(4);
  } else {
    return longForm;
  }
  if (usual.size() >= 248) return longForm;
  for (std::size_t start = usual.find_first_not_of('\\'); start < usual.size();) {
    std::size_t end = usual.find('\\', start);
    if (end == std::string::npos) end = usual.size();
    const std::string name = usual.substr(start, end - start);
    if (name.empty() || name.back() == '.' || name.back() == ' ' || !reservedDeviceName(name).empty()) return longForm;
    start = end + 1;
  }
  return usual;
}

}  // namespace

std::string detail::finalPathOfFolderHandle(std::intptr_t handle) {
  const std::wstring path = finalPathOf(reinterpret_cast<HANDLE>(handle));
  return path.empty() ? std::string() : usualFormWhereAlike(utf8(path));
}

std::string finalFolderPath(const std::string& folder) {
  const HANDLE handle = attributeHandle(folder);
  if (handle == INVALID_HANDLE_VALUE) return std::string();
  const std::string path = detail::finalPathOfFolderHandle(reinterpret_cast<std::intptr_t>(handle));
  CloseHandle(handle);
  return path;
}

std::intptr_t detail::openFolderHandle(const std::string& folder) {
  // Shared for reading and writing, not for deletion: while it is held the
  // folder can be neither renamed nor removed, so its final path stays its.
  const HANDLE handle = CreateFileW(wide(folder).c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) return failedCall();
    // Told as POSIX tells it: "Not a directory" where a file stands on the way.
    errno = ENOENT;
    refuseAFileAsAFolder(pathInFolder(folder, "x"));
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(handle, &information) == 0 ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(handle);
    errno = ENOTDIR;
    return -1;
  }
  return reinterpret_cast<std::intptr_t>(handle);
}

bool detail::identityOfFolderHandle(std::intptr_t handle, FileIdentity& identity) {
  return identityOfHandle(reinterpret_cast<HANDLE>(handle), identity);
}

void detail::closeFolderHandle(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

int detail::moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0) return 0;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
    errno = EEXIST;
    return -1;
  }
  return failedCall();
}

int detail::removeEmptyFolder(const std::string& folder) {
  return RemoveDirectoryW(wide(folder).c_str()) != 0 ? 0 : failedCall();
}

namespace {

// The token's user or its default owner for new files, as a copy.
std::vector<unsigned char> tokenSid(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || GetTokenInformation(token, kind, buffer.data(), size, &size) == 0) return {};
  PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                               : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
  std::vector<unsigned char> copy(GetLengthSid(sid));
  CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid);
  return copy;
}

// Whether the owner of the open file is the process's user (known false
// when the system gives no owner).
bool ownedByProcessUser(HANDLE file, bool& known) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  known = GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) == ERROR_SUCCESS &&
          owner != nullptr;
  bool owned = false;
  HANDLE token = nullptr;
  if (known && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) != 0) {
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
      std::vector<unsigned char> sid = tokenSid(token, kind);
      owned = owned || (!sid.empty() && EqualSid(owner, sid.data()) != 0);
    }
    CloseHandle(token);
  } else {
    known = false;
  }
  if (descriptor != nullptr) LocalFree(descriptor);
  return owned;
}

}  // namespace

namespace {

int ownershipOfHandle(HANDLE handle, EntryOwnership& ownership) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(handle, &information) == 0) return failedCall();
  ownership.link = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  ownership.regular = !ownership.link && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                      GetFileType(handle) == FILE_TYPE_DISK;
  ownership.links = information.nNumberOfLinks;
  identityOfHandle(handle, ownership.identity);
  ownership.ownedByUser = ownedByProcessUser(handle, ownership.ownerKnown);
  return 0;
}

}  // namespace

int linkTargetOf(const std::string&, std::string&) {
  errno = EINVAL;
  return -1;
}

int ownershipOf(const std::string& name, EntryOwnership& ownership) {
  HANDLE handle = CreateFileW(wide(name).c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // An entry not there is told as lstat tells it: a record's finisher
    // takes a temporary gone for one renamed already.
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) return failedCall();
    errno = ENOENT;
    return -1;
  }
  const int result = ownershipOfHandle(handle, ownership);
  CloseHandle(handle);
  return result;
}

int ownershipOfOpen(int descriptor, EntryOwnership& ownership) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  return ownershipOfHandle(handle, ownership);
}

unsigned long long folderLockHolder(const std::string&, const std::string&) { return 0; }

namespace {

// A name as Windows compares it: without its trailing dots and spaces, which
// the system drops, and in upper case (the system's own case mapping, as
// CharUpperBuffW gives it; it does not depend on the user's locale).
std::wstring comparedName(const std::string& name) {
  std::wstring text = wide(name);
  const std::size_t end = text.find_last_not_of(L". ");
  if (end != std::wstring::npos) text.resize(end + 1);
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

bool sameEntryName(const std::string&, const std::string& one, const std::string& other) {
  return one == other || comparedName(one) == comparedName(other);
}

bool placeOnFoldingVolume(const std::string&, FoldedPlace&) { return false; }

NameComparison nameComparisonAt(const std::string&) { return NameComparison::bytes; }

long long sizeOfOpen(std::FILE* stream) {
  struct _stat64 info {};
  if (_fstat64(_fileno(stream), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

std::FILE* openRegularForReading(const std::string& name, const char* openMode) {
  // Windows has no FIFO in the file system: an open never waits. What was
  // opened is checked, a folder or a device being no text file.
  std::FILE* stream = _wfopen(wide(name).c_str(), wide(openMode).c_str());
  if (stream == nullptr) {
    EntryStatus status;
    if (statusOf(name, status) == 0 && status.directory) errno = EISDIR;
    return nullptr;
  }
  struct _stat64 info {};
  if (_fstat64(_fileno(stream), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(stream);
    errno = (info.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : EINVAL;
    return nullptr;
  }
  return stream;
}

int openRegularFile(const std::string& name) {
  const int descriptor = openForReading(name);
  if (descriptor < 0) {
    EntryStatus status;
    if (statusOf(name, status) == 0 && status.directory) errno = EISDIR;
    return -1;
  }
  struct _stat64 info {};
  if (_fstat64(descriptor, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    _close(descriptor);
    errno = (info.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : EINVAL;
    return -1;
  }
  return descriptor;
}

bool beyondFileSizeLimit(unsigned long long) { return false; }

bool deviceFull(int descriptor) {
  // The folder of the file: the volume its free space is asked for.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  std::vector<wchar_t> path(MAX_PATH + 1);
  DWORD size = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
  if (size >= path.size()) {
    path.resize(size + 1);
    size = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
  }
  if (size == 0 || size >= path.size()) return false;
  std::wstring folder(path.data(), size);
  const std::size_t separator = folder.find_last_of(L"\\/");
  if (separator != std::wstring::npos) folder.resize(separator + 1);
  ULARGE_INTEGER available{};
  return GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) != 0 && available.QuadPart == 0;
}

namespace {

// Opens the null device once for each of the runtime's 0, 1 and 2 that is
// closed. The runtime gives a new descriptor the lowest free number: one of
// the three while one is free, where the null device stays (inheritable, as a
// standard descriptor is); above them all three are taken, by a thread of the
// host maybe, and it goes again. Never _dup2 over a number, which would close
// the file that holds it by then. `held`, when given, notes the numbers it
// took.
void openNullOnClosedStandards(bool* held) {
  int closed = 0;
  for (int standard = 0; standard <= 2; ++standard) {
    if (_get_osfhandle(standard) == -1) ++closed;
  }
  for (; closed > 0; --closed) {
    const int null = _wopen(L"NUL", _O_RDWR | _O_BINARY);
    if (null == -1) return;
    if (null > 2) {
      _close(null);
      return;
    }
    if (held != nullptr) held[null] = true;
  }
}

}  // namespace

void keepStandardDescriptorsOpen() { openNullOnClosedStandards(nullptr); }

// A number is the library's own while it holds the system handle opened
// there and that handle is a character device (the null device): the system
// reuses a closed handle's value at once, so a thread of the host that closed
// it and opened a file of its own on the number may hold the same value, but
// not a device.
StandardNumbersHeld::StandardNumbersHeld() {
  const int saved = errno;
  openNullOnClosedStandards(held_);
  for (int standard = 0; standard <= 2; ++standard) {
    if (held_[standard]) mark_[standard] = static_cast<unsigned long long>(_get_osfhandle(standard));
  }
  errno = saved;
}

StandardNumbersHeld::~StandardNumbersHeld() {
  const int saved = errno;
  for (int standard = 0; standard <= 2; ++standard) {
    const intptr_t handle = _get_osfhandle(standard);
    if (held_[standard] && static_cast<unsigned long long>(handle) == mark_[standard] &&
        GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_CHAR) {
      _close(standard);
    }
  }
  errno = saved;
}

int privateCopyOfStandard(int standard) {
  if (_get_osfhandle(standard) == -1) return -1;
  const int copy = copyAboveStandard(standard);
  if (copy >= 0) SetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(copy)), HANDLE_FLAG_INHERIT, 0);
  return copy;
}

void writeToPrivateCopy(int copy, const char* data, std::size_t size) {
  if (copy < 0) return;
  while (size > 0) {
    const unsigned part = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    const int written = _write(copy, data, part);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void closePrivateCopy(int copy) {
  if (copy >= 0) _close(copy);
}

// The toolkit's descriptors belong to its own C runtime (the DLL links UCRT,
// the library msvcrt): nothing of this runtime reaches them.
NewDescriptorsKeptFromChildren::NewDescriptorsKeptFromChildren(std::vector<std::string>, Use use) : use_(use) {}

NewDescriptorsKeptFromChildren::~NewDescriptorsKeptFromChildren() = default;

int NewDescriptorsKeptFromChildren::settle() { return -1; }

unsigned long long processId() { return GetCurrentProcessId(); }

namespace {

// A path the system writes into a buffer it is given (GetCurrentDirectoryW,
// GetTempPathW): the size it asks for when the buffer is too short.
template <typename Call>
std::string pathTheSystemGives(Call call) {
  std::wstring path(MAX_PATH + 1, L'\0');
  for (int tries = 0; tries < 3; ++tries) {
    const DWORD size = call(static_cast<DWORD>(path.size()), path.data());
    if (size == 0) return std::string();
    if (size < path.size()) {
      path.resize(size);
      return utf8(path);
    }
    path.assign(size + 1, L'\0');
  }
  return std::string();
}

}  // namespace

std::string workingFolder() {
  return pathTheSystemGives([](DWORD size, wchar_t* path) { return GetCurrentDirectoryW(size, path); });
}

int changeWorkingFolder(const std::string& folder) { return _wchdir(wide(folder).c_str()); }

bool environmentValue(const std::string& name, std::string& value) {
  const wchar_t* found = _wgetenv(wide(name).c_str());
  if (found == nullptr) return false;
  value = utf8(found);
  return true;
}

bool runsWithOthersRights() { return false; }

bool systemTemporaryFolder(std::string& folder) {
  folder = pathTheSystemGives([](DWORD size, wchar_t* path) { return GetTempPathW(size, path); });
  return true;
}

namespace {

// A file in the system's temporary folder that the runtime removes when
// the stream is closed ("D"), whatever ends the process; null when none.
std::FILE* temporaryStream() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"qnt", 0, name) == 0) return nullptr;
  std::FILE* stream = _wfopen(name, L"w+bD");
  if (stream == nullptr) DeleteFileW(name);
  return stream;
}

}  // namespace

CapturedStream::CapturedStream() : stream_(temporaryStream()) {}

CapturedStream::~CapturedStream() {
  if (stream_ != nullptr) std::fclose(stream_);
}

bool CapturedStream::take(std::string& text) {
  if (stream_ == nullptr) return false;
  text.clear();
  bool complete = std::fflush(stream_) == 0 && std::fseek(stream_, 0, SEEK_SET) == 0;
  char block[16384];
  while (complete) {
    const std::size_t got = std::fread(block, 1, sizeof block, stream_);
    text.append(block, got);
    if (got < sizeof block) {
      complete = std::ferror(stream_) == 0;
      break;
    }
  }
  std::fclose(stream_);
  stream_ = nullptr;
  return complete;
}

std::FILE* openTextStream(std::string text) {
  std::FILE* stream = temporaryStream();
  if (stream == nullptr) return nullptr;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0 ||
      std::fseek(stream, 0, SEEK_SET) != 0) {
    const int error = errno;
    std::fclose(stream);
    errno = error;
    return nullptr;
  }
  return stream;
}

// ---- The texts of paths, the program's arguments, shared libraries ----

std::string shortPathName(const std::string& name) {
  const std::wstring path = wide(name);
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return std::string();
  std::wstring form(size, L'\0');
  const DWORD written = GetShortPathNameW(path.c_str(), form.data(), size);
  if (written == 0 || written >= size) return std::string();
  form.resize(written);
  return utf8(form);
}

namespace {

// The error of this thread's last load or FreeLibrary, read at once: any
// later system call may change GetLastError.
thread_local DWORD lastLibraryError = 0;

// The absolute form of a path (the current folder's, for a relative one),
// with backslashes; the path itself when the system cannot tell.
std::wstring fullPathOf(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (written == 0 || written >= size) return path;
  full.resize(written);
  return full;
}

bool startsWithNoCase(const std::string& text, const char* start) {
  const std::size_t length = std::strlen(start);
  return text.size() >= length && _strnicmp(text.c_str(), start, length) == 0;
}

// The names of the DLLs a library file imports, read from its image mapped
// as a resource: nothing of it runs and nothing it needs is loaded.
std::vector<std::string> importedLibraries(const std::wstring& file) {
  std::vector<std::string> names;
  HMODULE mapped = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (mapped == nullptr) return names;
  // The low bits of the handle mark a module mapped as a resource.
  const auto* base =
      reinterpret_cast<const unsigned char*>(reinterpret_cast<ULONG_PTR>(mapped) & ~static_cast<ULONG_PTR>(3));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (dos->e_magic == IMAGE_DOS_SIGNATURE && headers->Signature == IMAGE_NT_SIGNATURE &&
      headers->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR_MAGIC &&
      headers->OptionalHeader.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_IMPORT) {
    const DWORD imageSize = headers->OptionalHeader.SizeOfImage;
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (DWORD at = imports.VirtualAddress; at != 0 && at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= imageSize;
         at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + at);
      if (entry->Name == 0 || entry->Name >= imageSize) break;
      names.emplace_back(reinterpret_cast<const char*>(base + entry->Name),
                         strnlen(reinterpret_cast<const char*>(base + entry->Name), imageSize - entry->Name));
    }
  }
  FreeLibrary(mapped);
  return names;
}

// Whether a library is named with its folder, from which openLibrary then
// loads it (LOAD_WITH_ALTERED_SEARCH_PATH).
bool namedWithAFolder(const std::wstring& name) { return name.find_first_of(L"\\/:") != std::wstring::npos; }

// Where the system looks for the DLLs that a library loaded from a folder
// needs (LOAD_WITH_ALTERED_SEARCH_PATH), after that folder: the system's
// folders, the current one and PATH. The program's own folder is not among
// them, where the standard search looks first.
std::wstring alteredSearchPath() {
  wchar_t folder[MAX_PATH + 1];
  std::wstring path;
  const UINT system = GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (system > 0 && system <= MAX_PATH) path += std::wstring(folder, system) + L";";
  const UINT windows = GetWindowsDirectoryW(folder, MAX_PATH + 1);
  if (windows > 0 && windows <= MAX_PATH) path += std::wstring(folder, windows) + L";";
  path += L".";
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size > 0) {
    std::wstring variable(size, L'\0');
    const DWORD written = GetEnvironmentVariableW(L"PATH", variable.data(), size);
    if (written > 0 && written < size) path += L";" + variable.substr(0, written);
  }
  return path;
}

// Whether the DLL `name` is found on a search path (null: the standard one).
bool onSearchPath(const wchar_t* searchPath, const std::wstring& dll) {
  return SearchPathW(searchPath, dll.c_str(), nullptr, 0, nullptr, nullptr) != 0;
}

// Whether the system finds the DLL `name` for a library in `folder` (ending
// with a separator): loaded already, beside the library, or on the search
// (for a library loaded from its folder, the altered search, else the
// standard one: the program's folder, the system's, the current one, PATH).
// The API sets the system resolves itself count as found.
bool dependencyFound(const std::wstring& folder, const std::string& name, bool loadedFromItsFolder) {
  if (startsWithNoCase(name, "api-ms-") || startsWithNoCase(name, "ext-ms-")) return true;
  const std::wstring dll = wide(name);
  if (GetModuleHandleW(dll.c_str()) != nullptr) return true;
  if (GetFileAttributesW((folder + dll).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  return onSearchPath(loadedFromItsFolder ? alteredSearchPath().c_str() : nullptr, dll);
}

// The system says "Module not found" for a library file that is there when
// a DLL it needs is not: which (one beside the program alone is not found
// for a library loaded from its own folder), or that one of the DLLs it
// needs lacks one of its own. Nothing for a file that is not there.
void findMissingDependency(const std::string& fileName, LibraryFailure& failure) {
  const std::wstring given = wide(fileName);
  const bool loadedFromItsFolder = namedWithAFolder(given);
  const std::wstring file = fullPathOf(given);
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
  const std::wstring folder = file.substr(0, file.find_last_of(L"\\/") + 1);
  for (const std::string& name : importedLibraries(file)) {
    if (dependencyFound(folder, name, loadedFromItsFolder)) continue;
    const bool besideTheProgram = loadedFromItsFolder && onSearchPath(nullptr, wide(name));
    failure.missing = besideTheProgram ? LibraryFailure::Missing::notBesideIt : LibraryFailure::Missing::nowhere;
    failure.dependency = name;
    return;
  }
  failure.missing = LibraryFailure::Missing::ofADependency;
}

}  // namespace

// A path keeps the name the user gave: the null device of the long form is
// the device for the system's calls alone (wide).
std::filesystem::path pathFromUtf8(const std::string& text) {
  return std::filesystem::path(utf16(resolvedLongForm(text)));
}

std::string utf8FromPath(const std::filesystem::path& path) { return utf8(path.native()); }

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> result;
  for (int index = 0; index < count; ++index) result.push_back(utf8(arguments[index]));
  LocalFree(arguments);
  return result;
}

std::string runningProgramFile() {
  std::vector<wchar_t> name(32768);
  const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  if (size == 0 || size >= name.size()) return std::string();
  return utf8(std::wstring(name.data(), size));
}

std::string sharedLibraryFileName(const std::string& name) { return name + ".dll"; }

void* openLibrary(const std::string& fileName, bool) {
  // A library named with a folder is loaded as the file there, and the
  // system looks for the DLLs it needs in that folder first (a host and its
  // DLL with the toolkit's DLL beside it, away from the program); the flag
  // asks for a full path with backslashes. A plain name keeps the standard
  // search.
  const std::wstring name = wide(fileName);
  const bool inAFolder = namedWithAFolder(name);
  const std::wstring file = inAFolder ? fullPathOf(name) : name;
  HMODULE library = inAFolder ? LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                              : LoadLibraryW(file.c_str());
  lastLibraryError = library == nullptr ? GetLastError() : 0;
  return reinterpret_cast<void*>(library);
}

bool closeLibrary(void* library) {
  const bool closed = FreeLibrary(static_cast<HMODULE>(library)) != 0;
  lastLibraryError = closed ? 0 : GetLastError();
  return closed;
}

void* librarySymbol(void* library, const char* symbol) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), symbol));
}

LibraryFailure lastLibraryFailure(const std::string& fileName) {
  LibraryFailure failure;
  failure.code = lastLibraryError;
  failure.text = textOfError(kSystemErrorBase + static_cast<int>(lastLibraryError), fileName);
  if (lastLibraryError == ERROR_MOD_NOT_FOUND) findMissingDependency(fileName, failure);
  return failure;
}

CalendarParser systemCalendarParser() { return nullptr; }

SinkStream::SinkStream(Sink& sink) : sink_(sink), capture_(std::make_unique<CapturedStream>()) {
  stream_ = capture_->stream();
}

SinkStream::~SinkStream() = default;

bool SinkStream::handOver() {
  // The capture's stream is closed by its reading back.
  std::string text;
  if (!capture_->take(text)) return false;
  sink_.write(text.data(), text.size());
  return true;
}

int SinkStream::close() {
  // The sink's close may destroy this object.
  return sink_.close();
}

}  // namespace qent::platform
