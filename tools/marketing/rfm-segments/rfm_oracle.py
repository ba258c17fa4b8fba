# An independent reading of the RFM rules for the tests: Python's csv module for the fields,
# datetime for the days, bisect for the ranks. Prints the reference date and the customers as JSON.
import csv, json, sys, io, bisect, datetime, re
path, header = sys.argv[1], sys.argv[2] == '1'
text = open(path, encoding='utf-8-sig').read()
first = next(l for l in text.splitlines() if l.strip())
counts = {';': first.count(';'), '\t': first.count('\t'), ',': first.count(',')}
sep = max([';', '\t', ','], key=lambda c: (counts[c], -[';', '\t', ','].index(c))) if max(counts.values()) else ';'
rows = [r for r in csv.reader(io.StringIO(text), delimiter=sep) if any(f.strip() for f in r)]
if header: rows = rows[1:]
def date(s):
    s = s.strip()
    m = re.fullmatch(r'(\d{4})-(\d{1,2})-(\d{1,2})', s)
    if m: y, mo, d = map(int, m.groups())
    else:
        m = re.fullmatch(r'(\d{1,2})([/.-])(\d{1,2})\2(\d{4})', s)
        if not m: return None
        d, mo, y = int(m.group(1)), int(m.group(3)), int(m.group(4))
        if mo > 12 and d <= 12: d, mo = mo, d
    try: return datetime.date(y, mo, d)
    except ValueError: return None
def amount(s):
    s = re.sub('[ \u00a0\u202f€$£]', '', s)
    if re.search(r',\d{1,2}$', s): s = s.replace('.', '').replace(',', '.')
    else: s = s.replace(',', '')
    try: return float(s)
    except ValueError: return None
orders = []
for r in rows:
    if len(r) < 3 or not r[0].strip(): continue
    d, a = date(r[1]), amount(r[2])
    if d is None or a is None: continue
    orders.append((r[0].strip(), d, a))
ref = max(o[1] for o in orders)
cust = {}
for name, d, a in orders:
    c = cust.setdefault(name, {'client': name, 'frequence': 0, 'montant': 0.0, 'derniere': d})
    c['frequence'] += 1; c['montant'] += a; c['derniere'] = max(c['derniere'], d)
cl = list(cust.values())
def scores(vals):
    s = sorted(vals); n = len(vals)
    return [min(5, 1 + 5 * bisect.bisect_left(s, v) // n) for v in vals]
for c in cl: c['recence'] = (ref - c['derniere']).days
R = scores([-c['recence'] for c in cl]); F = scores([c['frequence'] for c in cl]); M = scores([c['montant'] for c in cl])
def seg(r, f, m):
    rules = [(r >= 4 and f >= 4 and m >= 4, 'champions'), (r >= 3 and f >= 4, 'fideles'), (r >= 4 and f <= 2 and m >= 3, 'prometteurs'),
             (r == 5 and f <= 2, 'nouveaux'), (r >= 3 and f <= 2 and m <= 2, 'aConfirmer'), (r == 3 and f >= 3, 'attention'),
             (r <= 2 and f >= 4 and m >= 4, 'aReconquerir'), (r <= 2 and f >= 3, 'aRisque'), (r <= 2 and m >= 4, 'grosPaniersEndormis'),
             (r == 1 and f <= 2, 'perdus'), (r + f <= 4, 'endormis')]
    return next((s for ok, s in rules if ok), 'occasionnels')
out = []
for c, r, f, m in zip(cl, R, F, M):
    out.append({'client': c['client'], 'recence': c['recence'], 'frequence': c['frequence'], 'montant': round(c['montant'], 6), 'r': r, 'f': f, 'm': m, 'segment': seg(r, f, m)})
out.sort(key=lambda c: (-(c['r'] + c['f'] + c['m']), -c['montant']))
print(json.dumps({'reference': ref.isoformat(), 'clients': out}, ensure_ascii=False))
