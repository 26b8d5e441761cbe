// The DLL the dependent probe needs, kept in a folder of their own, where the
// system finds it only by looking beside the probe.
extern "C" __declspec(dllexport) int qentProbeDependencyAnswer() { return 42; }
