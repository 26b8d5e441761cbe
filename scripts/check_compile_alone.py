"""Checks that every source compiles on its own, outside its unity batch.

  check_compile_alone.py BUILD_DIR JOBS

BUILD_DIR is a build folder configured with the unity build off
(-DCMAKE_UNITY_BUILD=OFF): its compile_commands.json holds one command per
source, with the flags that source is built with. Each source of the project
(the library, the test programs and their doubles) that follows another in
its unity batch is compiled with its command and -fsyntax-only: the compiler
reads, resolves and instantiates everything, so a source that leans on an
include or a `using namespace` an earlier file of its batch brought along
fails, and no object is generated, optimised or linked (the objects of the
real build are its unity batches'). The configuration lists those sources
(batched-later-sources.txt); the first of a batch, and the sources of the
targets compiled file by file (the host, the tools, the test support, the
fuzz harness), compile on their own in the build itself. Without the list
every source is checked. The files the build generates for the sources to
include are made first. A source several targets compile is checked once. Prints each failing source with the compiler's
messages and exits 1 if any failed.
"""

import concurrent.futures
import functools
import json
import os
import shlex
import shutil
import subprocess
import sys

# Options that name an output or produce one: a syntax check writes nothing.
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD"}
# GCC collects its garbage as its heap grows; a syntax check of one source
# stays within a few hundred megabytes, and collecting none saves some 5 % of
# the check's time (clang has no such parameters).
GCC_NO_COLLECTION = ["--param=ggc-min-expand=1000", "--param=ggc-min-heapsize=2097152"]


def syntax_command(entry):
    """The entry's compile command as a syntax check, without the cache launcher."""
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(arguments[0]) == "ccache":
        arguments = arguments[1:]
    command = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in DROPPED_WITH_VALUE:
            skip = True
        elif argument not in DROPPED:
            command.append(argument)
    return command + ["-fsyntax-only"] + (GCC_NO_COLLECTION if is_gcc(command[0]) else [])


@functools.lru_cache(maxsize=None)
def is_gcc(compiler):
    """Whether the compiler the command names is GCC (c++ may be either);
    "clang++" holds "g++" too."""
    name = os.path.basename(os.path.realpath(shutil.which(compiler) or compiler))
    return ("g++" in name or "gcc" in name) and "clang" not in name


def batched_later_sources(build_dir):
    """The sources that follow another in their unity batch (the configuration
    lists them, cmake/QentComponent.cmake), or None when it listed none."""
    path = os.path.join(build_dir, "batched-later-sources.txt")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as handle:
        return {os.path.realpath(line.strip()) for line in handle if line.strip()}


def checked_entries(build_dir, source_dir):
    """One entry per source of the project to check (the first one seen), in
    the database's order: the sources that follow another in their batch when
    the configuration lists them (the others compile on their own in the
    build), else all."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as handle:
        database = json.load(handle)
    later = batched_later_sources(build_dir)
    seen = set()
    entries = []
    for entry in database:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not path.startswith(source_dir + os.sep) or path in seen or (later is not None and path not in later):
            continue  # a generated file, a source already checked, or one the build compiles on its own
        seen.add(path)
        entries.append(entry)
    return entries


def make_generated_includes(build_dir):
    """Builds the files a custom command generates for the sources to include
    (a table the build writes), and nothing else."""
    listing = subprocess.run(["ninja", "-C", build_dir, "-t", "targets", "all"], stdout=subprocess.PIPE,
                             text=True, check=True).stdout
    generated = [line.split(": ")[0] for line in listing.splitlines()
                 if line.endswith(": CUSTOM_COMMAND") and line.split(": ")[0].endswith((".inc", ".h", ".hpp"))]
    if generated:
        subprocess.run(["ninja", "-C", build_dir, "--quiet"] + generated, check=True)


def check(entry):
    result = subprocess.run(syntax_command(entry), cwd=entry["directory"], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, check=False)
    return entry["file"], result.returncode, result.stdout


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    build_dir, jobs = argv[1], int(argv[2])
    source_dir = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    entries = checked_entries(build_dir, source_dir)
    if not entries:
        sys.stderr.write(f"check_compile_alone.py: no source in {build_dir}/compile_commands.json\n")
        return 1
    make_generated_includes(build_dir)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for source, code, output in pool.map(check, entries):
            if code != 0:
                failed.append(source)
                sys.stdout.write(f"{source} does not compile on its own:\n{output}\n")
    print(f"{len(entries) - len(failed)} of {len(entries)} sources compile on their own")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
