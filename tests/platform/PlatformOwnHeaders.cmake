# The headers the platform layer keeps to itself: the Windows folder's calls
# by path, the calls its POSIX and Windows files share, the standard streams'
# copies, how its calls ask the call observer, the UTF-8 codes and the
# canonical equivalence its name comparisons are built on. Every other header
# of platform/ is one the library calls, bar the tests' seam (CallObserver.h).
set(qent_platform_own_headers PlatformPathForms.h PlatformPosixCalls.h PlatformWindowsCalls.h PlatformStandardCopies.h
    PlatformCallRefusals.h Utf8Codes.h CanonicalEquivalence.h)
set(qent_platform_test_seam_headers CallObserver.h)
