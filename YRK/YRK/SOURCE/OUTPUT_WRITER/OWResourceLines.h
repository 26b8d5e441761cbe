#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"

// The resource lines of a step, each starting with the step's time text.
void OWPrintPowerData(FILE* file, const char* timeText, OWResFileType_t type);
void OWPrintResourcesReport(FILE* file, const char* timeText);
void OWPrintDataRateData(FILE* file, const char* timeText, OWResFileType_t type);
void OWPrintDataFlows(FILE* file, const char* timeText);
void OWPrintBusTraffic(FILE* file, const char* timeText);
void OWPrintTransfers(FILE* file, const char* timeText);
void OWPrintFillRates(FILE* file);
