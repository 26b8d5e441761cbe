#include "tests/support/PowerLoss.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Utf8Paths.h"

namespace qent_test {

namespace fs = std::filesystem;
using qent::platform::Call;

namespace {

// The journal's lines:
//   folder <path>                  a followed folder, numbered from 0
//   unflushed <device> <index>     a file whose bytes the disk loses
//   change <folder>                a change of that folder's names, then
//   was <device> <index> <name>    each name it touched and the file it named,
//   was - - <name>                 or that it named none
fs::path pathOf(const std::string& text) { return qent::platform::pathFromUtf8(text); }

bool identityOf(const fs::path& entry, FileId& id) {
  qent::platform::FileIdentity identity;
  if (!qent::platform::identityOf(qent::platform::utf8FromPath(entry), identity)) return false;
  id = {identity.device, identity.index};
  return true;
}

std::map<std::string, FileId> namesIn(const std::string& folder) {
  std::map<std::string, FileId> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(pathOf(folder), error)) {
    // The folder a handed output's writer writes in holds no name of a
    // group: what the disk keeps of it changes nothing of one.
    std::error_code kind;
    if (entry.is_directory(kind)) continue;
    FileId id;
    if (identityOf(entry.path(), id)) names[qent::platform::utf8FromPath(entry.path().filename())] = id;
  }
  return names;
}

// A file's second name in the folder of kept files.
fs::path keptPath(const std::string& kept, const FileId& id) {
  return pathOf(kept) / (std::to_string(id.first) + "-" + std::to_string(id.second));
}

// What a line holds after the words read already (a name or a path, which
// may hold spaces).
std::string restOf(std::istringstream& line) {
  std::string rest;
  std::getline(line >> std::ws, rest);
  return rest;
}

struct Journal {
  std::vector<std::string> folders;
  std::set<FileId> unflushed;
  std::vector<NamesChange> changes;
};

Journal readJournal(const std::string& file) {
  Journal journal;
  std::ifstream in(pathOf(file), std::ios::binary);
  for (std::string text; std::getline(in, text);) {
    std::istringstream line(text);
    std::string word;
    line >> word;
    if (word == "folder") {
      journal.folders.push_back(restOf(line));
    } else if (word == "unflushed") {
      FileId id;
      if (line >> id.first >> id.second) journal.unflushed.insert(id);
    } else if (word == "change") {
      journal.changes.emplace_back();
      line >> journal.changes.back().folder;
    } else if (word == "was" && !journal.changes.empty()) {
      std::string device;
      std::string index;
      line >> device >> index;
      std::optional<FileId> was;
      if (device != "-") was = FileId{std::stoull(device), std::stoull(index)};
      journal.changes.back().was[restOf(line)] = was;
    }
  }
  return journal;
}

// The changes lost when change `first` is: it, and every later one of its
// folder that touches a name a lost one touched.
std::set<std::size_t> lostWith(const Journal& journal, std::size_t first) {
  std::set<std::size_t> lost = {first};
  std::set<std::string> names;
  for (const auto& [name, was] : journal.changes[first].was) names.insert(name);
  for (std::size_t i = first + 1; i < journal.changes.size(); ++i) {
    const NamesChange& change = journal.changes[i];
    if (change.folder != journal.changes[first].folder) continue;
    bool depends = false;
    for (const auto& [name, was] : change.was) depends = depends || names.count(name) > 0;
    if (!depends) continue;
    lost.insert(i);
    for (const auto& [name, was] : change.was) names.insert(name);
  }
  return lost;
}

// Each outcome's lost changes, each set once: none, each one with those
// that depend on it, all.
std::vector<std::set<std::size_t>> outcomesOf(const Journal& journal) {
  std::vector<std::set<std::size_t>> outcomes = {{}};
  std::set<std::size_t> all;
  for (std::size_t i = 0; i < journal.changes.size(); ++i) {
    outcomes.push_back(lostWith(journal, i));
    all.insert(i);
  }
  outcomes.push_back(all);
  std::vector<std::set<std::size_t>> distinct;
  for (const auto& lost : outcomes) {
    if (std::find(distinct.begin(), distinct.end(), lost) == distinct.end()) distinct.push_back(lost);
  }
  return distinct;
}

}  // namespace

PowerLossJournal::PowerLossJournal(std::string journal, const std::vector<std::string>& folders)
    : journal_(std::move(journal)), kept_(journal_ + ".names") {
  std::error_code ignored;
  fs::remove_all(pathOf(kept_), ignored);
  fs::create_directories(pathOf(kept_), ignored);
  for (const std::string& path : folders) {
    Folder folder{path, {}, namesIn(path)};
    qent::platform::identityOf(path, folder.identity);
    bool known = false;
    for (const Folder& other : folders_) known = known || other.path == path;
    if (!known) folders_.push_back(folder);
  }
}

void PowerLossJournal::before(Call call, const std::string& name, int descriptor) {
  qent::platform::FileIdentity identity;
  if (call == Call::write) {
    if (qent::platform::identityOfDescriptor(descriptor, identity))
      unflushed_.insert({identity.device, identity.index});
    return;
  }
  if (call == Call::flushFile) {
    if (qent::platform::identityOf(name, identity)) unflushed_.erase({identity.device, identity.index});
    return;
  }
  // A read, a lock, an open or a close changes no name on the disk, nor a
  // change of a file's mode or owner.
  if (call == Call::read || call == Call::lock || call == Call::open || call == Call::close || call == Call::mode)
    return;
  // Names change at the calls of the other kinds alone (and by the writers
  // of handed outputs, in between): the folders are looked at before them.
  noteChanges();
  if (call == Call::remove) keepRemoved(name);
  if (call == Call::flushFolder) settle(name);
}

void PowerLossJournal::writtenOutside(const std::string& name) {
  qent::platform::FileIdentity identity;
  if (qent::platform::identityOf(name, identity)) unflushed_.insert({identity.device, identity.index});
}

// What changed in each folder since it was last looked at is one change of
// its own.
void PowerLossJournal::noteChanges() {
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    Folder& folder = folders_[i];
    const std::map<std::string, FileId> now = namesIn(folder.path);
    if (now == folder.names) continue;
    NamesChange change;
    change.folder = i;
    for (const auto& [name, id] : folder.names) {
      const auto found = now.find(name);
      if (found == now.end() || found->second != id) change.was[name] = id;
    }
    for (const auto& [name, id] : now) {
      if (folder.names.count(name) == 0) change.was[name] = std::nullopt;
    }
    unsettled_.push_back(change);
    folder.names = now;
  }
}

// A file about to be removed keeps a second name, under which a lost
// removal gives it back with its own identity.
void PowerLossJournal::keepRemoved(const std::string& name) const {
  FileId id;
  std::error_code ignored;
  if (identityOf(pathOf(name), id)) fs::create_hard_link(pathOf(name), keptPath(kept_, id), ignored);
}

// A flushed folder's names are on the disk.
void PowerLossJournal::settle(const std::string& folder) {
  qent::platform::FileIdentity identity;
  if (!qent::platform::identityOf(folder, identity)) return;
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    if (folders_[i].identity.device != identity.device || folders_[i].identity.index != identity.index) continue;
    std::vector<NamesChange> left;
    for (const NamesChange& change : unsettled_) {
      if (change.folder != i) left.push_back(change);
    }
    unsettled_ = left;
  }
}

void PowerLossJournal::close() {
  noteChanges();
  std::ofstream out(pathOf(journal_), std::ios::binary);
  for (const Folder& folder : folders_) out << "folder " << folder.path << "\n";
  for (const FileId& id : unflushed_) out << "unflushed " << id.first << " " << id.second << "\n";
  for (const NamesChange& change : unsettled_) {
    out << "change " << change.folder << "\n";
    for (const auto& [name, was] : change.was) {
      if (was) {
        out << "was " << was->first << " " << was->second << " " << name << "\n";
      } else {
        out << "was - - " << name << "\n";
      }
    }
  }
}

int powerLossOutcomes(const std::string& journal) {
  return static_cast<int>(outcomesOf(readJournal(journal)).size());
}

std::string afterPowerLoss(const std::string& file, int outcome, std::vector<std::string>* lostNames) {
  const Journal journal = readJournal(file);
  const std::vector<std::set<std::size_t>> outcomes = outcomesOf(journal);
  if (outcome < 0 || static_cast<std::size_t>(outcome) >= outcomes.size())
    return "no outcome " + std::to_string(outcome);
  const std::string kept = file + ".names";
  std::error_code error;
  // Every file a followed folder names now gets a second name among the
  // kept ones, so that a name given back finds its file whatever name of it
  // goes first.
  for (const std::string& folder : journal.folders) {
    for (const auto& [name, id] : namesIn(folder))
      fs::create_hard_link(pathOf(folder) / pathOf(name), keptPath(kept, id), error);
  }
  // Each name a lost change touched names what it named before the first
  // of them.
  std::map<std::pair<std::size_t, std::string>, std::optional<FileId>> restored;
  for (const std::size_t lost : outcomes[static_cast<std::size_t>(outcome)]) {
    const NamesChange& change = journal.changes[lost];
    for (const auto& [name, was] : change.was) {
      if (!restored.emplace(std::make_pair(change.folder, name), was).second) continue;
      if (lostNames != nullptr) lostNames->push_back(name);
    }
  }
  std::string failure;
  for (const auto& [place, was] : restored) {
    const fs::path entry = pathOf(journal.folders[place.first]) / pathOf(place.second);
    fs::remove(entry, error);
    if (was && (fs::create_hard_link(keptPath(kept, *was), entry, error), error))
      failure = "no name keeps the file \"" + place.second + "\" named before the power loss";
  }
  fs::remove_all(pathOf(kept), error);
  for (const std::string& folder : journal.folders) {
    for (const auto& [name, id] : namesIn(folder)) {
      if (journal.unflushed.count(id) > 0) fs::resize_file(pathOf(folder) / pathOf(name), 0, error);
    }
  }
  return failure;
}

}  // namespace qent_test
