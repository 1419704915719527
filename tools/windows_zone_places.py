#!/usr/bin/env python3
"""Writes the table that takes a Windows time zone's key name to a place: the zone of the time
zone database that CLDR's windowsZones.xml names for it (the "001" territory, the zone's own
main one), and that zone's coordinates from the database's zone1970.tab or zone.tab.

    windows_zone_places.py WINDOWS_ZONES_XML ZONEINFO_DIR OUTPUT
"""
import os
import sys
import xml.etree.ElementTree as ElementTree


def iso6709(text):
    """(latitude, longitude) of "+DDMM+DDDMM" or "+DDMMSS+DDDMMSS"."""
    split = max(text.rfind("+"), text.rfind("-"))

    def angle(part, degree_digits):
        sign = -1 if part[0] == "-" else 1
        digits = part[1:]
        value = int(digits[:degree_digits]) + int(digits[degree_digits:degree_digits + 2]) / 60
        if len(digits) > degree_digits + 2:
            value += int(digits[degree_digits + 2:]) / 3600
        return sign * value

    return angle(text[:split], 2), angle(text[split:], 3)


def zone_places(zoneinfo):
    places = {}
    for name in ("zone.tab", "zone1970.tab"):  # the newer table wins
        with open(os.path.join(zoneinfo, name), encoding="utf-8") as table:
            for line in table:
                if line.startswith("#") or not line.strip():
                    continue
                fields = line.rstrip("\n").split("\t")
                places[fields[2]] = iso6709(fields[1])
    links = {}
    data = os.path.join(zoneinfo, "tzdata.zi")
    if os.path.exists(data):
        with open(data, encoding="utf-8") as lines:
            for line in lines:
                words = line.split()
                if len(words) == 3 and words[0] == "L":
                    links[words[2]] = words[1]
    return places, links


def main():
    xml_path, zoneinfo, output = sys.argv[1:4]
    places, links = zone_places(zoneinfo)
    rows = []
    for zone in ElementTree.parse(xml_path).getroot().iter("mapZone"):
        if zone.get("territory") != "001":
            continue
        key, name = zone.get("other"), zone.get("type").split()[0]
        place = places.get(name) or places.get(links.get(name, ""))
        if place is None:
            continue  # "UTC" and the Etc/GMT zones stand for no place
        rows.append((key, name, place))
    rows.sort()
    with open(output, "w", encoding="utf-8") as out:
        out.write("// Made by tools/windows_zone_places.py from CLDR's windowsZones.xml and the time\n"
                  "// zone database's tables: {Windows key name, zone, latitude, longitude}.\n")
        for key, name, (latitude, longitude) in rows:
            out.write(f'{{L"{key}", "{name}", {latitude:.4f}, {longitude:.4f}}},\n')


if __name__ == "__main__":
    main()
