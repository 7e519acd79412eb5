#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The teacher's guide (docs/hu/tanari-utmutato.md) against what the programs make.

Its five ready exercises are those of their exercise list, in order, and
every line it quotes as an answer stands in that exercise's answer key in
the worksheet's text, which the golden examples test pins to what
lokatrix-sheet makes. Every file the guide links to or shows is there.

usage: teacher_guide_test.py DOCS_DIR
"""

import os
import re
import sys
import unittest

DOCS = None
GUIDE = 'hu/tanari-utmutato.md'
EXERCISES = 'examples/tanari-feladatok.exercises'
SHEET_TEXT = 'examples/tanari-feladatok-pdf.txt'
NAMES = ['AC', 'BC', 'OC', 'PA', 'PB', 'PC']


def read(name):
    with open(os.path.join(DOCS, name), encoding='utf-8') as file:
        return file.read()


def collapsed(text):
    return ' '.join(text.split())


def exercise_lengths():
    """The lengths of each exercise of the list, as the entry field took them."""
    exercises = []
    for line in read(EXERCISES).splitlines():
        line = line.split('#', 1)[0]
        lengths = [length for length in re.split(r'[\s;]+', line) if length]
        if lengths:
            exercises.append(lengths)
    return exercises


def guide_exercises():
    """Each ready exercise of the guide: its heading line and quoted blocks."""
    guide = read(GUIDE)
    section = guide[guide.index('## Öt kész feladat megoldással'):]
    parts = re.split(r'^\*\*(\d+)\. feladat:\*\*', section, flags=re.M)[1:]
    exercises = []
    for number, body in zip(parts[0::2], parts[1::2]):
        blocks = re.findall(r'^```\n(.*?)^```', body, flags=re.M | re.S)
        exercises.append((int(number), body.split('\n\n', 1)[0], blocks))
    return exercises


def answer_keys():
    """The answer key of each exercise in the worksheet's text, whitespace collapsed."""
    text = read(SHEET_TEXT)
    key = text[text.index('Lokatrix – megoldókulcs'):]
    parts = re.split(r'^(\d+)\. feladat$', key, flags=re.M)[1:]
    return {int(number): collapsed(body) for number, body in zip(parts[0::2], parts[1::2])}


class ReadyExercises(unittest.TestCase):
    def test_are_the_exercise_list_in_order(self):
        listed = exercise_lengths()
        shown = guide_exercises()
        self.assertEqual([number for number, _, _ in shown], list(range(1, len(listed) + 1)))
        self.assertEqual(len(listed), 5)
        for (number, heading, _), lengths in zip(shown, listed):
            for name, length in zip(NAMES, lengths):
                self.assertIn('%s = %s m' % (name, length), collapsed(heading),
                              'exercise %d of the guide' % number)

    def test_every_quoted_answer_is_in_the_answer_key(self):
        keys = answer_keys()
        for number, _, blocks in guide_exercises():
            self.assertTrue(blocks, 'exercise %d of the guide quotes no answer' % number)
            for line in '\n'.join(blocks).splitlines():
                self.assertIn(collapsed(line), keys[number],
                              'exercise %d of the guide quotes a line its answer key lacks' % number)


class Links(unittest.TestCase):
    def test_every_linked_file_is_there(self):
        guide = read(GUIDE)
        targets = re.findall(r'\]\(([^)#:]+)\)', guide)
        self.assertGreaterEqual(len(targets), 5)
        for target in targets:
            path = os.path.normpath(os.path.join(DOCS, os.path.dirname(GUIDE), target))
            self.assertTrue(os.path.isfile(path), 'the guide links to %s, which is missing' % target)


if __name__ == '__main__':
    DOCS = sys.argv[1]
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
