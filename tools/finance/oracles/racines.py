# Every internal rate of return of a cash-flow sequence with integer flows whose rates are
# rational, found exactly: the net present value is the polynomial Σ f_k x^k in
# x = 1 / (1 + r), and by the rational root theorem each rational root x = p / q has p dividing
# f_0 and q dividing the last flow; each candidate is checked in exact fractions, so a double
# root counts like any other. The independent check of the rate scan.
# Usage: python3 racines.py '[-100, 230, -132]' prints the rates in (-0.9, 10] as JSON
# fractions' decimal values, increasing.
import json
import sys
from fractions import Fraction

flows = [int(f) for f in json.loads(sys.argv[1])]
while flows and flows[-1] == 0:
    flows.pop()


def divisors(n):
    n = abs(n)
    return [d for d in range(1, n + 1) if n % d == 0]


rates = set()
if flows and flows[0] != 0:
    for p in divisors(flows[0]):
        for q in divisors(flows[-1]):
            x = Fraction(p, q)  # x = 1 / (1 + r) > 0 for every rate above -1
            if sum(c * x ** k for k, c in enumerate(flows)) == 0:
                r = 1 / x - 1
                if Fraction(-9, 10) < r <= 10:
                    rates.add(r)
print(json.dumps([float(r) for r in sorted(rates)]))
