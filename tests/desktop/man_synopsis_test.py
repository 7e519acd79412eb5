#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A program's manual page and its --help agree: the SYNOPSIS lines are the
usage lines of --help, and the OPTIONS section names the options --help
lists, each with the same short and long forms and the same value.

usage: man_synopsis_test.py MAN_PAGE_SOURCE PROGRAM

The page's tags and synopsis are set by groff, as man shows them, so that
the test reads the page as a reader does rather than its markup.
"""
import re
import subprocess
import sys

START, END = "LOKATRIXSTARTMARK", "LOKATRIXENDMARK"


def sections(source):
    """The page's lines under each .SH heading."""
    result, name = {}, None
    for line in source.splitlines():
        if line.startswith(".SH"):
            name = line[3:].strip().strip('"')
            result[name] = []
        elif name is not None:
            result[name].append(line)
    return result


def rendered(roff_lines):
    """The lines groff sets the roff lines in, as plain text."""
    document = "\n".join([".TH X 1", ".nh", ".ad l", ".PP", START, ".br"] + roff_lines +
                         [".br", END])
    text = subprocess.run(["groff", "-man", "-Tascii", "-P-cbou", "-rLL=400n"],
                          input=document, capture_output=True, text=True, check=True).stdout
    body = text[text.index(START) + len(START):text.index(END)]
    return [" ".join(line.split()) for line in body.splitlines() if line.strip()]


def synopsis_of_page(page):
    return rendered(page["SYNOPSIS"])


def tags_of_page(page):
    lines = page["OPTIONS"]
    tags = [lines[i + 1] for i, line in enumerate(lines) if line.startswith(".TP")]
    return [line for tag in tags for line in rendered([tag, ".br"])]


FORM = re.compile(r"^(--?[A-Za-z][A-Za-z-]*)(?:[= ](\S+))?$")


def options_of(labels, where):
    """Each option name with its value's name (None for a switch), from
    labels such as "-o, --output PATH" or "--scale=N, --scale N"."""
    options = {}
    for label in labels:
        forms = [FORM.match(form.strip()) for form in label.split(",")]
        if not all(forms):
            sys.exit(f"{where}: cannot read the option label {label!r}")
        values = {form.group(2) for form in forms} - {None}
        if len(values) > 1:
            sys.exit(f"{where}: {label!r} gives its value two names")
        value = values.pop() if values else None
        for form in forms:
            options[form.group(1)] = value
    return options


def help_of(program):
    run = subprocess.run([program, "--help"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{program} --help ended with status {run.returncode}: {run.stderr}")
    lines = run.stdout.splitlines()
    first = next(i for i, line in enumerate(lines) if line.startswith("usage: "))
    usages = [lines[first][len("usage: "):]]
    for line in lines[first + 1:]:
        if not line.startswith("       ") or not line.strip():
            break
        usages.append(line.strip())
    labels = [line[2:].split("  ")[0] for line in lines if line.startswith("  -")]
    return [" ".join(usage.split()) for usage in usages], labels


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: man_synopsis_test.py MAN_PAGE_SOURCE PROGRAM")
    source_path, program = sys.argv[1:]
    with open(source_path, encoding="utf-8") as file:
        page = sections(file.read())
    usages, labels = help_of(program)
    failures = []
    synopsis = synopsis_of_page(page)
    if synopsis != usages:
        failures.append(f"SYNOPSIS {synopsis} but --help's usage {usages}")
    page_options = options_of(tags_of_page(page), source_path)
    help_options = options_of(labels, f"{program} --help")
    if page_options != help_options:
        failures.append(f"OPTIONS {page_options} but --help {help_options}")
    for failure in failures:
        print(f"man_synopsis_test: {source_path}: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{source_path} and {program} --help agree: {sorted(help_options)}")


main()
