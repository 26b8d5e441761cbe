#pragma once

#include <string>

namespace yrkng {

// A reader of one observation definition file, chosen by its "FileType:".
// Reading it hands the definitions, libraries and plugin registrations to the
// input-reader extension.
class IDefinitionFile {
 public:
  virtual ~IDefinitionFile() = default;
  virtual bool process() = 0;
  virtual void finaliseProcessing() = 0;
};

// Opens a definition file and returns its reader (owned by the caller); null
// when the file cannot be opened or has no known type.
typedef IDefinitionFile* (*DefinitionFileOpener)(const std::string& fileName, const std::string& directory);

}  // namespace yrkng
