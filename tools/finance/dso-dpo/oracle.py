# An independent count of payment periods in exact decimals: the ratio method, and the
# count-back of receivables through the months of sales, the most recent first.
# Usage: python3 oracle.py '{"creances": 150000, "dettes": 90000, "stocks": 80000, "ventes": 1000000,
#   "achats": 600000, "coutVentes": 550000, "base": 365, "mois": [[100000, 31], [80000, 30]]}'
import json
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 50
D = lambda x: Decimal(str(x))
cent = lambda x: x.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
a = json.loads(sys.argv[1])
base = D(a.get('base', 365))
ratio = lambda o, f: D(o) / D(f) * base if D(f) > 0 else None
dso, dpo, dio = ratio(a['creances'], a['ventes']), ratio(a['dettes'], a['achats']), ratio(a['stocks'], a['coutVentes'])
left, days, steps = cent(D(a['creances'])), Decimal(0), []
for ventes, jours in a['mois']:
    if left <= 0:
        break
    v = D(ventes)
    used = min(left, v) if v > 0 else Decimal(0)
    share = used / v if v > 0 else Decimal(0)
    days += jours * share
    left = cent(left - used)
    steps.append([str(used), str(share), str(jours * share), str(left)])
complet = left <= 0
s = lambda x: None if x is None else str(x)
print(json.dumps({'clientsRatio': s(dso), 'fournisseursRatio': s(dpo), 'stocksRatio': s(dio), 'joursComptes': str(days), 'reste': str(left),
                  'complet': complet, 'cycleRatio': s(dso + dio - dpo) if None not in (dso, dpo, dio) else None,
                  'cycleCumul': s(days + dio - dpo) if complet and None not in (dpo, dio) else None, 'etapes': steps}, indent=1))
