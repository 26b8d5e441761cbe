"""Reads a file the demo wrote with a reader that is not the project's own and
prints what it read as JSON, for the tests to check.

  outside_reader.py csv FILE    the rows of a CSV file (Python's csv module)
  outside_reader.py json FILE   a JSON document (Python's json module)
  outside_reader.py xml FILE    an XML document (xml.etree) as a tree of
                                {"tag", "attributes", "text", "children"}
  outside_reader.py spice FILE  the toolkit's answers (spiceypy) to the request
                                the file holds:
      {"kernels": [files to load],
       "times": [UTC texts],
       "rotations": [[from frame, to frame], ...],
       "positions": [[target, frame, observer], ...],
       "comments": [kernel files whose comment area to read],
       "bodies": [body ids to name]}
    answered as
      {"samples": [{"utc", "et", "rotations": [3x3 matrices],
                    "positions": [vectors, km, no aberration correction]}],
       "comments": {file: [lines]},
       "builtinNames": {id: the toolkit's own name, before any kernel, or null},
       "names": {id: the name once the kernels are loaded, or null}}

A file the reader refuses, or a question the toolkit cannot answer, ends with
the reader's complaint on the standard error and the status 1.
"""
import csv
import json
import sys
import xml.etree.ElementTree as ElementTree


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as stream:
        return list(csv.reader(stream))


def read_json(path):
    with open(path, "rb") as stream:
        return json.loads(stream.read().decode("utf-8"))


def element_tree(element):
    return {
        "tag": element.tag,
        "attributes": dict(element.attrib),
        "text": (element.text or "").strip(),
        "children": [element_tree(child) for child in element],
    }


def read_xml(path):
    return element_tree(ElementTree.parse(path).getroot())


def comment_lines(spice, path):
    handle = spice.dafopr(path)
    try:
        lines = []
        while True:
            count, chunk, done = spice.dafec(handle, 100, 1001)
            lines.extend(chunk[:count])
            if done or count == 0:
                return lines
    finally:
        spice.dafcls(handle)


def answer_spice(request):
    import spiceypy as spice

    def names():
        found = {}
        for body in request.get("bodies", []):
            try:
                found[str(body)] = spice.bodc2n(body)
            except spice.utils.exceptions.NotFoundError:
                found[str(body)] = None
        return found

    spice.kclear()
    builtin_names = names()
    for kernel in request.get("kernels", []):
        spice.furnsh(kernel)
    samples = []
    for utc in request.get("times", []):
        et = spice.str2et(utc)
        samples.append({
            "utc": utc,
            "et": et,
            "rotations": [spice.pxform(source, target, et).tolist()
                          for source, target in request.get("rotations", [])],
            "positions": [list(spice.spkpos(target, et, frame, "NONE", observer)[0])
                          for target, frame, observer in request.get("positions", [])],
        })
    comments = {path: comment_lines(spice, path) for path in request.get("comments", [])}
    answer = {"samples": samples, "comments": comments, "builtinNames": builtin_names, "names": names()}
    spice.kclear()
    return answer


def main(arguments):
    kind = arguments[1] if len(arguments) > 1 else ""
    try:
        if kind == "spice" and len(arguments) == 3:
            result = answer_spice(read_json(arguments[2]))
        elif kind in ("csv", "json", "xml") and len(arguments) == 3:
            result = {"csv": read_csv, "json": read_json, "xml": read_xml}[kind](arguments[2])
        else:
            sys.stderr.write(__doc__)
            return 2
    except Exception as error:  # every refusal is the test's finding
        sys.stderr.write("%s: %s\n" % (type(error).__name__, error))
        return 1
    json.dump(result, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
