# An independent amortisation schedule in exact decimal arithmetic, the way banks build it:
# the payment fixed to the cent once, each row's interest and insurance rounded half up to
# the cent, the last row repaying the whole outstanding principal.
# Usage: python3 echeancier.py '{"capital": 200000, "annualRate": 3, "periods": 240, ...}'
# prints the rows as JSON, every amount as a decimal text with two places.
import json
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 60


def cent(x):
    return x.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)


def schedule(a):
    capital = Decimal(str(a['capital']))
    per_year = int(a.get('perYear', 12))
    i = Decimal(str(a['annualRate'])) / 100 / per_year
    n = int(a['periods'])
    d = min(max(int(a.get('deferred', 0)), 0), n - 1)
    m = n - d
    mode = a.get('mode', 'annuite')
    ins = Decimal(str(a.get('insRate', 0))) / 100 / per_year
    on_rest = a.get('insBase', 'initial') == 'restant'
    if i == 0:
        level = capital / m
    else:
        level = capital * i / (1 - (1 + i) ** (-m))
    nominal = cent(level)
    flat = cent(capital / m)
    rest = capital
    rows = []
    for k in range(1, n + 1):
        interest = cent(rest * i)
        if k <= d:
            principal = Decimal(0)
        elif k == n:
            principal = rest
        elif mode == 'infine':
            principal = Decimal(0)
        elif mode == 'capital':
            principal = min(flat, rest)
        else:
            principal = min(cent(nominal - interest), rest)
        principal = max(principal, Decimal(0))
        insurance = cent((rest if on_rest else capital) * ins)
        due = cent(interest + principal)
        rest = cent(rest - principal)
        rows.append({'k': k, 'interest': interest, 'principal': principal, 'insurance': insurance,
                     'due': due, 'total': cent(due + insurance), 'rest': rest})
    return rows


if __name__ == '__main__':
    rows = schedule(json.loads(sys.argv[1]))
    print(json.dumps([{k: (v if isinstance(v, int) else f'{v:.2f}') for k, v in r.items()} for r in rows]))
