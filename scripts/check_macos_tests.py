"""Checks the test programs of a macOS build (`make macos-tests`) as a Mac
would load them, with LLVM's tools: nothing of them runs here.

    check_macos_tests.py BUILD

  - no link of the build (BUILD/build.ninja) passes the linker an option of
    GNU ld's ("-Wl,--dynamic-list=...", "-Wl,--gc-sections", "-Wl,--wrap=..."):
    Apple's linker refuses every one;
  - every program of the build (each Mach-O executable below BUILD, the
    dependency folders left out) finds each library it loads through @rpath
    in a folder of its run paths (@loader_path and @executable_path being
    its own folder): there the loader looks, and a test program that cannot
    load what it links fails before its first case;
  - every library in a folder that a test's LD_LIBRARY_PATH names (the
    plugins the tests open by plain name, the CTest files below BUILD) is
    named lib<name>.dylib, the file the engine opens for <name> on a Mac:
    a library of another name there is never opened, and its tests fail;
  - no program takes a symbol of the system newer than its oldest macOS
    (the SDK headers' availability, as check_macos_build.py reads it, from
    the headers beside BUILD's folder): the loader would leave it unbound
    on an older Mac.
Prints each failure and the line "macos-tests-check: N passed, M failed";
exits 1 on a failure.
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_macos_build as check  # noqa: E402

GNU_LINK_OPTION = re.compile(r"-Wl,(--[A-Za-z][-A-Za-z]*)")
# A test's library path as CTest's files hold it (ENVIRONMENT_MODIFICATION's
# "set:" form or ENVIRONMENT's plain one), up to the end of the value.
LIBRARY_PATH = re.compile(r"LD_LIBRARY_PATH=(?:set:)?([^\];\"\s]+)")
MH_EXECUTE, MH_DYLIB, MH_BUNDLE = 2, 6, 8
LEFT_OUT = {"deps", "CMakeFiles", "googletest"}


def gnu_link_options(build):
    """{option: the targets whose link passes it} from build.ninja's links."""
    found = {}
    target = None
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as ninja:
        for line in ninja:
            if line.startswith("build ") and "_LINKER__" in line:
                target = line.split(":")[0][len("build "):].strip()
            elif line.startswith("  LINK_FLAGS") or line.startswith("  LINK_LIBRARIES"):
                for option in GNU_LINK_OPTION.findall(line):
                    found.setdefault(option, set()).add(os.path.basename(target or "?"))
    return found


def file_type(path):
    """The Mach-O file type of a thin 64-bit file (MH_EXECUTE, MH_DYLIB, ...), or None."""
    if os.path.islink(path) or not os.path.isfile(path):
        return None
    with open(path, "rb") as file:
        head = file.read(16)
    if len(head) == 16 and struct.unpack_from("<I", head)[0] == check.MACHO_64_MAGIC:
        return struct.unpack_from("<I", head, 12)[0]
    return None


def programs(build):
    """Every Mach-O executable below `build`, the dependency folders left out."""
    for base, folders, names in os.walk(build):
        folders[:] = sorted(folder for folder in folders if folder not in LEFT_OUT)
        for name in sorted(names):
            if file_type(os.path.join(base, name)) == MH_EXECUTE:
                yield os.path.join(base, name)


def library_path_folders(build):
    """The folders below `build` that the tests' LD_LIBRARY_PATH names in
    the CTest files below it."""
    found = set()
    root = os.path.abspath(build)
    for base, folders, names in os.walk(build):
        folders[:] = sorted(folder for folder in folders if folder not in LEFT_OUT)
        for name in names:
            if name.endswith(".cmake"):
                with open(os.path.join(base, name), encoding="utf-8", errors="replace") as ctest:
                    for value in LIBRARY_PATH.findall(ctest.read()):
                        found.update(folder for folder in value.split(":")
                                     if os.path.abspath(folder).startswith(root + os.sep))
    return sorted(found)


def misnamed_libraries(folder):
    """The Mach-O libraries in `folder` not named lib<name>.dylib."""
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return [name for name in names if file_type(os.path.join(folder, name)) in (MH_DYLIB, MH_BUNDLE)
            and not (name.startswith("lib") and name.endswith(".dylib"))]


def architecture(program):
    return "arm64" if "arm64" in check.architectures(program) else "x86_64"


def unreachable(program):
    """The @rpath libraries `program` loads that no folder of its run paths holds."""
    arch = architecture(program)
    folder = os.path.dirname(program)
    paths = [re.sub(r"^@(loader|executable)_path", folder, entry) for entry in check.run_paths(program, arch)]
    missing = []
    for library in sorted(check.loaded_libraries(program, arch)):
        if library.startswith("@rpath/") and \
                not any(os.path.isfile(os.path.join(path, library[len("@rpath/"):])) for path in paths):
            missing.append(library)
    return missing, paths


def checks(build, headers=None):
    """Every check of the build folder `build`, the imports against the SDK
    headers in `headers` (by default those beside the build's folder)."""
    headers = headers or check.sdk_headers(build)
    available = check.header_availability(headers) if os.path.isdir(headers) else None
    results = [("the SDK headers are there",
                None if available is not None else f"the SDK headers {headers} are missing")]
    options = gnu_link_options(build)
    results.append(("no link passes an option of GNU ld's",
                    "; ".join(f"{option} in the link of {', '.join(sorted(targets)[:5])}"
                              for option, targets in sorted(options.items())) or None))
    for folder in library_path_folders(build):
        misnamed = misnamed_libraries(folder)
        name = os.path.relpath(folder, build)
        results.append((f"{name} holds its libraries as the engine opens them",
                        f"{name} holds {', '.join(misnamed)}, which the engine, opening lib<name>.dylib, "
                        f"never opens" if misnamed else None))
    found = list(programs(build))
    results.append(("the build holds its programs", None if found else f"no Mach-O program below {build}"))
    for program in found:
        missing, paths = unreachable(program)
        name = os.path.relpath(program, build)
        results.append((f"{name} finds what it loads",
                        f"{name} loads {', '.join(missing)}, which none of its run paths "
                        f"[{', '.join(paths)}] holds" if missing else None))
        if available is not None:
            arch = architecture(program)
            oldest = check.minimum_version(program, arch) or check.ARCHS[arch]
            late = check.too_new(check.imports(program, arch), available, oldest)
            results.append((f"{name} takes nothing newer than macOS {oldest}",
                            f"{name} takes {', '.join(late[:10])}, newer than its oldest macOS {oldest}"
                            if late else None))
    return results


def main(arguments):
    if len(arguments) != 1:
        sys.exit(__doc__)
    return check.report(checks(arguments[0]), "macos-tests-check")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
