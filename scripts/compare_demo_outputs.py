#!/usr/bin/env python3
"""Compares the CSV outputs and the attitude text of two demo runs.

usage: compare_demo_outputs.py <expected folder> <actual folder>

Every *.csv of the expected folder and attitude.txt must exist in both, with
the same lines and fields. A field that reads as a number in both equals the
other to 1e-9 relative (magnitudes below 1e-12 count as zero); any other field
is equal as text. Comment lines equal as text, except the generation date that
a writer stamps in. Prints one line per file and each difference (the first
20 of a file); exits 1 when any file differs.
"""
import csv
import math
import os
import re
import sys

RELATIVE = 1e-9
ZERO = 1e-12
STAMPED = re.compile(r"^#.*(Generation date|generated on|Creation date)", re.IGNORECASE)


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def same_field(a, b):
    if a == b:
        return True
    x, y = number(a.strip()), number(b.strip())
    if x is None or y is None:
        return False
    if abs(x) < ZERO and abs(y) < ZERO:
        return True
    return abs(x - y) <= RELATIVE * max(abs(x), abs(y))


def differences(expected, actual):
    with open(expected, newline="", encoding="utf-8") as e, open(actual, newline="", encoding="utf-8") as a:
        left, right = e.read().splitlines(), a.read().splitlines()
    found = []
    if len(left) != len(right):
        found.append("%d lines, expected %d" % (len(right), len(left)))
    for number_, (x, y) in enumerate(zip(left, right), 1):
        if x.startswith("#") or y.startswith("#"):
            if x != y and not (STAMPED.match(x) and STAMPED.match(y)):
                found.append("line %d: %r, expected %r" % (number_, y, x))
            continue
        xs, ys = next(csv.reader([x])), next(csv.reader([y]))
        if len(xs) != len(ys) or not all(same_field(p, q) for p, q in zip(xs, ys)):
            found.append("line %d: %r, expected %r" % (number_, y, x))
    return found


def main():
    expected, actual = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(expected) if n.endswith(".csv")) + ["attitude.txt"]
    failed = 0
    for name in names:
        left, right = os.path.join(expected, name), os.path.join(actual, name)
        if not os.path.isfile(left) or not os.path.isfile(right):
            print("%-22s missing in %s" % (name, expected if not os.path.isfile(left) else actual))
            failed += 1
            continue
        found = differences(left, right)
        print("%-22s %s" % (name, "equal" if not found else "%d differences" % len(found)))
        for line in found[:20]:
            print("    " + line)
        failed += bool(found)
    print("%d of %d files equal" % (len(names) - failed, len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
