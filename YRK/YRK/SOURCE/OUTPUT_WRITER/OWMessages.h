#pragma once

// Keeps one message of the output writer and publishes it as an Error line
// (to the engine's message logger when one is registered, else standard error).
void OWReportMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
