#pragma once

// Basic types shared by every module of the experiment engine's procedural core.

typedef int YRKBool_t;

// Fixed label fields hold at most 39 characters and the terminator.
#define YRK_LABEL_SIZE 40

// The six-level severity scale shared by every module's error buffer.
enum {
  YRK_SEVERITY_OK = 0,
  YRK_SEVERITY_DEBUG = 1,
  YRK_SEVERITY_INFO = 2,
  YRK_SEVERITY_WARNING = 3,
  YRK_SEVERITY_ERROR = 4,
  YRK_SEVERITY_FATAL = 5
};
typedef int YRKErrorSeverity_t;

// How much of the input position a report stores with its message.
enum { YRK_TRACE_NONE = 0, YRK_TRACE_FILE = 1, YRK_TRACE_HIERARCHY = 2 };
typedef int YRKErrorTraceStack_t;

// Memory users: the module that owns a block of tracked memory.
enum {
  YRK_MEMORY_USER_YRK = 0,
  YRK_MEMORY_USER_CR = 1,
  YRK_MEMORY_USER_DR = 2,
  YRK_MEMORY_USER_IR = 3,
  YRK_MEMORY_USER_EH = 4,
  YRK_MEMORY_USER_MH = 5,
  YRK_MEMORY_USER_TE = 6
};
