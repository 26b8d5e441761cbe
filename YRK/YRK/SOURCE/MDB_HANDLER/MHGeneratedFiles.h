#pragma once

#include <cstdio>
#include <functional>
#include <string>

// The files of the planning periods as the generators name, open, write and
// close them, and the generation time they share.

// Every file of a run carries one generation time: the wall clock is read
// once and fixed in the ITL, POR, PTR, XML and event-file writers until the
// reset.
void MHFixGenerationTime();
void MHResetGenerationTime();

// The values of the file-name template fields (see the configuration's
// templates): first and last orbit, [ccc], [m], [nnnnn], [P], [q], [tt], [U],
// [V], [yyy] and [zzz]. A field outside its range makes the name fail.
struct MHNameFields {
  int a = 0;
  int b = 0;
  int c = 0;
  int m = 0;
  int n = 0;
  char p = '-';
  unsigned q = static_cast<unsigned>(-1);
  int t = 0;
  char u = '-';
  char v = '-';
  int y = 0;
  int z = 0;
};

// The name of a file by the configuration's template, with the experiment or
// none; false after an Error (template not defined, name not convertible).
bool MHFileName(unsigned templateType, const MHNameFields& fields, const char* experiment, std::string* name);

typedef std::function<void(FILE*, const char*)> MHFileWriter_t;

// Writes the file `name` in `outputDir`/`subDir` (either may be null).
// With `ask`, an existing file is first put to the host (feedback kind 4): a
// result of 0 abandons (false, no message), an answer of 0 keeps the file
// (true, nothing written). False after an Error: the file cannot be opened
// ("Could not open <kind> output file <path>: <reason>") or its stream failed.
bool MHWriteFile(const char* outputDir, const char* subDir, const std::string& name, const char* kind,
                 const MHFileWriter_t& writer, bool ask);

// The input reader's current timeline written by the ITL, POR or XML writer
// (with the event occurrences given) into `name`, asking before an existing
// file is overwritten; 1 when written or kept, 0 on failure or when the host
// abandoned. Without a registered XML writer: Fatal "Could not write XML
// output data". An XML document its POR reader would refuse: Error "XML file
// <name> not written: a POR file cannot hold it" with one Info per refusal, 0,
// and no file written.
struct EHEventItem_s;
int MHWriteITLFile(const char* outputDir, const std::string& name, const char* subDir);
int MHWritePORFile(const char* outputDir, const std::string& name, const char* subDir);
int MHWriteXMLFile(const char* outputDir, const std::string& name, const char* subDir, int nrOfEvents,
                   struct EHEventItem_s* const* events);
