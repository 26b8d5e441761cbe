// A host that loads the library, runs one one-shot session and unloads it
// again, CYCLES times, printing after each cycle the run's status, whether the
// library is still loaded and the bytes the heap holds for the process:
//   qent-unload-probe LIBRARY ROOT_PATH SESSION_FILE CYCLES
// It links nothing of the project, so that unloading really unmaps the
// library. The heap is counted exactly by the allocation functions below,
// which every library of the process calls; under AddressSanitizer, whose own
// allocator must stay in place, the count is -1 and the leak checker at exit
// judges instead.
#include <dlfcn.h>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)

namespace {
long long heapInUse() { return -1; }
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

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: qent-unload-probe LIBRARY ROOT_PATH SESSION_FILE CYCLES\n");
    return 2;
  }
  const int cycles = std::atoi(argv[4]);
  for (int cycle = 0; cycle < cycles; ++cycle) {
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      std::fprintf(stderr, "%s\n", dlerror());
      return 2;
    }
    using Execute = int (*)(const char*, const char*);
    const auto execute = reinterpret_cast<Execute>(dlsym(library, "qent_execute"));
    const int status = execute ? execute(argv[2], argv[3]) : -2;
    dlclose(library);
    void* still = dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD);
    if (still) dlclose(still);
    std::printf("%d %d %lld\n", status, still ? 1 : 0, heapInUse());
  }
  return 0;
}
