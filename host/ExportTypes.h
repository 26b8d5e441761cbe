#pragma once

#include <string>

// The types of the library's exports, as a host that loads it at run time
// calls them (interface/api/qent_api.h declares the functions themselves).
namespace qent_host {

using Callback = int (*)(std::string);
using ExecuteFn = int (*)(const char*, const char*);
using InitStepFn = char* (*)(const char*, const char*);
using StepFn = char* (*)();
using WriteFilesFn = char* (*)(const char*, const char*);
using WriteLogFn = int (*)(const char*);
using IntFn = int (*)();
using TextFn = char* (*)();
using SetCallbackFn = void (*)(Callback);

}  // namespace qent_host
