#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"

// Download queues of a files-layer store: closed files wait in the queue until
// the downlink takes them; a store with priority above 98 is not downlinked.
#define TE_NOT_DOWNLINKED_PRIORITY 98

// Links a node at the tail of a singly linked list kept by head and tail.
template <typename T>
void TELinkAtTail(T*& head, T*& tail, T* node) {
  node->next = nullptr;
  if (tail == nullptr)
    head = node;
  else
    tail->next = node;
  tail = node;
}

// Appends the file to the store's download queue unless a queued file already
// has its name.
void TEEnqueueFileDownload(TEDataStore_t* store, TEFile_t* file);
// Queues every closed file of a files-layer store (priority 98 or less) whose
// downlink has not started.
void TEEnqueueAllFilesForDownload(TEDataStore_t* store);
// Removes from the queue of a files-layer store every file whose downlink has
// not started; the order of the others is kept.
void TEDequeueAllFilesForDownload(TEDataStore_t* store);

// Pops the head of the store's download queue and returns its file's size in
// bytes; -1 when the queue is empty. With markDone the file's downlink ends
// (and the file leaves the store) now.
double TEFileDownloaded(TEDataStore_t* store, YRKBool_t markDone);
// The first file of that name in the store's list, null when none.
TEFile_t* TEFindFile(TEDataStore_t* store, const char* name);
// The first open file of the store's list (its close time has no whole
// seconds), null when none.
TEFile_t* TEGetOpenFile(TEDataStore_t* store);
// Appends the file to the store's list.
void TEInsertFile(TEDataStore_t* store, TEFile_t* file);
// Data written into the store's open file: its size grows by `bytes`, which
// count as the file's intake until the next totals check.
void TEGrowOpenFile(TEDataStore_t* store, TEFile_t* file, double bytes);
// The totals check cut `lostBytes` from the store's fill: the file written
// since the last check did not keep them (at most its intake), so that a
// file's size is what its store holds of it. The intake is settled.
void TESettleFileIntake(TEDataStore_t* store, double lostBytes);
// Unlinks the first file of that name from the store's list without freeing
// it: 1 when found, else 0.
int TERemoveFile(TEDataStore_t* store, const char* name);
// Removes and frees the first node of the store's download queue whose file
// has that name: 1 when found, else 0.
int TERemoveDownlinkFile(TEDataStore_t* store, const char* name);
// Whether misuse of the files layer is an error (setting
// STOP_ON_FILES_LAYER_ERROR, on by default) rather than a warning.
int TEShallStopOnFilesLayerError();
// While one lives, misuse of the files layer names the timeline line whose
// action called it (" (in file NAME at line N)" after the message), when the
// place has a file: the line the planner has to change.
class TEFilesLayerCaller {
 public:
  explicit TEFilesLayerCaller(const TETimelinePlace_t* place);
  ~TEFilesLayerCaller();
  TEFilesLayerCaller(const TEFilesLayerCaller&) = delete;
  TEFilesLayerCaller& operator=(const TEFilesLayerCaller&) = delete;

 private:
  const TETimelinePlace_t* previous_;
};
// The downlink sent `bytes` of the file at the head of the store's download
// queue: its downlink starts now when it has not yet, and the bytes count
// while its downlink has not ended.
void TECheckFilePartDownlinked(TEDataStore_t* store, double bytes);
// Frees the leading latency items that are empty (no volume, no marker) and
// not the last, and shifts the others down.
void TEDropLeadingEmptyItems(TEDataStore_t* store);
