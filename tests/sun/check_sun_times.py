#!/usr/bin/env python3
"""Compares the program's sunrise and sunset with PyEphem's, at places and dates that cover the
equator, China, high north in polar night and day, the southern hemisphere, both sides of the
date line and the days on which daylight saving begins and ends, the first and last days of
polar day whose nearest sunset falls just after local midnight, and the one sunrise and sunset
of the year at the poles. Passes when every event is within a minute of the reference (at the
poles 20 minutes) and every polar day and night is told as such.

    check_sun_times.py PATH-TO-tavimora-sun-times
"""
import datetime
import os
import subprocess
import sys
from zoneinfo import ZoneInfo

import ephem

TOLERANCE_SECONDS = 60
# At a pole the sun's height changes by only 0.4 degrees a day, so that a few arc seconds move
# the event by minutes: the reference counts the sun's parallax (9"), which the program's
# equations leave out (8 minutes), and their declination is some 6" off (6 minutes).
POLE_TOLERANCE_SECONDS = 20 * 60
SEASONS = ["2026-03-20", "2026-06-21", "2026-09-23", "2026-12-21", "2000-01-01", "2049-02-10"]

# name, latitude, longitude, zone, dates beside the seasons
PLACES = [
    ("equator", 0.0, 0.0, "UTC", []),
    ("Quito", -0.1807, -78.4678, "America/Guayaquil", []),
    ("Beijing", 39.9042, 116.4074, "Asia/Shanghai", ["1991-04-14", "1991-09-15"]),
    ("Shanghai", 31.2304, 121.4737, "Asia/Shanghai", []),
    ("Urumqi, Beijing time", 43.8256, 87.6168, "Asia/Shanghai", []),
    ("Urumqi, local time", 43.8256, 87.6168, "Asia/Urumqi", []),
    ("Reykjavik", 64.1466, -21.9426, "Atlantic/Reykjavik", []),
    ("Tromso", 69.6492, 18.9553, "Europe/Oslo",
     ["2026-03-29", "2026-10-25", "2026-02-10", "2026-07-25", "2026-07-26", "2026-11-27"]),
    ("Longyearbyen", 78.2232, 15.6267, "Arctic/Longyearbyen", ["2026-08-24", "2026-08-25"]),
    ("McMurdo", -77.8419, 166.6863, "Antarctica/McMurdo", ["2026-02-19", "2026-02-20"]),
    ("Murmansk", 68.9585, 33.0827, "Europe/Moscow", ["2026-07-22"]),
    ("Utqiagvik", 71.2906, -156.7886, "America/Anchorage", ["2026-08-01"]),
    ("Rovaniemi", 66.5039, 25.7294, "Europe/Helsinki", ["2026-07-06"]),
    ("Vostok", -78.4645, 106.8339, "Antarctica/Vostok", ["2026-10-21", "2026-10-20"]),
    ("Sydney", -33.8688, 151.2093, "Australia/Sydney", ["2026-04-05", "2026-10-04"]),
    ("Honolulu", 21.3069, -157.8583, "Pacific/Honolulu", []),
    ("New York", 40.7128, -74.0060, "America/New_York", ["2026-03-08", "2026-11-01"]),
    ("Berlin", 52.5200, 13.4050, "Europe/Berlin", ["2026-03-29", "2026-10-25"]),
    ("Apia", -13.8333, -171.7667, "Pacific/Apia", []),
    ("Pago Pago", -14.2756, -170.7020, "Pacific/Pago_Pago", []),
    ("Kiritimati", 1.8721, -157.4278, "Pacific/Kiritimati", []),
    ("Suva", -18.1416, 178.4419, "Pacific/Fiji", []),
    ("Anadyr", 64.7337, 177.5089, "Asia/Anadyr", []),
    ("South Pole", -90.0, 0.0, "Antarctica/McMurdo", ["2026-03-23", "2026-09-21", "2026-09-22"]),
    ("North Pole", 90.0, 0.0, "UTC", ["2026-03-18", "2026-03-19", "2026-09-25"]),
    ("far west", 10.0, -180.0, "Etc/GMT+12", []),
    ("far east", -10.0, 180.0, "Etc/GMT-12", []),
]


def reference(lat, lon, zone, date_text):
    """The events whose local date is `date_text`, as (rise, set) local datetimes or None, or the
    word "polar-day" or "polar-night"."""
    tz = ZoneInfo(zone)
    date = datetime.date.fromisoformat(date_text)
    start = datetime.datetime.combine(date, datetime.time(), tz)
    end = datetime.datetime.combine(date + datetime.timedelta(days=1), datetime.time(), tz)
    observer = ephem.Observer()
    observer.lat, observer.lon = str(lat), str(lon)
    observer.elevation = 0
    observer.pressure = 0  # refraction is in the horizon below, as the program counts it
    observer.horizon = "-0:50"
    observer.date = ephem.Date(start.astimezone(datetime.timezone.utc).replace(tzinfo=None))
    sun = ephem.Sun()

    def event(find):
        try:
            when = find(sun, use_center=True)
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            return None
        local = ephem.Date(when).datetime().replace(tzinfo=datetime.timezone.utc).astimezone(tz)
        return local if local < end else None

    rise, set_ = event(observer.next_rising), event(observer.next_setting)
    if rise is None and set_ is None:
        # PyEphem finds no rise or set at a pole, where the sun circles at one height: one that
        # is up at the date's end but not at its start rose on the date.
        crossing = crossing_between(observer, start, end)
        if crossing:
            return crossing
        # The sun stays on one side of the horizon all day: which side at noon.
        noon = start + (end - start) / 2
        return "polar-day" if sun_up(observer, noon) else "polar-night"
    return rise, set_


def sun_up(observer, when):
    observer.date = ephem.Date(when.astimezone(datetime.timezone.utc).replace(tzinfo=None))
    sun = ephem.Sun()
    sun.compute(observer)
    return sun.alt > ephem.degrees("-0:50")


def crossing_between(observer, start, end):
    """(rise, None) or (None, set) when the sun is on another side at `end` than at `start`,
    found by halving to a second; None when it is on the same side."""
    up_first = sun_up(observer, start)
    if up_first == sun_up(observer, end):
        return None
    while end - start > datetime.timedelta(seconds=1):
        middle = start + (end - start) / 2
        if sun_up(observer, middle) == up_first:
            start = middle
        else:
            end = middle
    return (None, end) if up_first else (end, None)


def parse(line):
    words = line.split()
    if words[1] in ("polar-day", "polar-night"):
        return words[1]
    def at(text):
        return None if text == "none" else datetime.datetime.fromisoformat(text)
    return at(words[2]), at(words[4])


def main():
    tool = sys.argv[1]
    failures = 0
    checked = 0
    worst = 0.0
    for name, lat, lon, zone, extra in PLACES:
        dates = SEASONS + extra
        tolerance = POLE_TOLERANCE_SECONDS if abs(lat) == 90 else TOLERANCE_SECONDS
        out = subprocess.run([tool, str(lat), str(lon), *dates], check=True, text=True,
                             capture_output=True, env=dict(os.environ, TZ=zone)).stdout
        for date_text, line in zip(dates, out.splitlines()):
            want = reference(lat, lon, zone, date_text)
            got = parse(line)
            problem = None
            if isinstance(want, str) or isinstance(got, str):
                if want != got:
                    problem = f"want {want}, got {got}"
            else:
                for kind, w, g in (("rise", want[0], got[0]), ("set", want[1], got[1])):
                    if (w is None) != (g is None):
                        problem = f"{kind}: want {w}, got {g}"
                    elif w is not None:
                        apart = abs((w.replace(tzinfo=None) - g).total_seconds())
                        worst = max(worst, apart)
                        if apart > tolerance:
                            problem = f"{kind}: want {w:%H:%M:%S}, got {g:%H:%M:%S} ({apart:.0f} s)"
            checked += 1
            if problem:
                failures += 1
                print(f"FAIL {name} {date_text} ({zone}): {problem}")
            else:
                print(f"ok   {name} {date_text}: {line.split(' ', 1)[1]}")
    print(f"{checked} days, {failures} wrong, farthest event {worst:.0f} s from the reference")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
