#pragma once

#include <string>

// The calls of the platform layer a test may watch and fail, one by one.
namespace qent::platform {

// The calls of a group commit, each reported before it is made to the
// process's observer when it has one: a test stands in for a machine that
// stops (a kill) or a disk that fails at any one of them, through the same
// calls on both systems. The library itself never sets one; without it a
// call costs one pointer test more. `create`: createExclusive,
// createExclusiveShared; `write`: writeSome, writeAt; `flushFile`:
// flushFile, and the flush replaceFile and Folder::replaceOpened make before
// their rename; `flushFolder`: flushFolder (nothing to do on Windows,
// reported all the same); `rename`: replaceFile, Folder::replaceOpened;
// `link`: linkFile; `remove`: removeFile, removeHeldFile, and the removal
// of the old file's name after Folder::replaceOpened's exchange; `identity`:
// identityOf, identityOfDescriptor (a file system that numbers no file,
// refused as such); the members of an opened folder (PlatformFolder.h) as
// the calls they stand for. Each is reported once per call, before the
// system is asked.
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

}  // namespace qent::platform
