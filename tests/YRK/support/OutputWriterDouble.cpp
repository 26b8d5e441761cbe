#include "tests/YRK/support/OutputWriterDouble.h"

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"

namespace {

int evfFormat = 0;
int formatAtWrite = -1;
OWWriteXMLEVFFunction_t xmlWriter = nullptr;

}  // namespace

namespace yrk_test {

int evfFormatAtLastWrite() { return formatAtWrite; }

}  // namespace yrk_test

void OWWriteEVFFile(FILE* file, const char* fileName) {
  ++yrk_test::evfWriteCount;
  formatAtWrite = evfFormat;
  std::fprintf(file, "# %s\n", fileName);
  for (int i = 0; i < EHNrOfOutputEvents; ++i) {
    const EHEventItem_t* occurrence = EHOutputEventList[i];
    const char* label = EHGetStateLabelText(occurrence->stateItem->eventDef, occurrence->state);
    if (occurrence->isTimed == 0) {
      std::fprintf(file, "Init_value: %s", label);
    } else {
      std::fprintf(file, "%g %s", occurrence->time, label);
    }
    if (occurrence->hasCount != 0) std::fprintf(file, " COUNT=%d", occurrence->count);
    std::fprintf(file, "\n");
  }
}

namespace {

// Stands in for the output writer's own registration.
[[maybe_unused]] const bool evfWriterDoubleRegistered = (EHRegisterEventFileFiller(OWWriteEVFFile), true);

}  // namespace

void OWSetEVFFileFormat(int format) { evfFormat = format; }
int OWGetEVFFileFormat() { return evfFormat; }
void OWRegisterEVFXMLWriter(OWWriteXMLEVFFunction_t function) { xmlWriter = function; }
void OWDeregisterEVFXMLWriter() { xmlWriter = nullptr; }
int OWEVFXMLWriterRegistered() { return xmlWriter != nullptr ? 1 : 0; }
