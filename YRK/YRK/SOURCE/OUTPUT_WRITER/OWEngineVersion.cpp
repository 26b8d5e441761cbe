// The engine version text, alone in its unit: writers that only need the text
// (the next-generation XML and JSON writers) link it without the header
// writers and the readers' file lists behind them.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVersion.h"

const char* const OW_ENGINE_VERSION = kYrkEngineVersion;
