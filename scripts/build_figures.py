"""The build's cost figures, as docs/DEVELOPING.md gives them.

  build_figures.py measure FIGURES STEP -- COMMAND...
      runs COMMAND and appends to FIGURES (a text file) a line with STEP, the
      user and system CPU-seconds of everything it started (the children that
      were waited for: a daemon it leaves running, such as wine's server, is
      not counted) and the seconds it took; the command's exit status is this
      one's.
  build_figures.py report [--figures FIGURES] BUILD_DIR...
      prints, in Markdown, the measured steps of FIGURES with their total,
      then for each build folder what its .ninja_log says (the compile and link
      steps of its last build: how many, their summed duration and the longest
      targets) and what CTest's timings of its last run say
      (Testing/Temporary/CTestCostData.txt: how many tests, their summed
      duration and the longest).

A step's duration in .ninja_log is the wall time of one compiler or linker
process, close to its CPU time on a machine with a core to spare for it; the
CPU-seconds of a whole step are those `measure` records.
"""

import collections
import os
import resource
import subprocess
import sys
import time


def measure(figures, step, command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    code = subprocess.call(command)
    elapsed = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    user = after.ru_utime - before.ru_utime
    system = after.ru_stime - before.ru_stime
    with open(figures, "a", encoding="utf-8") as handle:
        handle.write(f"{step}\t{user:.1f}\t{system:.1f}\t{elapsed:.1f}\t{code}\n")
    return code


def figures_table(figures):
    rows = []
    with open(figures, encoding="utf-8") as handle:
        for line in handle:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 5:
                rows.append((fields[0], float(fields[1]), float(fields[2]), float(fields[3]), fields[4]))
    lines = ["| step | user + system CPU-seconds | wall seconds |", "|---|---|---|"]
    for step, user, system, elapsed, code in rows:
        failed = "" if code == "0" else f" (failed, status {code})"
        lines.append(f"| {step}{failed} | {user + system:,.0f} ({user:,.0f} + {system:,.0f}) | {elapsed:,.0f} |")
    total = sum(user + system for _, user, system, _, _ in rows)
    lines.append(f"| all of them | {total:,.0f} | {sum(row[3] for row in rows):,.0f} |")
    return lines


def kind_of(output):
    if output.endswith((".o", ".obj")):
        return "compile"
    if output.endswith((".so", ".dll", ".dylib", ".a", ".exe")) or "." not in os.path.basename(output):
        return "link"  # a program's link also lists the test discovery that follows it
    return "other"


def ninja_steps(build_dir):
    """{output: seconds} of the last build recorded in the folder's .ninja_log,
    one entry per step (a step with several outputs is named by the first)."""
    steps = {}
    edges = {}
    path = os.path.join(build_dir, ".ninja_log")
    if not os.path.exists(path):
        return steps
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) != 5:
                continue
            start, end, _, output, command = fields
            steps.pop(output, None)  # built again: the later record holds
            edge = (start, end, command)
            if edge in edges and edges[edge] in steps:
                continue
            edges[edge] = output
            steps[output] = (int(end) - int(start)) / 1000.0
    return steps


def ninja_table(build_dir, longest=5):
    steps = ninja_steps(build_dir)
    if not steps:
        return [f"{build_dir}: no .ninja_log"]
    totals = collections.Counter()
    counts = collections.Counter()
    for output, seconds in steps.items():
        kind = kind_of(output)
        if kind == "compile":
            kind += ", tests/" if output.startswith("tests/") else ", the rest"
        totals[kind] += seconds
        counts[kind] += 1
    lines = [f"`{build_dir}` (.ninja_log):", "", "| steps | how many | summed seconds |", "|---|---|---|"]
    for kind in ("compile, the rest", "compile, tests/", "link", "other"):
        lines.append(f"| {kind} | {counts[kind]:,} | {totals[kind]:,.0f} |")
    top = sorted(steps.items(), key=lambda item: -item[1])[:longest]
    lines.append("")
    lines.append("Longest: " + ", ".join(f"`{output}` {seconds:.0f} s" for output, seconds in top) + ".")
    return lines


def ctest_table(build_dir, longest=5):
    path = os.path.join(build_dir, "Testing", "Temporary", "CTestCostData.txt")
    if not os.path.exists(path):
        return []
    tests = []  # (name, seconds): two programs may hold cases of one name
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            fields = line.split()
            if line.startswith("---"):
                break  # the failed tests' names follow
            if len(fields) == 3:
                tests.append((fields[0], float(fields[2])))
    total = sum(seconds for _, seconds in tests)
    top = sorted(tests, key=lambda item: -item[1])[:longest]
    return ["", f"CTest's timings: {len(tests):,} tests, {total:,.0f} seconds summed; longest: "
            + ", ".join(f"`{name}` {seconds:.1f} s" for name, seconds in top) + "."]


def main(argv):
    if len(argv) >= 5 and argv[1] == "measure" and argv[4] == "--":
        return measure(argv[2], argv[3], argv[5:])
    if len(argv) >= 2 and argv[1] == "report":
        arguments = argv[2:]
        lines = []
        if arguments[:1] == ["--figures"]:
            lines += figures_table(arguments[1]) + [""]
            arguments = arguments[2:]
        for build_dir in arguments:
            lines += ninja_table(build_dir) + ctest_table(build_dir) + [""]
        print("\n".join(lines).rstrip())
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
