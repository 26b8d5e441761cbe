#pragma once

#include <type_traits>

#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"

namespace yrkng {

// A process-wide service created on first use. T derives publicly from
// Singleton<T> and has a public default constructor. The instance is deleted
// by the exit guard when the library is unloaded, or earlier by
// YRKNGSingletons::destroy when T names its teardown slot with
//   static constexpr TeardownSlot teardownSlot = TeardownSlot::...;
// A class without a slot survives destroy and lives until unload.
template <class T>
class Singleton {
public:
  // The instance, created first when none exists. A throwing constructor
  // leaves none, and the next call tries again.
  static T* Instance();
  virtual ~Singleton() {}

protected:
  Singleton() = default;

private:
  // Exit guard: a function-local static of Instance(), so it exists once
  // Instance() has run; its destructor runs at unload.
  class MemGuard {
  public:
    ~MemGuard() { destroyInstance(); }
  };

  static void destroyInstance() {
    T* instance = m_instance;
    m_instance = nullptr;
    delete instance;
  }

  template <class U, class = void>
  struct HasTeardownSlot : std::false_type {};
  template <class U>
  struct HasTeardownSlot<U, std::void_t<decltype(U::teardownSlot)>> : std::true_type {};

  static T* m_instance;
};

template <class T>
T* Singleton<T>::m_instance = nullptr;

template <class T>
T* Singleton<T>::Instance() {
  static MemGuard guard;
  if (!m_instance) {
    m_instance = new T();
    if constexpr (HasTeardownSlot<T>::value) YRKNGSingletons::enrol(T::teardownSlot, &Singleton<T>::destroyInstance);
  }
  return m_instance;
}

}  // namespace yrkng
