#pragma once

namespace yrkng {

// An environment that environment inputs read (named parameters, each an
// array of reals). Nothing in the engine supplies one; the table order binds
// whoever does.
class IEnv {
 public:
  virtual ~IEnv() = default;
  // The identifier of a named parameter; 0 or less when unknown.
  virtual int getParameterId(const char* name) const = 0;
  // Writes the parameter's getParameterSize(id) values into `values`.
  virtual void getParameterValues(int id, double* values) const = 0;
  virtual unsigned getParameterSize(int id) const = 0;
  // The values of a named parameter at an absolute time, written into `values`.
  virtual void getValuesAt(const char* name, double time, double* values) const = 0;
};

}  // namespace yrkng
