#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when a group of the page's cases (a test class with tests in one
of the *_cases.py files of CASES_FOLDER) is not registered as a CTest test,
naming the lines to add to tests/platform/web/page_tests.cmake; or when a
registered group is gone. A class whose tests a registered class inherits
counts as run.

usage: case_groups_registered.py CASES_FOLDER REGISTERED_GROUP...
"""

import importlib
import os
import sys
import unittest


def case_groups(folder):
    """The names of the test classes of the case files that hold tests."""
    sys.path.insert(0, os.path.abspath(folder))
    groups = {}
    for file_name in sorted(os.listdir(folder)):
        if not file_name.endswith('_cases.py'):
            continue
        module = importlib.import_module(file_name[:-3])
        for name in dir(module):
            value = getattr(module, name)
            if (isinstance(value, type) and issubclass(value, unittest.TestCase)
                    and value.__module__ == module.__name__
                    and unittest.TestLoader().getTestCaseNames(value)):
                groups[name] = value
    return groups


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    classes = case_groups(sys.argv[1])
    found = set(classes)
    registered = set(sys.argv[2:])
    missing = sorted(group for group in found - registered
                     if not any(issubclass(classes[name], classes[group])
                                for name in registered if name in classes))
    gone = sorted(registered - found)
    for group in missing:
        print('not registered: %s (add a line "%s" to page_case_groups in '
              'tests/platform/web/page_tests.cmake)' % (group, group))
    for group in gone:
        print('registered but not in %s: %s' % (sys.argv[1], group))
    if missing or gone:
        sys.exit(1)
    print('%d case groups, each run by a registered test' % len(found))


if __name__ == '__main__':
    main()
