#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The programs speak the user's language, and only in their messages.

Each bad command line or input of the table is given to its program twice,
with LANGUAGE=hu and without, both under LANG=C.UTF-8 and with TEXTDOMAINDIR
at the build's catalogues: the message must be Hungarian in the one and
English in the other, with the same exit status. What a good run writes (a
worksheet PDF, a key script's picture, text and steps) must be the same
bytes in both, since the language chooses the messages and nothing else.

usage: message_language_test.py LOCALE_DIR LOKATRIX LOKATRIX_SCRIPT LOKATRIX_SHEET
"""

import os
import subprocess
import sys
import tempfile
import unittest

LOCALE_DIR = LOKATRIX = SCRIPT = SHEET = None

GOOD_LIST = '3 4 10 5 5 5\n'
GOOD_KEYS = ('3{Enter}4{Enter}10{Enter}5{Enter}5{Enter}5{Enter}'
             '{shot result.png}{text result.txt}{steps steps.txt}')

# program, arguments, files to make, exit status, English, Hungarian. The
# texts are parts of standard error (standard output for --help).
CASES = [
    ('sheet', ['--bogus'], {}, 2,
     'lokatrix-sheet: unknown option --bogus (see lokatrix-sheet --help)',
     'lokatrix-sheet: ismeretlen kapcsoló: --bogus (lásd: lokatrix-sheet --help)'),
    ('sheet', ['good.txt', '-o'], {'good.txt': GOOD_LIST}, 2,
     'lokatrix-sheet: -o needs a value (see lokatrix-sheet --help)',
     'lokatrix-sheet: -o: hiányzik a kapcsoló értéke (lásd: lokatrix-sheet --help)'),
    ('sheet', ['missing.txt', '-o', 'out.pdf'], {}, 2,
     'lokatrix-sheet: missing.txt: cannot read: ',
     'lokatrix-sheet: missing.txt: nem olvasható: '),
    ('sheet', ['bad.txt', '-o', 'out.pdf'], {'bad.txt': GOOD_LIST + '3 4 10 5 5\n'}, 2,
     'lokatrix-sheet: bad.txt:2: 5 lengths where 6 are needed: AC BC OC PA PB PC',
     'lokatrix-sheet: bad.txt:2: 5 hossz van megadva, 6 kell: AC BC OC PA PB PC'),
    ('sheet', ['bad.txt'], {'bad.txt': '3 4 10 5 5 x\n'}, 2,
     'lokatrix-sheet: bad.txt:1: PC: "x" is not a length',
     'lokatrix-sheet: bad.txt:1: PC: "x" nem hossz'),
    ('sheet', ['good.txt'], {'good.txt': GOOD_LIST}, 2,
     'lokatrix-sheet: no -o PATH for the PDF (see lokatrix-sheet --help)',
     'lokatrix-sheet: nincs megadva -o ÚTVONAL a PDF-hez (lásd: lokatrix-sheet --help)'),
    ('sheet', ['good.txt', '-o', 'no-folder/out.pdf'], {'good.txt': GOOD_LIST}, 1,
     'lokatrix-sheet: cannot write no-folder/out.pdf: ',
     'lokatrix-sheet: no-folder/out.pdf: nem írható: '),
    ('sheet', ['--help'], {}, 0, 'usage: lokatrix-sheet', 'használat: lokatrix-sheet'),
    ('script', [], {}, 2,
     'lokatrix-script: no script given (see lokatrix-script --help)',
     'lokatrix-script: nincs megadva szkript (lásd: lokatrix-script --help)'),
    ('script', ['--scale=9', 'good.keys'], {'good.keys': GOOD_KEYS}, 2,
     'lokatrix-script: --scale takes a whole number from 1 to 8, not 9',
     'lokatrix-script: --scale: 1 és 8 közötti egész szám kell, nem 9'),
    ('script', ['bad.keys'], {'bad.keys': '3{Enter}{Bogus}'}, 2,
     'lokatrix-script: bad.keys:1:9: unknown key or directive {Bogus}',
     'lokatrix-script: bad.keys:1:9: ismeretlen billentyű vagy utasítás: {Bogus}'),
    ('script', ['steps.keys'], {'steps.keys': '{steps steps.txt}'}, 1,
     'lokatrix-script: cannot write steps.txt: no result has been shown yet',
     'lokatrix-script: steps.txt: nem írható: még nem jelent meg eredmény'),
    ('window', ['--full-screen=yes'], {}, 2,
     'lokatrix: --full-screen takes no value (see lokatrix --help)',
     'lokatrix: --full-screen: ez a kapcsoló nem kap értéket (lásd: lokatrix --help)'),
    # No display is set in the test's environment.
    ('window', [], {}, 1,
     'lokatrix: no graphical display is set (neither DISPLAY nor WAYLAND_DISPLAY)',
     'lokatrix: nincs beállítva grafikus kijelző (sem a DISPLAY, sem a WAYLAND_DISPLAY)'),
]


def environment(hungarian):
    kept = {name: value for name, value in os.environ.items()
            if not name.startswith('LC_') and name not in
            ('LANG', 'LANGUAGE', 'DISPLAY', 'WAYLAND_DISPLAY', 'SDL_VIDEODRIVER')}
    kept.update(LANG='C.UTF-8', TEXTDOMAINDIR=LOCALE_DIR)
    if hungarian:
        kept['LANGUAGE'] = 'hu'
    return kept


def run(program, arguments, folder, hungarian):
    path = {'sheet': SHEET, 'script': SCRIPT, 'window': LOKATRIX}[program]
    return subprocess.run([path] + arguments, cwd=folder, env=environment(hungarian),
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)


def files_of(folder):
    contents = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), 'rb') as file:
            contents[name] = file.read()
    return contents


class MessageLanguage(unittest.TestCase):
    def test_each_message_in_both_languages(self):
        for program, arguments, files, status, english, hungarian in CASES:
            for is_hungarian, expected, other in ((False, english, hungarian),
                                                  (True, hungarian, english)):
                with self.subTest(program=program, arguments=arguments, hungarian=is_hungarian):
                    with tempfile.TemporaryDirectory() as folder:
                        for name, text in files.items():
                            with open(os.path.join(folder, name), 'w', encoding='utf-8') as file:
                                file.write(text)
                        result = run(program, arguments, folder, is_hungarian)
                    said = result.stdout if status == 0 else result.stderr
                    self.assertEqual(result.returncode, status, result.stderr)
                    self.assertIn(expected, said)
                    self.assertNotIn(other, said)
                    # The C library's reasons, Hungarian where its catalogue is
                    # installed, keep their accented letters.
                    self.assertNotIn('?', said)

    def test_what_a_good_run_writes_does_not_follow_the_language(self):
        outputs = []
        for is_hungarian in (False, True):
            with tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, 'good.txt'), 'w', encoding='utf-8') as file:
                    file.write(GOOD_LIST)
                with open(os.path.join(folder, 'good.keys'), 'w', encoding='utf-8') as file:
                    file.write(GOOD_KEYS)
                sheet = run('sheet', ['good.txt', '-o', 'sheet.pdf'], folder, is_hungarian)
                self.assertEqual(sheet.returncode, 0, sheet.stderr)
                script = run('script', ['good.keys'], folder, is_hungarian)
                self.assertEqual(script.returncode, 0, script.stderr)
                outputs.append(files_of(folder))
        english, hungarian = outputs
        self.assertEqual(sorted(english),
                         ['good.keys', 'good.txt', 'result.png', 'result.txt', 'sheet.pdf',
                          'steps.txt'])
        self.assertTrue(english['sheet.pdf'].startswith(b'%PDF'))
        for name in english:
            self.assertEqual(english[name], hungarian[name], name)


if __name__ == '__main__':
    LOCALE_DIR, LOKATRIX, SCRIPT, SHEET = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)
