"""The read-back of the Windows demo run (scripts/read_back_demo_outputs.py)
tells a run whose kernels, JSON and XML read the same from one that differs by
a little more than its tolerances, a file left out, or a document the reader
refuses.

usage: read_back_demo_outputs_test.py <scripts folder>
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import spiceypy as spice

SCRIPT = os.path.join(sys.argv.pop(1), "read_back_demo_outputs.py")
BODY = -951000
# Ten records, one every 1000 ticks: a turn about z growing by 0.1 rad a
# record, linearly interpolated between them (CK type 3).
TICKS = [1000.0 * k for k in range(10)]


def turn(angle):
    return [math.cos(angle / 2), 0.0, 0.0, math.sin(angle / 2)]


def write_spk(path, scale=1.0):
    """The spacecraft -951 from Mars (499) in J2000: 11 states 100 s apart, on
    a line through (3000, 0, 0) km at 1 km/s in y; positions times `scale`."""
    if os.path.exists(path):
        os.remove(path)
    epochs = [100.0 * k for k in range(11)]
    states = [[3000.0 * scale, t * scale, 0.0, 0.0, 1.0, 0.0] for t in epochs]
    handle = spice.spkopn(path, "test", 0)
    spice.spkw09(handle, -951, 499, "J2000", epochs[0], epochs[-1], "orbit", 3, len(epochs), states, epochs)
    spice.spkcls(handle)


def write_ck(path, angles, ticks=TICKS):
    if os.path.exists(path):
        os.remove(path)
    handle = spice.ckopn(path, "test", 0)
    quaternions = [turn(a) for a in angles]
    spice.ckw03(handle, ticks[0], ticks[-1], BODY, "J2000", False, "attitude", len(ticks), ticks, quaternions,
                [[0.0, 0.0, 0.0]] * len(ticks), 1, [ticks[0]])
    spice.ckcls(handle)


DOCUMENT = {"header": {"creation_date": "2031-01-01T00:00:00Z", "step": 10.0},
            "timeline": [{"id": "OBS", "angle": 0.125, "prime": False}],
            "log": "Parsing /work/demo/attitude/hix_config.xml"}
PTR = ('<?xml version="1.0"?>\n<!-- Generation Time: %s -->\n'
       '<prm><block ref="OBS"><angle units="deg"> %s </angle></block></prm>\n')


class ReadBack(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.expected, self.actual = (os.path.join(self.folder, name) for name in ("linux", "windows"))
        for run in (self.expected, self.actual):
            os.makedirs(os.path.join(run, "kernels"))
            write_ck(os.path.join(run, "kernels", "attitude.bc"), [0.1 * k for k in range(10)])
            write_spk(os.path.join(run, "kernels", "orbit.bsp"))
            self.write_json(run, DOCUMENT)
            self.write_ptr(run, "12:00", "90")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write_json(self, run, document):
        with open(os.path.join(run, "plan.json"), "w", encoding="utf-8") as stream:
            json.dump(document, stream)

    def write_ptr(self, run, stamp, angle):
        with open(os.path.join(run, "ptr.xml"), "w", encoding="utf-8") as stream:
            stream.write(PTR % (stamp, angle))

    def read_back(self):
        run = subprocess.run([sys.executable, SCRIPT, self.expected, self.actual, os.path.join(self.expected, "kernels")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return run.returncode, run.stdout

    def assert_differs(self, *lines):
        status, output = self.read_back()
        self.assertEqual(status, 1, output)
        for line in lines:
            self.assertIn(line, output)

    def test_equal_runs_and_what_is_not_compared(self):
        # A turn of 1e-10 rad moves the quaternion by 5e-11, inside 1e-9; the
        # stamps of the JSON member and of the XML comment are not compared;
        # wine names the folder /work/demo Z:\work\demo. A subfolder other
        # than the kernels' is not read.
        write_ck(os.path.join(self.actual, "kernels", "attitude.bc"), [0.1 * k + 1e-10 for k in range(10)])
        self.write_json(self.actual, {**DOCUMENT, "header": {"creation_date": "2031-02-02T00:00:00Z", "step": 10.0},
                                      "log": "Parsing Z:\\work\\demo\\attitude\\hix_config.xml"})
        os.makedirs(os.path.join(self.expected, "stepped"))
        self.write_json(os.path.join(self.expected, "stepped"), DOCUMENT)
        self.write_ptr(self.actual, "13:00", "90.0000000000001")
        status, output = self.read_back()
        self.assertEqual(status, 0, output)
        self.assertIn("4 of 4 files equal", output)

    def test_an_attitude_off_by_more_than_the_tolerance(self):
        # The fifth record (0.4 rad) turned by 1e-8 rad more: its quaternion's
        # z, sin(angle / 2), moves by 5e-9 cos(0.2) = 4.9e-9. The instants are
        # 9000 / 199 ticks apart; the one nearest the record, 88 of them in
        # (3979.899), is 20.1 ticks before it and sees 1 - 20.1 / 1000 of the
        # turn: 4.8e-9.
        angles = [0.1 * k for k in range(10)]
        angles[4] += 1e-8
        write_ck(os.path.join(self.actual, "kernels", "attitude.bc"), angles)
        self.assert_differs("kernels/attitude.bc", "object -951000 at tick 3979.899: quaternion in J2000 [",
                            "(4.8e-09 apart)")

    def test_an_orbit_off_by_more_than_the_tolerance(self):
        # Positions 2e-9 larger: 2e-9 of 3000 km and more, 6e-6 km, at every
        # instant; the first, at 0 s, is the state (3000, 0, 0) km.
        write_spk(os.path.join(self.actual, "kernels", "orbit.bsp"), 1 + 2e-9)
        self.assert_differs("kernels/orbit.bsp", "object -951 at ET 0.000: position from 499 in J2000 [3000.00000",
                            "expected [3000.0, -0.0, -0.0] (2e-09 relative)")
        # 5e-10 larger is within the tolerance.
        write_spk(os.path.join(self.actual, "kernels", "orbit.bsp"), 1 + 5e-10)
        status, output = self.read_back()
        self.assertEqual(status, 0, output)

    def test_a_coverage_that_ends_early(self):
        write_ck(os.path.join(self.actual, "kernels", "attitude.bc"), [0.1 * k for k in range(9)], TICKS[:9])
        self.assert_differs("object -951000: coverage [(0.0, 8000.0)], expected [(0.0, 9000.0)]")

    def test_json_values_and_members(self):
        self.write_json(self.actual, {**DOCUMENT, "timeline": [{"id": "OBS", "angle": 0.125000001, "prime": False}]})
        self.assert_differs("$.timeline[0].angle: 0.125000001, expected 0.125")
        self.write_json(self.actual, {**DOCUMENT, "timeline": [{"id": "OBS", "angle": 0.125, "prime": 0}]})
        self.assert_differs("$.timeline[0].prime: 0, expected False")
        self.write_json(self.actual, {"header": DOCUMENT["header"]})
        self.assert_differs("$: members ['header'], expected ['header', 'timeline', 'log']")
        # Another folder, whichever the separator.
        self.write_json(self.actual, {**DOCUMENT, "log": "Parsing Z:\\work\\other\\attitude\\hix_config.xml"})
        self.assert_differs("$.log: 'Parsing Z:\\\\work\\\\other\\\\attitude\\\\hix_config.xml', expected")

    def test_xml_texts_and_refused_documents(self):
        self.write_ptr(self.actual, "12:00", "90.001")
        self.assert_differs("/prm/block/angle: text '90.001', expected '90'")
        with open(os.path.join(self.actual, "ptr.xml"), "w", encoding="utf-8") as stream:
            stream.write("<prm><block></prm>")
        self.assert_differs("ptr.xml", "the reader refuses it")

    def test_a_file_the_other_run_did_not_write(self):
        os.remove(os.path.join(self.actual, "plan.json"))
        self.assert_differs("plan.json", "missing in " + self.actual, "3 of 4 files equal")


if __name__ == "__main__":
    unittest.main()
