# Cross-compiles the Windows build (64-bit) with Debian's mingw-w64 compilers
# (the "posix" flavour, which has std::thread and std::mutex). The programs
# run under wine: CMAKE_CROSSCOMPILING_EMULATOR is set by cmake/Windows.cmake
# once the build folder is known. Used by `make windows`.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# Programs of the machine itself (Python, the unity check); libraries and
# headers of the Windows side only (never /usr/include, whose C headers are
# glibc's).
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
