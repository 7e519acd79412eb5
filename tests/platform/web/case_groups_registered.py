#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when a group of the page's cases (a test class with tests in
CASES_FILE) is not registered as a CTest test, naming the lines to add to
tests/platform/web/page_tests.cmake; or when a registered group is gone. A
class whose tests a registered class inherits counts as run.

usage: case_groups_registered.py CASES_FILE REGISTERED_GROUP...
"""

import importlib.util
import os
import sys
import unittest


def case_groups(path):
    """The names of the test classes in the file that hold tests."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    spec = importlib.util.spec_from_file_location('page_cases_under_check', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    groups = {}
    for name in dir(module):
        value = getattr(module, name)
        if (isinstance(value, type) and issubclass(value, unittest.TestCase)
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
