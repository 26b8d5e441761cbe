// A plugin library the loader tests open: one exported symbol with a known answer.
extern "C" __attribute__((visibility("default"))) int qentLoaderProbeAnswer() { return 42; }
