#!/usr/bin/env python3
"""Reads the kernels, JSON and XML outputs of two demo runs back with readers
that are not the project's own, and compares what they read.

usage: read_back_demo_outputs.py <expected folder> <actual folder> <kernel set folder>

Each such file of the expected folder and of its subfolder "kernels" (the
kernel tool's set; other subfolders are compared on their own) must exist in
the actual one and read the same there:
  *.bc    attitude kernels, read with the toolkit (spiceypy): the same
          segments (object, reference frame, data type, angular rates, time
          span), the same coverage of each object, and the same attitude at
          SAMPLES instants spread over that coverage, both ends of each of its
          intervals included: quaternions to 1e-9, angular rates to 1e-9
          relative. The frames and clock kernels of the kernel set folder
          (*.tf, *.tsc, *.tls) name the reference frames and date the instants.
  *.bsp   ephemerides, read the same way: the same segments (object, centre,
          frame, data type, time span) and coverage, and the same state of
          each object from its centre at SAMPLES instants of its coverage:
          position and velocity to 1e-9 of their length.
          An object the expected kernel gives no data for at any of its
          instants is a difference too: the comparison would be empty.
  *.json  parsed by Python's json: the same members in the same order, arrays
          of the same length, numbers to 1e-9 relative, every other value
          equal; a creation date stamped in (member "creation_date") is not
          compared.
  *.xml   parsed by xml.etree: the same elements in the same order, with the
          same attributes and texts (numbers to 1e-9 relative); comments,
          where the writers stamp their generation time, are not read.
Both runs name the same folders; a text of the Windows run may name them as
wine does, with either separator and the Unix root as drive Z: ("Z:\\work\\x"
for "/work/x"), which counts as the same text.
Prints one line per file and each difference (the first 20 of a file), then
"N of M files equal"; exits 1 when a file differs or is missing, or none is
found.
"""
import glob
import json
import math
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from compare_demo_outputs import same_field

SAMPLES = 200
QUATERNION = 1e-9
RELATIVE = 1e-9
# Segment bounds and coverage are clock ticks (attitude) or seconds past J2000
# (ephemerides) of the same encoded times.
BOUNDS = {"ck": 1e-3, "spk": 1e-6}
STAMPED_MEMBERS = {"creation_date"}
SHOWN = 20


def same_number(x, y):
    return same_field(repr(float(x)), repr(float(y)))


# Kernels ---------------------------------------------------------------------

def load_kernel_set(spice, folder):
    for pattern in ("*.tls", "*.tsc", "*.tf"):
        for path in sorted(glob.glob(os.path.join(folder, pattern))):
            spice.furnsh(path)


def segments(spice, path):
    """The four integers (object, centre or frame, frame or type, type or rates) and the span of each segment."""
    handle = spice.dafopr(path)
    try:
        found = []
        spice.dafbfs(handle)
        while spice.daffna():
            times, ids = spice.dafus(spice.dafgs(), 2, 6)
            found.append((tuple(int(i) for i in ids[:4]), float(times[0]), float(times[1])))
        return found
    finally:
        spice.dafcls(handle)


def coverage(spice, kind, path, body):
    if kind == "ck":
        window = spice.ckcov(path, body, False, "INTERVAL", 0.0, "SCLK")
    else:
        window = spice.spkcov(path, body)
    return [tuple(spice.wnfetd(window, i)) for i in range(spice.wncard(window))]


def sample_times(intervals):
    total = sum(end - begin for begin, end in intervals)
    times = []
    for begin, end in intervals:
        count = max(2, round(SAMPLES * (end - begin) / total)) if total > 0 else 1
        times.extend(begin + (end - begin) * k / (count - 1) if count > 1 else begin for k in range(count))
    return times


def attitude(spice, body, frame, rates, tick):
    """The quaternion (and angular rate) of `body` in `frame` at a tick."""
    if rates:
        matrix, rate, _ = spice.ckgpav(body, tick, 0.0, frame)
        return [float(x) for x in spice.m2q(matrix)], [float(x) for x in rate]
    matrix, _ = spice.ckgp(body, tick, 0.0, frame)
    return [float(x) for x in spice.m2q(matrix)], None


def state(spice, body, centre, frame, et):
    """The position and velocity of `body` from `centre` in `frame` at a time, km and km/s."""
    values, _ = spice.spkgeo(body, et, frame, centre)
    return [float(x) for x in values[:3]], [float(x) for x in values[3:]]


def sampled(spice, path, read, times):
    """`read` at each time with only `path` loaded beside the kernel set; None where the kernel has no data."""
    spice.furnsh(path)
    try:
        found = []
        for time in times:
            try:
                found.append(read(time))
            except spice.utils.exceptions.SpiceyError:  # NotFoundError among them
                found.append(None)
        return found
    finally:
        spice.unload(path)


def instant(spice, kind, body, time):
    """A time as UTC where the toolkit can date it, with its ticks or seconds."""
    try:
        et = spice.sct2e(int(body / 1000), time) if kind == "ck" else time
        return "%s (%s %.3f)" % (spice.et2utc(et, "ISOC", 3), "tick" if kind == "ck" else "ET", time)
    except Exception:  # a clock the kernel set does not define
        return "%s %.3f" % ("tick" if kind == "ck" else "ET", time)


def quaternion_gap(q, p):
    # q and -q are one rotation.
    sign = -1.0 if sum(a * b for a, b in zip(q, p)) < 0 else 1.0
    return max(abs(a - sign * b) for a, b in zip(q, p))


def vector_gap(u, v):
    """The largest difference of two vectors, relative to the larger of their lengths."""
    size = max(math.sqrt(sum(a * a for a in u)), math.sqrt(sum(b * b for b in v)))
    return max(abs(a - b) for a, b in zip(u, v)) / size if size > 0 else 0.0


def sample_differences(spice, kind, key, frame, x, y):
    """What differs between two samples of one object; empty when they agree."""
    if kind == "ck":
        gap = quaternion_gap(x[0], y[0])
        if gap > QUATERNION:
            return "quaternion in %s %r, expected %r (%.3g apart)" % (frame, y[0], x[0], gap)
        if x[1] is not None and not all(same_number(a, b) for a, b in zip(x[1], y[1])):
            return "angular rate %r, expected %r" % (y[1], x[1])
        return ""
    for name, u, v in (("position", x[0], y[0]), ("velocity", x[1], y[1])):
        if vector_gap(u, v) > RELATIVE:
            return "%s from %d in %s %r, expected %r (%.3g relative)" % (name, key[1], frame, v, u, vector_gap(u, v))
    return ""


def kernel_differences(spice, expected, actual):
    kind = "ck" if expected.endswith(".bc") else "spk"
    bound = BOUNDS[kind]
    found = []
    left, right = segments(spice, expected), segments(spice, actual)
    if len(left) != len(right):
        found.append("%d segments, expected %d" % (len(right), len(left)))
    for number, (x, y) in enumerate(zip(left, right), 1):
        if x[0] != y[0] or abs(x[1] - y[1]) > bound or abs(x[2] - y[2]) > bound:
            found.append("segment %d: (identifiers, begin, end) %r, expected %r" % (number, y, x))
    for key, _, _ in left:
        body = key[0]
        # An attitude segment: (object, frame, type, rates); an ephemeris one: (object, centre, frame, type).
        frame_id = key[1] if kind == "ck" else key[2]
        frame = spice.frmnam(frame_id) or str(frame_id)
        intervals = coverage(spice, kind, expected, body)
        theirs = coverage(spice, kind, actual, body) if body in [k[0] for k, _, _ in right] else []
        if len(intervals) != len(theirs) or any(abs(a - b) > bound for x, y in zip(intervals, theirs) for a, b in zip(x, y)):
            found.append("object %d: coverage %r, expected %r" % (body, theirs, intervals))
            continue
        times = sample_times(intervals)
        if kind == "ck":
            read = lambda time: attitude(spice, body, frame, key[3], time)  # noqa: E731
        else:
            read = lambda time: state(spice, body, key[1], frame, time)  # noqa: E731
        mine, other = sampled(spice, expected, read, times), sampled(spice, actual, read, times)
        if all(x is None for x in mine):
            found.append("object %d: the expected kernel gives no data at any of %d instants" % (body, len(times)))
            continue
        for time, x, y in zip(times, mine, other):
            if x is None or y is None:
                if x is not y:
                    found.append("object %d at %s: %s" % (body, instant(spice, kind, body, time),
                                                          "no data" if y is None else "data the expected has not"))
                continue
            difference = sample_differences(spice, kind, key, frame, x, y)
            if difference:
                found.append("object %d at %s: %s" % (body, instant(spice, kind, body, time), difference))
    return found


# JSON and XML --------------------------------------------------------------

def same_text(x, y):
    return x == y or wine_paths(x) == wine_paths(y)


def wine_paths(text):
    # Wine's drive Z: is the Unix root.
    return re.sub(r"(?<![A-Za-z0-9])[Zz]:/", "/", text.replace("\\", "/"))


def same_value(x, y):
    if isinstance(x, bool) or isinstance(y, bool) or x is None or y is None:
        return x is y or x == y and type(x) is type(y)
    if isinstance(x, (int, float)) and isinstance(y, (int, float)):
        return same_number(x, y)
    if isinstance(x, str) and isinstance(y, str):
        return same_text(x, y)
    return type(x) is type(y) and x == y


def json_differences(x, y, where, found):
    if isinstance(x, dict) and isinstance(y, dict):
        if list(x) != list(y):
            found.append("%s: members %r, expected %r" % (where, list(y), list(x)))
            return
        for name in x:
            if name not in STAMPED_MEMBERS:
                json_differences(x[name], y[name], "%s.%s" % (where, name), found)
    elif isinstance(x, list) and isinstance(y, list):
        if len(x) != len(y):
            found.append("%s: %d items, expected %d" % (where, len(y), len(x)))
        for index, (a, b) in enumerate(zip(x, y)):
            json_differences(a, b, "%s[%d]" % (where, index), found)
    elif not same_value(x, y):
        found.append("%s: %r, expected %r" % (where, y, x))


def read_json(path):
    with open(path, "rb") as stream:
        return json.loads(stream.read().decode("utf-8"))


def same_scalar(x, y):
    """An XML attribute or text: a number to 1e-9 relative, else the same text."""
    return same_field(x, y) or same_text(x, y)


def xml_differences(x, y, where, found):
    where = "%s/%s" % (where, x.tag)
    if x.tag != y.tag:
        found.append("%s: element <%s>, expected <%s>" % (where, y.tag, x.tag))
        return
    if list(x.attrib) != list(y.attrib) or not all(same_scalar(x.attrib[n], y.attrib[n]) for n in x.attrib):
        found.append("%s: attributes %r, expected %r" % (where, dict(y.attrib), dict(x.attrib)))
    left, right = (x.text or "").strip(), (y.text or "").strip()
    if not same_scalar(left, right):
        found.append("%s: text %r, expected %r" % (where, right, left))
    if len(x) != len(y):
        found.append("%s: %d elements inside, expected %d" % (where, len(y), len(x)))
    for a, b in zip(x, y):
        xml_differences(a, b, where, found)


def document_differences(kind, expected, actual):
    found = []
    try:
        if kind == "json":
            json_differences(read_json(expected), read_json(actual), "$", found)
        else:
            xml_differences(ElementTree.parse(expected).getroot(), ElementTree.parse(actual).getroot(), "", found)
    except (ValueError, ElementTree.ParseError) as refusal:
        found.append("the reader refuses it: %s" % refusal)
    return found


# ---------------------------------------------------------------------------

def files(folder):
    names = []
    for base in (folder, os.path.join(folder, "kernels")):
        if not os.path.isdir(base):
            continue
        for entry in os.listdir(base):
            if entry.endswith((".bc", ".bsp", ".json", ".xml")) and os.path.isfile(os.path.join(base, entry)):
                names.append(os.path.relpath(os.path.join(base, entry), folder))
    return sorted(names)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    expected, actual, kernel_set = sys.argv[1:]
    import spiceypy as spice

    spice.kclear()
    load_kernel_set(spice, kernel_set)
    names = files(expected)
    failed = 0 if names else 1
    if not names:
        print("no kernel, JSON or XML file in %s" % expected)
    for name in names:
        left, right = os.path.join(expected, name), os.path.join(actual, name)
        if not os.path.isfile(right):
            print("%-34s missing in %s" % (name, actual))
            failed += 1
            continue
        if name.endswith((".bc", ".bsp")):
            found = kernel_differences(spice, left, right)
        else:
            found = document_differences(name.rsplit(".", 1)[1], left, right)
        print("%-34s %s" % (name, "equal" if not found else "%d differences" % len(found)))
        for line in found[:SHOWN]:
            print("    " + line)
        failed += bool(found)
    spice.kclear()
    print("%d of %d files equal" % (len(names) - min(failed, len(names)), len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
