# An independent count of late-payment penalties in exact decimal arithmetic with the
# standard library's calendar: days from the due date to the statement date, the penalty
# rounded half up to the cent, the indemnity once per late invoice.
# Usage: python3 oracle.py '{"taux": 12, "indemnite": 40, "base": 365, "depart": "lendemain",
#   "dateArrete": "2026-02-15", "factures": [{"montant": 12000, "echeance": "2026-01-01"}]}'
# prints each invoice's figures and the totals as JSON, amounts as decimal texts.
import json
import sys
from datetime import date
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 50


def cent(x):
    return x.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)


def compter(a):
    taux = Decimal(str(a.get('taux', 0)))
    fee = Decimal(str(a.get('indemnite', 0)))
    base = Decimal(a.get('base', 365))
    arrete = date.fromisoformat(a['dateArrete'])
    lignes, tot = [], {'montant': Decimal(0), 'penalite': Decimal(0), 'indemnite': Decimal(0), 'total': Decimal(0),
                       'coutJour': Decimal(0)}
    for f in a['factures']:
        m = Decimal(str(f['montant']))
        brut = (arrete - date.fromisoformat(f['echeance'])).days
        jours = max(0, brut + (1 if a.get('depart') == 'echeance' else 0))
        pen = cent(m * taux / 100 * jours / base)
        ind = cent(fee) if jours > 0 else Decimal(0)
        total = cent(m + pen + ind)
        cj = m * taux / 100 / base if jours > 0 else Decimal(0)
        lignes.append({'jours': jours, 'penalite': str(pen), 'indemnite': str(ind), 'total': str(total), 'coutJour': str(cj)})
        for k, v in (('montant', m), ('penalite', pen), ('indemnite', ind), ('total', total), ('coutJour', cj)):
            tot[k] += v
    return {'factures': lignes, 'totaux': {k: str(v) for k, v in tot.items()}}


print(json.dumps(compter(json.loads(sys.argv[1])), indent=1))
