# Reads a CSV written for a European spreadsheet with Python's csv module and prints what a
# reader sees: whether it starts with a byte-order mark, whether every line ends with CR LF,
# and the cells of each row.
import csv
import io
import json
import sys

data = open(sys.argv[1], 'rb').read()
bom = data.startswith(b'\xef\xbb\xbf')
text = data.decode('utf-8-sig')
lines = text.split('\r\n')
crlf = text.endswith('\r\n') and '\n' not in text.replace('\r\n', '')
rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=';'))
print(json.dumps({'bom': bom, 'crlf': crlf, 'rows': rows}, ensure_ascii=False))
