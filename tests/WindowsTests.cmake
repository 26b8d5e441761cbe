# The test suite of the Windows build, run under wine by ctest in the Windows
# build folder (`make windows`), which ends with the demo through qent-if.dll
# compared with the Linux demo (examples/compare-windows-demo.sh). The
# folders below are those whose code has a Windows form: the platform layer
# of the file calls, the engine's file utilities and output streams over it,
# the session's files, the plugin loader and the plugin interfaces over it,
# the attitude module's file utilities (the canonical path), the toolkit's
# file checks and the kernel tool's writers. QENT_WINDOWS_FULL_SUITE (on in
# `make windows`) adds the rest of the suite, tests/WindowsSuite.cmake.
#
# The support's POSIX helpers have Windows forms (ChildProcessWindows runs
# the child's body in the test's own process; FifoWindows and
# OutsideReadersWindows say they cannot run): the cases that need what
# Windows has not carry a label and the run leaves them out.

# The programs of the tests (test programs, their helpers, the fuzz replays,
# the test plugins) are linked by LLVM's linker, which takes a fraction of a
# second where GNU ld took seconds for each, most of the Windows build's link
# time. The shipped DLL and programs keep mingw-w64's own linker. GCC's driver
# takes the linker from collect2, which it looks for first in a -B folder:
# this one's runs ld.lld with the arguments GNU ld would get, less the LTO
# plugin's (nothing here is built with LTO). ld.lld links a DLL named on the
# link line (the toolkit's) as GNU ld does.
find_program(QENT_TEST_LINKER NAMES ld.lld-19 REQUIRED)
set(QENT_TEST_LINKER_DIR ${PROJECT_BINARY_DIR}/test-linker)
file(CONFIGURE OUTPUT ${QENT_TEST_LINKER_DIR}/collect2 @ONLY CONTENT [=[#!/bin/sh
# The test programs' linker (tests/WindowsTests.cmake): LLVM's, with what
# GCC's driver hands collect2, less the LTO plugin's options.
skip=
for argument; do
  shift
  if [ -n "$skip" ]; then skip=; continue; fi
  case $argument in
    -plugin) skip=1; continue;;
    -plugin-opt=*) continue;;
  esac
  set -- "$@" "$argument"
done
exec "@QENT_TEST_LINKER@" "$@"
]=])
file(CHMOD ${QENT_TEST_LINKER_DIR}/collect2 PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
add_link_options(-B${QENT_TEST_LINKER_DIR}/)

add_library(qent_test_support STATIC support/ChildProcessWindows.cpp support/CsvReader.cpp support/FifoWindows.cpp
                                     support/OutsideReadersWindows.cpp support/TempDir.cpp support/TestNames.cpp
                                     support/TextFiles.cpp support/CommaLocaleWindows.cpp support/InjectedFaults.cpp
                                     support/PowerLoss.cpp)
target_include_directories(qent_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(qent_test_support PRIVATE ${QENT_TEST_CODE_OPTIONS})
target_compile_definitions(qent_test_support PRIVATE QENT_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

set(QENT_WINDOWS_TEST_DIRS platform inputfile outputfile YRK/YRK/SOURCE/YRK_GLOBAL YRK/YRKNG/src/Core YRK/YRKNG/src/PluginApiImpl
                           interface/session attitude/config attitude/toolkit tools/kernels host)
# The test doubles those programs name.
list(APPEND QENT_WINDOWS_TEST_DIRS YRK/support YRK/YRKNG/support)

# The cases that cannot run under wine carry a label that says why, and the
# run leaves those labels out (ctest -LE).
option(QENT_WINDOWS_FULL_SUITE "Build the whole test suite for Windows, not only the programs whose code has a Windows form" OFF)

# qent_windows_label(<program> <label> <gtest filter>): the program's cases the
# filter names carry the label in the Windows build. Called before the
# program's folder is added. The labels, each left out of the Windows run
# (WINDOWS_LEFT_OUT in the Makefile):
#   needs_linux_python  reads a written file back with the outside readers
#                       (Python), which a Windows program cannot start
#   posix_only          a fault or facility POSIX has and Windows has not
#                       (FIFOs, file modes, symbolic links, signals, names
#                       told apart by their letter case)
#   linux_paths         names a Linux path (/abs/...) that Windows reads as a
#                       path of the current drive (a path text that differs
#                       only in its separators is compared through
#                       qent_test::eitherSeparator, tests/support/PathTexts.h,
#                       and runs)
#   removes_open_file   removes a file the program holds open, which Windows
#                       refuses (a kernel the toolkit keeps loaded)
#   long_is_64_bits     `long` is 32 bits on Windows: the texts of a 64-bit long
#                       differ there
#   timing_bound        compares measured times, which wine's start-up and a
#                       machine shared by parallel tests stretch
#   no_full_device      writes to a device that is always full (/dev/full):
#                       Windows has none, and a volume cannot be filled here
#                       without the rights to mount one
#   linux_setup_script  runs scripts/setup.sh, the set-up of a Linux machine
#                       (bash, with apt-get, dpkg-query and sudo faked by shell
#                       scripts beside links to the system's tools)
#   wine_renames_by_name  renames a file held open after another process
#                       renamed it away and put another file under its name:
#                       wine renames the entry under the name the handle was
#                       opened by (its server keeps no later name of the
#                       file), where Windows renames the file held
function(qent_windows_label program label cases)
  set_property(GLOBAL APPEND PROPERTY QENT_WINDOWS_LABELS_${program} "${label}=${cases}")
endfunction()

# The cases of the programs above that cannot run under wine (the labels'
# meanings are at the top of tests/WindowsSuite.cmake).
qent_windows_label(test_attitude_config posix_only "FileUtils.AFifoIsNoFileToReadAndNothingWaitsForIt")
qent_windows_label(test_attitude_config posix_only
                   "EnvironmentMgr.AKernelThatIsNotARegularFileIsRefusedBeforeTheToolkit")
qent_windows_label(test_attitude_toolkit posix_only "MetaKernel.AFifoIsNamedWithoutWaiting")
qent_windows_label(test_attitude_toolkit needs_linux_python "ToolkitVersion.OutsideReadersToolkitIsTheSameRelease")
qent_windows_label(test_outputfile posix_only
                   "OutputFileTest.AFileSizeLimitFailsTheWriteAndKeepsTheOldFile:OutputFileTest.AKilledWriterLeavesTheOldFileAndAPartialOne:OutputFileTest.AFolderWithoutWritePermissionGivesItsReason:OutputFileTest.APreviousOutputTheWriterMayNotWriteIsRefusedUntouched")
qent_windows_label(test_outputfile no_full_device
                   "Outputs/WriteFailureCases.*/FullDevice:Outputs/WriteFailureCases.*/LinkToAFullDevice:OutputFileTest.AHandedOutputOnADeviceIsCopiedIntoIt:OutputFileTest.OutputsCommittedTogetherAreAllWrittenOrNone:OutputFileTest.AHandedOutputThatFailsLastTakesTheRenamedOnesBack:OutputFileTest.DevicesAndFifosAreWrittenInPlace")
qent_windows_label(test_outputfile posix_only
                   "OutputFileTest.ALinkKeepsPointingAtTheReplacedFile:OutputFileTest.ALinkToAFileNotYetWrittenAndAChainOfLinksStayLinks:OutputFileTest.ALoopOfLinksFailsAsAPlainOpenDoes:OutputFileTest.AnEntryWrittenInPlaceReceivesNothingWhenARenameOfItsGroupFails")
qent_windows_label(test_yrk_global posix_only
                   "EngineOutputFile.ALinkIsFollowedAndARefusedWriteCountsOnce:EngineOutputFile.AKilledRunLeavesTheOldReportAndAPartialOne:EngineOutputFile.AFifoIsWrittenInPlace:FileUtilsTest.AFifoOrALinkToADeviceIsPassedOverAndNothingWaits")
qent_windows_label(test_yrk_global no_full_device
                   "EngineOutputFile.AFailedWriteFailsTheCloseAndKeepsTheOldFile:EngineOutputFailures.AWriteRefusedMidwayIsReportedOnceByTheStream")
qent_windows_label(test_interface_session posix_only
                   "SessionFileTest.OutputsThroughALinkToTheirFolderAreOneFileAndLetterCaseTellsNamesApart:FileUtilsTest.FifoIsRefusedWithoutBlocking")
# The kernels "/abs/l.tls" and "/abs/sa.bc", a path of the current drive on Windows.
qent_windows_label(test_interface_session linux_paths
                   "SessionFileTest.AttitudeSectionResolvesItsFilesOnRequest:SessionFileTest.OutputFilesAndCkParameters")
qent_windows_label(test_tools_kernels posix_only "KernelsProgramTest.ASetThatCannotBeWrittenWholeKeepsTheEarlierOne")
qent_windows_label(test_yrkng_core posix_only "FileUtils.AFifoIsNoFileAndNothingWaitsForIt")
qent_windows_label(test_platform_files wine_renames_by_name
                   "PlatformFiles.AFileSwappedOutFromUnderItsHeldNameIsTheOneRenamedOrNoneIs")
qent_windows_label(test_outputfile wine_renames_by_name
                   "SwappedTemporaryTest.AKilledGroupsNewFileSwappedForAnotherBeforeItsRenameIsNeverReplacedByTheOther")

if(QENT_WINDOWS_FULL_SUITE)
  include(WindowsSuite.cmake)
endif()

foreach(dir IN LISTS QENT_WINDOWS_TEST_DIRS)
  add_subdirectory(${dir})
endforeach()
include(ReachedParts.cmake)
qent_test_reached_parts()

# A program that ends by a fault fails under wine as it fails on Windows.
add_executable(qent_windows_fault_probe ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/windows_fault/Fault.cpp)
add_test(NAME a_fault_fails_the_windows_test
         COMMAND ${CMAKE_COMMAND} -DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR} -DPROGRAM=$<TARGET_FILE:qent_windows_fault_probe>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/windows_fault/CheckFaultFails.cmake)

# Outputs at the root of a drive in the long form ("\\?\Q:\name"), whose
# folder is the root itself, not the volume "\\?\Q:" that a path's parent
# gives. The drive is a link to a fresh folder of the build's, in a copy of
# the build's quiet wine prefix (the build's prefix as wine-init left it,
# before any test ran in it) that the cases run in alone
# (tests/fixtures/windows_drive_root), made before the cases and taken away
# after them. The copy sits beside the build's prefix, not in the tests'
# folder: its drive "z:" is a link to the machine's root.
set(drive_root_dir ${PROJECT_SOURCE_DIR}/tests/fixtures/windows_drive_root)
set(drive_root_args -DPREFIX=${PROJECT_BINARY_DIR}/drive_root_prefix -DSOURCE_PREFIX=${QENT_WINE_QUIET_PREFIX}
                    -DWINESERVER=${QENT_WINESERVER} -DLETTER=q -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/drive_root_q)
# The set-up, into a prefix and a folder of its own, beside a helper that
# makes and removes temporaries in the build's prefix all the while, as the
# tests running beside the drive cases do there: it holds whatever they do.
add_test(NAME a_drive_root_is_linked_beside_busy_tests
         COMMAND bash ${drive_root_dir}/CopyBesideBusyTests.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}/wineprefix
                 -DPREFIX=${PROJECT_BINARY_DIR}/drive_root_prefix_busy -DSOURCE_PREFIX=${QENT_WINE_QUIET_PREFIX}
                 -DWINESERVER=${QENT_WINESERVER} -DLETTER=q -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/drive_root_busy
                 -P ${drive_root_dir}/DriveLetter.cmake)
add_test(NAME a_drive_root_is_linked COMMAND ${CMAKE_COMMAND} ${drive_root_args} -P ${drive_root_dir}/DriveLetter.cmake)
add_test(NAME a_drive_root_is_unlinked COMMAND ${CMAKE_COMMAND} ${drive_root_args} -DACTION=unlink
                                               -P ${drive_root_dir}/DriveLetter.cmake)
set_tests_properties(a_drive_root_is_linked PROPERTIES FIXTURES_SETUP drive_root_q RESOURCE_LOCK drive_root_q)
set_tests_properties(a_drive_root_is_unlinked PROPERTIES FIXTURES_CLEANUP drive_root_q RESOURCE_LOCK drive_root_q)
# qent_windows_drive_root_test(<name> <program> WRITE <arguments> EXPECT <names> [PRINTED <text>])
function(qent_windows_drive_root_test name program)
  cmake_parse_arguments(ARG "" "PRINTED" "WRITE;EXPECT" ${ARGN})
  string(REPLACE ";" "$<SEMICOLON>" write "${ARG_WRITE}")
  string(REPLACE ";" "$<SEMICOLON>" expect "${ARG_EXPECT}")
  set(printed "")
  if(ARG_PRINTED)
    set(printed "-DPRINTED=${ARG_PRINTED}")
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${drive_root_args} -DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}
                                -DPROGRAM=$<TARGET_FILE:${program}> "-DWRITE=${write}" "-DEXPECT=${expect}" ${printed}
                                -P ${drive_root_dir}/CheckDriveRoot.cmake)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED drive_root_q RESOURCE_LOCK drive_root_q TIMEOUT 300)
endfunction()
# A written output and one the toolkit writes (handed), committed together.
qent_windows_drive_root_test(outputs_at_a_long_form_drive_root_land_in_the_root qent-test-group-writer
                             WRITE @ROOT@simulation_data.csv "@RUN@ table" handed:@ROOT@attitude.bc "@RUN@ kernel"
                             EXPECT "simulation_data.csv=@RUN@ table" "attitude.bc=@RUN@ kernel" qent-folder.lock)
qent_windows_drive_root_test(
  the_kernel_set_at_a_long_form_drive_root_lands_in_the_root qent-kernels WRITE @ROOT@ PRINTED @ROOT@qent_synthetic.tm
  EXPECT qent_synthetic.bsp qent_synthetic.tf qent_synthetic.tls qent_synthetic.tm qent_synthetic.tpc qent_synthetic.tsc
         qent_synthetic_attitude.bc qent-folder.lock)

add_test(NAME ctest_names_are_readable
         COMMAND ${CMAKE_COMMAND} -DTESTS_DIR=${CMAKE_CURRENT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestNames.cmake)
