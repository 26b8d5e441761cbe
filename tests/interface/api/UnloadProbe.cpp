// A host that loads the library, runs one one-shot session and unloads it
// again, CYCLES times, printing after each cycle the run's status, whether the
// library is still loaded, the bytes the heap holds for the process, the
// handles it holds (open descriptors on Linux) and, on Windows, the first
// free TLS index (-1 elsewhere):
//   qent-unload-probe LIBRARY ROOT_PATH SESSION_FILE CYCLES
// With ROOT_PATH and SESSION_FILE both "-" it calls nothing (status 0).
// It links nothing of the project, so that unloading really unmaps the
// library. The heap is counted exactly by the allocation functions below,
// which every library of the process calls; under AddressSanitizer, whose own
// allocator must stay in place, the count is -1 and the leak checker at exit
// judges instead. On Windows, where the C runtime's allocation functions
// cannot be replaced, the blocks in use on the C runtime's heap (msvcrt's,
// which the DLL's C++ runtime allocates from too) are walked and counted
// (_heapwalk); the toolkit's DLL keeps a heap of its own runtime (UCRT). On
// macOS the allocator's zones tell the bytes in use (malloc_zone_statistics).
#if defined(_WIN32)
#include <malloc.h>
#include <windows.h>
#elif defined(__APPLE__)
#include <dirent.h>
#include <dlfcn.h>
#include <malloc/malloc.h>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)

namespace {
long long heapInUse() { return -1; }
}  // namespace

#elif defined(_WIN32)

namespace {
long long heapInUse() {
  long long inUse = 0;
  _HEAPINFO entry{};
  int status = _HEAPOK;
  while ((status = _heapwalk(&entry)) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) inUse += static_cast<long long>(entry._size);
  }
  return status == _HEAPEND || status == _HEAPEMPTY ? inUse : -1;
}
}  // namespace

#elif defined(__APPLE__)

// macOS's allocator has no second name of its functions to count through
// (__libc_malloc): its zones' statistics give the bytes in use instead.
namespace {
long long heapInUse() {
  malloc_statistics_t statistics{};
  malloc_zone_statistics(nullptr, &statistics);
  return static_cast<long long>(statistics.size_in_use);
}
}  // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

long long inUse = 0;

void* counted(void* block) {
  if (block) inUse += static_cast<long long>(malloc_usable_size(block));
  return block;
}

void uncount(void* block) {
  if (block) inUse -= static_cast<long long>(malloc_usable_size(block));
}

long long heapInUse() { return inUse; }

}  // namespace

extern "C" {
void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }
void free(void* block) {
  uncount(block);
  __libc_free(block);
}
void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) {
  uncount(block);
  void* moved = __libc_realloc(block, size);
  // A failed resize keeps the old block.
  return counted(moved || size == 0 ? moved : block);
}
void* memalign(std::size_t alignment, std::size_t size) { return counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  void* aligned = memalign(alignment, size);
  if (!aligned) return ENOMEM;
  *block = aligned;
  return 0;
}
}

#endif

namespace {

#if defined(_WIN32)
void* load(const char* path) { return reinterpret_cast<void*>(LoadLibraryA(path)); }
const char* loadError() { return "the library cannot be loaded"; }
void* symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void unload(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
bool stillLoaded(const char* path) { return GetModuleHandleA(path) != nullptr; }
// Wine answers GetProcessHandleCount with 0: the handles are then counted one
// by one, among the first 16384 values (a handle is a multiple of 4).
long long handlesHeld() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) != 0 && count != 0) return count;
  long long held = 0;
  for (ULONG_PTR value = 4; value < 65536; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0) ++held;
  }
  return held;
}
long long firstFreeTlsIndex() {
  const DWORD index = TlsAlloc();
  if (index == TLS_OUT_OF_INDEXES) return 1 << 30;
  TlsFree(index);
  return index;
}
#else
void* load(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
const char* loadError() { return dlerror(); }
void* symbol(void* library, const char* name) { return dlsym(library, name); }
void unload(void* library) { dlclose(library); }
bool stillLoaded(const char* path) {
  void* still = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (still) dlclose(still);
  return still != nullptr;
}
// The open descriptors, less the one that reads the folder (macOS lists
// them in /dev/fd).
long long handlesHeld() {
#if defined(__APPLE__)
  DIR* folder = opendir("/dev/fd");
#else
  DIR* folder = opendir("/proc/self/fd");
#endif
  if (!folder) return -1;
  long long held = -1;
  while (const dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++held;
  }
  closedir(folder);
  return held;
}
long long firstFreeTlsIndex() { return -1; }
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: qent-unload-probe LIBRARY ROOT_PATH SESSION_FILE CYCLES\n");
    return 2;
  }
  const int cycles = std::atoi(argv[4]);
  const bool callsNothing = std::strcmp(argv[2], "-") == 0 && std::strcmp(argv[3], "-") == 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    void* library = load(argv[1]);
    if (!library) {
      std::fprintf(stderr, "%s\n", loadError());
      return 2;
    }
    using Execute = int (*)(const char*, const char*);
    const auto execute = reinterpret_cast<Execute>(symbol(library, "qent_execute"));
    int status = execute ? 0 : -2;
    if (execute && !callsNothing) status = execute(argv[2], argv[3]);
    unload(library);
    std::printf("%d %d %lld %lld %lld\n", status, stillLoaded(argv[1]) ? 1 : 0, heapInUse(), handlesHeld(),
                firstFreeTlsIndex());
  }
  return 0;
}
