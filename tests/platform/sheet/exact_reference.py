# SPDX-License-Identifier: GPL-2.0-or-later
"""The calculation a student does by hand, in Python's exact fractions, for
the tests of the steps and the answer key: written apart from the program's
own code, so that the two check each other.

Lengths are the texts the entry field holds; x, y and t are fractions; z is
OC - sqrt(t), rounded through integer square roots of the scaled t.
"""

from fractions import Fraction
from math import isqrt

NAMES = ('AC', 'BC', 'OC', 'PA', 'PB', 'PC')
MINUS = '\u2212'
# Digits of sqrt(t) that decide a rounding of z: far more than any rounding
# to four decimals needs.
ROOT_DIGITS = 60


def field_text(keys):
    """What the entry field holds after these keys (digits, ',' or '.'):
    at most six characters, an opening comma as "0,", a second one ignored."""
    text = ''
    for key in keys:
        key = ',' if key == '.' else key
        if key == ',' and text == '':
            text = '0,'
        elif key == ',' and ',' not in text and len(text) < 6:
            text += ','
        elif key.isdigit() and len(text) < 6:
            text += key
    return text


def value_of(text):
    return Fraction(text.replace(',', '.'))


def fixed(scaled, decimals, trim=False, negative=None):
    """scaled / 10^decimals with a decimal comma and U+2212; negative forces
    the sign (a negative value rounded to zero)."""
    negative = scaled < 0 if negative is None else negative
    digits = str(abs(scaled)).rjust(decimals + 1, '0')
    whole, fraction = digits[:len(digits) - decimals], digits[len(digits) - decimals:]
    if trim:
        fraction = fraction.rstrip('0')
    return (MINUS if negative else '') + whole + (',' + fraction if fraction else '')


def decimals_of(value):
    """How many decimals the value's decimal expansion has, or None when it
    has no end."""
    for decimals in range(40):
        if (value * 10 ** decimals).denominator == 1:
            return decimals
    return None


def exact_text(value):
    decimals = decimals_of(value)
    return fixed(int(value * 10 ** decimals), decimals, trim=True)


def normal_form(text):
    """A typed length as the steps write it: 007 as 7, 0,50 as 0,5."""
    return exact_text(value_of(text))


def round_half_away(value, decimals):
    scaled = abs(value) * 10 ** decimals
    rounded = (scaled + Fraction(1, 2)).__floor__()
    return -rounded if value < 0 else rounded


def exact_root(value):
    """sqrt(value) as a fraction, or None when it is irrational."""
    n, d = value.numerator, value.denominator
    rn, rd = isqrt(n), isqrt(d)
    return Fraction(rn, rd) if rn * rn == n and rd * rd == d else None


class Height:
    """oc + sign * sqrt(t), for t >= 0."""

    def __init__(self, oc, t, sign):
        self.oc, self.t, self.sign = oc, t, sign
        root = exact_root(t)
        self.exact = None if root is None else oc + sign * root

    def rounded(self, decimals):
        if self.exact is not None:
            return round_half_away(self.exact, decimals)
        # Irrational: never a half, and ROOT_DIGITS leave no doubt which way.
        scale = 10 ** ROOT_DIGITS
        root = isqrt(self.t.numerator * scale * scale // self.t.denominator)
        approximate = Fraction(self.oc * scale + self.sign * root, scale)
        return round_half_away(approximate, decimals)

    def negative(self):
        if self.exact is not None:
            return self.exact < 0
        return self.oc * self.oc < self.t if self.sign < 0 else False


def shown(value):
    """"= 1,5" for a value of at most four decimals, else "≈ 5,6699"."""
    if isinstance(value, Height):
        if value.exact is not None:
            return shown(value.exact)
        rounded = value.rounded(4)
        return '\u2248 ' + fixed(rounded, 4, negative=value.negative())
    if (value * 10 ** 4).denominator == 1:
        return '= ' + exact_text(value)
    rounded = round_half_away(value, 4)
    return '\u2248 ' + fixed(rounded, 4, negative=value < 0)


def answer(value):
    """Three decimals, half away from zero; what rounds to zero is 0,000."""
    rounded = value.rounded(3) if isinstance(value, Height) else round_half_away(value, 3)
    return fixed(rounded, 3)


# first + second >= third, three for each triangle PAB, PAC, PBC.
INEQUALITIES = [('PA', 'PB', 'AB'), ('PA', 'AB', 'PB'), ('PB', 'AB', 'PA'),
                ('PA', 'PC', 'AC'), ('PA', 'AC', 'PC'), ('PC', 'AC', 'PA'),
                ('PB', 'PC', 'BC'), ('PB', 'BC', 'PC'), ('PC', 'BC', 'PB')]
TRIANGLES = ('PAB', 'PAC', 'PBC')


def holds(v, first, second, third):
    """The inequality on exact values; AB enters through AB^2 = AC^2 + BC^2."""
    ab2 = v['AC'] ** 2 + v['BC'] ** 2
    if third == 'AB':
        return (v[first] + v[second]) ** 2 >= ab2
    if 'AB' in (first, second):
        other = second if first == 'AB' else first
        gap = v[third] - v[other]
        return gap <= 0 or gap * gap <= ab2
    return v[first] + v[second] >= v[third]


def solve(texts):
    """The exact calculation from the six field texts: a dict with the
    lengths' normal forms, the inequalities, the stop ('solved',
    'triangle', 'ac', 'bc', 'depth') and the values as far as they go."""
    v = {name: value_of(text) for name, text in zip(NAMES, texts)}
    result = {'lengths': [normal_form(text) for text in texts]}
    result['holds'] = [holds(v, *q) for q in INEQUALITIES]
    missing = [TRIANGLES[i] for i in range(3) if not all(result['holds'][3 * i:3 * i + 3])]
    result['missing'] = missing
    if missing:
        result['stop'] = 'triangle'
        return result
    if v['AC'] == 0:
        result['stop'] = 'ac'
        return result
    x = (v['AC'] ** 2 + v['PC'] ** 2 - v['PA'] ** 2) / (2 * v['AC'])
    result['x'] = x
    if v['BC'] == 0:
        result['stop'] = 'bc'
        return result
    y = (v['BC'] ** 2 + v['PC'] ** 2 - v['PB'] ** 2) / (2 * v['BC'])
    t = v['PC'] ** 2 - x * x - y * y
    result.update(y=y, t=t)
    if t < 0:
        result['stop'] = 'depth'
        return result
    result.update(stop='solved', z=Height(v['OC'], t, -1), mirror=Height(v['OC'], t, 1))
    return result


def answer_lines(result):
    """The key's answers: "x = 1,500 m" ..., or "Hibás adatok"."""
    if result['stop'] != 'solved':
        return ['Hibás adatok']
    return ['%s = %s m' % (name, answer(result[name])) for name in ('x', 'y', 'z')]
