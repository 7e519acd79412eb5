# SPDX-License-Identifier: GPL-2.0-or-later
"""One thin driver per browser engine for page_cases.py.

A driver module has NAME, version() (the browser's name and version),
TAB_FOCUS_IS_VISIBLE (whether a Tab it presses is a keyboard focus to the
engine's :focus-visible), FULL_SCREEN (whether the page can have the full
screen there), READS_FILES_BESIDE_A_PAGE (whether a page from file:// may
fetch the files beside it), supports_ratio(ratio) and a class Browser(ratio, (width, height), scratch_dir)
that starts the browser with a viewport of that many CSS pixels at that
device pixel ratio and has open(url), run(script) (a function body, its
return value), can_press(event) and press(event) (one key press and release
of page_cases.press()), click(element_id), screenshot() (the viewport in
device pixels, a PIL image), resize((width, height)), console_errors() (the
errors since the last call) and quit(). What only one engine can do is a
method only its Browser has (cdp: a DevTools call).
"""
