#!/usr/bin/python3
"""Reads a calendar file with the icalendar package (an independent reader) and prints
what it understood of the first event as JSON, for the native tests to compare.

Usage: ics_oracle.py FILE. Exits non-zero if the file does not parse or holds no event.

A repeating event is expanded with dateutil: each occurrence's start and end in UTC,
read through the file's own VTIMEZONE (icalendar's reading of its observances) when the
times carry a TZID, and the same wall times read through Python's zoneinfo (the system's
time-zone database) for comparison.

Usage: ics_oracle.py --zone ZONE START END UNTIL prints the zone's changes of offset from
400 days before START (a local "YYYY-MM-DDTHH:MM") to UNTIL (a UTC date) as the engine
takes them, [{instant (s), avant, apres (minutes east)}…], with the offsets at the local
START and END, from the system's database."""
import datetime
import json
import sys
import zoneinfo

UTC = datetime.timezone.utc


def zone_changes(zone, start, end, until):
    tz = zoneinfo.ZoneInfo(zone)

    def offset(t):
        d = datetime.datetime.fromtimestamp(t, UTC).astimezone(tz)
        return round(d.utcoffset().total_seconds() / 60)

    def local_offset(text):
        d = datetime.datetime.fromisoformat(text).replace(tzinfo=tz)
        return round(d.utcoffset().total_seconds() / 60)

    t = int(datetime.datetime.fromisoformat(start).replace(tzinfo=UTC).timestamp()) - 400 * 86400
    last = int(datetime.datetime.fromisoformat(until).replace(tzinfo=UTC).timestamp())
    changes, before = [], offset(t)
    while t < last:
        u = min(t + 6 * 3600, last)
        after = offset(u)
        if after != before:
            lo, hi = t, u
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if offset(mid) == before:
                    lo = mid
                else:
                    hi = mid
            changes.append({'instant': hi, 'avant': before, 'apres': after})
        t, before = u, after
    return {'transitions': changes, 'decalageDebut': local_offset(start), 'decalageFin': local_offset(end)}


if sys.argv[1] == '--zone':
    json.dump(zone_changes(*sys.argv[2:6]), sys.stdout)
    sys.exit(0)

import icalendar  # noqa: E402
from dateutil import rrule  # noqa: E402

with open(sys.argv[1], 'rb') as f:
    data = f.read()
cal = icalendar.Calendar.from_ical(data)
events = [c for c in cal.walk('VEVENT')]
if len(events) != 1:
    sys.exit('expected one VEVENT, found %d' % len(events))
ev = events[0]

tzid = ev.get('DTSTART').params.get('TZID')
own_zone = None
if tzid is not None:
    zones = [z for z in cal.walk('VTIMEZONE') if str(z.get('TZID')) == tzid]
    if len(zones) != 1:
        sys.exit('expected one VTIMEZONE %s, found %d' % (tzid, len(zones)))
    own_zone = zones[0].to_tz()


def utc(d):
    return d.astimezone(UTC).strftime('%Y%m%dT%H%M%SZ')


def text(name):
    v = ev.get(name)
    return None if v is None else str(v)


def when(name):
    v = ev.get(name)
    if v is None:
        return None
    d = v.dt
    if not hasattr(d, 'hour'):
        return d.strftime('%Y%m%d')
    if own_zone is not None:
        return utc(own_zone.localize(d.replace(tzinfo=None)))
    return utc(d)


def occurrences():
    if ev.get('RRULE') is None:
        return None, None
    start, end = ev.get('DTSTART').dt, ev.get('DTEND').dt
    if not hasattr(start, 'hour'):
        return None, None
    if own_zone is None:
        rule = rrule.rrulestr(ev.get('RRULE').to_ical().decode(), dtstart=start)
        return [[utc(x), utc(x + (end - start))] for x in rule], None
    wall_start, wall_end = start.replace(tzinfo=None), end.replace(tzinfo=None)
    rule = rrule.rrulestr(ev.get('RRULE').to_ical().decode(), dtstart=wall_start)
    walls = [(x, x + (wall_end - wall_start)) for x in rule]
    system = zoneinfo.ZoneInfo(tzid)
    return ([[utc(own_zone.localize(a)), utc(own_zone.localize(b))] for a, b in walls],
            [[utc(a.replace(tzinfo=system)), utc(b.replace(tzinfo=system))] for a, b in walls])


expanded, by_system_zone = occurrences()
out = {
    'prodid': str(cal.get('PRODID')),
    'uid': text('UID'),
    'summary': text('SUMMARY'),
    'location': text('LOCATION'),
    'description': text('DESCRIPTION'),
    'url': text('URL'),
    'status': text('STATUS'),
    'transp': text('TRANSP'),
    'tzid': tzid,
    'dtstart': when('DTSTART'),
    'dtend': when('DTEND'),
    'rrule': ev.get('RRULE').to_ical().decode() if ev.get('RRULE') is not None else None,
    'occurrences': expanded,
    'occurrencesSystemZone': by_system_zone,
    'alarms': [{'action': str(a.get('ACTION')), 'description': str(a.get('DESCRIPTION')),
                'trigger_minutes': int(-a.get('TRIGGER').dt.total_seconds() // 60)} for a in ev.walk('VALARM')],
}
json.dump(out, sys.stdout, ensure_ascii=False)
