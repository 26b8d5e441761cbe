#pragma once

#include <cstddef>
#include <string>

// The calls of the platform layer a test may watch and fail, one by one: the
// one seam for faults. The observer is asked on the thread that makes the
// call, whichever it is; it is set before the calls it is to see and stays
// alive until it is unset.
namespace qent::platform {

// The calls of the outputs and their records, each reported before it is
// made to the process's observer when it has one: a test stands in for a
// machine that stops (a kill), a disk that fails or another process that
// holds a lock at any one of them, through the same calls on both systems.
// The library itself never sets one; without it a call costs one pointer
// test more. `create`: createExclusive,
// createExclusiveShared; `write`: writeSome, writeAt; `flushFile`:
// flushFile, and the flush replaceFile and Folder::replaceOpened make before
// their rename; `flushFolder`: flushFolder (nothing to do on Windows,
// reported all the same); `rename`: replaceFile, Folder::replaceOpened;
// `link`: linkFile; `remove`: removeFile, removeHeldFile (and, where it
// goes by way of its aside name, the removal of that name), and the removal
// of the old file's name after Folder::replaceOpened's exchange; `identity`:
// identityOf, identityOfDescriptor (a file system that numbers no file,
// refused as such); `read`: readAt, which every read of a descriptor of the
// layer is (the readers' DescriptorBuffer, so every input the library's own
// code reads, the records, the copies of files), not the C library's reads
// of a stream of openRegularForReading; `lock`: lockWithoutWaiting (EWOULDBLOCK: another open holds a
// lock that conflicts); `move`: Folder::moveWithoutReplacing; `open`:
// Folder::open, openFolder, openExisting, openShared, openToRename (and so
// the opens of Folder::flushFile), openForLocking; `close`: closeFile,
// closeLocked (a refusal closes the descriptor all the same and answers the
// error, as a deferred write error does); `mode`: setMode (both forms),
// giveOwnership; the members of an opened folder (PlatformFolder.h) as the
// calls they stand for. Each is reported once per call, before the system
// is asked; a call made of two (a move's link, then the removal of the old
// name; a removal by way of its aside name, the rename, then the removal of
// that name) reports its second too (`remove`, naming the old name or the
// aside name), so that a stop between them is tried.
enum class Call { create, write, flushFile, flushFolder, rename, link, remove, identity, read, lock, move, open, close, mode };
class CallObserver {
public:
  virtual ~CallObserver() = default;
  // 0 lets the call go; an errno value fails it with that error, as the
  // system would (-1, errno set), the system not asked. `name` is the entry
  // the call acts on (a rename's source, a link's new name, the folder
  // flushed), empty for a write, a read or a lock; `descriptor` the file a
  // write, a read or a lock acts on, -1 for the others.
  virtual int before(Call call, const std::string& name, int descriptor) = 0;
  // At most how many of the `size` bytes a read of `descriptor` that went
  // ahead brings back: a short read, as a pipe, a network volume or a
  // signal gives one (at least 1; `size` leaves the read as the system
  // makes it).
  virtual std::size_t readable(int /*descriptor*/, std::size_t size) { return size; }
};
// Sets the observer (null: none, the default), for the calls made after.
void observeCalls(CallObserver* observer);

}  // namespace qent::platform
