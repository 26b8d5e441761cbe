// The calls of the C++ runtime inside qent-if.dll that would outlive the DLL.
//
// The DLL carries its C++ runtime and winpthreads inside it (-static). Their
// once-only initialisations (pthread_once, run while the DLL loads) and their
// thread-local keys (pthread_key_create, for thread_local and for the
// exception state, first used while it is freed) make winpthreads set up
// state that no detach of the DLL undoes: for the loading thread a thread
// handle and an event, for the keys a lock of two semaphores, and a TLS
// index of its own. Each load of the DLL left four handles behind (and a
// DLL with this runtime can leave one of the process's TLS indexes a load).
// The link (interface/api/CMakeLists.txt) routes the runtime's calls of
// those five functions here (-Wl,--wrap), onto the system's own calls, which
// hold no handle: a once-only flag set by an atomic exchange, and
// fiber-local storage, whose indexes the DLL frees when it goes.
//
// The C++ runtime also allocates its emergency exception pool (74,752 bytes
// on the C runtime's heap, for exceptions thrown when the heap is full) when
// the DLL starts, and never frees it: each load and free of the DLL left that
// block behind. It is released when the DLL is freed (FreeLibrary), after
// every other static object of the DLL is gone, by the runtime's own call
// (__gnu_cxx::__freeres, which memory checkers call at a program's exit). At
// the process's end it is left to the system, as the rest of the heap is.
// So are winpthreads' mutexes of the DLL's static storage: a mutex's state is
// made on the heap (24 bytes) by pthread_mutex_init, or by the first lock of
// one initialised statically, and freed only by pthread_mutex_destroy, which
// std::mutex (whose destructor does nothing) and the runtime's guard of
// function-local statics never call: each load left two or three. The link
// routes those calls here too; the mutexes inside the DLL's image are
// remembered, and those whose state was made are destroyed when it is freed.
#include <windows.h>

#include <pthread.h>

#include <cerrno>

namespace __gnu_cxx {
// libstdc++'s release of its emergency exception pool; no header declares it.
void __freeres() noexcept;
}  // namespace __gnu_cxx

namespace {

// pthread_once_t: 0 before the routine, kRunning while it runs, kDone after.
constexpr long kRunning = 2;
constexpr long kDone = 1;

// The keys the runtime made and did not delete, freed when the DLL goes:
// a key left in place would call its destructor, in the unmapped DLL, at
// the end of every thread. Zero-initialised before any code of the DLL runs.
constexpr int kMaxKeys = 64;
SRWLOCK keysLock = SRWLOCK_INIT;
DWORD liveKeys[kMaxKeys];
int liveKeyCount = 0;

void freeLiveKeys() {
  AcquireSRWLockExclusive(&keysLock);
  DWORD keys[kMaxKeys];
  const int count = liveKeyCount;
  for (int index = 0; index < count; ++index) keys[index] = liveKeys[index];
  liveKeyCount = 0;
  ReleaseSRWLockExclusive(&keysLock);
  // Freeing a key runs its destructor for the values the threads still hold.
  for (int index = 0; index < count; ++index) FlsFree(keys[index]);
}

// The mutexes in the DLL's static storage whose state winpthreads made.
constexpr int kMaxMutexes = 256;
SRWLOCK mutexesLock = SRWLOCK_INIT;
pthread_mutex_t* liveMutexes[kMaxMutexes];
int liveMutexCount = 0;

}  // namespace

extern "C" {
// The DLL's own image, as the linker places it.
extern IMAGE_DOS_HEADER __ImageBase;
int __real_pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes);
int __real_pthread_mutex_lock(pthread_mutex_t* mutex);
int __real_pthread_mutex_trylock(pthread_mutex_t* mutex);
int __real_pthread_mutex_destroy(pthread_mutex_t* mutex);
}

namespace {

// Whether the mutex lies in the DLL's image (its static storage), which goes
// with the DLL; one on the heap or a stack is its owner's to destroy.
bool inTheImage(const void* mutex) {
  // The image's headers, by address: they lie beyond the DOS header.
  const ULONG_PTR base = reinterpret_cast<ULONG_PTR>(&__ImageBase);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<ULONG_PTR>(__ImageBase.e_lfanew));
  const ULONG_PTR at = reinterpret_cast<ULONG_PTR>(mutex);
  return at >= base && at < base + headers->OptionalHeader.SizeOfImage;
}

// A mutex initialised statically whose state winpthreads has not made yet.
bool notMadeYet(const pthread_mutex_t* mutex) {
  const pthread_mutex_t value = *mutex;
  return value == PTHREAD_MUTEX_INITIALIZER || value == PTHREAD_RECURSIVE_MUTEX_INITIALIZER ||
         value == PTHREAD_ERRORCHECK_MUTEX_INITIALIZER;
}

void rememberMutex(pthread_mutex_t* mutex) {
  AcquireSRWLockExclusive(&mutexesLock);
  bool known = false;
  for (int index = 0; index < liveMutexCount && !known; ++index) known = liveMutexes[index] == mutex;
  if (!known && liveMutexCount < kMaxMutexes) liveMutexes[liveMutexCount++] = mutex;
  ReleaseSRWLockExclusive(&mutexesLock);
}

void forgetMutex(pthread_mutex_t* mutex) {
  AcquireSRWLockExclusive(&mutexesLock);
  for (int index = 0; index < liveMutexCount; ++index) {
    if (liveMutexes[index] != mutex) continue;
    liveMutexes[index] = liveMutexes[--liveMutexCount];
    break;
  }
  ReleaseSRWLockExclusive(&mutexesLock);
}

// Every other static object of the DLL is gone: nothing locks these again.
void destroyLiveMutexes() {
  AcquireSRWLockExclusive(&mutexesLock);
  for (int index = 0; index < liveMutexCount; ++index) {
    if (!notMadeYet(liveMutexes[index])) __real_pthread_mutex_destroy(liveMutexes[index]);
  }
  liveMutexCount = 0;
  ReleaseSRWLockExclusive(&mutexesLock);
}

// Whether the DLL is being freed (FreeLibrary) rather than ending with its
// process; set by DllMain, which runs before the static objects' destructors.
bool unloadedByFreeLibrary = false;

// Constructed before every other static object of the DLL, so destroyed
// after all of them: their destructors may still use a thread-local value,
// or throw (and so take the emergency pool when the heap is full).
struct FreeKeysLast {
  FreeKeysLast() = default;
  FreeKeysLast(const FreeKeysLast&) = delete;
  FreeKeysLast& operator=(const FreeKeysLast&) = delete;
  ~FreeKeysLast() {
    freeLiveKeys();
    if (!unloadedByFreeLibrary) return;
    destroyLiveMutexes();
    __gnu_cxx::__freeres();
  }
};
__attribute__((init_priority(101))) FreeKeysLast freeKeysLast;

}  // namespace

extern "C" {

// The runtime's start-up code calls it after the static objects are made on
// a load, and before they are destroyed on a detach. `reserved` is null for a
// detach by FreeLibrary, not null at the process's end.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH) unloadedByFreeLibrary = reserved == nullptr;
  return TRUE;
}

int __wrap_pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) {
  const int answer = __real_pthread_mutex_init(mutex, attributes);
  if (answer == 0 && inTheImage(mutex)) rememberMutex(mutex);
  return answer;
}

int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex) {
  if (inTheImage(mutex) && notMadeYet(mutex)) rememberMutex(mutex);
  return __real_pthread_mutex_lock(mutex);
}

int __wrap_pthread_mutex_trylock(pthread_mutex_t* mutex) {
  if (inTheImage(mutex) && notMadeYet(mutex)) rememberMutex(mutex);
  return __real_pthread_mutex_trylock(mutex);
}

int __wrap_pthread_mutex_destroy(pthread_mutex_t* mutex) {
  if (inTheImage(mutex)) forgetMutex(mutex);
  return __real_pthread_mutex_destroy(mutex);
}

int __wrap_pthread_once(pthread_once_t* once, void (*routine)(void)) {
  volatile long* state = reinterpret_cast<volatile long*>(once);
  for (;;) {
    const long seen = InterlockedCompareExchange(state, kRunning, 0);
    if (seen == kDone) return 0;
    if (seen == 0) break;
    // Another thread runs the routine: only during a first use, short.
    SwitchToThread();
  }
  // A routine that throws leaves the flag as it found it, as pthread_once does.
  struct Outcome {
    volatile long* state;
    bool done;
    ~Outcome() { InterlockedExchange(state, done ? kDone : 0); }
  } outcome{state, false};
  routine();
  outcome.done = true;
  return 0;
}

int __wrap_pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
  AcquireSRWLockExclusive(&keysLock);
  int answer = EAGAIN;
  if (liveKeyCount < kMaxKeys) {
    // A fiber-local destructor takes the value as pthread's does.
    const DWORD index = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(destructor));
    if (index != FLS_OUT_OF_INDEXES) {
      liveKeys[liveKeyCount++] = index;
      *key = static_cast<pthread_key_t>(index);
      answer = 0;
    }
  }
  ReleaseSRWLockExclusive(&keysLock);
  return answer;
}

int __wrap_pthread_key_delete(pthread_key_t key) {
  AcquireSRWLockExclusive(&keysLock);
  int answer = EINVAL;
  for (int index = 0; index < liveKeyCount; ++index) {
    if (liveKeys[index] != static_cast<DWORD>(key)) continue;
    liveKeys[index] = liveKeys[--liveKeyCount];
    answer = FlsFree(static_cast<DWORD>(key)) != 0 ? 0 : EINVAL;
    break;
  }
  ReleaseSRWLockExclusive(&keysLock);
  return answer;
}

// FlsGetValue clears the thread's last error, which the runtime reads this
// value across (every thread_local access and every throw comes here): it is
// given back as it was, as winpthreads' own call does.
void* __wrap_pthread_getspecific(pthread_key_t key) {
  const DWORD lastError = GetLastError();
  void* value = FlsGetValue(static_cast<DWORD>(key));
  SetLastError(lastError);
  return value;
}

int __wrap_pthread_setspecific(pthread_key_t key, const void* value) {
  return FlsSetValue(static_cast<DWORD>(key), const_cast<void*>(value)) != 0 ? 0 : ENOMEM;
}

}  // extern "C"
