#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The translated manual pages split no word at the end of a line.

groff knows no Hungarian hyphenation patterns, and its English ones split
Hungarian words wrongly ("mag-asságának"), so the translated pages are set
without hyphenation. Each page is rendered as man shows it at 80 columns; a
line that ends in a hyphen must end a word that the page's source writes
with that hyphen ("PA-t", "AC-re"), never a split of a word.

usage: man_hyphenation_test.py TRANSLATED_PAGE...
"""

import os
import re
import subprocess
import sys
import unittest

PAGES = []
HYPHENS = '\u2010-'


def rendered(page):
    environment = dict(os.environ, MANWIDTH='80', LANG='C.UTF-8', MAN_KEEP_FORMATTING='')
    result = subprocess.run(['man', '-l', page], env=environment, capture_output=True,
                            text=True, check=True)
    return re.sub(r'.\x08', '', result.stdout)


def source_words(page):
    """The words of the page's source that hold a hyphen, as groff prints them."""
    with open(page, encoding='utf-8') as file:
        text = file.read().replace('\\-', '-').replace('\\%', '')
    return {word for word in re.findall(r'[\w]+(?:-[\w]+)+', text)}


def split_words(text):
    """Each hyphen at a line's end with the word it ends and the word the next line starts."""
    lines = text.splitlines()
    for line, following in zip(lines, lines[1:]):
        ending = line.rstrip()
        if ending and ending[-1] in HYPHENS:
            before = re.search(r'(\w+)[\u2010-]$', ending)
            after = re.match(r'\s*(\w+)', following)
            if before and after:
                yield before.group(1) + '-' + after.group(1)


class Hyphenation(unittest.TestCase):
    def test_every_page_is_given(self):
        self.assertTrue(PAGES, 'no translated page given')

    def test_no_word_is_split(self):
        for page in PAGES:
            text = rendered(page)
            self.assertGreater(len(text.splitlines()), 20, page)
            known = source_words(page)
            splits = [word for word in split_words(text)
                      if not any(word in known_word for known_word in known)]
            self.assertEqual(splits, [], '%s splits words at the end of a line' % page)


if __name__ == '__main__':
    PAGES = sys.argv[1:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
