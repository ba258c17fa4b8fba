#!/usr/bin/python3
"""Writes a table of amounts as typed and their rounding in exact decimal arithmetic (the
decimal module), for the native money tests to compare with the engines' rounding.

One row a line, fields separated by tabs:
  c    TEXT  TOWARD_PLUS_INF  AWAY_FROM_ZERO   TEXT rounded to the cent
  a    TEXT  PLACES  AWAY_FROM_ZERO            TEXT rounded to PLACES (negative: tens…)
  tva  AMOUNT  RATE  TOWARD_PLUS_INF           AMOUNT × RATE / 100 rounded to the cent
  ttc  AMOUNT  RATE  TOWARD_PLUS_INF           AMOUNT × (1 + RATE / 100) rounded to the cent
and last `end N`, N the number of rows before it. The table is the same on every run
(fixed seed). Usage: money_oracle.py [SEED]."""
import decimal
import math
import random
import sys
from decimal import Decimal

SEED = int(sys.argv[1]) if len(sys.argv) > 1 else 20260405
RATES = ['5.5', '10', '20', '2.1', '8.5', '19.6']

rng = random.Random(SEED)
exact = decimal.Context(prec=60, traps=[decimal.Inexact, decimal.Rounded, decimal.InvalidOperation])


def rounded(value, places, rule):
    """value rounded to `places` decimals; 'up' sends halves toward +inf, 'away' away from zero."""
    if rule == 'up':
        mode = decimal.ROUND_HALF_UP if value >= 0 else decimal.ROUND_HALF_DOWN
    else:
        mode = decimal.ROUND_HALF_UP
    q = value.quantize(Decimal(1).scaleb(-places), rounding=mode, context=decimal.Context(prec=60))
    if q == 0:
        q = abs(q)  # the engines answer +0, and the text of -0 would read back as -0.0
    return format(q, 'f')


def text_of(digits_value, exponent, negative):
    """The text of ±digits_value × 10^exponent, as a user would type it."""
    t = format(Decimal(digits_value).scaleb(exponent, context=exact), 'f')
    return '-' + t if negative and digits_value != 0 else t


def random_text(max_int_digits=9, max_decimals=6):
    """Random magnitude (0 to max_int_digits integer digits), 0 to max_decimals decimals."""
    int_digits = rng.randint(0, max_int_digits)
    decimals = rng.randint(0, max_decimals)
    whole = rng.randrange(10 ** int_digits) if int_digits else 0
    frac = rng.randrange(10 ** decimals) if decimals else 0
    return text_of(whole * 10 ** decimals + frac, -decimals, rng.random() < 0.3)


def near_half_text(places, max_decimals, max_digits=15):
    """A text of at most max_digits significant digits and max_decimals decimals whose digits
    beyond `places` are a half, a step of the last digit either side of it, or elsewhere."""
    tail = rng.randint(1, max_decimals - places)
    half = 5 * 10 ** (tail - 1)
    offset = rng.choice([0, 0, 0, -1, 1, -rng.randint(1, half - 1), rng.randint(1, half - 1)])
    kept_digits = rng.randint(0, max_digits - tail)
    kept = rng.randrange(10 ** kept_digits) if kept_digits else 0
    digits = kept * 10 ** tail + half + offset
    return text_of(digits, -(places + tail), rng.random() < 0.4)


rows = []

# Amounts as typed with 0 to 6 decimals: half at random up to 10^9, half at or next to a
# half cent with up to 15 significant digits.
for i in range(20000):
    t = random_text() if i % 2 else near_half_text(2, 6, max_digits=15)
    v = Decimal(t)
    rows.append(('c', t, rounded(v, 2, 'up'), rounded(v, 2, 'away')))

# Amounts in cents up to 10^13, where a double still tells the cents apart.
for i in range(2000):
    int_digits = rng.randint(10, 13)
    decimals = rng.randint(0, 2)
    t = text_of(rng.randrange(10 ** (int_digits + decimals)), -decimals, rng.random() < 0.3)
    v = Decimal(t)
    rows.append(('c', t, rounded(v, 2, 'up'), rounded(v, 2, 'away')))

# Any number of places, hundreds to millionths, texts of up to 15 significant digits.
for places in range(-2, 7):
    for i in range(1000):
        if i % 2:
            t = random_text()
        else:
            t = near_half_text(places, max(places, 0) + 4, max_digits=15)
        rows.append(('a', t, str(places), rounded(Decimal(t), places, 'away')))


def half_making_amount(q, max_int_digits):
    """An amount of at most 4 decimals whose product makes an exact half cent. With the
    factor written q / 1000 (rate / 100 is R / 1000 for a rate of R tenths), the amount
    5m / q does for any odd m, and has at most 4 decimals when q divides 5m × 10^4."""
    g = q // math.gcd(q, 5 * 10 ** 4)
    assert g % 2 == 1, q
    scale = 10 ** rng.randint(0, max_int_digits)
    m = g * (2 * rng.randrange(scale * q // (10 * g) + 1) + 1)
    t = text_of(5 * m * 10 ** 4 // q, -4, rng.random() < 0.2)
    cents = exact.multiply(Decimal(t), exact.divide(Decimal(q), Decimal(10)))
    assert abs(cents) % 1 == Decimal('0.5'), (t, q)
    return t


def product(kind, amount, rate):
    a, r = Decimal(amount), Decimal(rate)
    if kind == 'tva':
        return exact.divide(exact.multiply(a, r), Decimal(100))
    return exact.multiply(a, exact.add(Decimal(1), exact.divide(r, Decimal(100))))


# What a VAT calculation makes: the VAT of an amount and the amount with its VAT, for
# amounts in cents up to 10^9, amounts with up to 6 decimals up to 10^5, and amounts
# chosen so that the product is exactly a half cent.
for rate in RATES:
    tenths = int(Decimal(rate) * 10)
    for kind in ('tva', 'ttc'):
        q = tenths if kind == 'tva' else 1000 + tenths
        amounts = [random_text(9, 2) for _ in range(1500)]
        amounts += [random_text(5, 6) for _ in range(300)]
        amounts += [half_making_amount(q, 7) for _ in range(300)]
        for amount in amounts:
            p = product(kind, amount, rate)
            rows.append((kind, amount, rate, rounded(p, 2, 'up')))

for row in rows:
    print('\t'.join(row))
print('end\t%d' % len(rows))
