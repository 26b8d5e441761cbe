#pragma once

#include <deque>
#include <list>

#include "YRK/YRKNG/src/Core/AbstractDataStore.h"
#include "YRK/YRKNG/src/Core/ConflictProducer.h"

namespace yrkng {

// Fixed volumes a virtual channel downlinks from given stores, one entry per
// store, served in order before the channel's round robin. A repeating list
// re-arms its enabled entries when all are done; a single-shot list stops.
class FileTransferList : public ConflictProducer {
public:
  class FileTransferEntry : public ConflictProducer {
  public:
    FileTransferEntry(AbstractDataStore* transferStore, double amount);

    // Re-arms the entry with its requested amount, limited to what the store
    // holds (an over-request is reported when asked); true when something is
    // to be downlinked.
    bool refresh();
    // Serves this entry alone from `amount`; true while some of it remains.
    bool processDownlink(double& amount);
    // One visit: takes up to `amount` from the store and returns what it took.
    double serve(double amount);

    AbstractDataStore* getStore() const { return store; }
    double getRequestedAmount() const { return requestedAmount; }
    void setRequestedAmount(double amount) { requestedAmount = amount; }
    double getAmountToDownlink() const { return amountToDownlink; }
    void setAmountToDownlink(double amount) { amountToDownlink = amount; }
    bool getEnabled() const { return enabled; }
    void setEnabled(bool flag) { enabled = flag; }
    bool getReportOverAndUnderrun() const { return reportOverAndUnderrun; }
    void setReportOverAndUnderrun(bool flag) { reportOverAndUnderrun = flag; }

  private:
    AbstractDataStore* store;
    double requestedAmount;
    double amountToDownlink = 0.0;
    bool enabled = true;
    bool reportOverAndUnderrun = false;
    Conflict conflict{"File Transfer List", "File Transfer Underrun", "BLANK CONFLICT", "FTS", 2, true};
  };

  FileTransferList() = default;
  ~FileTransferList() override;
  FileTransferList(const FileTransferList&) = delete;
  FileTransferList& operator=(const FileTransferList&) = delete;

  // Sets the store's transfer to `amount` and arms it (a new entry for a new store).
  void updateFileTransferEntry(AbstractDataStore* store, double amount);
  void removeFileTransferEntry(const AbstractDataStore* store);
  // Arms, in order, every enabled entry with something to downlink.
  void resetList();
  // Downlinks up to `amount`; returns what is left.
  double downlink(double amount);

  bool getSingleShot() const { return singleShot; }
  void setSingleShot(bool flag) { singleShot = flag; }
  bool getReportOverAndUnderrun() const { return reportOverAndUnderrun; }
  void setReportOverAndUnderrun(bool flag) { reportOverAndUnderrun = flag; }
  const std::deque<FileTransferEntry*>& getEntries() const { return entries; }
  const std::list<FileTransferEntry*>& getActiveEntries() const { return activeEntries; }

private:
  std::deque<FileTransferEntry*> entries;
  std::list<FileTransferEntry*> activeEntries;
  bool singleShot = false;
  bool reportOverAndUnderrun = false;
};

}  // namespace yrkng
