"""The check of the macOS test programs (check_macos_tests.py) tells a
build whose programs load what they link from the faults it is there to
catch: each case makes a small build folder of copies of the real one's
files (a test program, the library and the toolkit in bin/, the build's
rules, a library the tests open by name) with one fault, and expects the
check's failure naming it.

    check_macos_tests_test.py BUILD    (the folder check_macos_tests.py checked)
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_macos_build as build_check  # noqa: E402
import check_macos_tests as check  # noqa: E402

BUILD = None
PROGRAM = os.path.join("tests", "interface", "api", "test_interface_api")
# A library the loader's tests open by plain name.
PROBE = os.path.join("tests", "YRK", "YRKNG", "src", "Core", "plugins", "libqent_loader_probe.dylib")


class MacosTestsCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="macos-tests-check-")
        os.makedirs(os.path.join(self.folder, "bin"))
        for name in (build_check.LIBRARY, build_check.TOOLKIT):
            shutil.copy2(os.path.join(BUILD, "bin", name), os.path.join(self.folder, "bin"))
        os.makedirs(os.path.dirname(self.path(PROGRAM)))
        shutil.copy2(os.path.join(BUILD, PROGRAM), self.path(PROGRAM))
        # The program's run path names the real build's bin/: this folder's instead.
        real_bin = os.path.join(os.path.abspath(BUILD), "bin")
        build_check.run("llvm-install-name-tool", "-rpath", real_bin, self.path("bin"), self.path(PROGRAM))
        shutil.copy2(os.path.join(BUILD, "build.ninja"), self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def failures(self):
        return [failure for _, failure in check.checks(self.folder, build_check.sdk_headers(BUILD)) if failure]

    def test_the_copies_as_made_pass(self):
        self.assertEqual(self.failures(), [])

    def test_a_program_without_the_run_path_to_bin(self):
        build_check.run("llvm-install-name-tool", "-delete_rpath", self.path("bin"), self.path(PROGRAM))
        failures = self.failures()
        self.assertEqual(len(failures), 1, failures)
        self.assertIn(f"{PROGRAM} loads @rpath/libcspice.dylib, @rpath/libqent-if.dylib, which none of its run "
                      f"paths [{os.path.dirname(self.path(PROGRAM))}] holds", failures[0])

    def test_an_import_newer_than_the_oldest_macos(self):
        # pipe2 came with macOS 27: the program, for 11.0 on, taking it (in
        # place of a name of the same length it takes).
        with open(self.path(PROGRAM), "rb") as program:
            data = bytearray(program.read())
        data[:] = bytes(data).replace(b"\0_chdir\0", b"\0_pipe2\0")
        with open(self.path(PROGRAM), "wb") as program:
            program.write(data)
        self.assertIn(f"{PROGRAM} takes _pipe2 (macOS 27.0), newer than its oldest macOS 11.0", self.failures())

    def test_a_library_on_a_tests_library_path_named_as_the_engine_never_opens_it(self):
        plugins = self.path("plugins")
        os.makedirs(plugins)
        with open(self.path(os.path.join("tests", "CTestTestfile.cmake")), "w", encoding="utf-8") as ctest:
            ctest.write(f'set_tests_properties(x PROPERTIES ENVIRONMENT_MODIFICATION "LD_LIBRARY_PATH=set:{plugins}")\n')
        never = "which the engine, opening lib<name>.dylib, never opens"
        # As the engine opens it; as CMake names a MODULE library on Apple's
        # systems; without the prefix (the Windows form).
        for name, failures in (("libqent_loader_probe.dylib", []),
                               ("libqent_loader_probe.so", [f"plugins holds libqent_loader_probe.so, {never}"]),
                               ("qent_loader_probe.dylib", [f"plugins holds qent_loader_probe.dylib, {never}"])):
            shutil.copy2(os.path.join(BUILD, PROBE), os.path.join(plugins, name))
            self.assertEqual(self.failures(), failures, name)
            os.remove(os.path.join(plugins, name))

    def test_a_link_with_an_option_of_gnu_ld(self):
        with open(self.path("build.ninja"), "a", encoding="utf-8") as ninja:
            ninja.write("build tests/x/test_x: CXX_EXECUTABLE_LINKER__test_x_RelWithDebInfo x.o\n"
                        "  LINK_FLAGS = -Wl,-dead_strip -Wl,--dynamic-list=/work/x.list\n")
        self.assertEqual(self.failures(), ["--dynamic-list in the link of test_x"])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    BUILD = sys.argv.pop(1)
    unittest.main(verbosity=2)
