#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the web page's browser tests (page_cases.py) in one engine.

usage: run_page_tests.py --engine ENGINE WEB_DIR LOKATRIX_SCRIPT SCRATCH_DIR [GROUP ...]

ENGINE is a driver in drivers/ (chromium, webkitgtk, firefox); a GROUP is a
class of one of the case modules, the *_cases.py files beside this one
(page_cases.py: Typing, Editing, Failure, ...), or one of its cases
(Editing.test_comma_and_point); without any, every group runs. Screenshots go
to SCRATCH_DIR/screenshots/.
"""

import argparse
import importlib
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import page_cases  # noqa: E402


def case_modules():
    names = sorted(name[:-3] for name in os.listdir(HERE) if name.endswith('_cases.py'))
    return [importlib.import_module(name) for name in names]


def suite_of(groups):
    loader = unittest.defaultTestLoader
    modules = case_modules()
    if not groups:
        return unittest.TestSuite(loader.loadTestsFromModule(module) for module in modules)
    suite = unittest.TestSuite()
    for group in groups:
        holders = [m for m in modules if hasattr(m, group.split('.')[0])]
        if not holders:
            sys.exit('no group of cases is called %s' % group)
        suite.addTest(loader.loadTestsFromName(group, holders[0]))
    return suite


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split('\n\n')[1].split(': ', 1)[1])
    parser.add_argument('--engine', required=True)
    parser.add_argument('web_dir')
    parser.add_argument('lokatrix_script')
    parser.add_argument('scratch_dir')
    parser.add_argument('groups', nargs='*')
    arguments = parser.parse_args()
    settings = page_cases.SETTINGS
    settings.driver = importlib.import_module('drivers.' + arguments.engine)
    settings.web_dir = os.path.abspath(arguments.web_dir)
    settings.lokatrix_script = os.path.abspath(arguments.lokatrix_script)
    settings.scratch_dir = os.path.abspath(arguments.scratch_dir)
    os.makedirs(settings.scratch_dir, exist_ok=True)
    suite = suite_of(arguments.groups)
    print('== %s: %s' % (arguments.engine, settings.driver.version()), file=sys.stderr)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == '__main__':
    main()
