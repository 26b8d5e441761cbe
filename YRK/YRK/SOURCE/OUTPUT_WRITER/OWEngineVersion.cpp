// The engine version text, alone in its unit: writers that only need the text
// (the next-generation XML and JSON writers) link it without the header
// writers and the readers' file lists behind them.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"

const char* const OW_ENGINE_VERSION = "1.0.0_5e1a7c0";
