#include "outputfile/CommitRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <utility>

#include "inputfile/FileLocation.h"
#include "inputfile/FilesRead.h"
#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "outputfile/SharedFolderLinks.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "platform/PlatformDescriptors.h"
#include "platform/PlatformFolder.h"

namespace qent {

namespace {

constexpr char kRecordHeader[] = "qent group commit\n";
// The one form written gives each new file's identity and the record's
// own, so that a record copied into the folder or written there by hand is
// told from the one its writer made. A file named as a record whose text
// after the header is not this form's is of no form a release wrote: it is
// named and never obeyed, whatever it holds.
constexpr char kVersionLine[] = "version 4\n";
constexpr char kRecordSuffix[] = ".commit";
constexpr char kUnfinishedSuffix[] = ".partial";
// The name a record is given on its way out where the system removes no open
// file's name at once (Folder::removeHeld): a kill before the removal leaves
// it under that name, which the finisher knows for the record's.
const std::string kRemovedSuffix = ".removed";
constexpr std::size_t kTagLength = 6;
// A record names a handful of files: anything longer is not one.
constexpr long long kLongestRecord = 1 << 20;

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A record's folders and names are cut and joined by the platform layer's
// rules, which keep a folder in the long form ("\\?\C:\...") as it is.
std::string folderOf(const std::string& file) {
  const std::string folder = platform::parentFolder(file);
  return folder.empty() ? std::string(".") : folder;
}

std::string join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : platform::pathInFolder(folder, name);
}

// The folder with its links resolved, so that the records of two folders
// name each other by the way the system goes from one to the other, and one
// folder has one name: on Windows the system's final path of the folder,
// whatever its spelling (letter case, the long form, a short name), so that
// it takes one record; on POSIX the path by which the folder's walk reached
// it (platform::Folder), each link on the way resolved. A folder that cannot
// be opened is resolved in its text.
std::string resolvedFolder(const std::string& folder) {
  if (const std::string finalPath = platform::finalFolderPath(folder); !finalPath.empty())
    return platform::absoluteFolder(finalPath);
  if (const platform::Folder opened = platform::Folder::open(folder); opened.isOpen())
    return platform::absoluteFolder(opened.name());
  return platform::absoluteFolder(folder);
}

// `to` as seen from `from` (both resolved): "" for the same folder, else a
// relative path, so that a copied tree's records find the copy's folders.
std::string relativeFolder(const std::string& from, const std::string& to) {
  if (from == to) return std::string();
  const std::string text = platform::relativePath(from, to);
  // Two drives of Windows have no relative path: the record then names an
  // absolute folder, which no finisher trusts, and the group fails by name.
  // So do two long forms whose roots differ, which the standard's calls
  // take for one root ("\\?\").
  if (text.empty()) return to;
  const bool longForm = platform::isLongForm(from) || platform::isLongForm(to);
  return longForm && platform::absoluteFolder(join(from, text)) != to ? to : text;
}

// The name a record takes after an output's: the output's name, cut to its
// first 200 bytes (at a character's start), so that the record's name, 22
// bytes longer, fits wherever the output's temporary (15 bytes longer) fits.
std::string recordStem(const std::string& name) {
  constexpr std::size_t kLongestStem = 200;
  if (name.size() <= kLongestStem) return name;
  std::size_t cut = kLongestStem;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// ---- The names a record may act on ----

// A name of an entry in the record's own folder: no separator, no NUL, not
// "." or "..".
bool plainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  return platform::kPathRules != platform::PathRules::windows || name.find_first_of("\\:") == std::string::npos;
}

bool tagCharacters(const std::string& text, std::size_t at) {
  if (text.size() < at + kTagLength) return false;
  for (std::size_t i = at; i < at + kTagLength; ++i) {
    const char c = text[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Whether `name` is "<base>.XXXXXX<suffix>", as the library tags a name.
bool taggedName(const std::string& name, const std::string& base, const std::string& suffix) {
  return name.size() == base.size() + 1 + kTagLength + suffix.size() && name.compare(0, base.size(), base) == 0 &&
         name[base.size()] == '.' && tagCharacters(name, base.size() + 1) && endsWith(name, suffix);
}

// Whether the entry `name`, as the folder's listing gives it, is
// "<base>.XXXXXX<suffix>", its base compared as the folder's volume compares
// names: HFS+ lists a name decomposed ("e" and a combining accent) that its
// record, written after the output's name, holds precomposed.
bool listedAsTagged(const platform::Folder& folder, const std::string& name, const std::string& base,
                    const std::string& suffix) {
  if (taggedName(name, base, suffix)) return true;
  const std::size_t tail = 1 + kTagLength + suffix.size();
  if (name.size() <= tail) return false;
  const std::string listedBase = name.substr(0, name.size() - tail);
  return taggedName(base + name.substr(listedBase.size()), base, suffix) &&
         platform::sameEntryName(folder.name(), listedBase, base);
}

// A temporary of `destination`: "<destination>.XXXXXX.partial", or for a
// kernel the toolkit writes, the same with bytes outside ASCII made '_'.
bool temporaryOf(const std::string& temporary, const std::string& destination) {
  if (temporary.size() != destination.size() + 1 + kTagLength + sizeof kUnfinishedSuffix - 1) return false;
  for (std::size_t i = 0; i < destination.size(); ++i) {
    const bool made = temporary[i] == '_' && (static_cast<unsigned char>(destination[i]) & 0x80) != 0;
    if (temporary[i] != destination[i] && !made) return false;
  }
  return taggedName(temporary, temporary.substr(0, destination.size()), kUnfinishedSuffix);
}

// The tag of a record's name "<stem>.XXXXXX.commit[.partial]", or "".
std::string recordTag(const std::string& name) {
  const bool unfinished = endsWith(name, kUnfinishedSuffix);
  const std::string bare = unfinished ? name.substr(0, name.size() - sizeof kUnfinishedSuffix + 1) : name;
  const std::size_t tail = 1 + kTagLength + sizeof kRecordSuffix - 1;
  if (bare.size() <= tail || !taggedName(bare, bare.substr(0, bare.size() - tail), kRecordSuffix)) return std::string();
  return bare.substr(bare.size() - tail + 1, kTagLength);
}

// Whether the entry `name` of the opened folder is a link.
bool isLink(const platform::Folder& folder, const std::string& name) {
  platform::EntryOwnership entry;
  return folder.ownership(name, entry) == 0 && entry.link;
}

// ---- The record's text ----

// A field is its length, a colon, its bytes and a line end: any byte may be
// in a name, a line end too.
void addField(std::string& text, const std::string& field) {
  text += std::to_string(field.size()) + ":" + field + "\n";
}

class RecordReader {
public:
  explicit RecordReader(const std::string& text) : text_(text) {}
  bool word(const std::string& expected) {
    if (text_.compare(at_, expected.size(), expected) != 0) return false;
    at_ += expected.size();
    return true;
  }
  bool field(std::string& value) {
    std::size_t length = 0;
    std::size_t digits = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && digits < 8) {
      length = length * 10 + static_cast<std::size_t>(text_[at_++] - '0');
      ++digits;
    }
    if (digits == 0 || at_ >= text_.size() || text_[at_] != ':' || text_.size() - at_ - 1 < length + 1) return false;
    value = text_.substr(at_ + 1, length);
    at_ += length + 1;
    return text_[at_++] == '\n';
  }
  bool atEnd() const { return at_ == text_.size(); }

private:
  const std::string& text_;
  std::size_t at_ = 0;
};

// A record of the group somewhere: its folder as seen from the record that
// names it ("" for the same folder) and its name.
struct RecordPlace {
  std::string folder;
  std::string name;
};

// A group as one of its records gives it: the outputs of its own folder by
// their plain names.
struct Recorded {
  bool identified = false;  // each output with its new file's identity
  platform::FileIdentity folder;  // the record's folder where they were taken
  platform::FileIdentity itself;  // the record's own file, as its writer made it
  std::string tag;
  RecordPlace first;  // the record whose rename is the commit's point
  std::vector<RecordedOutput> outputs;
  std::vector<RecordPlace> records;
  // Every destination as written, for the question whether the record
  // names a given file.
  std::vector<std::string> named;
  std::string distrust;  // why the record is not obeyed, or ""
  // Its folder is on a volume whose files' identities do not outlive a
  // mount and others may write into it: the record's word, matched by names
  // and sizes anyone there may choose, never puts a file over another.
  bool sharedWithoutIdentities = false;
  // Read whole up to its end, and more text after it: of no form written.
  bool textAfterEnd = false;
};

void distrust(Recorded& group, const std::string& why) {
  if (group.distrust.empty()) group.distrust = why;
}

// The identities where a record was written: its folder's and its own file's.
struct RecordIdentities {
  platform::FileIdentity folder;
  platform::FileIdentity itself;
};

// The identities of the record's folder and of its own open file; 0, or
// the error number: a record without them could not tell its writer's new
// files from others, and none is written.
int takeIdentities(const platform::Folder& folder, int descriptor, RecordIdentities& identities) {
  errno = 0;
  if (folder.identity(identities.folder) && platform::identityOfDescriptor(descriptor, identities.itself))
    return 0;
  return errno != 0 ? errno : EIO;
}

// The record of a folder's outputs, each with its new file's identity
// (taken by the writer before: an output without one fails there).
std::string recordText(const std::string& tag, const RecordIdentities& identities, const RecordPlace& first,
                       const std::vector<RecordedOutput>& outputs, const std::vector<RecordPlace>& records) {
  std::string text = std::string(kRecordHeader) + kVersionLine;
  text += "group\n";
  addField(text, tag);
  // The files' identities hold only in the folder they were taken in: a
  // copied tree's files are others.
  text += "folder\n";
  addField(text, std::to_string(identities.folder.device));
  addField(text, std::to_string(identities.folder.index));
  text += "itself\n";
  addField(text, std::to_string(identities.itself.device));
  addField(text, std::to_string(identities.itself.index));
  text += "first\n";
  addField(text, first.folder);
  addField(text, first.name);
  for (const RecordedOutput& output : outputs) {
    text += "output\n";
    addField(text, platform::entryName(output.destination));
    addField(text, platform::entryName(output.temporary));
    addField(text, output.kept.empty() ? std::string() : platform::entryName(output.kept));
    addField(text, std::to_string(output.size));
    addField(text, std::to_string(output.device));
    addField(text, std::to_string(output.index));
  }
  for (const RecordPlace& record : records) {
    text += "record\n";
    addField(text, record.folder);
    addField(text, record.name);
  }
  return text + "end\n";
}

bool readPlace(RecordReader& reader, RecordPlace& place) {
  return reader.field(place.folder) && reader.field(place.name) && !place.name.empty();
}

bool readSize(const std::string& text, long long& size) {
  if (text.empty() || text.size() > 18) return false;
  size = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + (c - '0');
  }
  return true;
}

// A device or file number: any unsigned 64-bit count.
bool readNumber(const std::string& text, unsigned long long& number) {
  if (text.empty() || text.size() > 20) return false;
  number = 0;
  for (char c : text) {
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (c < '0' || c > '9' || number > (~0ULL - digit) / 10) return false;
    number = number * 10 + digit;
  }
  return true;
}

bool readOutput(RecordReader& reader, Recorded& group) {
  RecordedOutput output;
  std::string size;
  if (!reader.field(output.destination) || !reader.field(output.temporary) || !reader.field(output.kept) ||
      !reader.field(size) || output.destination.empty() || output.temporary.empty() || !readSize(size, output.size))
    return false;
  std::string device;
  std::string index;
  if (!reader.field(device) || !reader.field(index) || !readNumber(device, output.device) ||
      !readNumber(index, output.index))
    return false;
  output.identified = group.identified;
  group.named.push_back(output.destination);
  group.outputs.push_back(output);
  return true;
}

// An identity as a record gives it: a line naming it, then its device and
// its index.
bool readIdentity(RecordReader& reader, const std::string& line, platform::FileIdentity& identity) {
  std::string device;
  std::string index;
  return reader.word(line) && reader.field(device) && reader.field(index) && readNumber(device, identity.device) &&
         readNumber(index, identity.index);
}

bool parseRecord(const std::string& text, Recorded& group) {
  RecordReader reader(text);
  if (!reader.word(kRecordHeader)) return false;
  group.identified = reader.word(kVersionLine);
  if (!group.identified) return false;
  if (!reader.word("group\n") || !reader.field(group.tag)) return false;
  if (!readIdentity(reader, "folder\n", group.folder)) return false;
  if (!readIdentity(reader, "itself\n", group.itself)) return false;
  if (!reader.word("first\n") || !readPlace(reader, group.first)) return false;
  while (reader.word("output\n")) {
    if (!readOutput(reader, group)) return false;
  }
  while (reader.word("record\n")) {
    RecordPlace record;
    if (!readPlace(reader, record)) return false;
    group.records.push_back(record);
  }
  if (!reader.word("end\n") || group.named.empty()) return false;
  // No writer leaves text after the end, however it was ended.
  group.textAfterEnd = !reader.atEnd();
  return !group.textAfterEnd;
}

// Whether the text is the beginning of a record of the form written now:
// what a writer ended between the record's creation and its last byte
// leaves (nothing at all, or a part of it).
bool beginsAsWritten(const std::string& text) {
  const std::string start = std::string(kRecordHeader) + kVersionLine;
  return text.size() <= start.size() ? start.compare(0, text.size(), text) == 0
                                     : text.compare(0, start.size(), start) == 0;
}

// Whether the record found as `name` in `folder` may be obeyed: every name
// it acts on of the forms the library makes, in its own folder, no link.
void checkTrust(Recorded& group, const platform::Folder& folder, const std::string& name) {
  if (isLink(folder, name)) distrust(group, "it is a link");
  for (const std::string& named : group.named) {
    if (!plainName(named)) distrust(group, "it names \"" + named + "\", which is not a file of its own folder");
    // Replaced or removed while a process holds it, the lock would be two.
    else if (platform::sameEntryName(folder.name(), named, kFolderLockFileName))
      distrust(group, "it names the folder's lock file \"" + named + "\"");
  }
  const std::string tag = recordTag(name);
  bool namedAfterOne = false;
  for (const RecordedOutput& output : group.outputs) {
    if (!plainName(output.destination)) continue;
    namedAfterOne = namedAfterOne || listedAsTagged(folder, name, recordStem(output.destination), kRecordSuffix) ||
                    listedAsTagged(folder, name, recordStem(output.destination),
                                   std::string(kRecordSuffix) + kUnfinishedSuffix);
    if (!temporaryOf(output.temporary, output.destination))
      distrust(group, "\"" + output.temporary + "\" is not a temporary of \"" + output.destination + "\"");
    if (!output.kept.empty() && !taggedName(output.kept, output.destination, kUnfinishedSuffix))
      distrust(group, "\"" + output.kept + "\" is not a second name of \"" + output.destination + "\"");
    for (const std::string& entry : {output.destination, output.nameTaken ? std::string() : output.temporary, output.kept}) {
      if (!entry.empty() && isLink(folder, entry)) distrust(group, "\"" + entry + "\" is a link");
    }
  }
  if (!namedAfterOne || tag != group.tag)
    distrust(group, "its own name is not that of a record of the files it names");
  std::vector<RecordPlace> places = group.records;
  places.push_back(group.first);
  for (const RecordPlace& place : places) {
    if (!plainName(place.name) || !endsWith(place.name, kRecordSuffix) || platform::isAbsolutePath(place.folder))
      distrust(group, "it names the record \"" + join(place.folder, place.name) + "\" outside its group's folders");
  }
}

// ---- Files ----

// Writes all bytes at the descriptor; false with errno set.
bool writeText(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const long long written = platform::writeSome(descriptor, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// The whole content of the open file, at most kLongestRecord bytes; false
// when it cannot be read or is longer.
bool readText(int descriptor, std::string& text) {
  char block[4096];
  for (;;) {
    const long long size = platform::readAt(descriptor, block, sizeof block, static_cast<long long>(text.size()));
    if (size < 0 && errno == EINTR) continue;
    if (size < 0) return false;
    if (size == 0) return true;
    text.append(block, static_cast<std::size_t>(size));
    if (static_cast<long long>(text.size()) > kLongestRecord) return false;
  }
}

// The first `size` bytes of the open file, fewer at its end; -1 when the
// system refuses a read. A read may bring back less than it was asked for
// (a network volume, a signal): the reading goes on from there.
long long readStart(int descriptor, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const long long got = platform::readAt(descriptor, data + done, size - done, static_cast<long long>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

// Whether the opened folder has an entry `name` (a link not followed).
bool exists(const platform::Folder& folder, const std::string& name) {
  platform::EntryStatus ignored;
  return folder.status(name, ignored) == 0;
}

// The size of the regular file `name` of the opened folder, or -1 when there
// is none.
long long sizeOf(const platform::Folder& folder, const std::string& name) {
  platform::EntryStatus status;
  return folder.status(name, status) == 0 && status.regular ? status.size : -1;
}

// ---- Whose files a record names ----

void forgetIdentities(Recorded& group) {
  group.identified = false;
  for (RecordedOutput& output : group.outputs) output.identified = false;
}

// The identities a record gives hold only where its writer took them. Read
// in another folder (a copied tree; a moved one keeps its folder), it names
// files whose identities are others: it is taken by sizes alone. Read in
// its own folder from another file than the one its writer made
// (`descriptor`'s), it was copied in or written by hand,
// and the identities it gives may be those of any file there (anyone who
// may look at the folder can learn them): it is not obeyed. On a volume
// whose driver numbers its files anew at each mount (an exFAT drive
// unplugged and plugged in again, a power loss) no identity it gives holds
// after a remount, and the writer's own record cannot be told from a copy:
// it is taken by the names of its own (its tag, its temporaries' random
// names) and the sizes alone, as a copy is, which on such a volume, with
// no owners of its files, anyone who may write there could match anyway:
// where others may write into the folder (its permission bits say so: an
// exFAT drive mounted for everyone), such a record renames nothing over an
// existing file (`sharedWithoutIdentities`).
void weighIdentities(Recorded& group, const platform::Folder& folder, int descriptor) {
  if (!group.identified) return;
  platform::FileIdentity here;
  platform::FileIdentity held;
  const bool ownFolder = folder.identity(here) && sameIdentity(here, group.folder);
  if (!folder.keepsIdentities()) {
    platform::EntryStatus status;
    group.sharedWithoutIdentities = folder.status(".", status) != 0 || (status.mode & 0022) != 0;
  }
  if (!ownFolder || !folder.keepsIdentities()) return forgetIdentities(group);
  if (!platform::identityOfDescriptor(descriptor, held) || !sameIdentity(held, group.itself))
    distrust(group, "it is not the record its writer made in its folder, but a copy or a file written by hand");
}

// Why the record may not act on the entry `name` of its folder: anything
// but a regular file of the running user with at most `names` names; "" for
// one it may act on, or one not there (a temporary renamed, an old file that
// had no second name).
std::string foreignEntry(const platform::Folder& folder, const std::string& name, unsigned long long names) {
  platform::EntryOwnership entry;
  if (folder.ownership(name, entry) != 0) return std::string();
  if (!entry.regular) return "\"" + name + "\" is not a regular file";
  if (entry.ownerKnown && !entry.ownedByUser) return "\"" + name + "\" is another user's file";
  if (entry.links > names) return "\"" + name + "\" has a second name";
  return std::string();
}

// Whether the two entries of the folder are one file.
bool namesOneFile(const platform::Folder& folder, const std::string& one, const std::string& other) {
  platform::FileIdentity first;
  platform::FileIdentity second;
  return folder.identity(one, first) && folder.identity(other, second) && sameIdentity(first, second);
}

// Records an earlier release left may give one folder spelled two ways
// ("C:\Work\a.json" and "c:\work\b.txt", or with the long form's "\\?\") two records, each naming
// the other by its absolute folder, which no finisher trusts: such a folder
// that is the record's own, by its identity, is read as its own, and the two
// are finished as one group. Windows alone: only that release's Windows build
// wrote an absolute folder into a record of the forms obeyed.
void readOwnFolderAsOwn(Recorded& group, const platform::Folder& folder) {
  if (platform::kPathRules != platform::PathRules::windows) return;
  platform::FileIdentity here;
  if (!folder.identity(here)) return;
  const auto own = [&here](RecordPlace& place) {
    platform::FileIdentity named;
    if (platform::isAbsolutePath(place.folder) && platform::identityOf(place.folder, named) && sameIdentity(named, here))
      place.folder.clear();
  };
  own(group.first);
  for (RecordPlace& place : group.records) own(place);
}

// Whether the output's destination in the record's folder is the new file
// the record gives it: its identity and its size.
bool holdsNewFile(const platform::Folder& folder, const RecordedOutput& output) {
  platform::FileIdentity identity;
  return output.identified && folder.identity(output.destination, identity) &&
         sameIdentity(identity, {output.device, output.index}) && sizeOf(folder, output.destination) == output.size;
}

// Every temporary still there checked against the identity the record
// gives its new file, the entry itself (a link not followed). One of
// another identity under the name of a temporary renamed already (its
// destination holds the new file) is someone else's entry made since (a
// file, a FIFO, a folder, which the user may not even remove in a shared
// folder): the group is finished without it, the entry left alone
// (`nameTaken`), unless it is the old file under its second name too: a
// finisher's exchange put the new file in place and was killed before it
// removed the old file's name (`oldUnderTemporary`), a name the group's to
// remove. Any other names a temporary the group never made: the record is
// not obeyed.
void checkTemporaries(Recorded& group, const platform::Folder& folder) {
  if (!group.identified) return;
  for (RecordedOutput& output : group.outputs) {
    if (!plainName(output.destination) || !plainName(output.temporary)) continue;
    platform::EntryOwnership entry;
    if (folder.ownership(output.temporary, entry) != 0) {
      if (errno != ENOENT && errno != ENOTDIR)
        distrust(group, "\"" + output.temporary + "\" cannot be looked at: " + platform::reason(errno));
      continue;
    }
    if (sameIdentity(entry.identity, {output.device, output.index})) continue;
    if (holdsNewFile(folder, output)) {
      const bool oldFile = !output.kept.empty() && plainName(output.kept) &&
                           namesOneFile(folder, output.temporary, output.kept);
      (oldFile ? output.oldUnderTemporary : output.nameTaken) = true;
    } else {
      distrust(group, "\"" + output.temporary + "\" is not the new file it records for \"" + output.destination + "\"");
    }
  }
}

// Whether `name` is one of the names the group's outputs give.
bool namedByGroup(const Recorded& group, const std::string& name) {
  return std::any_of(group.outputs.begin(), group.outputs.end(), [&name](const RecordedOutput& output) {
    return output.destination == name || output.temporary == name || output.kept == name;
  });
}

// The second names of old files that earlier writers of the folder left,
// killed after they made them and before their record was in place: the
// entries of a temporary's form of one of the group's destinations that the
// group does not name, each the running user's regular file. A second name
// is made only by a writer that holds the folder's lock alone, so while this
// process holds it so none of them is a live writer's; otherwise none is
// counted. `secondNamesOf` then tells how many of them are names of the
// entry `entry`.
class LeftSecondNames {
public:
  LeftSecondNames(const Recorded& group, const platform::Folder& opened, const std::string& folder) : opened_(opened) {
    if (!holdsFolderExclusively(folder)) return;
    for (const std::string& entry : opened.entries()) {
      const bool ofDestination =
          std::any_of(group.outputs.begin(), group.outputs.end(),
                      [&entry](const RecordedOutput& output) { return temporaryOf(entry, output.destination); });
      if (ofDestination && !namedByGroup(group, entry) && foreignEntry(opened, entry, ~0ULL).empty())
        names_.push_back(entry);
    }
  }
  unsigned long long secondNamesOf(const std::string& entry) const {
    return static_cast<unsigned long long>(std::count_if(
        names_.begin(), names_.end(), [&](const std::string& name) { return namesOneFile(opened_, name, entry); }));
  }

private:
  const platform::Folder& opened_;
  std::vector<std::string> names_;
};

// The record, its temporaries and its second names must be the running
// user's own regular files with one name each (a second name of an old
// file shares it with the destination until the rename; the second names
// killed writers left of it, LeftSecondNames, are no other file), and
// nothing it renames or removes another user's file or a file the run
// reads: a user who may write into the folder (a shared one, mode 1777)
// could otherwise have another's run put their file in place of one of
// that user's, remove it, or change the run's inputs.
void checkOwnership(Recorded& group, const platform::Folder& opened, const std::string& folder, const std::string& name) {
  const std::string own = foreignEntry(opened, name, 1);
  if (!own.empty()) distrust(group, own);
  const LeftSecondNames left(group, opened, folder);
  std::vector<FileLocation> read;
  for (const std::string& file : FilesRead::all()) read.push_back(locate(outputDestination(file)));
  for (const RecordedOutput& output : group.outputs) {
    if (!plainName(output.destination)) continue;
    const bool keptShared = !output.kept.empty() && (output.oldUnderTemporary ||
                                                     namesOneFile(opened, output.kept, output.destination));
    const std::string temporary = output.nameTaken ? std::string() : output.temporary;
    const std::string refusals[] = {
        foreignEntry(opened, output.destination, ~0ULL),
        temporary.empty() ? std::string()
                          : foreignEntry(opened, temporary, (output.oldUnderTemporary ? 2 : 1) + left.secondNamesOf(temporary)),
        output.kept.empty() ? std::string()
                            : foreignEntry(opened, output.kept, (keptShared ? 2 : 1) + left.secondNamesOf(output.kept))};
    for (const std::string& refusal : refusals) {
      if (!refusal.empty()) distrust(group, refusal);
    }
    for (const std::string& entry : {output.destination, temporary, output.kept}) {
      if (entry.empty()) continue;
      const FileLocation location = locate(join(folder, entry));
      for (const FileLocation& input : read) {
        if (sameFile(location, input)) distrust(group, "\"" + entry + "\" is a file the run reads");
      }
    }
  }
}

// The folder `name` opened for a look at its records; one reached through a
// link another user planted on the way is not opened, the link in `refused`.
platform::Folder recordFolder(const std::string& name, std::string& refused) {
  return platform::Folder::open(name, forbiddenSharedLink, &refused);
}

// A record found in a folder, locked while it is finished. Every look at the
// group's files and every change of them is made through the folder opened
// once (`opened`), named `folder` in messages: whatever is renamed or linked
// on the way meanwhile, the finisher acts in the folder whose record it read.
class FoundRecord {
public:
  // `onDisk`, when given, is the entry that holds the record named `name`
  // (one left on its way out, "<name>.removed").
  FoundRecord(const platform::Folder& opened, const std::string& folder, const std::string& name,
              const std::string& onDisk = std::string())
      : opened_(opened), folder_(folder), name_(name), entry_(onDisk.empty() ? name : onDisk),
        file_(join(folder, entry_)) {}
  ~FoundRecord() { unlock(); }
  FoundRecord(const FoundRecord&) = delete;
  FoundRecord& operator=(const FoundRecord&) = delete;

  const std::string& file() const { return file_; }
  // The entry that holds the record, in its folder.
  const std::string& entry() const { return entry_; }
  const platform::Folder& folder() const { return opened_; }
  bool begunAsWritten() const { return begunAsWritten_; }
  bool unfinished() const { return endsWith(name_, kUnfinishedSuffix); }
  const Recorded& group() const { return group_; }
  // The group's own files, each in the record's folder.
  std::string here(const std::string& name) const { return join(folder_, name); }
  std::string there(const RecordPlace& place) const { return join(join(folder_, place.folder), place.name); }
  // Whether this record is the one whose rename is the commit's point.
  bool isFirst() const {
    return group_.first.folder.empty() &&
           (group_.first.name == name_ || group_.first.name + kUnfinishedSuffix == name_);
  }

  enum class Reading { record, notOne, cut, unwritten, failed };

  // Read, not locked yet. `notOne` for a file so named that is not a record
  // (a user's), `cut` for one named as a record is and beginning as one that
  // does not parse (its writer writing it still, or killed or cut off by a
  // power loss while it wrote it: nothing was renamed then, and it cannot
  // tell which temporaries were the group's; or a user's own file so named
  // and begun); `unwritten` for one so named of a form no release wrote;
  // `failed` with the reason in `failure`. A record read whole may still
  // not be trusted (its `distrust`). `begunAsWritten()` tells a record of
  // the form written now that its writer left before its last byte.
  Reading read(std::string& failure) {
    // Shared, so that its writer can still rename and remove it meanwhile;
    // opened once, never waiting, and read through that one descriptor (a
    // FIFO swapped in under the name is no record).
    const int descriptor = opened_.openShared(entry_);
    if (descriptor < 0 && errno == ELOOP) return refused(failure, "it is a link");
    if (descriptor < 0) {
      return errno == ENOENT || errno == EINVAL || errno == EISDIR ? Reading::notOne
                                                                     : refused(failure, platform::reason(errno));
    }
    lock_ = descriptor;
    std::string text;
    if (!readText(descriptor, text)) return refused(failure, "it cannot be read");
    begunAsWritten_ = beginsAsWritten(text);
    if (text.compare(0, sizeof kRecordHeader - 1, kRecordHeader) != 0) return Reading::notOne;
    if (!recordTag(name_).empty() && !begunAsWritten_) return Reading::unwritten;
    if (parseRecord(text, group_)) {
      readOwnFolderAsOwn(group_, opened_);
      weighIdentities(group_, opened_, descriptor);
      checkTemporaries(group_, opened_);
      checkTrust(group_, opened_, name_);
      checkOwnership(group_, opened_, folder_, name_);
      return Reading::record;
    }
    // A file not named as the library names a record is a user's.
    if (recordTag(name_).empty()) return Reading::notOne;
    return group_.textAfterEnd ? Reading::unwritten : Reading::cut;
  }

  // The record locked, so that nobody finishes a group whose writer still
  // lives, nor two processes one group at once; "" or the failure. False
  // `stillThere` when the record went before the lock was taken: its writer
  // removes it before it lets go of the lock, so its commit is finished.
  std::string lock(bool& stillThere) {
    stillThere = true;
    if (platform::lockWithoutWaiting(lock_) != 0)
      return errno == EWOULDBLOCK ? "is being written by another process" : platform::reason(errno);
    platform::FileIdentity held;
    platform::FileIdentity named;
    stillThere = platform::identityOfDescriptor(lock_, held) && opened_.identity(entry_, named) &&
                 sameIdentity(held, named);
    return std::string();
  }

  void unlock() {
    if (lock_ >= 0) platform::closeLocked(lock_);
    lock_ = -1;
  }

  // The entry itself removed, still locked: a record left on its way out.
  void removeEntry() { opened_.remove(entry_); }

  // The record removed under the one name it has, still locked: a finisher
  // that gets the lock then finds it gone. The other name may hold another
  // process's entry (a folder made there), which stays.
  void remove() {
    const std::string name = unfinished() || revoked_ ? bare() + kUnfinishedSuffix : bare();
    opened_.removeHeld(name, name + kRemovedSuffix);
  }

  // The commit's point taken back, as its writer takes it back before a
  // roll-back (CommitRecord::revoke), so that a kill during the roll-back
  // is finished back as well; 0, or the error number.
  int revoke() {
    if (unfinished()) return 0;
    if (opened_.replace(entry_, opened_, entry_ + kUnfinishedSuffix) != 0) return errno;
    revoked_ = true;
    return opened_.flush() != 0 ? errno : 0;
  }

  // Whether the group's record `place`, or its temporary name with
  // `unfinishedToo`, is there: in this folder through its open, in
  // another opened for the look. A folder reached through a link another
  // user planted on the way tells nothing: `refused` names the link.
  bool holds(const RecordPlace& place, bool unfinishedToo, std::string& refused) const {
    platform::Folder other;
    if (!place.folder.empty()) other = recordFolder(join(folder_, place.folder), refused);
    const platform::Folder& there = place.folder.empty() ? opened_ : other;
    return exists(there, place.name) || (unfinishedToo && exists(there, place.name + kUnfinishedSuffix));
  }

  // The names of the folder of the group's record `place` on the disk: this
  // folder, or another opened for the flush; false when it cannot be.
  bool flushFolderOf(const RecordPlace& place) const {
    if (place.folder.empty()) return opened_.flush() == 0;
    std::string refused;
    const platform::Folder other = recordFolder(join(folder_, place.folder), refused);
    return other.isOpen() && other.flush() == 0;
  }

private:
  std::string bare() const {
    return unfinished() ? entry_.substr(0, entry_.size() - sizeof kUnfinishedSuffix + 1) : entry_;
  }

  static Reading refused(std::string& failure, const std::string& reason) {
    failure = reason;
    return Reading::failed;
  }

  const platform::Folder& opened_;
  std::string folder_;
  std::string name_;
  std::string entry_;
  std::string file_;
  Recorded group_;
  int lock_ = -1;
  bool begunAsWritten_ = false;
  bool revoked_ = false;  // renamed to its temporary's name by revoke()
};

// Whether the group names one of `files`.
bool namesOneOf(const FoundRecord& found, const std::vector<FileLocation>& files) {
  for (const std::string& name : found.group().named) {
    const FileLocation recorded = locate(found.here(name));
    for (const FileLocation& file : files) {
      if (sameFile(recorded, file)) return true;
    }
  }
  return false;
}

// Whether the record is named as a record of one of `files` is, in that
// file's folder: all that tells what a record that cannot be read is about.
bool namedAfterOneOf(const FoundRecord& found, const std::vector<FileLocation>& files) {
  for (const FileLocation& file : files) {
    const std::string stem = recordStem(file.name);
    if ((taggedName(found.entry(), stem, kRecordSuffix) ||
         taggedName(found.entry(), stem, std::string(kRecordSuffix) + kUnfinishedSuffix)) &&
        sameFile(locate(found.here(file.name)), file))
      return true;
  }
  return false;
}

// Whether the output's temporary is still there as the group's: an entry
// that took the name of one renamed already is not.
bool temporaryThere(const FoundRecord& found, const RecordedOutput& output) {
  return !output.nameTaken && !output.oldUnderTemporary && exists(found.folder(), output.temporary);
}

// Whether the output's new file is at its destination already: a
// temporary gone is renamed only when the destination holds the new file
// (its identity; the form before has only its size).
bool renamedAlready(const FoundRecord& found, const RecordedOutput& output) {
  if (temporaryThere(found, output)) return false;
  if (output.identified) return holdsNewFile(found.folder(), output);
  return sizeOf(found.folder(), output.destination) == output.size;
}

// Forward needs every new file whole: a temporary shorter than recorded (a
// power loss before its blocks reached the disk), or gone while its
// destination does not hold the new file (removed by a writer's roll-back
// killed midway, or by hand). "" or why the group cannot go forward.
std::string checkNewFiles(const FoundRecord& found) {
  for (const RecordedOutput& output : found.group().outputs) {
    const long long size = temporaryThere(found, output) ? sizeOf(found.folder(), output.temporary) : -1;
    if (size < 0 && !renamedAlready(found, output))
      return "the new file of \"" + found.here(output.destination) + "\" is missing";
    if (size >= 0 && size != output.size)
      return "the new file of \"" + found.here(output.destination) + "\" holds " + std::to_string(size) + " of its " +
             std::to_string(output.size) + " bytes, so the old files stay";
  }
  return std::string();
}

// What a finisher tells of the files it changes, each text naming the
// record it obeys.
struct FinishLog {
  const FoundRecord& found;
  std::vector<std::string>& told;
  std::vector<std::string>& leftAlone;
  void tell(const std::string& what) const {
    told.push_back("The group of files recorded in \"" + found.file() + "\" was finished: " + what);
  }
};

// Whether an open of an entry failed because it is no regular file: a link
// (ELOOP), a FIFO or a device (ENXIO, EINVAL), a folder (EISDIR).
bool refusedAsNoFile(int error) { return error == ELOOP || error == ENXIO || error == EINVAL || error == EISDIR; }

// Why a recovery may not rename the entry open at `descriptor`, or "": the
// files a record names are its writer's, so one is renamed only when it is,
// at the one open through which it is renamed, a regular file of the
// running user.
std::string notOwnFile(int descriptor, const std::string& refusal, const std::string& failure) {
  platform::EntryOwnership entry;
  if (platform::ownershipOfOpen(descriptor, entry) != 0) return failure + platform::reason(errno);
  if (!entry.regular) return refusal + "is not a regular file";
  if (entry.ownerKnown && !entry.ownedByUser) return refusal + "is another user's file";
  return std::string();
}

// Puts the entry `file` of the record's folder at the output's `destination`,
// the type and owner that the record's check found checked again at the open
// through which it is renamed: another user who may rename entries in the
// folder (one anyone may write into, not sticky) may have put theirs under
// the name since. "" or the failure.
std::string putOwnFileInPlace(const FoundRecord& found, const std::string& file, const std::string& name) {
  const std::string destination = found.here(name);
  const std::string failure = "\"" + destination + "\" cannot be put in place: ";
  const std::string refusal = failure + "\"" + file + "\" ";
  const int opened = found.folder().openToRename(file);
  if (opened < 0) return refusedAsNoFile(errno) ? refusal + "is not a regular file" : failure + platform::reason(errno);
  std::string why = notOwnFile(opened, refusal, failure);
  if (why.empty()) {
    switch (found.folder().replaceOpened(opened, file, name)) {
      case platform::OpenedFileMove::renamed: break;
      case platform::OpenedFileMove::swapped: why = refusal + "was swapped for another entry while it was renamed"; break;
      case platform::OpenedFileMove::failed: why = failure + platform::reason(errno); break;
    }
  }
  platform::closeFile(opened);
  return why;
}

// Puts the group's outputs of the record's folder forward or back, each
// change told; "" or the failure.
std::string settleOutputs(const FoundRecord& found, bool forward, const FinishLog& log) {
  const Recorded& group = found.group();
  for (const RecordedOutput& output : group.outputs) {
    const std::string destination = found.here(output.destination);
    const std::string temporary = found.here(output.temporary);
    const std::string kept = output.kept.empty() ? std::string() : found.here(output.kept);
    const bool temporaryHere = temporaryThere(found, output);
    // The old file keeps its second name, which goes as the group ends
    // either way.
    if (output.oldUnderTemporary && found.folder().remove(output.temporary) == 0)
      log.tell("\"" + temporary + "\", a second name of the old file \"" + kept + "\", removed");
    if (output.nameTaken) {
      log.leftAlone.push_back(temporary);
      log.tell("\"" + temporary + "\" is not the new file it records (its name was taken after the file was renamed "
               "to \"" + destination + "\"), and is left as it is");
    }
    if (forward && temporaryHere) {
      const std::string refusal = putOwnFileInPlace(found, output.temporary, output.destination);
      if (!refusal.empty()) return refusal;
      log.tell("\"" + temporary + "\" renamed to \"" + destination + "\"");
    } else if (!forward && temporaryHere) {
      if (found.folder().remove(output.temporary) == 0) log.tell("\"" + temporary + "\" removed");
    } else if (!forward && !kept.empty()) {
      // Renamed, then its group failed and was being rolled back (the
      // writer revoked the record): the old file goes back, as the writer
      // would have put it. A destination known not to hold the new file
      // holds the old one still.
      const bool renamed = (!output.identified || holdsNewFile(found.folder(), output)) && exists(found.folder(), output.kept);
      if (renamed) {
        const std::string refusal = putOwnFileInPlace(found, output.kept, output.destination);
        if (!refusal.empty()) return refusal;
        log.tell("\"" + destination + "\" given its old file \"" + kept + "\" back");
      }
    } else if (!forward && holdsNewFile(found.folder(), output)) {
      // There was no file before: the group's new file goes, known by its
      // identity. A record without one cannot tell that file from one
      // written since (or a user's file a forged record names): its
      // destination stays.
      if (found.folder().remove(output.destination) == 0) log.tell("\"" + destination + "\", a new file of the group, removed");
    }
  }
  return std::string();
}

// Whether a group that cannot go forward can still be taken back whole from
// this record alone: its commit decided here and no other folder's record
// in the group, every output either not renamed (its temporary there) or
// renamed (its destination the new file by its identity) with its old file,
// if it had one, still under its second name. A temporary gone from a
// destination that does not hold the new file leaves the output's state
// unknown: the files stay as they are.
bool canTakeBack(const FoundRecord& found) {
  const Recorded& group = found.group();
  if (!group.identified || !found.isFirst() || group.records.size() > 1) return false;
  for (const RecordedOutput& output : group.outputs) {
    if (temporaryThere(found, output)) continue;
    if (!holdsNewFile(found.folder(), output)) return false;
    if (!output.kept.empty() && !exists(found.folder(), output.kept)) return false;
  }
  return true;
}

enum class Finish { done, waits };

// On a volume whose identities do not outlive a mount and that others may
// write into, a record is matched by names and sizes that anyone there may
// choose: its word never puts a file over an existing one, forward (a
// temporary over its destination) or back (an old file given back). Such a
// group that has renamed nothing yet and is decided in this folder alone is
// taken back (`forward` cleared; its temporaries go, every destination keeps
// its file); any other is left as it is. "" or why it is left.
std::string weighSharedDrive(FoundRecord& found, bool& forward) {
  const Recorded& group = found.group();
  if (!group.sharedWithoutIdentities) return std::string();
  bool nothingRenamed = true;
  std::string over;  // a destination the group would replace
  for (const RecordedOutput& output : group.outputs) {
    const bool temporaryHere = temporaryThere(found, output);
    nothingRenamed = nothingRenamed && temporaryHere;
    const bool replaces = forward ? temporaryHere && exists(found.folder(), output.destination)
                                  : !temporaryHere && !output.kept.empty() && exists(found.folder(), output.kept);
    if (replaces && over.empty()) over = found.here(output.destination);
  }
  if (over.empty()) return std::string();
  if (forward && nothingRenamed && found.isFirst() && group.records.size() <= 1) {
    const int error = found.revoke();
    if (error != 0) return "its commit could not be taken back: " + platform::reason(error);
    forward = false;
    return std::string();
  }
  return "its word would put a file over \"" + over + "\", on a drive that keeps no identities of its files across a "
         "mount and that others may write into, so the files are left as they are";
}

// Finishes the group's part in the record's folder: forward when the
// group's first record is in place, else back; the record itself goes last,
// while it is locked. The first record waits while another folder's record
// of the group is there (its folder not finished yet: it goes forward while
// the first is there). `failure` empty, or why it could not be finished.
Finish finishGroup(FoundRecord& found, std::string& failure, InterruptedCommits& result) {
  const FinishLog log{found, result.recovered, result.leftAlone};
  const Recorded& group = found.group();
  std::string refused;
  // Whether the record `place` is there; a folder reached through another
  // user's link fails the finishing, naming it.
  const auto holds = [&](const RecordPlace& place, bool unfinishedToo) {
    const bool there = found.holds(place, unfinishedToo, refused);
    if (!refused.empty()) failure = "the record \"" + found.there(place) + "\" is not looked at: " + sharedLinkRefusal(refused);
    return there;
  };
  bool forward = holds(group.first, false);
  if (!failure.empty()) return Finish::done;
  failure = weighSharedDrive(found, forward);
  if (!failure.empty()) return Finish::done;
  failure = forward ? checkNewFiles(found) : std::string();
  if (!failure.empty() && canTakeBack(found)) {
    // Left stuck, the group would block every later use of its files.
    const int error = found.revoke();
    if (error != 0) failure += "; its commit could not be taken back: " + platform::reason(error);
    if (error == 0) failure.clear();
    forward = false;
  }
  if (failure.empty()) failure = settleOutputs(found, forward, log);
  if (!failure.empty()) return Finish::done;
  found.folder().flush();
  bool keptRemoved = false;
  for (const RecordedOutput& output : group.outputs) {
    if (output.kept.empty() || found.folder().remove(output.kept) != 0) continue;
    log.tell("\"" + found.here(output.kept) + "\", an old file's second name, removed");
    keptRemoved = true;
  }
  // On the disk before the record goes: a power loss could otherwise keep
  // the record's removal and lose a second name's, which nothing names then.
  if (keptRemoved) found.folder().flush();
  if (forward && found.isFirst()) {
    for (const RecordPlace& record : group.records) {
      // Another record in the same folder: one of an earlier release's pair
      // for a folder spelled two ways (readOwnFolderAsOwn).
      const bool itself = record.folder.empty() && record.name == group.first.name;
      if (!itself && holds(record, true)) return Finish::waits;
      if (!failure.empty()) return Finish::done;
      // Its removal on the disk before the first one's: a power loss could
      // otherwise keep the first one's removal and lose this one's, and the
      // record would then take its folder's part back. One whose folder
      // cannot be flushed keeps the first in place, for the next use.
      if (!itself && !found.flushFolderOf(record)) return Finish::done;
    }
  }
  found.remove();
  return Finish::done;
}

// The names in the opened folder a record may have.
std::vector<std::string> recordNames(const platform::Folder& folder) {
  std::vector<std::string> names;
  for (const std::string& name : folder.entries()) {
    const std::string bare = endsWith(name, kRemovedSuffix) ? name.substr(0, name.size() - kRemovedSuffix.size()) : name;
    if (endsWith(bare, kRecordSuffix) || endsWith(bare, std::string(kRecordSuffix) + kUnfinishedSuffix)) {
      names.push_back(name);
    }
  }
  return names;
}

std::string notObeyedText(const std::string& record, const std::string& why) {
  return "the file \"" + record + "\" looks like the record of a group commit but is not obeyed (" + why +
         "): it and the files it names are left as they are";
}

std::string distrustText(const FoundRecord& found) { return notObeyedText(found.file(), found.group().distrust); }

// Whether the files `files` a writer puts in place hold every file of the
// record's group: a group of its folder alone, each destination one of them.
bool replacedWhole(const FoundRecord& found, const std::vector<FileLocation>& files) {
  const Recorded& group = found.group();
  if (!found.isFirst() || group.records.size() > 1) return false;
  return std::all_of(group.named.begin(), group.named.end(), [&](const std::string& name) {
    const FileLocation recorded = locate(found.here(name));
    return std::any_of(files.begin(), files.end(), [&](const FileLocation& file) { return sameFile(recorded, file); });
  });
}

// A folder looked in for records: as the files name it, and opened once.
struct SearchedFolder {
  std::string name;
  platform::Folder opened;
};

// What the call does with one record found; false when it fails the call
// (`result.failure` says why).
struct RecordWork {
  InterruptedCommits& result;
  const std::vector<FileLocation>& locations;
  std::vector<std::pair<const SearchedFolder*, std::string>> waiting;  // folder, name
  std::vector<std::string> groups;  // the groups finished, by tag
  StuckGroups stuck;

  // A record of one of the files left on its way out: its group was done
  // with, and it goes as its remover would have removed it. Anything else so
  // named (a user's file, another group's record, one cut or not trusted, one a
  // live process still holds) is left as it is.
  bool takeLeftOnItsWayOut(const SearchedFolder& folder, const std::string& name) {
    const std::string record = name.substr(0, name.size() - kRemovedSuffix.size());
    if (recordTag(record).empty() || isLink(folder.opened, name)) return true;
    FoundRecord found(folder.opened, folder.name, record, name);
    std::string failure;
    const FoundRecord::Reading reading = found.read(failure);
    const bool ours = reading == FoundRecord::Reading::record && found.group().distrust.empty() &&
                      namesOneOf(found, locations);
    if (!ours) return true;
    bool stillThere = true;
    if (found.lock(stillThere).empty() && stillThere) found.removeEntry();
    return true;
  }

  // A record's temporary that its writer ended before its last byte (a
  // kill between its creation and its writing: nothing was renamed then,
  // and it tells no group) goes once nobody may be writing it still: this
  // process holds the folder exclusively (a writer holds it so while it
  // writes its records, unless it could not lock the folder at all), the
  // record's own lock is free (a writer that runs unlocked holds that one),
  // and it is the running user's regular file with one name. Told in
  // `recovered`; false when it stays.
  bool removeLeftUnwritten(FoundRecord& found, const std::string& folder) {
    const std::string& name = found.entry();
    if (!found.unfinished() || recordTag(name).empty() || !found.begunAsWritten() || !holdsFolderExclusively(folder) ||
        !foreignEntry(found.folder(), name, 1).empty())
      return false;
    bool stillThere = true;
    if (!found.lock(stillThere).empty() || !stillThere || found.folder().remove(name) != 0) return false;
    result.recovered.push_back("The file \"" + found.file() +
                               "\", the record of a group commit whose writer ended before it was written whole, "
                               "was removed");
    return true;
  }

  bool take(const SearchedFolder& folder, const std::string& name, bool again) {
    if (endsWith(name, kRemovedSuffix)) return takeLeftOnItsWayOut(folder, name);
    FoundRecord found(folder.opened, folder.name, name);
    std::string failure;
    const FoundRecord::Reading reading = found.read(failure);
    const bool unparsed = reading == FoundRecord::Reading::notOne || reading == FoundRecord::Reading::cut;
    if (unparsed && removeLeftUnwritten(found, folder.name)) return true;
    if (reading == FoundRecord::Reading::notOne) return true;
    if (reading == FoundRecord::Reading::unwritten)
      return ignore(notObeyedText(found.file(), "it is of a form no release of the library wrote"), again);
    // Nothing but its name tells what one that cannot be read names. Named
    // after one of the files, it may hold their group, which a finisher
    // that reads it later takes forward or back over whatever this call
    // put there: the call fails. Any other is named, the files left as they
    // are, and the call goes on.
    if (reading == FoundRecord::Reading::failed) {
      const std::string text = notObeyedText(found.file(), failure);
      return namedAfterOneOf(found, locations) ? fail(text) : ignore(text, again);
    }
    if (reading == FoundRecord::Reading::cut) {
      bool stillThere = true;
      if (!found.lock(stillThere).empty() || !stillThere) return true;  // its writer is still at it, or done
      return ignore(notObeyedText(found.file(), "it cannot be read as one"), again);
    }
    const bool ours = reading == FoundRecord::Reading::record && namesOneOf(found, locations);
    if (!found.group().distrust.empty()) return ours ? fail(distrustText(found)) : ignore(distrustText(found), again);
    if (!ours) return true;
    bool stillThere = true;
    const std::string held = found.lock(stillThere);
    if (!held.empty()) return fail("the group of files recorded in \"" + found.file() + "\" " + held);
    if (!stillThere) return true;
    if (failure.empty() && finishGroup(found, failure, result) == Finish::waits && !again)
      waiting.emplace_back(&folder, name);
    if (!failure.empty() && stuck == StuckGroups::replacedWhole && replacedWhole(found, locations)) {
      result.replaced.push_back(found.file());
      return true;
    }
    if (!failure.empty()) {
      return fail("the group of files recorded in \"" + found.file() +
                  "\" was left half put in place by a process that ended inside its commit, and cannot be " +
                  "finished: " + failure);
    }
    if (std::find(groups.begin(), groups.end(), found.group().tag) == groups.end()) {
      groups.push_back(found.group().tag);
      result.finished.push_back(found.file());
    }
    return true;
  }

  bool fail(const std::string& text) {
    result.failure = text;
    return false;
  }

  bool ignore(const std::string& text, bool again) {
    if (!again) result.ignored.push_back(text);
    return true;
  }
};

}  // namespace

CommitRecord::~CommitRecord() { remove(); }

namespace {

// Why the record `record` could not be made or put in place in the opened
// folder when an entry holds the name `entry` it was made or renamed to (a
// folder made there, a FIFO, another user's file): that entry named, since
// the system's bare reason ("Is a directory") would seem to speak of the
// group's output; else "", the error number then saying it.
std::string entryInTheWay(const platform::Folder& folder, const std::string& record, const std::string& entry) {
  platform::EntryStatus status;
  if (folder.status(entry, status) != 0) return std::string();
  const char* what = status.directory ? "a folder"
                     : !status.regular ? "not a regular file"
                     : !status.ownedByUser ? "another user's file"
                                           : "a file";
  return "the record of its group \"" + folder.pathOf(record) + "\" cannot be written: \"" + folder.pathOf(entry) +
         "\" is in its way (" + what + ")";
}

}  // namespace

int CommitRecord::write(const std::vector<RecordedOutput>& outputs) {
  if (outputs.empty()) return 0;
  // A record tells its group's new files by their identities: an output
  // whose identity is unknown gets none.
  const auto unknown = std::find_if(outputs.begin(), outputs.end(), [](const RecordedOutput& output) { return !output.identified; });
  if (unknown != outputs.end()) {
    failedOutput_ = static_cast<std::size_t>(unknown - outputs.begin());
    return EINVAL;
  }
  // One record in each folder of the group, the first output's first, each
  // naming its own folder's outputs; one tag for the group.
  std::vector<std::string> folders;
  std::vector<std::vector<RecordedOutput>> members;
  std::vector<RecordPlace> names;
  std::vector<std::size_t> firstOutputs;  // of each folder
  std::vector<const platform::Folder*> opened;  // of each folder
  // A folder is its identity, whatever its spelling: one reached by two
  // paths (a bind mount) holds one record.
  std::vector<std::pair<bool, platform::FileIdentity>> folderIdentities;
  const std::string tag = detail::temporaryTag();
  for (std::size_t index = 0; index < outputs.size(); ++index) {
    const RecordedOutput& output = outputs[index];
    const std::string folder = resolvedFolder(folderOf(output.destination));
    platform::FileIdentity identity;
    const bool identified = output.folder != nullptr && output.folder->identity(identity);
    std::size_t known = 0;
    while (known < folders.size() && folders[known] != folder &&
           !(identified && folderIdentities[known].first && sameIdentity(folderIdentities[known].second, identity)))
      ++known;
    if (known < folders.size()) {
      members[known].push_back(output);
      continue;
    }
    folders.push_back(folder);
    folderIdentities.emplace_back(identified, identity);
    opened.push_back(output.folder);
    members.push_back({output});
    firstOutputs.push_back(index);
    names.push_back({folder, recordStem(platform::entryName(output.destination)) + "." + tag + kRecordSuffix});
  }
  // Every folder's record whole before any is in place, so that a kill at
  // any rename leaves a record in each folder that holds a temporary.
  for (std::size_t i = folders.size(); i-- > 0;) {
    std::vector<RecordPlace> others;
    for (const RecordPlace& record : names) others.push_back({relativeFolder(folders[i], record.folder), record.name});
    Written record{folders[i], names[i].name, -1, opened[i], nullptr, false};
    failedOutput_ = firstOutputs[i];
    if (record.opened == nullptr) {
      record.own = std::make_shared<platform::Folder>(platform::Folder::open(folders[i], forbiddenSharedLink));
      record.opened = record.own.get();
    }
    record.lock = record.opened->createExclusiveShared(names[i].name + kUnfinishedSuffix);
    if (record.lock < 0) {
      const int error = errno;
      failure_ = entryInTheWay(*record.opened, names[i].name, names[i].name + kUnfinishedSuffix);
      remove();
      return error;
    }
    records_.insert(records_.begin(), record);
    int error = platform::lockWithoutWaiting(record.lock) != 0 ? errno : 0;
    RecordIdentities identities;
    if (error == 0) error = takeIdentities(*record.opened, record.lock, identities);
    if (error == 0 && !writeText(record.lock, recordText(tag, identities, others.front(), members[i], others)))
      error = errno;
    if (error != 0) {
      remove();
      return error;
    }
  }
  // The first output's record is the commit's point: it goes in place last.
  for (std::size_t i = records_.size(); i-- > 0;) {
    Written& record = records_[i];
    failedOutput_ = firstOutputs[i];
    // Renamed while it is held open and locked (createExclusiveShared).
    const platform::Folder& folder = *record.opened;
    int error = folder.replace(record.name + kUnfinishedSuffix, folder, record.name) != 0 ? errno : 0;
    record.placed = error == 0;
    if (error != 0) failure_ = entryInTheWay(folder, record.name, record.name);
    if (error == 0 && folder.flush() != 0) error = errno;
    if (error != 0) {
      remove();
      return error;
    }
  }
  return 0;
}

int CommitRecord::revoke() {
  if (records_.empty()) return 0;
  Written& first = records_.front();
  const platform::Folder& folder = *first.opened;
  if (folder.replace(first.name, folder, first.name + kUnfinishedSuffix) != 0) return errno;
  first.placed = false;
  return folder.flush() != 0 ? errno : 0;
}

void CommitRecord::remove() {
  // The first output's folder's last: while it is there, the group goes
  // forward, and a roll-back of the writer has been done before. Each is
  // removed while its lock is held: a finisher that gets the lock finds the
  // record gone, the commit finished, never a record in a commit it could
  // take for one not reached. A record of another folder that stays (its
  // removal failed) keeps the first one too: without it, the next use would
  // take that folder's part back and remove its new files, the rest of the
  // group new. So does one whose removal its folder's flush cannot vouch
  // for: a power loss could keep the first one's removal and lose it.
  bool othersGone = true;
  for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
    const platform::Folder& folder = *record->opened;
    const bool first = std::next(record) == records_.rend();
    if (!record->placed) {
      folder.removeHeld(record->name + kUnfinishedSuffix, record->name + kUnfinishedSuffix + kRemovedSuffix);
    } else if ((!first || othersGone) && folder.removeHeld(record->name, record->name + kRemovedSuffix) != 0 &&
               errno != ENOENT) {
      othersGone = false;
    }
    if (!first && othersGone && folder.flush() != 0) othersGone = false;
    if (record->lock >= 0) platform::closeLocked(record->lock);
  }
  records_.clear();
}

std::vector<std::string> dropReplacedCommits(const std::vector<std::string>& records) {
  std::vector<std::string> told;
  for (const std::string& record : records) {
    const platform::Folder folder = platform::Folder::open(folderOf(record), forbiddenSharedLink);
    FoundRecord found(folder, folderOf(record), platform::entryName(record));
    std::string failure;
    bool stillThere = true;
    if (found.read(failure) != FoundRecord::Reading::record || !found.group().distrust.empty() ||
        !found.lock(stillThere).empty() || !stillThere)
      continue;
    for (const RecordedOutput& output : found.group().outputs) {
      for (const std::string& name : {output.nameTaken ? std::string() : output.temporary, output.kept}) {
        if (!name.empty() && folder.remove(name) == 0)
          told.push_back("The group of files recorded in \"" + found.file() + "\" was replaced whole: \"" +
                         found.here(name) + "\", which it left, removed");
      }
    }
    folder.flush();
    found.remove();
  }
  return told;
}

namespace {

// Whether `name` is of the form of what a run leaves: "<name>.XXXXXX.partial"
// (no record's "<stem>.XXXXXX.commit.partial") or "XXXXXX.partial".
bool leftoverForm(const std::string& name) {
  const std::size_t tail = kTagLength + sizeof kUnfinishedSuffix - 1;
  if (name.size() < tail || !endsWith(name, kUnfinishedSuffix) || endsWith(name, std::string(kRecordSuffix) + kUnfinishedSuffix))
    return false;
  const std::size_t tag = name.size() - tail;
  return tagCharacters(name, tag) && (tag == 0 || (tag >= 2 && name[tag - 1] == '.'));
}

// Whether the open `held` is the entry `name` of the folder.
bool stillNamed(const platform::Folder& folder, const std::string& name, const platform::FileIdentity& held) {
  platform::FileIdentity named;
  return folder.identity(name, named) && sameIdentity(held, named);
}

// The file `name` removed once this process holds its lock alone: no run
// uses it.
bool removeUnusedFile(const platform::Folder& folder, const std::string& name) {
  const int open = folder.openShared(name);
  if (open < 0) return false;
  platform::FileIdentity held;
  const bool removed = platform::lockWithoutWaiting(open, true) == 0 && platform::identityOfDescriptor(open, held) &&
                       stillNamed(folder, name, held) && folder.remove(name) == 0;
  platform::closeLocked(open);
  return removed;
}

// The folder `name`, with the running user's files in it, removed once this
// process holds its lock alone.
bool removeUnusedFolder(const platform::Folder& folder, const std::string& name) {
  const platform::Folder unused = folder.openFolder(name);
  platform::FileIdentity held;
  if (!unused.isOpen() || unused.lock(true) != 0 || !unused.identity(held) || !stillNamed(folder, name, held))
    return false;
  for (const std::string& entry : unused.entries()) {
    if (foreignEntry(unused, entry, ~0ULL).empty()) unused.remove(entry);
  }
  return folder.removeFolder(name) == 0;
}

}  // namespace

std::vector<std::string> removeLeftoversOfKilledRuns(const std::string& folder, const std::vector<std::string>& leftAlone) {
  std::vector<std::string> told;
  if (!holdsFolderExclusively(folder)) return told;
  std::string refused;
  const platform::Folder opened = recordFolder(folder, refused);
  if (!opened.isOpen() || !recordNames(opened).empty()) return told;
  for (const std::string& name : opened.entries()) {
    platform::EntryStatus status;
    if (!leftoverForm(name) || opened.status(name, status) != 0 || !status.ownedByUser ||
        std::find(leftAlone.begin(), leftAlone.end(), join(folder, name)) != leftAlone.end())
      continue;
    if (status.regular && removeUnusedFile(opened, name))
      told.push_back("The file \"" + join(folder, name) + "\", left by a run that ended before it was done with it, was removed");
    if (status.directory && removeUnusedFolder(opened, name))
      told.push_back("The folder \"" + join(folder, name) + "\", left by a run that ended before it was done with it, was removed "
                     "with what was in it");
  }
  return told;
}

bool holdsCommitRecord(const std::string& folder) {
  std::string refused;
  const platform::Folder opened = recordFolder(folder, refused);
  // Refused by name when its records are looked for.
  if (!refused.empty()) return true;
  for (const std::string& name : recordNames(opened)) {
    if (endsWith(name, kUnfinishedSuffix)) return true;
    const int descriptor = opened.openExisting(name, platform::Folder::Access::read);
    // A link so named is named by the finishing, which never follows it.
    if (descriptor < 0 && errno == ELOOP) return true;
    if (descriptor < 0) continue;
    char header[sizeof kRecordHeader] = {};
    const long long got = readStart(descriptor, header, sizeof kRecordHeader - 1);
    platform::closeFile(descriptor);
    // One that cannot be read is the finishing's to name.
    if (got < 0) return true;
    if (got == static_cast<long long>(sizeof kRecordHeader - 1) && std::string(header) == kRecordHeader) return true;
  }
  return false;
}

InterruptedCommits finishInterruptedCommits(const std::vector<std::string>& files, StuckGroups stuck) {
  InterruptedCommits result;
  std::vector<FileLocation> locations;
  std::vector<std::string> names;
  for (const std::string& file : files) {
    const std::string destination = outputDestination(file);
    locations.push_back(locate(destination));
    const std::string folder = folderOf(destination);
    if (std::find(names.begin(), names.end(), folder) == names.end()) names.push_back(folder);
  }
  // Each folder opened once, before any record is taken: a folder that
  // cannot be opened (not there yet) holds none.
  std::vector<SearchedFolder> folders;
  for (const std::string& name : names) {
    std::string refused;
    folders.push_back({name, recordFolder(name, refused)});
    if (!refused.empty()) {
      result.failure = "the records of killed commits in the folder \"" + name + "\" are not looked at: " +
                       sharedLinkRefusal(refused);
      return result;
    }
  }
  RecordWork work{result, locations, {}, {}, stuck};
  for (const SearchedFolder& folder : folders) {
    for (const std::string& name : recordNames(folder.opened)) {
      if (!work.take(folder, name, false)) return result;
    }
  }
  // A first record that waited for its group's other folders, finished
  // since.
  for (const auto& [folder, name] : work.waiting) {
    if (!work.take(*folder, name, true)) return result;
  }
  return result;
}

}  // namespace qent
