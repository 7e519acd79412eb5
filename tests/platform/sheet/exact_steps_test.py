#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The steps and the answer key against the exact calculation done apart,
in fractions (exact_reference.py): one table of cases, each six lengths as
typed, played through lokatrix-script ({steps} and the panel as {text}
shows it) and set as an exercise list by lokatrix-sheet, whose key is read
back with pdftotext.

usage: exact_steps_test.py LOKATRIX_SCRIPT LOKATRIX_SHEET
"""

import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exact_reference as ref  # noqa: E402

REASON = ('A képernyő egyszeres pontosságú számokkal számol (kb. 7 értékes jegy), és t-t hat '
          'tizedesjegyre lefelé kerekíti.')

# name, the keys typed into the six fields, and what the case is for.
CASES = [
    ('worked example', ['3', '4', '10', '5', '5', '5'], None),
    # Typed as 003, 4, 10,00 ...: the steps write them in normal form.
    ('normal forms', ['003', '4,', '10,00', '5,0', '05', '5'], None),
    # y = 6,4315 exactly, which the single below it makes 6,431 on screen.
    ('tie', ['5,5', '11,5', '16', '15,27', '16,44', '16,91'], 'tie'),
    # z = 9,6574995...: the screen's 9,658 is on the wrong side of the half.
    ('near half', ['6,5', '3,5', '19', '10,48', '10,73', '11,61'], 'near half'),
    # The singles nearest 16,44 and 100,3 are 16,4400005 and 100,300003.
    ('typed 16,44 and 100,3', ['100,3', '16,44', '27', '115', '69', '59'], None),
    # The field keeps six characters: ",12345" is 0,1234.
    (',12345', ['3', '4', '10', ',12345', '5', '3'], None),
    # 0,1 + 0,2 = 0,3: P on AC exactly, which singles make impossible.
    ('degenerate triangle', ['0,3', '0,15', '1', '0,1', '0,25', '0,2'], 'screen invalid'),
    ('impossible triangles', ['3', '4', '10', '20', '1', '18'], None),
    ('AC zero', ['0', '4', '10', '5', '5', '5'], None),
    ('BC zero', ['3', '0', '10', '5', '5', '5'], None),
    ('negative t', ['10', '10', '5', '11', '11', '1'], None),
    # t = 0,00060043...: in singles without the cut z would be 9,975496, as
    # exactly; t cut to 0,0006 makes it 9,975505.
    ('truncated t', ['2', '2', '10', '0,5008', '2,5', '1,5'], 'truncation'),
]

failures = []


def check(condition, case, message):
    if not condition:
        failures.append('%s: %s' % (case, message))


def play(script, keys, folder):
    typed = ''.join(k + '{Enter}' for k in keys)
    steps, text = os.path.join(folder, 'steps.txt'), os.path.join(folder, 'text.txt')
    subprocess.run([script, '-'], input=('%s{steps %s}{text %s}' % (typed, steps, text)).encode(),
                   check=True)
    with open(steps, encoding='utf-8') as f:
        steps_text = f.read()
    with open(text, encoding='utf-8') as f:
        panel = [line[65:79].strip() for line in f.read().split('\n')[17:22]]
    return steps_text, panel


def panel_answers(panel):
    """The screen's x, y and z with a decimal comma, or None for
    "Hibás adatok"."""
    if panel[0] == 'Hibás adatok':
        return None
    numbers = [line[4:-2].strip().replace('.', ',').replace('-', ref.MINUS)
               for line in panel[2:5]]
    return ['0,000' if n == ref.MINUS + '0,000' else n for n in numbers]


def expected_note(result, screen):
    exact = [a.split(' = ')[1][:-2] for a in ref.answer_lines(result)] \
        if result['stop'] == 'solved' else None
    if screen == exact:
        return None
    shown = 'Hibás adatok' if screen is None else 'P(%s)' % '; '.join(screen)
    return 'A képernyőn ez áll: %s. %s' % (shown, REASON)


def shows(line, value):
    """Whether the line shows the value as the steps should: "= 1,5" or
    "≈ 5,6699" as whole words."""
    return (' ' + ref.shown(value) + ' ') in (line + ' ')


def check_steps(name, result, steps, note):
    lines = steps.rstrip('\n').split('\n')
    check(lines[0] == 'Adatok: ' + '; '.join(
        '%s = %s m' % pair for pair in zip(ref.NAMES, result['lengths'])), name, lines[0])
    marks = [line[-1] == '✓' for line in lines if line.startswith('  ') and line[-1] in '✓✗']
    check(marks == result['holds'], name, 'inequalities %s, not %s' % (marks, result['holds']))
    stop = result['stop']
    if stop == 'triangle':
        check('Hibás adatok: %s háromszög nem létezik.' % ' és '.join(
            'a ' + t for t in result['missing']) in lines, name, 'the missing triangles')
    if stop in ('ac', 'bc'):
        check(any(line.startswith('Hibás adatok: %s = 0' % stop.upper()) for line in lines),
              name, 'the zero divisor')
    if 'x' in result and stop != 'ac':
        check(any(line.startswith('x = (') and shows(line, result['x'])
                  for line in lines), name, 'x ' + ref.shown(result['x']))
    if 't' in result:
        check(any(line.startswith('t = ') and shows(line, result['t']) for line in lines),
              name, 't ' + ref.shown(result['t']))
        check(stop != 'depth' or any(line.startswith('Hibás adatok: t < 0') for line in lines),
              name, 'the negative t')
    if stop == 'solved':
        for start, value in (('y = (', result['y']), ('z = OC', result['z'])):
            check(any(line.startswith(start) and shows(line, value)
                      for line in lines), name, start + ref.shown(value))
        x, y = ref.answer(result['x']), ref.answer(result['y'])
        answer = 'P(%s; %s; %s), három tizedesjegyre kerekítve; P tükörképe az ABC síkra: ' \
                 '(%s; %s; %s)' % (x, y, ref.answer(result['z']), x, y,
                                   ref.answer(result['mirror']))
        check(answer in lines, name, answer)
    if note is None:
        check(REASON not in steps, name, 'a note where the screen agrees')
    else:
        check(lines[-1] == note, name, 'note %r, not %r' % (lines[-1], note))


def check_purpose(name, purpose, result, screen):
    if purpose == 'tie':
        check(ref.decimals_of(result['y']) == 4 and int(result['y'] * 10 ** 4) % 10 == 5,
              name, 'y ends in 5 at the fourth decimal')
    if purpose == 'near half':
        check(str(result['z'].rounded(7))[-4:] == '4995', name, 'z just below a half')
    if purpose == 'screen invalid':
        check(result['stop'] == 'solved' and screen is None, name, 'solved exactly, not on screen')
    if purpose == 'truncation':
        t = result['t']
        cut = Fraction((t * 10 ** 6).__floor__(), 10 ** 6)
        z_cut = ref.answer(ref.Height(ref.value_of('10'), cut, -1))
        check(screen is not None and screen[2] == z_cut != ref.answer(result['z']), name,
              'the cut t gives the screen\'s z %s' % z_cut)


def normalised(text):
    return ' '.join(text.split())


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    script, sheet = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        played = []
        for name, keys, purpose in CASES:
            texts = [ref.field_text(k) for k in keys]
            result = ref.solve(texts)
            steps, panel = play(script, keys, folder)
            screen = panel_answers(panel)
            note = expected_note(result, screen)
            check_steps(name, result, steps, note)
            check_purpose(name, purpose, result, screen)
            answers = ref.answer_lines(result) + ([note] if note else [])
            played.append((name, texts, answers, steps))
        exercises = os.path.join(folder, 'cases.exercises')
        with open(exercises, 'w', encoding='utf-8') as f:
            f.write(''.join(' '.join(texts) + '\n' for _, texts, _, _ in played))
        pdf = os.path.join(folder, 'cases.pdf')
        subprocess.run([sheet, exercises, '-o', pdf], check=True)
        text = subprocess.run(['pdftotext', pdf, '-'], check=True, capture_output=True,
                              encoding='utf-8').stdout
        key = normalised(text[text.index('Lokatrix – megoldókulcs'):])
        for number, (name, texts, answers, steps) in enumerate(played, 1):
            lengths = ' '.join('%s = %s m' % pair for pair in zip(ref.NAMES, texts))
            entry = normalised('%d. feladat %s %s Levezetés: %s' % (
                number, lengths, '\n'.join(answers), steps))
            check(entry in key, name, 'the key holds %r' % entry)
    for failure in failures:
        print(failure)
    print('%d cases, %d failures' % (len(CASES), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
