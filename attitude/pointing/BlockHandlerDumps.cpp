#include "attitude/pointing/BlockHandler.h"

#include <ostream>

namespace sims {

namespace {

struct ListTexts {
  const char* none;
  const char* noun;
  const char* item;
  const char* error;
};

// A count line, then each entry numbered from 1 with its index and its dump
// three blanks in; a sorted list still yields its entries.
template <class T>
void dumpList(std::ostream& os, const DefinitionList<T>& list, const ListTexts& texts) {
  const int count = list.getNrOfDefinitions();
  if (count <= 0) {
    os << texts.none << std::endl;
    return;
  }
  os << "Found " << count << texts.noun << (count == 1 ? "" : "s") << std::endl;
  for (int i = 0; i < count; ++i) {
    os << texts.item << i + 1 << " (index = " << i << ")" << std::endl;
    const T* definition = list.getDefinition(i, true);
    if (definition == nullptr) {
      os << texts.error << std::endl;
    } else {
      definition->dumpData(os, "   ");
    }
  }
}

}  // namespace

void BlockHandler::dumpPositionDefList(std::ostream& os) const {
  dumpList(os, positionDefinitions,
           {"No position definitions found", " position definition", "Position definition: ",
            "Error getting position definition"});
}

void BlockHandler::dumpDirectionDefList(std::ostream& os) const {
  dumpList(os, directionDefinitions,
           {"No direction definitions found", " direction definition", "Direction definition: ",
            "Error getting direction definition"});
}

void BlockHandler::dumpSurfaceDefList(std::ostream& os) const {
  dumpList(os, surfaceDefinitions,
           {"No surface definitions found", " surface definition", "Surface definition: ",
            "Error getting surface definition"});
}

void BlockHandler::dumpPredefinedBlockList(std::ostream& os) const {
  dumpList(os, predefinedBlocks,
           {"No predefined blocks found", " predefined block", "Predefined block: ", "Error getting predefined block"});
}

void BlockHandler::dumpTimelineBlockList(std::ostream& os) const {
  dumpList(os, timelineBlocks,
           {"No timeline blocks found", " timeline block", "Timeline block: ", "Error getting timeline block"});
}

}  // namespace sims
