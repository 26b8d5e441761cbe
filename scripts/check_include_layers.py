"""Checks that the includes between the project's folders run one way.

  check_include_layers.py ROOT [--table TABLE.json]

The project's code is cut into layers twice over: the top-level folders
(platform at the bottom, the host and the tools on top) and, inside each
component, its folders (the attitude module's model at the bottom of the
module, its facade on top). LAYERS below declares both, lowest first; each
entry of a component is one layer, a list of folders side by side. A file may
include a file of its own folder or of a folder in a LOWER layer of the same
component, and, across components, a file of a lower top-level layer. An
include of a folder side by side, of a higher layer, or of a folder the table
does not place is refused, so the include graph between the folders of each
component cannot hold a circle. Includes are read as the code writes them,
from the project root (`#include "attitude/model/AttitudeProfile.h"`);
headers of other libraries are not the project's and are not read.

TOLERATED lists, with the reason, the upward includes the code still has and
is to lose; one that appears and is not listed fails, and so does a listed
one the code no longer has, so the list stays true. Prints every refused
include as FILE:LINE and exits 1 when there is one. TABLE.json, with the keys
"layers" and "tolerated" in the form below, replaces both tables (the check's
own tests run it so over a small tree).
"""

import json
import os
import re
import sys

# Component (a folder, "" for the top level) -> its layers, lowest first.
LAYERS = {
    "": [
        ["platform", "fdmath", "text"],
        ["inputfile"],
        ["outputfile"],
        ["attitude", "YRK"],
        ["interface"],
        ["host", "tools"],
    ],
    "attitude": [
        ["toolkit", "extevents"],
        ["config"],
        ["model"],
        ["spice"],
        ["pointing"],
        ["generation"],
        ["timeline"],
        ["xml"],
        ["events"],
        ["hix"],
    ],
    "interface": [
        ["time"],
        ["reporting"],
        ["session"],
        ["engines/interfaces"],
        ["engines/attitude", "engines/environment", "engines/experiment"],
        ["planmanager"],
        ["outputs"],
        ["api"],
    ],
    "YRK/YRKNG/src": [
        ["Core"],
        ["Common", "PluginApi"],
        ["Events"],
        ["Parsers"],
        ["OutputWriters"],
        ["CommandGeneration"],
        ["PluginApiImpl", "PlanningPeriods"],
    ],
    "YRK/YRK/SOURCE": [
        ["YRK_GLOBAL"],
        ["CONFIG_READER"],
        ["DESCRIPTION_READER"],
        ["INPUT_READER"],
        ["POINTING_HANDLER"],
        ["EVENT_HANDLER"],
        ["TIMELINE_EXECUTOR"],
        ["OUTPUT_WRITER"],
        ["MDB_HANDLER"],
    ],
    "fdmath": [["."]],
    "YRK": [["YRK/SOURCE"], ["YRKNG/src"]],
}

# (component, from folder, to folder) -> why that arrow still runs up. It is
# empty: what the lower modules of the procedural engine ask of the
# descriptions, of the pointing handler and of the event handler, and the
# event file the output writer fills, are registered by the higher module.
TOLERATED = {}

SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Folders of the tree that hold no layer of the library's code.
NOT_CODE = {"tests", "docs", "cmake", "scripts", "examples", "build"}


def common_component(a, b, layers):
    """The deepest component holding both folders."""
    for component in sorted(layers, key=len, reverse=True):
        if all(component == "" or path == component or path.startswith(component + "/") for path in (a, b)):
            return component
    return None


def place_in(path, component, layers):
    prefix = component + "/" if component else ""
    if component and path != component and not path.startswith(prefix):
        return None
    inner = path[len(prefix):] if component else path
    found = None
    for rank, folders in enumerate(layers[component]):
        for folder in folders:
            if (folder == "." and inner == "") or (folder != "." and (inner == folder or inner.startswith(folder + "/"))):
                if found is None or len(folder) > len(found[0]):
                    found = (folder, rank)
    return found


def code_files(root):
    for top in sorted(os.listdir(root)):
        if top in NOT_CODE or top.startswith((".", "build")) or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.join(folder, name)


def check(root, layers, tolerated):
    faults = []
    seen = set()
    for path in code_files(root):
        relative = os.path.relpath(path, root).replace(os.sep, "/")
        here = os.path.dirname(relative)
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                target = os.path.dirname(match.group(1))
                if not os.path.isdir(os.path.join(root, target)) or target == here:
                    continue
                component = common_component(here, target, layers)
                where = f"{relative}:{number}: includes {match.group(1)}"
                name = component or "the top level"
                if component is None:
                    faults.append(f"{where}, but no component holds both folders")
                    continue
                mine = place_in(here, component, layers)
                theirs = place_in(target, component, layers)
                unplaced = [folder for folder, found in ((here, mine), (target, theirs)) if found is None]
                if unplaced:
                    faults.append(f"{where}, but the layers of {name} do not place {' or '.join(unplaced)}")
                    continue
                (mine, my_rank), (theirs, their_rank) = mine, theirs
                if mine == theirs:
                    continue
                if their_rank < my_rank:
                    continue
                key = (component, mine, theirs)
                if key in tolerated:
                    seen.add(key)
                    continue
                if their_rank == my_rank:
                    faults.append(f"{where}: {mine} and {theirs} lie side by side in {name}")
                else:
                    faults.append(f"{where}: {theirs} lies above {mine} in {name}")
    for key in sorted(set(tolerated) - seen):
        faults.append(f"{key[0] or 'the top level'}: {key[1]} no longer includes {key[2]}: strike the arrow from the tolerated list")
    return faults


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--table"):
        print(__doc__, file=sys.stderr)
        return 2
    layers, tolerated = LAYERS, TOLERATED
    if len(argv) == 4:
        with open(argv[3], encoding="utf-8") as table:
            given = json.load(table)
        layers = given["layers"]
        tolerated = {tuple(arrow): "" for arrow in given.get("tolerated", [])}
    faults = check(argv[1], layers, tolerated)
    for fault in faults:
        print(fault)
    if faults:
        print(f"include layers: {len(faults)} refused")
        return 1
    print("include layers: every include runs down its layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
