#include "YRK/YRKNG/src/Core/FileTransferList.h"

#include <algorithm>
#include <cstdio>

#include "YRK/YRKNG/src/Core/StoreTolerances.h"

namespace yrkng {

// --- Entries -------------------------------------------------------------------

FileTransferList::FileTransferEntry::FileTransferEntry(AbstractDataStore* transferStore, double amount)
    : store(transferStore), requestedAmount(amount) {
  refresh();
}

bool FileTransferList::FileTransferEntry::refresh() {
  amountToDownlink = requestedAmount;
  const double held = store->getFillState();
  if (reportOverAndUnderrun && requestedAmount > held) {
    char text[1280];
    std::snprintf(text, sizeof text,
                  "Overrun file transfer from Data Store %s - data requested %f but only %f available in memory",
                  store->getName().c_str(), requestedAmount, held);
    conflict.type = "File Transfer Overrun";
    conflict.text = text;
    report(conflict);
  }
  amountToDownlink = std::min(amountToDownlink, held);
  return amountToDownlink > kVolumeTolerance;
}

double FileTransferList::FileTransferEntry::serve(double amount) {
  // The request is charged in full even when the store holds less.
  double taken = std::min(amount, amountToDownlink);
  amountToDownlink -= taken;
  taken = std::max(0.0, std::min(taken, store->getFillState()));
  store->removeDataFromStore(taken);
  return taken;
}

bool FileTransferList::FileTransferEntry::processDownlink(double& amount) {
  amount -= serve(amount);
  return amountToDownlink > kVolumeTolerance;
}

// --- List ----------------------------------------------------------------------

FileTransferList::~FileTransferList() {
  for (FileTransferEntry* entry : entries) delete entry;
}

void FileTransferList::updateFileTransferEntry(AbstractDataStore* store, double amount) {
  for (FileTransferEntry* entry : entries) {
    if (entry->getStore() != store) continue;
    entry->setRequestedAmount(amount);
    entry->refresh();
    if (std::find(activeEntries.begin(), activeEntries.end(), entry) == activeEntries.end())
      activeEntries.push_back(entry);
    return;
  }
  auto* entry = new FileTransferEntry(store, amount);
  entry->setReporter(reporter);
  entry->setReportOverAndUnderrun(reportOverAndUnderrun);
  entries.push_back(entry);
  activeEntries.push_back(entry);
}

void FileTransferList::removeFileTransferEntry(const AbstractDataStore* store) {
  auto active = std::find_if(activeEntries.begin(), activeEntries.end(),
                             [store](const FileTransferEntry* entry) { return entry->getStore() == store; });
  if (active != activeEntries.end()) activeEntries.erase(active);
  auto owned = std::find_if(entries.begin(), entries.end(),
                            [store](const FileTransferEntry* entry) { return entry->getStore() == store; });
  if (owned == entries.end()) return;
  delete *owned;
  entries.erase(owned);
}

void FileTransferList::resetList() {
  activeEntries.clear();
  for (FileTransferEntry* entry : entries)
    if (entry->getEnabled() && entry->refresh()) activeEntries.push_back(entry);
}

double FileTransferList::downlink(double amount) {
  if (amount <= kVolumeTolerance) return amount;
  if (activeEntries.empty() && !singleShot) resetList();
  auto it = activeEntries.begin();
  while (it != activeEntries.end() && amount > kVolumeTolerance) {
    FileTransferEntry* entry = *it;
    amount -= entry->serve(amount);
    it = entry->getAmountToDownlink() <= kVolumeTolerance ? activeEntries.erase(it) : std::next(it);
    if (activeEntries.empty() && !singleShot) {
      resetList();
      it = activeEntries.begin();
    }
  }
  return amount;
}

}  // namespace yrkng
