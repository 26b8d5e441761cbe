#pragma once

#include <cstdio>

// The engine's output files are written whole or not at all. A stream opened
// here writes into "<path>.XXXXXX.partial" beside the file; closing it
// (YRKFileClose; on Linux std::fclose too) renames that over the file when every write,
// the flush and the close succeeded. Otherwise the temporary is removed, the
// old file stays, the close answers EOF and the system's reason is kept. A
// killed run leaves at most such a ".partial" file. An existing entry that
// is not a regular file (a FIFO, /dev/null) is written in place, and a
// symbolic link is followed to the file it names. The stream is the C
// library's face of qent::OutputFile (outputfile), the one output
// file of the whole library: an output that cannot be created or written is
// counted once in qent::WriteFailures, so the run fails, and reported once,
// at its first failure, as qent::writeFailureText (the file and the system's
// reason) through the output reporter, whoever wrote it and whether or not
// that writer checks its stream.

// Where the failure texts go: the host's facade logs them as errors. Without
// one (null) they are emitted as the core's Error lines ("YRKOutputFile:
// Error: <text>") through the message logger, else to standard error.
typedef void (*YRKOutputFileReporter_t)(const char* text);
void YRKOutputFileSetReporter(YRKOutputFileReporter_t reporter);

// Opens `path` for writing; null with errno set (and the failure reported and
// counted) when it cannot be created.
FILE* YRKOutputFileOpen(const char* path);
// An output refused before it could be opened (a name too long to be used
// whole, no folder to write it into): reported and counted as any other
// output not written; null with errno set to `error`.
FILE* YRKOutputFileRefuse(const char* path, int error);
// Whether the stream is one of these outputs.
bool YRKIsOutputFile(FILE* stream);
// Closes the stream without putting its file in place; the old file stays.
void YRKOutputFileDiscard(FILE* stream);
// Closes one of these streams and puts its file in place (0), or answers -1
// with the reason kept; what YRKFileClose does with them. On Linux it is
// std::fclose; on Windows, where a C stream cannot write through to the
// output, only this close commits it.
int YRKOutputFileClose(FILE* stream);
// Closes streams of these outputs that are one result (the two files of a
// sequence) and puts their files in place together (qent::commitTogether):
// all of them, or none and every old file stays; each not written because
// another failed is reported as such. -1 when all are in place, else the
// index of the stream that could not be written (its reason in
// YRKOutputFileFailure).
int YRKOutputFileCloseTogether(FILE* const* streams, int count);
// The system's reason for the last output that could not be written, as
// strerror gives it; empty before any.
const char* YRKOutputFileFailure();
// Counts an output that was not even opened (its folder could not be made),
// already reported by its writer.
void YRKOutputFileCountNotOpened();
