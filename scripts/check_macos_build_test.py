"""The check of the macOS build (check_macos_build.py) tells the files `make
macos` made from each fault it is there to catch: every case changes a copy
of the real files the way a faulty build would have made them (with LLVM's
own tools where they can, the minimum version by hand) and expects the
check's failure naming it; the files as they were pass. Beside it, the
build's arm64 compiler refuses an API of a later macOS.

    check_macos_build_test.py BIN [CASE...]   (BIN: the folder check_macos_build.py checked)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_macos_build as check  # noqa: E402

BIN = None
LC_SEGMENT_64, LC_BUILD_VERSION = 0x19, 0x32
# The linker's ad-hoc signatures hash pages of 4 KiB.
SIGNED_PAGE = 4096


def change_slice(path, arch, change):
    """The architecture's slice of `path` changed in place by `change`
    (called with the slice's bytes, a bytearray)."""
    thin = path + ".thin"
    check.run("llvm-lipo", path, "-thin", arch, "-output", thin)
    with open(thin, "rb") as slice_file:
        data = bytearray(slice_file.read())
    change(data)
    with open(thin, "wb") as slice_file:
        slice_file.write(data)
    check.run("llvm-lipo", path, "-replace", arch, thin, "-output", path)
    os.remove(thin)


def load_commands(data):
    """(command, offset) of each load command of a 64-bit Mach-O slice."""
    at = 32  # after a 64-bit Mach-O header
    for _ in range(struct.unpack_from("<I", data, 16)[0]):
        command, size = struct.unpack_from("<II", data, at)
        yield command, at
        at += size


def raise_minimum(path, arch, major, minor):
    """The architecture's LC_BUILD_VERSION names macOS major.minor as its oldest."""
    def change(data):
        for command, at in load_commands(data):
            if command == LC_BUILD_VERSION:
                struct.pack_into("<I", data, at + 12, major << 16 | minor << 8)
    change_slice(path, arch, change)


LC_DYLD_INFO_ONLY, LC_DYLD_EXPORTS_TRIE = 0x80000022, 0x80000033
EXPORT_SYMBOL_FLAGS_WEAK_DEFINITION = 0x04


def uleb128(data, at):
    """(value, the offset after it) of the ULEB128 number at `at`."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def mark_weak(path, arch, symbol):
    """The export `symbol` of the architecture's slice flagged as a weak
    definition in its exports trie, the way a linker writes an inline or
    template function's export."""
    def change(data):
        trie = None
        for command, at in load_commands(data):
            if command == LC_DYLD_INFO_ONLY:
                trie = struct.unpack_from("<I", data, at + 40)[0]
            elif command == LC_DYLD_EXPORTS_TRIE:
                trie = struct.unpack_from("<I", data, at + 8)[0]
        pending = [(trie, b"")]
        while pending:
            node, prefix = pending.pop()
            size, at = uleb128(data, node)
            if size and prefix == symbol.encode():
                assert data[at] < 0x80, "flags of one byte"
                data[at] |= EXPORT_SYMBOL_FLAGS_WEAK_DEFINITION
                return
            at += size
            children, at = data[at], at + 1
            for _ in range(children):
                end = data.index(0, at)
                edge, at = bytes(data[at:end]), end + 1
                child, at = uleb128(data, at)
                pending.append((trie + child, prefix + edge))
        raise AssertionError(f"no export {symbol}")
    change_slice(path, arch, change)


def text_offset(data):
    """Where the slice's __TEXT,__text section starts in it."""
    for command, at in load_commands(data):
        if command == LC_SEGMENT_64 and data[at + 8:at + 24].rstrip(b"\0") == b"__TEXT":
            for index in range(struct.unpack_from("<I", data, at + 64)[0]):
                section = at + 72 + 80 * index
                if data[section:section + 16].rstrip(b"\0") == b"__text":
                    return struct.unpack_from("<I", data, section + 48)[0]
    raise AssertionError("no __TEXT,__text section")


class MacosBuildCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="macos-check-")
        for name in check.FILES:
            shutil.copy2(os.path.join(BIN, name), self.folder)
        self.include = os.path.join(self.folder, "include")
        shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(BIN)), "headers", "include"), self.include)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def failures(self, sdk_headers=None):
        return [failure for _, failure in check.checks(self.folder, sdk_headers or check.sdk_headers(BIN), self.include)
                if failure]

    def expect_failure(self, *texts):
        failures = self.failures()
        for text in texts:
            self.assertTrue(any(text in failure for failure in failures), f"no failure names {text!r}: {failures}")

    def test_the_files_as_made_pass(self):
        self.assertEqual(self.failures(), [])

    def test_another_install_name(self):
        check.run("llvm-install-name-tool", "-id", "@rpath/libother.dylib", self.path(check.LIBRARY))
        self.expect_failure("libqent-if.dylib (arm64) is @rpath/libother.dylib",
                            "libqent-if.dylib (x86_64) is @rpath/libother.dylib")

    def test_a_run_path_of_the_build_machine(self):
        check.run("llvm-install-name-tool", "-add_rpath", "/work/build-macos/arm64/bin", self.path(check.LIBRARY))
        self.expect_failure("libqent-if.dylib (arm64) has the run paths [@loader_path, /work/build-macos/arm64/bin]")

    def test_a_run_path_of_the_build_machine_in_a_program_or_the_toolkit(self):
        for name in (check.HOST, check.TOOLKIT):
            check.run("llvm-install-name-tool", "-add_rpath", "/work/build-macos/x86_64/bin", self.path(name))
        for name in (check.HOST, check.TOOLKIT):
            self.expect_failure(f"{name} (x86_64) has the run paths [", "/work/build-macos/x86_64/bin], "
                                f"/work/build-macos/x86_64/bin a folder of the machine it was made on")

    def test_a_run_path_leading_out_of_the_folder_it_ships_in(self):
        climbing = "@loader_path/../../../../work/build-macos/arm64/bin"
        check.run("llvm-install-name-tool", "-add_rpath", climbing, self.path(check.LIBRARY))
        check.run("llvm-install-name-tool", "-add_rpath", "@executable_path/lib/../..", self.path(check.HOST))
        self.expect_failure(f"libqent-if.dylib (arm64) has the run paths [@loader_path, {climbing}], {climbing} "
                            "a folder outside the one @loader_path names",
                            "qent-host (x86_64) has the run paths [@loader_path, @executable_path/lib/../..], "
                            "@executable_path/lib/../.. a folder outside the one @executable_path names")
        # Below the folder is the folder's.
        shutil.copy2(os.path.join(BIN, check.LIBRARY), self.path(check.LIBRARY))
        shutil.copy2(os.path.join(BIN, check.HOST), self.path(check.HOST))
        check.run("llvm-install-name-tool", "-add_rpath", "@loader_path/./plugins/../lib", self.path(check.LIBRARY))
        self.assertFalse(any("run paths" in failure and "toolkit" not in failure for failure in self.failures()))

    def test_a_weak_export_of_a_program(self):
        # As zig's C++ runtime exports operator new from a program that does
        # not limit its exports.
        mark_weak(self.path(check.KERNELS), "x86_64", "__mh_execute_header")
        self.assertEqual(self.failures(), ["qent-kernels (x86_64) exports __mh_execute_header as weak definitions"])

    def test_a_stale_or_changed_header(self):
        stale = os.path.join(self.include, "YRK", "YRKNG", "src", "PluginApi", "IOldPluginApi.h")
        with open(stale, "w", encoding="utf-8") as header:
            header.write("#pragma once\n")
        with open(os.path.join(self.include, "interface", "api", "qent_api.h"), "a", encoding="utf-8") as header:
            header.write("// an earlier build's\n")
        os.remove(os.path.join(self.include, "YRK", "YRKNG", "src", "Core", "ILogger.h"))
        self.assertEqual(self.failures(), [
            "the installed headers lack YRK/YRKNG/src/Core/ILogger.h",
            "the installed headers hold YRK/YRKNG/src/PluginApi/IOldPluginApi.h, which interface/api/headers.txt "
            "does not list",
            "the installed interface/api/qent_api.h is not the tree's"])

    def test_a_weak_export(self):
        mark_weak(self.path(check.LIBRARY), "x86_64", "_MHReportFeedback")
        failures = self.failures()
        self.assertEqual(failures, ["libqent-if.dylib (x86_64) exports _MHReportFeedback as weak definitions"])

    def test_no_run_path(self):
        check.run("llvm-install-name-tool", "-delete_rpath", "@loader_path", self.path(check.KERNELS))
        self.expect_failure("qent-kernels (x86_64) has the run paths [], not @loader_path alone")

    def test_the_toolkit_by_a_path_of_its_own(self):
        check.run("llvm-install-name-tool", "-change", check.TOOLKIT_NAME, "/usr/local/lib/libcspice.dylib",
                  self.path(check.KERNELS))
        self.expect_failure("qent-kernels (arm64) loads /usr/lib/libSystem.B.dylib, /usr/local/lib/libcspice.dylib")

    def test_a_later_oldest_macos(self):
        raise_minimum(self.path(check.LIBRARY), "arm64", 12, 0)
        self.expect_failure("libqent-if.dylib (arm64) names macOS 12.0 as its oldest, not 11.0")
        self.assertFalse(any("(x86_64) names" in failure for failure in self.failures()))

    def test_one_architecture_missing(self):
        check.run("llvm-lipo", self.path(check.HOST), "-thin", "arm64", "-output", self.path(check.HOST))
        self.expect_failure("qent-host holds arm64")

    def test_exports_of_another_library(self):
        shutil.copy2(self.path(check.TOOLKIT), self.path(check.LIBRARY))
        self.expect_failure("libqent-if.dylib (arm64) lacks [_MDBHandlerDoCrossCheck", "and exports [_")

    def test_a_changed_byte_of_signed_code(self):
        # One instruction byte of the arm64 code, as a copy damaged after the
        # link would have it: macOS would kill the process at that page.
        changed = []

        def change(data):
            at = text_offset(data) + 5000
            data[at] ^= 0xFF
            changed.append(at)
        change_slice(self.path(check.LIBRARY), "arm64", change)
        self.expect_failure(f"libqent-if.dylib (arm64) code signature: the sha256 hash of page "
                            f"{changed[0] // SIGNED_PAGE} (of {SIGNED_PAGE} bytes) does not match the page")
        self.assertFalse(any(failure.startswith(("qent-", "libqent-if.dylib (x86_64)")) for failure in self.failures()))

    def test_an_unsigned_arm64_slice(self):
        def unsign(data):
            for command, at in load_commands(data):
                if command == check.LC_CODE_SIGNATURE:
                    struct.pack_into("<I", data, at, 0x7FFFFFF0)  # a command no reader knows
        change_slice(self.path(check.HOST), "arm64", unsign)
        self.expect_failure("qent-host (arm64) has no code signature")

    def test_an_import_newer_than_the_oldest_macos(self):
        # strchrnul came with macOS 15.4: the x86_64 slice, for 10.15 on,
        # taking it (in place of nanosleep, a name of the same length).
        def take_strchrnul(data):
            data[:] = bytes(data).replace(b"_nanosleep\0", b"_strchrnul\0")
        change_slice(self.path(check.LIBRARY), "x86_64", take_strchrnul)
        self.expect_failure("libqent-if.dylib (x86_64) takes _strchrnul (macOS 15.4), newer than its oldest macOS 10.15")
        self.assertFalse(any("(arm64) takes" in failure for failure in self.failures()))

    def test_the_sdk_headers_missing(self):
        failures = self.failures(os.path.join(self.folder, "none"))
        self.assertEqual(failures, [f"the SDK headers {os.path.join(self.folder, 'none')} are missing: "
                                    "no import's availability checked"])

    def test_a_toolkit_without_the_symbols_taken(self):
        shutil.copy2(self.path(check.LIBRARY), self.path(check.TOOLKIT))
        self.expect_failure("libqent-if.dylib (arm64) takes _", "from the toolkit, which libcspice.dylib does not export",
                            "libcspice.dylib (x86_64) is @rpath/libqent-if.dylib")


class MacosCompilers(unittest.TestCase):
    """The arm64 compiler of the build (BIN/../deps/bin) refuses what Apple's
    libc++ has only from a later macOS than the build's oldest, as a Mac's
    own clang does: std::to_chars of a double came with macOS 13.3, of an
    int with 10.15."""

    def compile(self, argument_type):
        compiler = os.path.join(os.path.dirname(os.path.abspath(BIN)), "deps", "bin", "arm64-clang++")
        with tempfile.TemporaryDirectory(prefix="macos-markup-") as folder:
            source = os.path.join(folder, "probe.cpp")
            with open(source, "w", encoding="utf-8") as probe:
                probe.write("#include <charconv>\n"
                            f"char* write(char* text, {argument_type} value) {{\n"
                            "  return std::to_chars(text, text + 32, value).ptr;\n}\n")
            return subprocess.run([compiler, "-std=c++17", "-c", source, "-o", os.path.join(folder, "probe.o")],
                                  capture_output=True, text=True)

    def test_an_api_of_a_later_macos_is_refused(self):
        refused = self.compile("double")
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("'to_chars' is unavailable: introduced in macOS 13.3", refused.stderr)
        accepted = self.compile("int")
        self.assertEqual(accepted.returncode, 0, accepted.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BIN = sys.argv.pop(1)
    unittest.main(verbosity=2)
