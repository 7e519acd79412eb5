# SPDX-License-Identifier: GPL-2.0-or-later
"""Key presses of page_cases.press() as WebDriver key values.

WebDriver names a key by the character it types or by a code point of its
own for the others; the keypad has code points of its own, with NumLock on
and off. A keypad key that types a comma (the decimal key of a Hungarian
keyboard) has none.
"""

NAMED = {'Enter': '\ue006', 'Backspace': '\ue003', 'Tab': '\ue004', 'Escape': '\ue00c',
         'ArrowLeft': '\ue012', 'ArrowUp': '\ue013', 'End': '\ue010', 'F5': '\ue035',
         'F12': '\ue03c'}
KEYPAD = {**{('Numpad%d' % d, str(d)): chr(0xe01a + d) for d in range(10)},
          ('NumpadDecimal', '.'): '\ue028',
          ('Numpad1', 'End'): '\ue056', ('Numpad8', 'ArrowUp'): '\ue059'}
MODIFIERS = [(8, '\ue008'), (2, '\ue009'), (1, '\ue00a'), (4, '\ue03d')]  # Shift Ctrl Alt Meta


def key_value(event):
    """The WebDriver value of the key, or None where WebDriver has none."""
    if event['location'] == 3:
        return KEYPAD.get((event['code'], event['key']))
    if event['key'] in NAMED:
        return NAMED[event['key']]
    return event['text']


def modifier_values(event):
    return [value for bit, value in MODIFIERS if event['modifiers'] & bit]
