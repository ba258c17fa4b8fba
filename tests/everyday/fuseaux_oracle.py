#!/usr/bin/python3
"""Offsets and wall times of a time zone as Python's zoneinfo gives them.

Usage: fuseaux_oracle.py ZONE YEAR [WALL_TIME…]

Prints one JSON object:
  "transitions": [[utc_ms, offset_before, offset_after]…] for the changes of offset from
                 the start of YEAR − 1 to the end of YEAR + 1 (offsets in minutes east);
  "heures":      [[local_ms, instant_ms, situation]…] for every quarter of an hour from
                 three hours before to three hours after each change of YEAR (on the wall
                 clock, on either side), the 15th of each month of YEAR at noon, and each
                 WALL_TIME given ("YYYY-MM-DDTHH:MM"). local_ms is the wall time read as
                 if it were UTC; instant_ms that of the wall time with fold=0 (for a
                 repeated wall time its first occurrence, for a skipped one the offset
                 before the change); situation is "normale", "repetee" or "sautee".
"""
import json
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

UTC = timezone.utc


def offset(zone, t):
    return int(t.astimezone(zone).utcoffset().total_seconds() // 60)


def transitions(zone, year):
    """Every change of offset, found hour by hour and narrowed to the second."""
    out = []
    t = datetime(year - 1, 1, 1, tzinfo=UTC)
    end = datetime(year + 2, 1, 1, tzinfo=UTC)
    step = timedelta(hours=1)
    before = offset(zone, t)
    while t < end:
        u = t + step
        after = offset(zone, u)
        if after != before:
            lo, hi = t, u
            while hi - lo > timedelta(seconds=1):
                mid = lo + (hi - lo) / 2
                mid = mid.replace(microsecond=0)
                if mid <= lo:
                    break
                if offset(zone, mid) == before:
                    lo = mid
                else:
                    hi = mid
            out.append((hi, before, after))
        before = after
        t = u
    return out


def ms(t):
    return int(t.timestamp() * 1000)


def local_ms(wall):
    return ms(wall.replace(tzinfo=UTC))


def resolve(zone, wall):
    first = wall.replace(tzinfo=zone, fold=0)
    second = wall.replace(tzinfo=zone, fold=1)
    # A wall time that does not come back from its own instant was skipped.
    back = first.astimezone(UTC).astimezone(zone).replace(tzinfo=None)
    if back != wall:
        situation = 'sautee'
    elif first.utcoffset() != second.utcoffset():
        situation = 'repetee'
    else:
        situation = 'normale'
    return [local_ms(wall), ms(first), situation]


def main():
    name, year = sys.argv[1], int(sys.argv[2])
    zone = ZoneInfo(name)
    changes = transitions(zone, year)
    walls = []
    for when, before, after in changes:
        if when.year != year:
            continue
        for off in (before, after):
            centre = (when + timedelta(minutes=off)).replace(tzinfo=None)
            for q in range(-12, 13):
                walls.append(centre + timedelta(minutes=15 * q))
    for month in range(1, 13):
        walls.append(datetime(year, month, 15, 12, 0))
    for text in sys.argv[3:]:
        walls.append(datetime.strptime(text, '%Y-%m-%dT%H:%M'))
    print(json.dumps({
        'transitions': [[ms(w), b, a] for w, b, a in changes],
        'heures': [resolve(zone, w) for w in sorted(set(walls))],
    }))


if __name__ == '__main__':
    main()
