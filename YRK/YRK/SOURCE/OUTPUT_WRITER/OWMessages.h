#pragma once

// Keeps and prints one message of the output writer.
void OWReportMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
