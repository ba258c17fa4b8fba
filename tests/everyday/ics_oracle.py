#!/usr/bin/python3
"""Reads a calendar file with the icalendar package (an independent reader) and prints
what it understood of the first event as JSON, for the native tests to compare.

Usage: ics_oracle.py FILE. Exits non-zero if the file does not parse or holds no event."""
import json
import sys

import icalendar

with open(sys.argv[1], 'rb') as f:
    data = f.read()
cal = icalendar.Calendar.from_ical(data)
events = [c for c in cal.walk('VEVENT')]
if len(events) != 1:
    sys.exit('expected one VEVENT, found %d' % len(events))
ev = events[0]


def text(name):
    v = ev.get(name)
    return None if v is None else str(v)


def when(name):
    v = ev.get(name)
    if v is None:
        return None
    d = v.dt
    return d.strftime('%Y%m%dT%H%M%SZ') if hasattr(d, 'hour') else d.strftime('%Y%m%d')


out = {
    'prodid': str(cal.get('PRODID')),
    'uid': text('UID'),
    'summary': text('SUMMARY'),
    'location': text('LOCATION'),
    'description': text('DESCRIPTION'),
    'url': text('URL'),
    'status': text('STATUS'),
    'transp': text('TRANSP'),
    'dtstart': when('DTSTART'),
    'dtend': when('DTEND'),
    'rrule': ev.get('RRULE').to_ical().decode() if ev.get('RRULE') is not None else None,
    'alarms': [{'action': str(a.get('ACTION')), 'description': str(a.get('DESCRIPTION')),
                'trigger_minutes': int(-a.get('TRIGGER').dt.total_seconds() // 60)} for a in ev.walk('VALARM')],
}
json.dump(out, sys.stdout, ensure_ascii=False)
