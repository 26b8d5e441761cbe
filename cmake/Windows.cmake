# The Windows build's dependencies and settings (`make windows`, cross-compiled
# with cmake/mingw-w64.cmake). scripts/setup-windows.sh fills QENT_WINDOWS_DEPS:
# the toolkit's DLL, SQLite's amalgamation and one folder entry per
# header-only library, so that no include path of the cross build is
# /usr/include itself.
include(CrossDependencies)
set(QENT_WINDOWS_DEPS ${PROJECT_BINARY_DIR}/deps CACHE PATH
    "Folder of the Windows build's dependencies (made by scripts/setup-windows.sh)")
foreach(needed cspice/cspice.dll sqlite/sqlite3.c include/fmt)
  if(NOT EXISTS ${QENT_WINDOWS_DEPS}/${needed})
    message(FATAL_ERROR "${QENT_WINDOWS_DEPS}/${needed} missing: run scripts/setup-windows.sh ${QENT_WINDOWS_DEPS}")
  endif()
endforeach()

# The C and C++ runtimes and winpthread inside every program and DLL: nothing
# but the toolkit's DLL has to ship beside them.
add_link_options(-static)
# M_PI and the other constants of <cmath>, which -std=c++17 hides on mingw.
add_compile_definitions(_USE_MATH_DEFINES)
# printf-style formats checked as the C99 printf that mingw links (%zu, %lld).
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
# mingw reads the `printf` format archetype as Microsoft's printf, which has no
# %zu: the formats are checked by the Linux build.
add_compile_options(-Wno-format)

# Every program and DLL in one folder, beside the toolkit's DLL: Windows finds
# a program's DLLs in the program's own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
file(COPY ${QENT_WINDOWS_DEPS}/cspice/cspice.dll DESTINATION ${PROJECT_BINARY_DIR}/bin)
set(CSPICE_LIBRARY ${QENT_WINDOWS_DEPS}/cspice/cspice.dll CACHE FILEPATH "The toolkit's DLL")

# The header-only libraries and SQLite with its own Windows file locking.
qent_cross_dependencies(${QENT_WINDOWS_DEPS})

# The programs run under wine, in a wine prefix of the build's own, quiet,
# with the programs' folder on wine's search path (plugins and the toolkit).
# Debian's wine has no preloader to keep Windows' fixed addresses free: with
# the address space laid out at random, about one start in a few thousand
# finds the shared user data's address (0x7ffe0000) taken and ends at once,
# silently, with exit code 1 ("failed to map the shared user data"). Wine
# therefore runs with the layout fixed (setarch -R). The prefix's server is
# started to stay ten seconds after its last program ends (a second start
# finds it running and does nothing): a program started while a server that
# has just lost its last program is going down ends with "wine client
# error: recvmsg: Connection reset by peer".
# Wine's debugger is never started: on a fault it takes the program over and
# ends it with the status 0, so that a test program that crashed would pass.
find_program(QENT_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(QENT_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(QENT_SETARCH setarch REQUIRED)
set(QENT_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
file(CONFIGURE OUTPUT ${QENT_WINE_RUN} @ONLY CONTENT [=[#!/bin/sh
# Runs a Windows program of this build under wine, in the build's prefix or
# in the one QENT_WINE_PREFIX names (a copy that some cases change alone).
export WINEDEBUG=-all WINEPREFIX="${QENT_WINE_PREFIX:-@PROJECT_BINARY_DIR@/wineprefix}" WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEPATH="Z:@PROJECT_BINARY_DIR@/bin${WINEPATH:+;$WINEPATH}"
# Wine gives a Windows name its bytes on Linux in the charset of the caller's
# locale: under the C locale a name outside ASCII has none, and the programs'
# UTF-8 names (the demo's "Übung démo") could not be made. The build's files
# are UTF-8 whatever locale the build was started in.
export LC_ALL=C.UTF-8
# A server and wine's own programs (services, the desktop), which outlive the
# program, must hold none of its streams: a test runner would wait for the
# server's end to see the program's output end. So with no server running,
# they are started apart first (wineboot starts wine's programs).
if ! "@QENT_WINESERVER@" -k0 2>/dev/null; then
  "@QENT_WINESERVER@" -p10 </dev/null >/dev/null 2>&1
  "@QENT_SETARCH@" "$(uname -m)" -R "@QENT_WINE@" wineboot </dev/null >/dev/null 2>&1
fi
"@QENT_WINESERVER@" -p10 </dev/null >/dev/null 2>&1
case " $* " in
  *" --gtest_list_tests "*)
    # A test program listing its cases for the build's test discovery: about
    # one such start in a few hundred, on a machine busy with the build, never
    # ends after printing its list. It is tried again (three tries, each
    # bounded), and only a complete list is passed on. A listing takes about
    # a second alone; the bound holds on a machine loaded many times over,
    # where the one wineserver serialises the opens of every wine process.
    list=$(mktemp) || exit 1
    status=1
    for try in 1 2 3; do
      timeout -k 5 150 "@QENT_SETARCH@" "$(uname -m)" -R "@QENT_WINE@" "$@" >"$list"
      status=$?
      [ $status -eq 124 ] || [ $status -eq 137 ] || break
    done
    cat "$list"
    rm -f "$list"
    exit $status;;
esac
exec "@QENT_SETARCH@" "$(uname -m)" -R "@QENT_WINE@" "$@"
]=])
# Makes the prefix before the build, whose test discovery runs the test
# programs side by side as they are linked, as ctest does later: programs
# that all find no prefix set it up at once, and one of them may fail ("chdir
# to /tmp/wine-.../server-...: No such file or directory"). The prefix is
# complete once its server has written it and ended.
set(QENT_WINE_INIT ${PROJECT_BINARY_DIR}/wine-init)
set(QENT_WINE_QUIET_PREFIX ${PROJECT_BINARY_DIR}/wineprefix-quiet)
# Wine maps the serial and parallel ports (COM1, AUX, LPT1, ...) to the
# machine's devices: in this prefix each is a file of the build's own
# (wine-devices/), so that a test that names one, even by mistake, never
# writes to a port of the machine.
file(CONFIGURE OUTPUT ${QENT_WINE_INIT} @ONLY CONTENT [=[#!/bin/sh
# Makes this build's wine prefix, and waits until it is written.
"@QENT_WINE_RUN@" wineboot --init >/dev/null 2>&1 || exit 1
devices="@PROJECT_BINARY_DIR@/wine-devices"
prefix="@PROJECT_BINARY_DIR@/wineprefix"
mkdir -p "$devices" || exit 1
ports="$devices/ports.reg"
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n' >"$ports"
for port in com1 com2 com3 com4 com5 com6 com7 com8 com9 lpt1 lpt2 lpt3 lpt4 lpt5 lpt6 lpt7 lpt8 lpt9 aux prn; do
  : >"$devices/$port"
  ln -sfn "$devices/$port" "$prefix/dosdevices/$port" || exit 1
  case $port in
    com*|lpt*) printf '"%s"="%s"\n' "$(echo $port | tr a-z A-Z)" "$devices/$port" >>"$ports";;
  esac
done
"@QENT_WINE_RUN@" regedit /S "$ports" >/dev/null 2>&1 || exit 1
WINEPREFIX="$prefix" "@QENT_WINESERVER@" -w || exit 1
# A copy of the prefix as it is now, before any test runs in it: the cases
# that need a prefix of their own copy this one, never the prefix the other
# tests make and remove their temporaries in meanwhile. Its links are kept
# as links (the ports' redirection to the build's files).
quiet="@QENT_WINE_QUIET_PREFIX@"
rm -rf "$quiet" "$quiet.partial" && cp -a "$prefix" "$quiet.partial" && mv "$quiet.partial" "$quiet"
]=])
foreach(script IN ITEMS ${QENT_WINE_RUN} ${QENT_WINE_INIT})
  file(CHMOD ${script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${QENT_WINE_RUN})
