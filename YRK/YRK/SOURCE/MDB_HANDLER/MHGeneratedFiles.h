#pragma once

#include <cstdio>
#include <functional>
#include <string>

// The files of one planning period as the generators name, open, write and
// close them, and the generation time they share.

// Every file of a run carries one generation time: the wall clock is read
// once and fixed in the ITL, POR, PTR and event-file writers until the reset.
void MHFixGenerationTime();
void MHResetGenerationTime();

class MHGeneratedFiles {
 public:
  // `outputDir` may be null: the working directory.
  MHGeneratedFiles(const char* outputDir, int mtp) : dir_(outputDir), mtp_(mtp) {}
  void setOrbits(int first, int last) {
    firstOrbit_ = first;
    lastOrbit_ = last;
  }
  // Names the file by the configuration's template (with the experiment, or
  // none), opens it, writes it and closes it; `kind` ("ITL", "PTR") goes into
  // the messages. False after an Error: the template is not defined, the name
  // cannot be built, the file cannot be opened or its writing failed.
  bool write(unsigned templateType, const char* experiment, const char* kind,
             const std::function<void(FILE*, const char*)>& writer, std::string* name);

 private:
  const char* dir_;
  int mtp_;
  int firstOrbit_ = 0;
  int lastOrbit_ = 0;
};
