#pragma once

#include <cstdio>
#include <string>

namespace qent {

namespace platform {
struct FileIdentity;
}

// A C stream over an input, for the readers written on the C library (the
// experiment engine's): the file is read whole through an InputFile, so its
// reads are the platform layer's and a read that fails, or a file that ends
// short of its size at the open, is noted in ReadFailures and fails the run
// (the stream then holds what was read before). The stream holds the text
// only: its file's identity and size are asked here, and it is closed here.
// Null (errno set) when the file does not open: a regular file only, opened
// without waiting (a FIFO, a folder or a device is refused as
// platform::openRegularFile refuses it).
std::FILE* openInputStream(const std::string& path);
// The identity of the file an input stream was opened on; false for any
// other stream, or when the system could not tell.
bool inputStreamIdentity(std::FILE* stream, platform::FileIdentity& identity);
// The size of the text an input stream holds; -1 for any other stream.
long long inputStreamSize(std::FILE* stream);
// Closes the stream (an input stream or any other): 0, or -1 (errno set).
int closeInputStream(std::FILE* stream);

}  // namespace qent
