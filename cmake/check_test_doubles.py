"""Checks that no test double replaces a function of a unity batch.

Test programs put doubles in place of library functions: the program defines
the function itself, links first, and its definition is the one used
(cmake/QentComponent.cmake). A library file with such a function must stay
out of the unity batches (SKIP_UNITY_BUILD_INCLUSION): inside a batch, the
other files' calls to it are bound to the batch's own definition when the
batch is compiled, so the double would replace it for the test's calls only.
This refuses any symbol that a test program's own object and a batch object
both define, naming both.

  check_test_doubles.py BUILD_DIR
"""

import os
import subprocess
import sys


def defined_symbols(objects):
    """{symbol: object} for the strong definitions (code, data) of the objects."""
    found = {}
    if not objects:
        return found
    output = subprocess.run(["nm", "--defined-only", "--extern-only", "--print-file-name", *objects],
                            capture_output=True, text=True, check=True).stdout
    for line in output.splitlines():  # "<object>:<address> <kind> <symbol>"
        fields = line.split()
        if len(fields) == 3 and fields[1] in "TDBR":
            found.setdefault(fields[2], fields[0].rsplit(":", 1)[0])
    return found


def objects_under(root, wanted):
    paths = []
    for folder, _, files in os.walk(root):
        if wanted(os.path.relpath(folder, root)):
            paths += [os.path.join(folder, name) for name in files if name.endswith(".o")]
    return sorted(paths)


def main(argv):
    build = argv[1]
    # A component's batch objects: <component>/CMakeFiles/<target>.dir/unity/*.o.
    batches = objects_under(build, lambda folder: folder.endswith(os.sep + "unity") and "CMakeFiles" in folder
                            and not folder.startswith("tests" + os.sep))
    tests = objects_under(os.path.join(build, "tests"), lambda folder: "CMakeFiles" in folder)
    if not batches:
        print(f"No unity batch objects under {build}: every file is an object of its own")
        return 0
    in_batches = defined_symbols(batches)
    problems = [f"{location}: defines {symbol}, which {in_batches[symbol]} (a unity batch) defines too"
                for symbol, location in defined_symbols(tests).items() if symbol in in_batches]
    if problems:
        print("\n".join(sorted(problems)))
        print("A test double of a library function: set SKIP_UNITY_BUILD_INCLUSION on the library file "
              "that defines it (docs/DEVELOPING.md).")
        return 1
    print(f"{len(tests)} test objects, {len(batches)} batch objects: no double of a batch's function")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
