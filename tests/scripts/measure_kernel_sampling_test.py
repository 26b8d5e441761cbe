"""The user guide's figures for choosing ckTimeStep hold as written on both
flips: scripts/measure_kernel_sampling.py runs the roll flip and the fast flip
at the tables' samplings, and the path flip (a flip of neither table) at a
third of its length and at its length, and every cell of the two flips' rows
in the guide's two tables, and every figure of the guide's rule and of what
ckTimeStep equal to timeStep means inside a slew, is the measured figure
rounded as the guide writes it (or, for "within", a bound it keeps); on every
flip and sampling measured, the kernel goes farther beyond the arc of two
samples than the run by at most its angle off the run, as the guide says.

usage: measure_kernel_sampling_test.py <scripts folder> <build folder> <user guide>
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(sys.argv.pop(1), 'measure_kernel_sampling.py')
BUILD = sys.argv.pop(1)
GUIDE = sys.argv.pop(1)
SPACECRAFT = '-951000'
# The guide's rows of the flips, and the plans the script names them by.
ROWS = {'60 s roll flip (180 degrees)': 'flip', '60 s fast flip (180 degrees)': 'fastflip'}
# The flip of neither table and the samplings it is measured at.
PATH_FLIP = 'pathflip'
PATH_FLIP_SAMPLINGS = '10/20,10/60'
# Every flip turns by 180 degrees in 60 s.
MEAN_RATE = 3.0


def section(text, title):
    """The guide's text from the paragraph starting with `title` to the one
    on jumps that follows it."""
    start = text.index(title)
    end = text.index('**Jumps.**', start)
    return text[start:end]


def matches(value, written):
    """Whether `value` rounds to the figure `written` (its decimals)."""
    decimals = len(written.split('.')[1]) if '.' in written else 0
    return abs(value - float(written)) <= 0.5 * 10 ** -decimals + 1e-12


class Figures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(GUIDE) as f:
            cls.text = section(f.read(), '**Choosing `ckTimeStep` for the spacecraft kernel.**')
        cls.prose = ' '.join(cls.text.split())
        samplings = re.search(r'--samplings ([0-9/,]+)', cls.text).group(1)
        cls.sampling = {int(s.split('/')[1]): tuple(int(x) for x in s.split('/')) for s in samplings.split(',')}
        work = tempfile.mkdtemp(prefix='kernel-sampling-test-')
        cls.figures = {}
        try:
            for plans, asked in ((','.join(ROWS.values()), samplings), (PATH_FLIP, PATH_FLIP_SAMPLINGS)):
                out = os.path.join(work, 'figures.json')
                run = subprocess.run([sys.executable, SCRIPT, '--build', BUILD, '--jobs', '2', '--plans', plans,
                                      '--samplings', asked, '--json', out],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                if run.returncode != 0:
                    raise RuntimeError(run.stdout.decode()[-3000:])
                with open(out) as f:
                    cls.figures.update({(r['plan'], r['timeStep'], r['ckTimeStep']): r for r in json.load(f)})
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def figure(self, plan, step, ck_step):
        return self.figures[(plan, step, ck_step)]

    def off(self, plan, ck_step):
        step, ck = self.sampling[ck_step]
        return self.figure(plan, step, ck)['frames'][SPACECRAFT]['off']

    def test_the_tables_rows_of_both_flips(self):
        tables = [t for t in re.split(r'\n\n', self.text) if t.startswith('| slews |')]
        self.assertEqual(len(tables), 2)
        for table, key in zip(tables, ('off', 'further')):
            lines = table.strip().split('\n')
            steps = [int(c.strip().strip('`').split()[-1]) for c in lines[0].strip('|').split('|')[1:]]
            self.assertEqual(sorted(steps), sorted(self.sampling))
            found = set()
            for line in lines[2:]:
                cells = [c.strip() for c in line.strip('|').split('|')]
                if cells[0] not in ROWS:
                    continue
                found.add(cells[0])
                for ck, written in zip(steps, cells[1:]):
                    step, ck = self.sampling[ck]
                    value = self.figure(ROWS[cells[0]], step, ck)['frames'][SPACECRAFT][key]
                    self.assertTrue(matches(value, written), '%s, %s at %d/%d: %.4f, the guide %s' %
                                    (cells[0], key, step, ck, value, written))
            self.assertEqual(found, set(ROWS))

    def claims(self):
        """Each phrase of the guide with the measured figures it writes, in
        their order: the figure itself ('=', rounded as written), a bound
        ('<=', "within": the figure at most, or rounded to it), or None for a
        figure that the flips do not measure."""
        peak = {plan: self.figure(plan, 10, 10)['peakRate'] for plan in ROWS.values()}
        peak[PATH_FLIP] = self.figure(PATH_FLIP, 10, 20)['peakRate']
        run = lambda plan, step: self.figure(plan, step, step)['offRun']
        path = lambda ck, key: self.figure(PATH_FLIP, 10, ck)['frames'][SPACECRAFT][key]
        return [
            ('The roll flip turns by 180 degrees in 60 s at up to 6.2 degrees a second (2.1 times its mean rate), '
             'the fast flip at up to 6.8 (2.3 times',
             [('=', peak['flip']), ('=', peak['flip'] / MEAN_RATE), ('=', peak['fastflip']),
              ('=', peak['fastflip'] / MEAN_RATE)]),
            ('a flip at up to 2.3 times its mean rate within 1.8 (the roll flip within 1.0)',
             [('<=', max(peak[p] for p in ROWS.values()) / MEAN_RATE), ('<=', self.off('fastflip', 20)),
              ('<=', self.off('flip', 20))]),
            ('at a sixth within 0.003 and 0.024', [None, ('<=', max(self.off(p, 10) for p in ROWS.values()))]),
            ('(8.3 through the fast flip)', [('=', self.off('fastflip', 30))]),
            ('(85.5 through the roll flip, 89.7 through the fast flip, 179.6 through the path flip,',
             [('=', self.off('flip', 60)), ('=', self.off('fastflip', 60)), ('=', path(60, 'off'))]),
            ('(the path flip, at up to 8.7 degrees a second, 2.9 times its mean rate, 3.9 off at a third)',
             [('=', peak[PATH_FLIP]), ('=', peak[PATH_FLIP] / MEAN_RATE), ('=', path(20, 'off'))]),
            ('through the path flip at 10/20, three samples, 1.08 degrees farther, where the kernel is 3.9 off',
             [('=', path(20, 'further')), ('=', path(20, 'off'))]),
            ('(through both flips at 5/5 and 10/10 to 0.0001 degrees)',
             [('<=', max(run(p, s) for p in ROWS.values() for s in (5, 10)))]),
            ('A slew sampled at a sixth of its length or more finely goes at most 0.01 degrees farther',
             [('<=', max(self.figure(p, s, s)['frames'][SPACECRAFT]['further'] for p in ROWS.values()
                         for s in (5, 10)))]),
            ('it is 0.24 degrees off `simulation_data.csv` through the roll flip, 0.28 through the fast flip',
             [('=', run('flip', 17)), ('=', run('fastflip', 17))]),
        ]

    def test_no_flip_goes_farther_beyond_an_arc_than_it_is_off_the_run(self):
        for (plan, step, ck), figures in self.figures.items():
            frame = figures['frames'][SPACECRAFT]
            self.assertLessEqual(frame['further'], frame['off'] + 1e-9, '%s at %d/%d' % (plan, step, ck))

    def test_the_rule_and_the_run_s_own_step(self):
        for phrase, values in self.claims():
            self.assertTrue(phrase in self.prose, 'the guide no longer says: ' + phrase)
            # The figures with decimals, and the samplings' whole numbers.
            written = re.findall(r'\d+/\d+|\d+\.\d+', phrase)
            written = [w for w in written if '/' not in w]
            self.assertEqual(len(written), len(values), phrase)
            for value, figure in zip(values, written):
                if value is None:
                    continue
                kind, measured = value
                if kind == '<=' and measured <= float(figure):
                    continue
                self.assertTrue(matches(measured, figure), '%s: %.4f, the guide %s' % (phrase, measured, figure))


if __name__ == '__main__':
    unittest.main()
