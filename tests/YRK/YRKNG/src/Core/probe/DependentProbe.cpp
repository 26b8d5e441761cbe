// A plugin library that needs another DLL, as a mission plugin needs its own.
extern "C" __declspec(dllimport) int qentProbeDependencyAnswer();
extern "C" __declspec(dllexport) int qentLoaderProbeAnswer() { return qentProbeDependencyAnswer() + 1; }
