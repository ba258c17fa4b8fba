# An independent aged balance with the standard library's calendar and exact decimals: days late
# from the due date to the statement date, the bucket for the step, sums per client and for the
# whole, the weighted age of the overdue part, concentration and provisions.
# Usage: python3 oracle.py '{"dateArrete": "2026-02-15", "pas": 30, "taux": [0,0,0,0,0],
#   "creances": [["Dupont", 12000, "2026-01-01"], …]}'
import json
import sys
from collections import defaultdict
from datetime import date
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 50
cent = lambda x: x.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
a = json.loads(sys.argv[1])
asof, s = date.fromisoformat(a['dateArrete']), a.get('pas', 30)
rates = [Decimal(str(x)) for x in a.get('taux', [0] * 5)]
cl = defaultdict(lambda: {'cells': [Decimal(0)] * 5, 'total': Decimal(0), 'echu': Decimal(0), 'pond': Decimal(0)})
tot = {'cells': [Decimal(0)] * 5, 'total': Decimal(0), 'echu': Decimal(0), 'pond': Decimal(0)}
for client, montant, due in a['creances']:
    m = cent(Decimal(str(montant)))
    d = max(0, (asof - date.fromisoformat(due)).days)
    b = 0 if d <= 0 else 1 if d <= s else 2 if d <= 2 * s else 3 if d <= 3 * s else 4
    for x in (cl[client.strip()], tot):
        x['cells'] = x['cells'][:b] + [x['cells'][b] + m] + x['cells'][b + 1:]
        x['total'] += m
        if d > 0:
            x['echu'] += m
            x['pond'] += m * d
order = sorted(cl.items(), key=lambda kv: -kv[1]['total'])
T = tot['total']
print(json.dumps({
    'cellules': [str(c) for c in tot['cells']], 'total': str(T), 'echu': str(tot['echu']), 'pondere': str(tot['pond']),
    'ageMoyen': str(tot['pond'] / tot['echu']) if tot['echu'] else None,
    'provisions': [str(cent(c * r / 100)) for c, r in zip(tot['cells'], rates)],
    'provision': str(cent(sum(c * r / 100 for c, r in zip(tot['cells'], rates)))),
    'partTop1': str(order[0][1]['total'] / T), 'partTop3': str(sum(v['total'] for _, v in order[:3]) / T),
    'partEchu': str(tot['echu'] / T), 'partAuDela': str((tot['cells'][3] + tot['cells'][4]) / T),
    'clients': [[k, [str(c) for c in v['cells']], str(v['total']), str(v['pond'] / v['echu']) if v['echu'] else None] for k, v in order],
}, indent=1))
