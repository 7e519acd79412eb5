#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks an answer key of random exercises against exact arithmetic and the screen.

Reads the key's text (pdftotext -layout): every exercise's six lengths from
its caption in the steps, and its answers from the table at the top. For
each exercise it works the answers out again in exact rational arithmetic
(exact_reference.py, in Python's fractions), and
types the lengths into lokatrix-script to read what the screen shows. It
fails unless, for every exercise:

- the screen's outcome (coordinates or "Hibás adatok") is the exact one,
  and its three decimals are the exact answers rounded half away from zero;
- no exact answer lies within 0.0001 of a rounding half at three decimals;
- the key's table gives the exact answers.

usage: check_key_cannot_mislead.py --script LOKATRIX_SCRIPT KEY.pdf
       check_key_cannot_mislead.py --script LOKATRIX_SCRIPT --sheet LOKATRIX_SHEET [--seed S]
                           [--options OPTIONS]
The second form makes the key itself, by default with --random 100 --level 2
--versions 3.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exact_reference as ref  # noqa: E402

NAMES = ref.NAMES
LEAST_FROM_HALF = Fraction(1, 10000)


def key_text(path):
    return subprocess.run(['pdftotext', '-layout', path, '-'], check=True,
                          capture_output=True, text=True).stdout


def exercises_of(text):
    """(version, number, lengths) of every exercise, from the captions of the steps."""
    found = []
    version = ''
    caption = re.compile(r'^(\d+)\. feladat\s+' +
                         r'\s+'.join(r'%s = (\S+) m' % name for name in NAMES) + r'\s*$')
    for line in text.splitlines():
        heading = re.match(r'^([A-Z]) változat\s*$', line)
        if heading:
            version = heading.group(1)
        match = caption.match(line)
        if match:
            found.append((version, int(match.group(1)), list(match.groups()[1:])))
    return found


def table_of(text):
    """{(version, number): answer text} from the key's table."""
    table = {}
    start = text.index('Feladat')
    end = text.index('. feladat', start)
    row = re.compile(r'^\s*(\d+)\.\s+(?:([A-Z])\s+)?(\S.*?)\s*$')
    for line in text[start:end].splitlines()[1:]:
        match = row.match(line)
        if match and not line.strip().startswith('Megoldókulcs'):
            table[(match.group(2) or '', int(match.group(1)))] = ' '.join(match.group(3).split())
    return table


def near_half(value):
    """Whether the exact value lies within LEAST_FROM_HALF of a half at three
    decimals: rounded to eight decimals, counted as near a hundred-millionth
    early, which can only make it stricter."""
    scaled = value.rounded(8) if isinstance(value, ref.Height) else ref.round_half_away(value, 8)
    from_half = abs(abs(scaled) % 100000 - 50000)
    return from_half <= LEAST_FROM_HALF * 10 ** 8 + 1


def exact_answer(lengths):
    """('valid', [x, y, z] texts) or ('invalid', reason), or ('near', name),
    from the exact calculation of exact_reference.py."""
    result = ref.solve(lengths)
    if result['stop'] == 'triangle':
        return 'invalid', 'a ' + ' és a '.join(result['missing']) + ' háromszög nem létezik'
    if result['stop'] in ('ac', 'bc'):
        return 'invalid', '%s = 0' % result['stop'].upper()
    if result['stop'] == 'depth':
        return 'invalid', 't < 0, nincs ilyen pont'
    for name in ('x', 'y', 'z'):
        if near_half(result[name]):
            return 'near', name
    return 'valid', [ref.answer(result[name]) for name in ('x', 'y', 'z')]


def screen_answers(script, exercises):
    """What the screen shows after each exercise's lengths: three coordinate
    texts with a decimal comma, or None for "Hibás adatok"."""
    with tempfile.TemporaryDirectory() as folder:
        keys = []
        for i, (_, _, lengths) in enumerate(exercises):
            keys.append(''.join(text + '{Enter}' for text in lengths) +
                        '{text %s}' % os.path.join(folder, '%d.txt' % i) + 'i')
        path = os.path.join(folder, 'all.keys')
        with open(path, 'w', encoding='utf-8') as file:
            file.write('\n'.join(keys) + '\n')
        subprocess.run([script, path], check=True, capture_output=True)
        shown = []
        for i in range(len(exercises)):
            with open(os.path.join(folder, '%d.txt' % i), encoding='utf-8') as file:
                rows = file.read().split('\n')
            heading = rows[17][65:79].strip()
            if heading == 'Hibás adatok':
                shown.append(None)
                continue
            if heading != 'P koordinátái':
                raise AssertionError('exercise %d: the screen shows %r' % (i + 1, heading))
            values = []
            for row in rows[19:22]:
                match = re.match(r'^[xyz] = +(-?\d+\.\d{3}) m', row[65:])
                if not match:
                    raise AssertionError('exercise %d: a coordinate line %r' % (i + 1, row[65:]))
                values.append(match.group(1).replace('.', ',').replace('-', '−'))
            shown.append(values)
        return shown


def check(text, script):
    exercises = exercises_of(text)
    table = table_of(text)
    if not exercises:
        return ['no exercise found in the key']
    if len(table) != len(exercises):
        return ['the table has %d lines for %d exercises' % (len(table), len(exercises))]
    faults = []
    shown = screen_answers(script, exercises)
    for (version, number, lengths), screen in zip(exercises, shown):
        name = '%s%d (%s)' % (version and version + '/', number, ' '.join(lengths))
        kind, answer = exact_answer(lengths)
        row = table.get((version, number), '')
        if kind == 'near':
            faults.append('%s: %s lies within 0.0001 of a rounding half' % (name, answer))
        elif kind == 'valid':
            if screen != answer:
                faults.append('%s: the screen shows %s, exactly %s' % (name, screen, answer))
            if row.split() != answer:
                faults.append('%s: the table says %r, exactly %s' % (name, row, answer))
        else:
            if screen is not None:
                faults.append('%s: the screen shows %s for invalid data' % (name, screen))
            if not row.startswith('Hibás adatok: ' + answer):
                faults.append('%s: the table says %r, exactly %r' % (name, row, answer))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--script', required=True, help='lokatrix-script')
    parser.add_argument('--sheet', help='lokatrix-sheet, to make the key')
    parser.add_argument('--seed', default='1')
    parser.add_argument('--options', default='--random 100 --level 2 --versions 3',
                        help='the options that make the random exercises')
    parser.add_argument('key', nargs='?', help='the key PDF')
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        key = arguments.key
        if arguments.sheet:
            key = os.path.join(folder, 'key.pdf')
            subprocess.run([arguments.sheet] + arguments.options.split() +
                           ['--seed', arguments.seed, '-o', os.path.join(folder, 'sheet.pdf'),
                            '--key', key], check=True)
        text = key_text(key)
    faults = check(text, arguments.script)
    count = len(exercises_of(text))
    for fault in faults:
        print(fault)
    print('%d exercises, %d faults' % (count, len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
