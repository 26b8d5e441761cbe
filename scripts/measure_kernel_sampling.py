#!/usr/bin/env python3
"""How far the attitude kernels of a run read from the run's own attitude.

Runs the demo of examples/demo through the host program with its slews
shortened or replaced, at the sampling steps asked for, and reads the three
attitude kernels it writes (spacecraft, solar arrays, antenna) with spiceypy
every second and every 0.1 s around each slew, against the same plan run at
timeStep 1 and ckTimeStep 1 (the truth). For each kernel frame it prints the
largest angle off the truth, the largest angle by which a read lies beyond
the arc between the two samples around it (the shorter rotation from one to
the other), and how much further beyond that arc the kernel goes between two
samples than the truth goes there, in degrees, the first with its time; and
the largest angle between the spacecraft kernel and the run's own attitude
at its steps (simulation_data.csv), with its time.

    scripts/measure_kernel_sampling.py [--build build] [--jobs 3]
        [--plans flip,slews60] [--samplings 10/10,10/20,17/60]

Plans: "demo" (the demo as it is, slews of 30 minutes), "slewsN" (its two
slews shortened to N s), "flip" (an inertial block, a 60 s roll flip from
00:10:00 and the same block rolled by 180 degrees: the spacecraft turns at
up to 6.2 degrees a second), "fastflip" (the same flip about another
boresight target, the slews' path normal to Y avoiding +Z: up to 6.8 degrees
a second), "pathflip" (the roll flip's target, the fast flip's path: up to
8.7 degrees a second, turning about other axes than the roll's on the way).
The flips are read up to 00:30:00 (after it their blocks hold
still), the other plans over their 6 hours. Besides the figures of each
frame, the spacecraft's largest rate in the truth (ckgpav every 0.1 s
through the slews) is printed. Needs the build's qent-host and qent-kernels,
and spiceypy (run it with the project's environment, .venv/bin/python3).
Takes some 20 CPU-seconds a plan and sampling, 3 for a flip; it writes only
below a temporary folder.
"""

import argparse
import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(HERE, '..', 'examples', 'demo')
CLOCK = -951
DAY = '2031-03-01T'

FLIP_PTR = os.path.join(HERE, '..', 'tests', 'fixtures', 'examples', 'roll_flip', 'ptr.xml')
FLIPS = ('flip', 'fastflip', 'pathflip')
# The fast flip: both blocks' boresight target, and the path of the slew.
FLIP_TARGET = '<target frame="EME2000"><x>0.6</x><y>0</y><z>-0.8</z></target>'
FAST_FLIP_TARGET = '<target frame="EME2000"><x>-0.16</x><y>0</y><z>-0.987</z></target>'
SLEW_PATH = '<Param id="SE_SLEWPATH" type="PT_SLEWPATH">sunLinePX</Param>'
FAST_FLIP_SLEW_PATH = '<Param id="SE_SLEWPATH" type="PT_SLEWPATH">normal to Y avoid +Z</Param>'


def clock(seconds):
    return DAY + '%02d:%02d:%02d' % (seconds // 3600, seconds % 3600 // 60, seconds % 60)


def slews(plan):
    """The plan's slews as (start, end) in seconds of the day."""
    if plan in FLIPS:
        return [(600, 660)]
    length = 1800 if plan == 'demo' else int(plan[len('slews'):])
    return [(5400, 5400 + length), (12600, 12600 + length)]


def prepare(root, build, plan, step, ck_step):
    """The demo in `root` with the plan and the sampling, run by the host."""
    os.makedirs(root)
    for folder in ('attitude', 'instrument'):
        shutil.copytree(os.path.join(DEMO, folder), os.path.join(root, folder))
    os.makedirs(os.path.join(root, 'output'))
    with open(os.path.join(DEMO, 'session.json')) as f:
        session = f.read()
    session = session.replace('"stdOutLogLevel": "INFO"', '"stdOutLogLevel": "NONE"')
    session = session.replace('"timeStep": 10,', '"timeStep": %d,' % step, 1)
    session = session.replace('"ckTimeStep": 10', '"ckTimeStep": %d' % ck_step)
    if 60 % step:
        # The power output and the data packs are sampled on the steps.
        session = session.replace('"powerTimeStep": 60', '"powerTimeStep": %d' % (60 * step))
        session = session.replace('"timeStep": 60,', '"timeStep": %d,' % (60 * step))
    with open(os.path.join(root, 'session.json'), 'w') as f:
        f.write(session)
    ptr = os.path.join(root, 'attitude', 'ptr.xml')
    if plan in FLIPS:
        with open(FLIP_PTR) as f:
            text = f.read()
        if plan == 'fastflip':
            text = text.replace(FLIP_TARGET, FAST_FLIP_TARGET)
        if plan in ('fastflip', 'pathflip'):
            hix = os.path.join(root, 'attitude', 'hix_config.xml')
            with open(hix) as f:
                config = f.read()
            if SLEW_PATH not in config:
                raise RuntimeError('%s: no slew path %s' % (hix, SLEW_PATH))
            with open(hix, 'w') as f:
                f.write(config.replace(SLEW_PATH, FAST_FLIP_SLEW_PATH))
    else:
        with open(ptr) as f:
            text = f.read()
        for start, end in slews(plan):
            text = text.replace('<startTime>' + clock(start + 1800), '<startTime>' + clock(end))
    with open(ptr, 'w') as f:
        f.write(text)
    bin_dir = os.path.join(build, 'bin')
    subprocess.run([os.path.join(bin_dir, 'qent-kernels'), os.path.join(root, 'output', 'kernels'),
                    DAY + '00:00:00', '2031-03-02T00:00:00'], check=True, stdout=subprocess.DEVNULL)
    run = subprocess.run([os.path.join(bin_dir, 'qent-host'), root, os.path.join(root, 'session.json')],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if run.returncode != 0:
        raise RuntimeError('%s %d/%d: %s' % (plan, step, ck_step, run.stdout.decode()[-2000:]))
    return os.path.join(root, 'output')


def read_kernel(sp, meta, kernel, times):
    """Per frame of the kernel: its rotations at `times` (None where it has
    none), and its samples (time, quaternion) as the kernel reads them."""
    import numpy as np
    sp.kclear()
    sp.furnsh(meta)
    sp.furnsh(kernel)
    frames = {}
    handle = sp.dafopr(kernel)
    sp.dafbfs(handle)
    while sp.daffna():
        doubles, ints = sp.dafus(sp.dafgs(), 2, 6)
        frame, reference, first, last = int(ints[0]), int(ints[1]), int(ints[4]), int(ints[5])
        ticks = set()
        count = int(sp.dafgda(handle, last, last)[0])
        pointers = [int(p) for p in sp.dafgda(handle, last - count - 2, last - 2)]
        for m in range(count):
            begin, stop = first + pointers[m] - 1, first + pointers[m + 1] - 2
            size = {0: 8, 1: 4, 2: 14, 3: 7}[int(sp.dafgda(handle, stop - 2, stop - 2)[0])]
            packets = int(sp.dafgda(handle, stop, stop)[0])
            ticks.update(sp.dafgda(handle, begin + packets * size, begin + packets * size + packets - 1))
        frames[frame] = ('J2000' if reference == 1 else sp.frmnam(reference), sorted(ticks))
    sp.dafcls(handle)
    out = {}
    for frame, (reference, ticks) in frames.items():
        def rotation(encoded):
            try:
                return np.array(sp.m2q(sp.ckgp(frame, encoded, 0.0, reference)[0]))
            except Exception:
                return None
        out[frame] = ([rotation(sp.sce2c(CLOCK, t)) for t in times],
                      [(sp.sct2e(CLOCK, t), rotation(t)) for t in ticks])
    return out


def angle(a, b):
    import numpy as np
    along = float(np.dot(a, b))
    across = np.linalg.norm(b - along * a)
    return math.degrees(2 * math.atan2(across, abs(along)))


def beyond_arc(q, a, b):
    """The angle from q to the nearest attitude on the arc from a to b."""
    import numpy as np
    if np.dot(a, b) < 0:
        b = -b
    e2 = b - np.dot(b, a) * a
    length = np.linalg.norm(e2)
    ends = min(angle(q, a), angle(q, b))
    if length < 1e-12:
        return ends
    e2 = e2 / length
    arc = math.atan2(np.dot(b, e2), np.dot(b, a))
    for s in (q, -q):
        x, y = np.dot(s, a), np.dot(s, e2)
        if 0.0 <= math.atan2(y, x) <= arc:
            across = np.linalg.norm(s - x * a - y * e2)
            ends = min(ends, math.degrees(2 * math.atan2(across, math.hypot(x, y))))
    return ends


def peak_rate(sp, meta, kernel, start, plan):
    """The spacecraft's largest angular rate in `kernel`, deg/s, read every
    0.1 s through the plan's slews."""
    import numpy as np
    sp.kclear()
    sp.furnsh(meta)
    sp.furnsh(kernel)
    peak = 0.0
    for a, b in slews(plan):
        for k in range(int((b - a) * 10) + 1):
            rate = sp.ckgpav(int(FRAME), sp.sce2c(CLOCK, start + a + 0.1 * k), 0.0, 'J2000')[1]
            peak = max(peak, math.degrees(float(np.linalg.norm(rate))))
    return peak


def off_run(sp, meta, kernel, output, until):
    """The largest angle, degrees, between the spacecraft kernel and the
    run's own attitude at its steps (simulation_data.csv) up to `until`, and
    its time."""
    import csv
    import numpy as np
    sp.kclear()
    sp.furnsh(meta)
    sp.furnsh(kernel)
    off, at = 0.0, ''
    with open(os.path.join(output, 'simulation_data.csv')) as f:
        for row in csv.DictReader(f):
            et = sp.str2et(row['time'])
            if et > until:
                break
            q = np.array([float(row['qs']), float(row['qx']), float(row['qy']), float(row['qz'])])
            d = angle(np.array(sp.m2q(sp.ckgp(int(FRAME), sp.sce2c(CLOCK, et), 0.0, 'J2000')[0])), q)
            if d > off:
                off, at = d, row['time'][11:]
    return off, at


def measure(build, work, plan, step, ck_step):
    import spiceypy as sp
    truth = os.path.join(work, '%s_1_1' % plan, 'output')
    output = prepare(os.path.join(work, '%s_%d_%d' % (plan, step, ck_step)), build, plan, step, ck_step)
    meta = os.path.join(output, 'kernels', 'qent_synthetic.tm')
    sp.kclear()
    sp.furnsh(meta)
    start = sp.str2et(DAY + '00:00:00')
    times = set(start + s for s in range(0, (1800 if plan in FLIPS else 6 * 3600) + 1))
    for a, b in slews(plan):
        times.update(start + a - 30 + 0.1 * k for k in range(int((b - a + 60) * 10) + 1))
    times = sorted(times)
    result = {'peakRate': peak_rate(sp, meta, os.path.join(truth, 'qentsat_attitude.bc'), start, plan)}
    result['offRun'], result['offRunAt'] = off_run(sp, meta, os.path.join(output, 'qentsat_attitude.bc'), output,
                                                   times[-1])
    for kernel in ('qentsat_attitude.bc', 'qentsat_solar_arrays.bc', 'qentsat_mga.bc'):
        got = read_kernel(sp, meta, os.path.join(output, kernel), times)
        want = read_kernel(sp, meta, os.path.join(truth, kernel), times)
        for frame, (reads, samples) in got.items():
            off, off_at, beyond, beyond_at, k = 0.0, None, 0.0, None, 0
            # Between each two samples, how far the kernel and the truth go
            # beyond their arc at the most.
            reach = {}
            for t, q, w in zip(times, reads, want[frame][0]):
                if q is None or w is None:
                    continue
                d = angle(q, w)
                if d > off:
                    off, off_at = d, t
                while k + 2 < len(samples) and samples[k + 1][0] <= t:
                    k += 1
                if samples[k][0] <= t <= samples[k + 1][0]:
                    e = beyond_arc(q, samples[k][1], samples[k + 1][1])
                    if e > beyond:
                        beyond, beyond_at = e, t
                    kernel, run, at = reach.get(k, (0.0, 0.0, t))
                    run = max(run, beyond_arc(w, samples[k][1], samples[k + 1][1]))
                    reach[k] = (e, run, t) if e > kernel else (kernel, run, at)
            further, further_at = 0.0, None
            for kernel, run, at in reach.values():
                if kernel - run > further:
                    further, further_at = kernel - run, at
            stamp = lambda t: '' if t is None else sp.et2utc(t, 'ISOC', 1)[11:]
            result[str(frame)] = {'off': off, 'offAt': stamp(off_at), 'beyond': beyond, 'beyondAt': stamp(beyond_at),
                                  'further': further, 'furtherAt': stamp(further_at)}
    return plan, step, ck_step, result


FRAME = '-951000'
NAMES = {FRAME: 'spacecraft', '-951011': '+Y wing', '-951012': '-Y wing', '-28042': 'boom', '-28046': 'dish'}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default=os.path.join(HERE, '..', 'build'))
    parser.add_argument('--jobs', type=int, default=3)
    parser.add_argument('--plans', default='flip,slews20,slews60,slews180,slews600')
    parser.add_argument('--samplings', default=','.join('%d/%d' % (s, c) for s in (5, 10, 17, 30)
                                                         for c in sorted({s, 2 * s, 60, 300})))
    parser.add_argument('--json', help='also write the figures to this file')
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    plans = args.plans.split(',')
    samplings = [tuple(int(x) for x in s.split('/')) for s in args.samplings.split(',')]
    work = tempfile.mkdtemp(prefix='kernel-sampling-')
    try:
        with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
            list(pool.map(prepare, [os.path.join(work, '%s_1_1' % p) for p in plans], [build] * len(plans),
                          plans, [1] * len(plans), [1] * len(plans)))
            jobs = [pool.submit(measure, build, work, p, s, c) for p in plans for s, c in samplings]
            figures = [job.result() for job in jobs]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print('plan      step/ck  peak deg/s  ' + '  '.join('%-34s' % n for n in NAMES.values()) + '  spacecraft')
    print('                               ' + '  '.join('%-34s' % 'off truth / beyond arc / further' for _ in NAMES)
          + '  off the run\'s steps')
    for plan, step, ck_step, result in figures:
        cells = ['%7.3f@%-8s %6.3f %6.3f' % (result[f]['off'], result[f]['offAt'][:8], result[f]['beyond'],
                                            result[f]['further'])
                 for f in NAMES if f in result]
        print('%-9s %3d/%-4d %10.2f  %s  %7.4f@%s' % (plan, step, ck_step, result['peakRate'], '  '.join(cells),
                                                      result['offRun'], result['offRunAt']))
    if args.json:
        with open(args.json, 'w') as f:
            json.dump([{'plan': p, 'timeStep': s, 'ckTimeStep': c, 'peakRate': r['peakRate'], 'offRun': r['offRun'],
                        'offRunAt': r['offRunAt'], 'frames': {k: v for k, v in r.items() if k in NAMES}}
                       for p, s, c, r in figures], f, indent=1)


if __name__ == '__main__':
    sys.exit(main())
