# An independent discount statement in exact decimal arithmetic: each bill's interest, VAT,
# charges and net rounded half up to the cent, the real annual cost on the real days to run,
# and the settlement discount's annual equivalent.
# Usage: python3 oracle.py '{"taux": 6, "base": 360, "joursBanque": 2, "commission": 15,
#   "tvaCommission": 20, "minimum": 0, "effets": [[10000, 60]], "remise": [2, 10, 30]}'
import json
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 50
D = lambda x: Decimal(str(x))


def cent(x):
    return x.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)


a = json.loads(sys.argv[1])
taux, base, jb = D(a.get('taux', 6)), D(a.get('base', 360)), int(a.get('joursBanque', 2))
com, tvac, mini = D(a.get('commission', 15)), D(a.get('tvaCommission', 20)), D(a.get('minimum', 0))
out, tot = [], dict(nominal=Decimal(0), interets=Decimal(0), commission=Decimal(0), tva=Decimal(0), frais=Decimal(0), net=Decimal(0))
pond = Decimal(0)
for nominal, jours in a.get('effets', []):
    n = D(nominal)
    jf = max(0, jours + jb)
    it = cent(n * taux / 100 * jf / base)
    if mini > 0 and cent(mini) > it:
        it = cent(mini)
    tva = cent(com * tvac / 100)
    frais = cent(it + cent(com) + tva)
    net = cent(n - frais)
    cout = frais / net * base / jours if net > 0 and jours > 0 else None
    out.append(dict(joursFactures=jf, interets=str(it), tva=str(tva), frais=str(frais), net=str(net), coutReel=str(cout)))
    for k, v in (('nominal', n), ('interets', it), ('commission', cent(com)), ('tva', tva), ('frais', frais), ('net', net)):
        tot[k] += v
    pond += n * jours
res = {'effets': out, 'totaux': {k: str(v) for k, v in tot.items()}}
if out:
    duree = pond / tot['nominal']
    res['dureePonderee'] = str(duree)
    res['coutReel'] = str(tot['frais'] / tot['net'] * base / duree) if tot['net'] > 0 and duree > 0 else None
if 'remise' in a:
    r, j, e = (D(x) for x in a['remise'])
    d = r / 100
    per = d / (1 - d)
    res['remise'] = {'coutPeriode': str(per), 'coutAnnuel': str(per * base / (e - j))}
print(json.dumps(res, indent=1))
