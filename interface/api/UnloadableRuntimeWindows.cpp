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
#include <windows.h>

#include <pthread.h>

#include <cerrno>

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

// Constructed before every other static object of the DLL, so destroyed
// after all of them: their destructors may still use a thread-local value.
struct FreeKeysLast {
  FreeKeysLast() = default;
  FreeKeysLast(const FreeKeysLast&) = delete;
  FreeKeysLast& operator=(const FreeKeysLast&) = delete;
  ~FreeKeysLast() { freeLiveKeys(); }
};
__attribute__((init_priority(101))) FreeKeysLast freeKeysLast;

}  // namespace

extern "C" {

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
