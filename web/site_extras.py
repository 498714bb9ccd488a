#!/usr/bin/env python3
"""Adds what makes the built site installable and playable offline: the manifest, the two icons and
the favicon (drawn here, so no binary file lives in the repository) and the service worker, whose cache version is
a hash of the site's files so that every new build replaces the old cache.

Usage: python3 web/site_extras.py SITE     (scripts/build-web.sh runs it on build-web/site)
"""

import hashlib
import json
import math
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
STATIC = os.path.join(HERE, "static")
ICON_SIZES = (192, 512)
FAVICON_SIZE = 32

SKY_TOP = (0x2a, 0x5c, 0xc4)
SKY_BOTTOM = (0x86, 0xd0, 0xff)
FEATHER = (0xff, 0xff, 0xff)
SHAFT = (0xf2, 0xb6, 0x2c)


def png(width, height, rgba_rows):
    """Encodes rows of RGBA bytes as a PNG (filter 0 on every row)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def coverage(distance, pixel):
    """Anti-aliased coverage of a shape from an approximate signed distance (negative inside)."""
    return min(1.0, max(0.0, 0.5 - distance / pixel))


def feather_distances(x, y):
    """Approximate signed distances to the vane and to the shaft, in icon units (0..1 square).

    The feather lies on a diagonal and stays inside the central 80 %, the part a maskable icon keeps
    whatever shape the phone cuts it to."""
    # Rotate so the feather's axis runs along u, tip at the top right.
    cx, cy = x - 0.5, y - 0.5
    angle = math.radians(-40.0)
    u = cx * math.cos(angle) - cy * math.sin(angle)
    v = cx * math.sin(angle) + cy * math.cos(angle)
    length, start = 0.62, -0.29
    t = (u - start) / length
    v -= 0.06 * (t - 0.5) ** 2 - 0.015  # a slight bend
    if 0.0 <= t <= 1.0:
        half_width = 0.15 * math.sin(math.pi * t) ** 0.7 * (1.0 - 0.25 * t)
        # Two notches on opposite edges make it read as a feather, not a leaf.
        for at, side in ((0.38, 1.0), (0.62, -1.0)):
            if v * side > 0:
                half_width -= 0.05 * max(0.0, 1.0 - abs(t - at) / 0.04)
        vane = abs(v) - half_width
    else:
        vane = max(abs(v), (start - u) if t < 0 else (u - start - length))
    shaft_end = start - 0.12
    along = max(shaft_end - u, u - (start + length * 0.97))
    shaft = max(abs(v) - 0.012, along)
    return vane, shaft


def icon(size):
    pixel = 1.0 / size
    # Only the feather's box needs the distance functions; the rest is sky (and the build stays fast).
    low, high = int(size * 0.12), int(size * 0.88) + 1
    rows = []
    for py in range(size):
        y = 1.0 - (py + 0.5) / size  # origin bottom-left, like the game's screen
        sky = bytes(mix(SKY_BOTTOM, SKY_TOP, y)) + b"\xff"
        row = bytearray(sky * size)
        if low <= py < high:
            for px in range(low, high):
                vane, shaft = feather_distances((px + 0.5) / size, y)
                if vane > pixel and shaft > pixel:
                    continue
                colour = mix(sky[:3], FEATHER, coverage(vane, pixel))
                colour = mix(colour, SHAFT, coverage(shaft, pixel))
                row[px * 4:px * 4 + 3] = bytes(colour)
        rows.append(bytes(row))
    return png(size, size, rows)


def ico(png_bytes, size):
    """A favicon.ico holding one PNG image: every browser asks for /favicon.ico, and a missing one
    is a failed request in the console."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png_bytes), 6 + 16)
    return header + entry + png_bytes


# Precompressed copies that the server sends in place of a file; the worker keeps the file.
COMPRESSED = (".gz", ".br")


def site_files(site):
    """The files the service worker keeps: everything at the site's top level but itself, the page
    (kept as ./) and precompressed copies."""
    return sorted(f for f in os.listdir(site)
                  if f not in ("sw.js", "index.html") and not f.startswith(".") and not f.endswith(COMPRESSED)
                  and os.path.isfile(os.path.join(site, f)) and not os.path.islink(os.path.join(site, f)))


def cache_version(site, files):
    digest = hashlib.sha256()
    for name in sorted(files + ["index.html"]):
        with open(os.path.join(site, name), "rb") as f:
            content = f.read()
        digest.update(name.encode() + b"\0" + str(len(content)).encode() + b"\0" + content)
    return digest.hexdigest()[:16]


def write_service_worker(site):
    files = site_files(site)
    with open(os.path.join(STATIC, "sw.js"), encoding="utf-8") as f:
        template = f.read()
    for marker in ("@CACHE_VERSION@", "@SITE_FILES@"):
        if marker not in template:
            raise SystemExit("site_extras.py: web/static/sw.js lacks the marker %s" % marker)
    # "./" is what a phone opens from the home screen or a bare address; the worker answers
    # index.html from it too.
    listed = json.dumps(["./"] + files)
    version = cache_version(site, files)
    text = template.replace("@CACHE_VERSION@", version).replace("@SITE_FILES@", listed)
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)
    return version, files


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    site = argv[1]
    if not os.path.isfile(os.path.join(site, "index.html")):
        print("site_extras.py: %s has no index.html" % site, file=sys.stderr)
        return 1
    shutil.copyfile(os.path.join(STATIC, "manifest.webmanifest"), os.path.join(site, "manifest.webmanifest"))
    for size in ICON_SIZES:
        with open(os.path.join(site, "icon-%d.png" % size), "wb") as f:
            f.write(icon(size))
    with open(os.path.join(site, "favicon.ico"), "wb") as f:
        f.write(ico(icon(FAVICON_SIZE), FAVICON_SIZE))
    version, files = write_service_worker(site)
    print("site_extras.py: manifest, icons, favicon and sw.js (cache %s, %d files) in %s" % (version, len(files) + 1, site))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
