#pragma once

#include <string>
#include <vector>

// The keys the session reader knows, object by object. An object is named by
// its path from the document's root: member names joined with ".", "[]" for
// the items of an array ("sessionConfiguration.outputFiles.dataPacks[].fields[]");
// the root itself is "". A key of a listed object that is not in its list is
// unknown: the reader warns about it and ignores it. The objects inside an
// unknown key, and those of a value of another kind than the reader expects,
// are not listed.
struct SessionObjectKeys {
  std::string path;
  std::vector<std::string> keys;
};

const std::vector<SessionObjectKeys>& sessionObjectKeys();

// The listed object of that path, or null.
const SessionObjectKeys* findSessionObject(const std::string& path);

// A key of a session text that the reader does not know: its name, the object
// holding it as shown to a user (array items with their index,
// "sessionConfiguration.outputFiles.dataPacks[1]"; "" for the root) and its line.
struct UnknownSessionKey {
  std::string key;
  std::string where;
  int line = 0;
};

// The unknown keys of a well-formed JSON text, in text order.
std::vector<UnknownSessionKey> findUnknownSessionKeys(const std::string& text);
