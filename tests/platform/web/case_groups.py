#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Prints the groups of the page's cases, one a line: the test classes that
hold tests (their own or inherited) in the *_cases.py files of CASES_FOLDER,
but for a class that says it is only a base (only_a_base = True in its own
body), whose tests run in the classes made from it.
page_tests.cmake makes a CTest test of each group for each engine when the
build is configured, and configures again when a case file changes, so a new
test class needs no line of its own anywhere.

usage: case_groups.py CASES_FOLDER
"""

import importlib
import os
import sys
import unittest


def case_groups(folder):
    """The names of the test classes of the case files that hold tests."""
    sys.path.insert(0, os.path.abspath(folder))
    groups = []
    for file_name in sorted(os.listdir(folder)):
        if not file_name.endswith('_cases.py'):
            continue
        module = importlib.import_module(file_name[:-3])
        for name in dir(module):
            value = getattr(module, name)
            if (isinstance(value, type) and issubclass(value, unittest.TestCase)
                    and value.__module__ == module.__name__
                    and not value.__dict__.get('only_a_base', False)
                    and unittest.TestLoader().getTestCaseNames(value)):
                groups.append(name)
    return groups


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for group in case_groups(sys.argv[1]):
        print(group)


if __name__ == '__main__':
    main()
