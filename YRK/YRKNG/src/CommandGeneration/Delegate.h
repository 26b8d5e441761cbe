#pragma once

namespace yrkng {

// A keyword handler of a definition-file reader: the reader and a stub that
// calls one of its member functions. A virtual member reaches the override of
// the reader's dynamic class, so a table entry made by a base class calls a
// subclass's handler.
class Delegate {
 public:
  typedef void (*Stub)(void*);

  template <class Class, void (Class::*member)()>
  static Delegate* create(Class* object) {
    return new Delegate(object, &methodCaller<Class, member>);
  }
  template <class Class, void (Class::*member)()>
  static void methodCaller(void* object) {
    (static_cast<Class*>(object)->*member)();
  }

  void operator()() const { stub(object); }

 private:
  Delegate(void* target, Stub call) : object(target), stub(call) {}
  void* object;
  Stub stub;
};

}  // namespace yrkng
