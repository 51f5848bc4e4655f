#!/usr/bin/env python3
"""Number texts that are hard to read to the nearest x87 extended value,
with the value each must read as, worked out exactly with fractions.

    hard_numbers.py OUTPUT.csv

Each row is: text,expected where expected is the 80-bit value in hex (sign
and exponent, then the 64-bit significand: 3fff8000000000000000 is 1) or
"overflow". The texts are the midpoints between neighbouring extended values
(which round to the even one), the same a unit in the 40th digit below and
above, digits cut off just short of a midpoint, and the range's edges: the
largest value, the midpoint above it, the smallest normal value."""

import random
import sys
from fractions import Fraction

SIGNIFICAND_BITS = 64
BIAS = 16383
MAX_EXPONENT = 16383  # of the leading bit
MIN_EXPONENT = -16382


def nearest_extended(value):
    """value (a positive Fraction in the normal range or above) rounded to
    the nearest extended value, ties to even: (significand, exponent) with
    value ~ significand * 2**(exponent - 63), or None on overflow."""
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    if Fraction(2) ** exponent > value:
        exponent -= 1
    scaled = value / Fraction(2) ** (exponent - (SIGNIFICAND_BITS - 1))
    significand = scaled.numerator // scaled.denominator
    rest = scaled - significand
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and significand % 2 == 1):
        significand += 1
        if significand == 1 << SIGNIFICAND_BITS:
            significand >>= 1
            exponent += 1
    if exponent > MAX_EXPONENT:
        return None
    return significand, exponent


def extended_hex(significand, exponent, negative=False):
    return "%04x%016x" % ((0x8000 if negative else 0) | (exponent + BIAS), significand)


def exact_decimal(value, digits=None):
    """The digits of a positive Fraction as d.ddde±N: all of them when it is
    a binary fraction (it then ends), or the first `digits`, cut off."""
    n, d = value.numerator, value.denominator
    if digits is None:
        shift = d.bit_length() - 1  # d is a power of two: n / 2**k = n * 5**k / 10**k
        text = str(n * 5**shift)
        power = len(text) - 1 - shift
    else:
        power = len(str(n)) - len(str(d))
        while True:
            scale = digits - 1 - power
            lead = n * 10**scale // d if scale >= 0 else n // (d * 10**-scale)
            text = str(lead)
            if len(text) == digits:
                break
            power += len(text) - digits
    body = text.rstrip("0") or "0"
    return "%s%se%d" % (body[0], "." + body[1:] if len(body) > 1 else "", power)


def extended(significand, exponent):
    return Fraction(significand) * Fraction(2) ** (exponent - (SIGNIFICAND_BITS - 1))


def rows(count, rng):
    # Exponents where the texts stay a few thousand digits at most.
    for _ in range(count):
        significand = rng.getrandbits(SIGNIFICAND_BITS - 1) | (1 << (SIGNIFICAND_BITS - 1))
        exponent = rng.choice([rng.randint(-80, 80), rng.randint(-2000, 2000), rng.randint(-16380, 16380)])
        low = extended(significand, exponent)
        high = extended(significand + 1, exponent)
        midpoint = (low + high) / 2
        for text in (
            exact_decimal(midpoint),
            exact_decimal(midpoint, 40),  # cut off: below the midpoint
            exact_decimal(midpoint - Fraction(midpoint) / 10**40, 60),
            exact_decimal(midpoint + Fraction(midpoint) / 10**40, 60),
        ):
            yield text
    largest = extended((1 << SIGNIFICAND_BITS) - 1, MAX_EXPONENT)
    beyond = extended(1 << (SIGNIFICAND_BITS - 1), MAX_EXPONENT + 1)
    yield exact_decimal(largest)
    yield exact_decimal((largest + beyond) / 2)  # ties to the even 2**16384: overflow
    yield exact_decimal((largest + beyond) / 2, 60)
    yield exact_decimal(extended(1 << (SIGNIFICAND_BITS - 1), MIN_EXPONENT))
    yield exact_decimal(extended((1 << SIGNIFICAND_BITS) - 1, MIN_EXPONENT), 40)


def expected(text):
    mantissa, power = text.split("e")
    digits = mantissa.replace(".", "")
    value = Fraction(int(digits)) * Fraction(10) ** (int(power) - (len(digits) - 1))
    rounded = nearest_extended(value)
    return "overflow" if rounded is None else extended_hex(*rounded)


def main():
    if hasattr(sys, "set_int_max_str_digits"):
        sys.set_int_max_str_digits(0)
    rng = random.Random(20261224)
    with open(sys.argv[1], "w", newline="\n") as out:
        for text in rows(1250, rng):
            out.write("%s,%s\n" % (text, expected(text)))


if __name__ == "__main__":
    main()
