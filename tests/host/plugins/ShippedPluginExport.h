#pragma once

// What marks a plugin's factory as exported from its library.
#if defined(_WIN32)
#define QENT_PLUGIN_EXPORT __declspec(dllexport)
#else
#define QENT_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
