"""Checks the macOS build's files as Mach-O files, with LLVM's tools (Debian's
llvm-19: llvm-lipo, llvm-objdump, llvm-nm): nothing of them runs here.

    check_macos_build.py BIN [ARCH_BUILD...]

Given the architectures' build folders, each file of their bin/ is first
joined into one universal file in BIN (llvm-lipo). Then every file of
BIN is checked for each architecture:
  - it holds both architectures, each for the oldest macOS the build names
    (arm64 11.0, x86_64 10.15); the toolkit's own oldest is no later;
  - libqent-if.dylib: the install name @rpath/libqent-if.dylib, exactly the
    exports of interface/api/exports-macos.txt, the code of the subsystems
    of the macOS build alone (its symbol table), @loader_path among its run
    paths;
  - every run path leads into the folder the file ships in, where the
    others are: @loader_path or @executable_path, or a folder below it; a
    path of the machine it was made on, or one that climbs out of that
    folder (@loader_path/../../work/arm64/bin), is refused;
  - no file of the build's own exports a weak definition (the loader binds
    the weak references of every image of the process to the first image
    that exports one: a program's C++ runtime exports operator new and
    delete so unless its exports are limited);
  - the build's own files carry no debug map (its stabs name the objects
    of the machine it was made on, which no Mac has);
  - the libraries each file loads: the toolkit through @rpath and the system
    library, nothing else (the C++ runtime is linked in);
  - every symbol the library and the kernel tool take from the toolkit is one
    the wheel's libcspice.dylib of that architecture exports, and every other
    they take is bound to the system library;
  - libcspice.dylib keeps its install name @rpath/libcspice.dylib;
  - every arm64 slice of the build's own files carries a code signature
    (macOS runs no unsigned arm64 code), and in every signed slice each page
    hash of each code directory (SHA-256, SHA-1) is the hash of its page
    (macOS kills a process at the page whose hash does not match);
  - no symbol the build's own files take from the system is newer than the
    file's oldest macOS (LC_BUILD_VERSION): each symbol's first macOS is the
    one the availability annotations of the SDK headers the build compiles
    with (zig's, HEADERS) give; a symbol they annotate nowhere is taken as
    old as the system.
  - the headers a host and a plugin are given, installed into
    BIN/../headers/include, are exactly those interface/api/headers.txt
    lists, each as the tree has it (a header another build left there
    would let a host compile that the list no longer serves).
The SDK headers are zig's in the build's dependency folder, BIN/../deps
(scripts/setup-macos.sh), unless QENT_MACOS_SDK_HEADERS names a folder.
Prints each failure and the line "macos-check: N passed, M failed"; exits 1
on a failure.
"""
import functools
import hashlib
import os
import re
import struct
import subprocess
import sys

LLVM = os.environ.get("QENT_LLVM_BIN", "/usr/lib/llvm-19/bin")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARCHS = {"arm64": "11.0", "x86_64": "10.15"}
LIBRARY, TOOLKIT, HOST, KERNELS = "libqent-if.dylib", "libcspice.dylib", "qent-host", "qent-kernels"
FILES = (LIBRARY, TOOLKIT, HOST, KERNELS)
SYSTEM = "/usr/lib/libSystem.B.dylib"
TOOLKIT_NAME = "@rpath/libcspice.dylib"
# What each program and library may load.
LOADS = {LIBRARY: {TOOLKIT_NAME, SYSTEM}, KERNELS: {TOOLKIT_NAME, SYSTEM}, HOST: {SYSTEM}}
# A function of each part only the macOS build carries: the MDB handler's
# generators, the planning periods, the output CSV subscriber.
MACOS_CODE = ("MHGeneratePORG(", "MHGenerateEDF(", "yrkng::PlanningPeriods::loadPlanningPeriods(",
              "yrkng::FileSet::createFileSet(", "sims::OutputCSVSubscriber::onSimulationTimestep(")


# Where zig keeps the macOS C library's headers, below the dependency folder.
ZIG_SDK_HEADERS = os.path.join("zig", "ziglang", "lib", "libc", "include", "any-darwin-any")
# The build's own files: the toolkit's signature and imports are its wheel's.
OWN = (LIBRARY, HOST, KERNELS)
CPU_TYPES = {0x0100000C: "arm64", 0x01000007: "x86_64"}
FAT_MAGIC, MACHO_64_MAGIC = 0xCAFEBABE, 0xFEEDFACF
LC_CODE_SIGNATURE = 0x1D
SUPER_BLOB, CODE_DIRECTORY = 0xFADE0CC0, 0xFADE0C02
HASHES = {1: hashlib.sha1, 2: hashlib.sha256}


def run(tool, *arguments):
    done = subprocess.run([os.path.join(LLVM, tool), *arguments], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{tool} {' '.join(arguments)}: {done.stderr.strip()}")
    return done.stdout


def objdump(path, arch, *options):
    return run("llvm-objdump", "--macho", f"--arch={arch}", *options, path)


def architectures(path):
    return set(run("llvm-lipo", "-archs", path).split())


def version(text):
    return tuple(int(part) for part in text.split("."))


def minimum_version(path, arch):
    """The oldest macOS the architecture's code names (LC_BUILD_VERSION, or
    the older LC_VERSION_MIN_MACOSX)."""
    headers = objdump(path, arch, "--private-headers")
    found = re.search(r"cmd LC_BUILD_VERSION\n(?:.*\n)*?\s*minos (\S+)", headers) or \
        re.search(r"cmd LC_VERSION_MIN_MACOSX\n(?:.*\n)*?\s*version (\S+)", headers)
    return found.group(1) if found else None


def install_name(path, arch):
    lines = objdump(path, arch, "--dylib-id").splitlines()
    return lines[1].strip() if len(lines) > 1 else None


def loaded_libraries(path, arch):
    lines = objdump(path, arch, "--dylibs-used").splitlines()[1:]
    names = [re.sub(r" \(compatibility version.*\)$", "", line.strip()) for line in lines]
    own = install_name(path, arch) if path.endswith(".dylib") else None
    return {name for name in names if name and name != own}


def run_path_fault(entry):
    """Why the run path `entry` leads out of the folder its file ships in,
    or None: it must be @loader_path or @executable_path (the file's folder,
    the program's), or a folder below it."""
    base, _, rest = entry.partition("/")
    if base not in ("@loader_path", "@executable_path"):
        return "a folder of the machine it was made on" if not entry.startswith("@") else \
            "not a folder the loader knows"
    depth = 0
    for part in rest.split("/"):
        depth += -1 if part == ".." else 0 if part in ("", ".") else 1
        if depth < 0:
            return f"a folder outside the one {base} names"
    return None


def run_paths(path, arch):
    headers = objdump(path, arch, "--private-headers")
    return re.findall(r"cmd LC_RPATH\n\s*cmdsize \d+\n\s*path (.*) \(offset \d+\)", headers)


def debug_map(path, arch):
    """The objects the file's debug map names (its OSO stabs)."""
    lines = run("llvm-nm", f"--arch={arch}", "-a", path).splitlines()
    return [line.split(" OSO ", 1)[1] for line in lines if " OSO " in line]


def export_flags(path, arch):
    """{exported name: its flags as llvm-objdump prints them ("weak_def",
    "per-thread", ...; "" for a plain definition)}."""
    found = {}
    for line in objdump(path, arch, "--exports-trie").splitlines():
        entry = re.match(r"\s*0x[0-9A-Fa-f]+\s+(\S+)(?:\s+\[([^]]*)\])?", line)
        if entry:
            found[entry.group(1)] = entry.group(2) or ""
    return found


def exports(path, arch):
    return set(export_flags(path, arch))


def imports(path, arch):
    """Each symbol the file takes from elsewhere, with where it is bound
    ("libcspice", "libSystem", or how it is looked up otherwise)."""
    taken = {}
    for line in run("llvm-nm", f"--arch={arch}", "-u", "-m", path).splitlines():
        found = re.match(r"\s*\(undefined\) (?:weak )?external (\S+)(?: \((.*)\))?", line)
        if found:
            where = found.group(2) or "no library"
            taken[found.group(1)] = where[len("from "):] if where.startswith("from ") else where
    return taken


def symbol_table(path, arch):
    return run("llvm-nm", f"--arch={arch}", "-C", path)


def expected_exports():
    with open(os.path.join(ROOT, "interface", "api", "exports-macos.txt"), encoding="utf-8") as listed:
        return {"_" + name.strip() for name in listed if name.strip()}


def slices(path):
    """{architecture: the slice's bytes} of a universal or thin Mach-O file."""
    with open(path, "rb") as file:
        data = file.read()
    if struct.unpack_from(">I", data)[0] != FAT_MAGIC:
        return {CPU_TYPES.get(struct.unpack_from("<I", data, 4)[0], "unknown"): data}
    held = {}
    for index in range(struct.unpack_from(">I", data, 4)[0]):
        cpu, _, offset, size, _ = struct.unpack_from(">iiIII", data, 8 + 20 * index)
        held[CPU_TYPES.get(cpu & 0xFFFFFFFF, str(cpu))] = data[offset:offset + size]
    return held


def code_signature(data):
    """(offset, size) of the slice's signature (LC_CODE_SIGNATURE), or None."""
    if struct.unpack_from("<I", data)[0] != MACHO_64_MAGIC:
        return None
    at = 32
    for _ in range(struct.unpack_from("<I", data, 16)[0]):
        command, size = struct.unpack_from("<II", data, at)
        if command == LC_CODE_SIGNATURE:
            return struct.unpack_from("<II", data, at + 8)
        at += size
    return None


def signature_faults(data):
    """What is wrong with the slice's code signature: no signature (None
    returned), or each code directory's pages whose hash does not match
    (an empty list when all do)."""
    found = code_signature(data)
    if found is None:
        return None
    offset, size = found
    blob = data[offset:offset + size]
    if len(blob) < 12 or struct.unpack_from(">I", blob)[0] != SUPER_BLOB:
        return ["its signature is no signature blob"]
    faults, directories = [], 0
    for index in range(struct.unpack_from(">I", blob, 8)[0]):
        _, at = struct.unpack_from(">II", blob, 12 + 8 * index)
        if struct.unpack_from(">I", blob, at)[0] != CODE_DIRECTORY:
            continue
        directories += 1
        (hash_offset, _, _, code_slots, code_limit, hash_size, hash_type, _,
         page_shift) = struct.unpack_from(">IIIIIBBBB", blob, at + 16)
        if hash_type not in HASHES:
            faults.append(f"a code directory of unknown hash type {hash_type}")
            continue
        if code_limit != offset:
            faults.append(f"its code directory covers {code_limit} bytes, not the {offset} before the signature")
        page = 1 << page_shift if page_shift else code_limit
        wrong = []
        for slot in range(code_slots):
            start = at + hash_offset + slot * hash_size
            content = data[slot * page:min((slot + 1) * page, code_limit)]
            if HASHES[hash_type](content).digest()[:hash_size] != blob[start:start + hash_size]:
                wrong.append(slot)
        if code_slots * page < code_limit:
            faults.append(f"its code directory hashes {code_slots} pages of {page} bytes, fewer than its code")
        if wrong:
            faults.append(f"the {HASHES[hash_type]().name} hash of page {', '.join(map(str, wrong[:5]))}"
                          f"{' ...' if len(wrong) > 5 else ''} (of {page} bytes) does not match the page")
    return faults if directories else ["its signature holds no code directory"]


AVAILABILITY = (
    re.compile(r"\b__OSX_AVAILABLE\(\s*([0-9.]+)\s*\)"),
    re.compile(r"\b__OSX_AVAILABLE_(?:STARTING|BUT_DEPRECATED(?:_MSG)?)\(\s*__MAC_([0-9_]+)\b"),
    re.compile(r"\b(?:__)?API_(?:AVAILABLE|DEPRECATED(?:_WITH_REPLACEMENT)?)\((?:[^()]|\([^()]*\))*?\bmacosx?\(\s*([0-9.]+)"),
)
COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)
OBJECT_MACRO = re.compile(r"^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)[ \t]+(.*)$", re.M)
# An annotation's call (`__OSX_AVAILABLE(10.12)`, `_LIBC_SIZE(__len)`), its
# arguments nested two deep; then the first other name called is the one
# declared.
MACRO_CALL = re.compile(r"\b[A-Z_][A-Z0-9_]*\s*\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)")
CALLED_NAME = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")


def first_macos(text):
    """The first macOS version an availability annotation of `text` names."""
    for pattern in AVAILABILITY:
        found = pattern.search(text)
        if found:
            return version(found.group(1).replace("_", "."))
    return None


@functools.lru_cache(maxsize=None)
def header_availability(folder):
    """{function: the first macOS that has it} from the availability
    annotations of the headers below `folder`: each declaration (the text
    between two of ";", "{", "}", its preprocessor lines left out) that
    carries one, written out or through an object-like macro
    (`__CLOCK_AVAILABILITY`), gives the name its first call-like name that
    is no macro's. The earliest version wins where two headers differ."""
    texts = []
    for base, folders, names in os.walk(folder):
        folders.sort()
        for name in sorted(names):
            if name.endswith(".h"):
                with open(os.path.join(base, name), encoding="utf-8", errors="replace") as header:
                    texts.append(COMMENT.sub(" ", header.read()).replace("\\\n", " "))
    macros = {}
    for text in texts:
        for name, body in OBJECT_MACRO.findall(text):
            if first_macos(body) and name not in macros:
                macros[name] = body
    by_macro = re.compile(r"\b(" + "|".join(map(re.escape, macros)) + r")\b") if macros else None
    found = {}
    for text in texts:
        text = "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("#"))
        if by_macro:
            text = by_macro.sub(lambda used: macros[used.group(1)], text)
        for declaration in re.split(r"[;{}]", text):
            since = first_macos(declaration)
            if since is None:
                continue
            names = [name for name in CALLED_NAME.findall(MACRO_CALL.sub(" ", declaration))
                     if not name.startswith("__") and not re.fullmatch(r"[A-Z0-9_]+", name)]
            if names and (names[0] not in found or since < found[names[0]]):
                found[names[0]] = since
    return found


def sdk_headers(folder):
    return os.environ.get("QENT_MACOS_SDK_HEADERS") or \
        os.path.join(os.path.dirname(os.path.abspath(folder)), "deps", ZIG_SDK_HEADERS)


def too_new(taken, available, oldest):
    """The system's symbols of `taken` (Mach-O names: "_strchrnul",
    "_fopen$DARWIN_EXTSN") that first came in a macOS after `oldest`."""
    late = []
    for symbol, where in sorted(taken.items()):
        name = symbol[1:].split("$")[0]
        if where == "libSystem" and name in available and available[name] > version(oldest):
            late.append(f"{symbol} (macOS {'.'.join(map(str, available[name]))})")
    return late


def listed_headers():
    """The headers a macOS host is given: every line of headers.txt, those
    marked for Apple's systems too."""
    with open(os.path.join(ROOT, "interface", "api", "headers.txt"), encoding="utf-8") as listed:
        return {re.sub(r"^apple ", "", line.strip()) for line in listed if line.strip()}


def header_faults(include):
    """What differs between the include folder `include` and the listed
    headers as the tree has them: each one missing, changed or not listed."""
    if not os.path.isdir(include):
        return [f"the installed headers {include} are missing"]
    found = set()
    for base, _, names in os.walk(include):
        found |= {os.path.relpath(os.path.join(base, name), include).replace(os.sep, "/") for name in names}
    wanted = listed_headers()
    faults = [f"the installed headers lack {name}" for name in sorted(wanted - found)]
    faults += [f"the installed headers hold {name}, which interface/api/headers.txt does not list"
               for name in sorted(found - wanted)]
    for name in sorted(found & wanted):
        with open(os.path.join(include, name), "rb") as installed, open(os.path.join(ROOT, name), "rb") as tree:
            if installed.read() != tree.read():
                faults.append(f"the installed {name} is not the tree's")
    return faults


def checks(folder, headers=None, installed_headers=None):
    """(what was checked, the failure or None) for every check of the files
    in `folder`, the imports against the SDK headers in `headers` (by
    default sdk_headers(folder)), the headers installed in the include
    folder `installed_headers` (by default BIN/../headers/include)."""
    results = []

    def check(what, failure):
        results.append((what, failure))

    paths = {name: os.path.join(folder, name) for name in FILES}
    for name, path in paths.items():
        if not os.path.isfile(path):
            check(f"{name} is there", f"{path} is missing")
            continue
        held = architectures(path)
        check(f"{name} holds {' and '.join(ARCHS)}",
              None if held == set(ARCHS) else f"{name} holds {' '.join(sorted(held)) or 'nothing'}")
    present = {name for name, path in paths.items() if os.path.isfile(path) and set(ARCHS) <= architectures(path)}

    for arch, oldest in ARCHS.items():
        for name in present:
            found = minimum_version(paths[name], arch)
            ok = found is not None and (version(found) <= version(oldest) if name == TOOLKIT else found == oldest)
            check(f"{name} ({arch}) runs on macOS {oldest}",
                  None if ok else f"{name} ({arch}) names macOS {found} as its oldest, not {oldest}")
        for name in present & set(LOADS):
            loaded = loaded_libraries(paths[name], arch)
            check(f"{name} ({arch}) loads {', '.join(sorted(LOADS[name]))} alone",
                  None if loaded == LOADS[name] else
                  f"{name} ({arch}) loads {', '.join(sorted(loaded))}, not {', '.join(sorted(LOADS[name]))}")
        # Every run path leads into the folder the files ship in: on a Mac
        # the loader would look anywhere else first (a folder of this
        # machine's, reached from wherever the file is copied to, tells of
        # the machine and may hold another library of the name).
        for name in sorted(present):
            paths_run = run_paths(paths[name], arch)
            foreign = [(entry, run_path_fault(entry)) for entry in paths_run if run_path_fault(entry)]
            check(f"{name} ({arch}) has no run path out of the folder it ships in",
                  None if not foreign else f"{name} ({arch}) has the run paths [{', '.join(paths_run)}], "
                                           f"{foreign[0][0]} {foreign[0][1]}")
            if TOOLKIT_NAME in LOADS.get(name, ()):
                check(f"{name} ({arch}) finds the toolkit beside it",
                      None if "@loader_path" in paths_run and not foreign else
                      f"{name} ({arch}) has the run paths [{', '.join(paths_run)}], not @loader_path alone")
        for name in sorted(present - {TOOLKIT}):
            named = debug_map(paths[name], arch)
            check(f"{name} ({arch}) names no object of the machine it was made on",
                  None if not named else f"{name} ({arch}) has a debug map of {len(named)} objects, {named[0]} first")
        if TOOLKIT in present:
            toolkit = exports(paths[TOOLKIT], arch)
            name_of_toolkit = install_name(paths[TOOLKIT], arch)
            check(f"{TOOLKIT} ({arch}) is {TOOLKIT_NAME}",
                  None if name_of_toolkit == TOOLKIT_NAME else f"{TOOLKIT} ({arch}) is {name_of_toolkit}")
            for name in present & {LIBRARY, KERNELS}:
                taken = imports(paths[name], arch)
                missing = sorted(symbol for symbol, where in taken.items()
                                 if where == "libcspice" and symbol not in toolkit)
                elsewhere = sorted(f"{symbol} ({where})" for symbol, where in taken.items()
                                   if where not in ("libcspice", "libSystem"))
                check(f"{name} ({arch}) takes from the toolkit only what it exports",
                      None if not missing else f"{name} ({arch}) takes {', '.join(missing[:10])} from the toolkit,"
                                               f" which {TOOLKIT} does not export")
                check(f"{name} ({arch}) takes every other symbol from the system library",
                      None if not elsewhere else f"{name} ({arch}) takes {', '.join(elsewhere[:10])}")
        # A weak definition may be replaced by another image's of the same
        # name that the process loaded first, and the loader binds the weak
        # references of every other image to it: each export is the file's
        # own, and a program exports none of its runtime's.
        for name in sorted(present & set(OWN)):
            weak = sorted(symbol for symbol, flags in export_flags(paths[name], arch).items() if "weak_def" in flags)
            check(f"{name} ({arch}) exports no weak definition",
                  None if not weak else f"{name} ({arch}) exports {', '.join(weak[:10])} as weak definitions")
        if LIBRARY in present:
            library = paths[LIBRARY]
            own = install_name(library, arch)
            check(f"{LIBRARY} ({arch}) is @rpath/{LIBRARY}",
                  None if own == f"@rpath/{LIBRARY}" else f"{LIBRARY} ({arch}) is {own}")
            wanted, found = expected_exports(), exports(library, arch)
            check(f"{LIBRARY} ({arch}) exports the {len(wanted)} functions of the macOS build alone",
                  None if found == wanted else
                  f"{LIBRARY} ({arch}) lacks [{', '.join(sorted(wanted - found))}] and exports "
                  f"[{', '.join(sorted(found - wanted)[:10])}]{' ...' if len(found - wanted) > 10 else ''}")
            table = symbol_table(library, arch)
            lacking = [function for function in MACOS_CODE if " " + function not in table]
            check(f"{LIBRARY} ({arch}) holds the code of the macOS build's own subsystems",
                  None if not lacking else f"{LIBRARY} ({arch}) lacks {', '.join(lacking)}...")
    for name in present & set(OWN):
        for arch, data in sorted(slices(paths[name]).items()):
            faults = signature_faults(data)
            if faults is None:
                check(f"{name} ({arch}) is signed", f"{name} ({arch}) has no code signature" if arch == "arm64" else None)
                continue
            check(f"{name} ({arch}) matches its code signature",
                  f"{name} ({arch}) code signature: {'; '.join(faults)}" if faults else None)

    installed = installed_headers or os.path.join(os.path.dirname(os.path.abspath(folder)), "headers", "include")
    for failure in header_faults(installed) or [None]:
        check("the installed headers are the listed ones", failure)

    headers = headers or sdk_headers(folder)
    if not os.path.isdir(headers):
        check("the SDK headers are there", f"the SDK headers {headers} are missing: no import's availability checked")
        return results
    available = header_availability(headers)
    for arch, oldest in ARCHS.items():
        for name in present & set(OWN):
            found = minimum_version(paths[name], arch) or oldest
            late = too_new(imports(paths[name], arch), available, found)
            check(f"{name} ({arch}) takes nothing newer than macOS {found}",
                  f"{name} ({arch}) takes {', '.join(late[:10])}, newer than its oldest macOS {found}" if late else None)
    return results


def join(folder, builds):
    os.makedirs(folder, exist_ok=True)
    for name in FILES:
        slices = [os.path.join(build, "bin", name) for build in builds]
        target = os.path.join(folder, name)
        run("llvm-lipo", "-create", *slices, "-output", target + ".part")
        os.replace(target + ".part", target)


def main(arguments):
    if not arguments:
        sys.exit(__doc__)
    folder, builds = arguments[0], arguments[1:]
    if builds:
        join(folder, builds)
    return report(checks(folder), "macos-check")


def report(results, name):
    """Prints each failure of `results` and the count; the exit status."""
    failed = [failure for _, failure in results if failure]
    for failure in failed:
        print(f"{name}: {failure}")
    print(f"{name}: {len(results) - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
