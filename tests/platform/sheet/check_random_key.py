#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Recomputes every answer of a `lokatrix-sheet --random 100` key from the
lengths it prints, in exact fractions (exact_reference.py), as a teacher
marking with it would check it: the answers x, y, z and the mirror solution
rounded half away from zero to three decimals, and every length of the
steps written as typed. Reports each mismatch and the counts; fails when
there is any.

usage: check_random_key.py LOKATRIX_SHEET SEED...
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exact_reference as ref  # noqa: E402

NUMBER = r'(\S+)'
EXERCISE = re.compile(
    r'(\d+)\. feladat ' + ' '.join(r'%s = %s m' % (name, NUMBER) for name in ref.NAMES) +
    r' (.*?) Levezetés: (.*?)(?= \d+\. feladat |$)')
DATA = re.compile(r'Adatok: ' + '; '.join(r'%s = %s m' % (name, NUMBER) for name in ref.NAMES))
POINT = re.compile(r'P\((\S+); (\S+); (\S+)\), három tizedesjegyre kerekítve; P tükörképe az '
                   r'ABC síkra: \((\S+); (\S+); (\S+)\)')


def key_text(sheet, seed):
    with tempfile.TemporaryDirectory() as folder:
        pdf = os.path.join(folder, 'key.pdf')
        subprocess.run([sheet, '--random', '100', '--seed', str(seed), '-o', pdf], check=True,
                       stdout=subprocess.DEVNULL)
        # -layout keeps each line whole: the answer table at the key's top is
        # set in columns, which pdftotext would otherwise read column by column.
        text = subprocess.run(['pdftotext', '-layout', pdf, '-'], check=True, capture_output=True,
                              encoding='utf-8').stdout
    return ' '.join(text[text.index('Lokatrix – megoldókulcs'):].split())


def check_exercise(seed, match, mismatches):
    """Counts the exercise's answers and lengths, adding what is wrong."""
    number, texts, answers, steps = match.group(1), match.groups()[1:7], match.group(8), \
        match.group(9)
    where = 'seed %s, exercise %s' % (seed, number)
    result = ref.solve(list(texts))
    expected = ' '.join(ref.answer_lines(result))
    if not answers.startswith(expected):
        mismatches.append('%s: the key says %r, exactly %r' % (where, answers, expected))
    data = DATA.search(steps)
    shown = list(data.groups()) if data else None
    lengths_wrong = shown != [ref.normal_form(t) for t in texts]
    if lengths_wrong:
        mismatches.append('%s: the steps write the lengths %s, typed %s' % (where, shown, texts))
    if result['stop'] == 'solved':
        point = POINT.search(steps)
        exact = [ref.answer(result[n]) for n in ('x', 'y', 'z', 'x', 'y', 'mirror')]
        if not point or list(point.groups()) != exact:
            mismatches.append('%s: the steps end with %s, exactly %s' % (
                where, point.group(0) if point else 'no point', exact))
    return lengths_wrong


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sheet, seeds = sys.argv[1], sys.argv[2:]
    mismatches = []
    exercises = lengths_wrong = 0
    for seed in seeds:
        matches = list(EXERCISE.finditer(key_text(sheet, seed)))
        if len(matches) != 100:
            mismatches.append('seed %s: %d exercises found in the key, not 100' % (
                seed, len(matches)))
        for match in matches:
            exercises += 1
            lengths_wrong += check_exercise(seed, match, mismatches)
    for mismatch in mismatches:
        print(mismatch)
    print('%d exercises on seeds %s: %d mismatches, %d with lengths shown otherwise than typed'
          % (exercises, ' '.join(seeds), len(mismatches), lengths_wrong))
    sys.exit(1 if mismatches else 0)


if __name__ == '__main__':
    main()
