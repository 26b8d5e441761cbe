#pragma once

#include <string>

// Unicode's canonical equivalence, the way macOS's own file systems compare
// names: APFS and HFS+ take "é" written as one character (C3 A9) and as "e"
// with a combining acute accent (65 CC 81) for one name, whatever the
// volume's case rule. Two texts are canonically equivalent when their
// canonical decompositions (NFD) are one text. The tables come from the
// Unicode data (UnicodeData.txt), kept in the sources with the release they
// came from (platform/CanonicalDecompositionTable.inc). A compatibility
// decomposition is no equivalence: "ﬁ" is not "fi". The layer's own header,
// included by no other part of the library: the POSIX layer compares names
// on a macOS volume through it (sameEntryName, placeOnFoldingVolume).
namespace qent {

// The canonical decomposition of the UTF-8 text `text`: each character
// decomposed as far as it goes (Hangul syllables by Unicode's arithmetic),
// each run of combining marks in the order of their combining classes (marks
// of one class keep their order). A byte that does not begin a well-formed
// UTF-8 character is kept as it is and ends a run of marks.
std::string canonicalDecomposition(const std::string& text);

// The name `name` as a macOS volume (APFS, HFS+) tells names apart: its
// canonical decomposition, and with Unicode's simple case folding as well on
// a volume that ignores case (`foldsCase`). Two names are one on that volume
// when these are one text.
std::string nameAsMacosVolumeCompares(const std::string& name, bool foldsCase);

}  // namespace qent
