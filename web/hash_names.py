#!/usr/bin/env python3
"""Gives the game's three files content-hashed names, so a server may let browsers keep them for a
year: featherfall.js becomes featherfall.<10 hex digits of its SHA-256>.js, and so do the .wasm and
the .data. The page learns the names from the table written in place of its @HASHED_FILES@ marker;
its Module.locateFile maps the loader's plain names onto them.

Usage: python3 web/hash_names.py SITE     (scripts/build-web.sh runs it before site_extras.py)
"""

import hashlib
import json
import os
import sys

NAMES = ("featherfall.js", "featherfall.wasm", "featherfall.data")
MARKER = "{}; // @HASHED_FILES@"


def hashed_name(name, content):
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, hashlib.sha256(content).hexdigest()[:10], ext)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    site = argv[1]
    page_path = os.path.join(site, "index.html")
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    if MARKER not in page:
        print("hash_names.py: %s lacks the marker %r" % (page_path, MARKER), file=sys.stderr)
        return 1
    table = {}
    for name in NAMES:
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            print("hash_names.py: %s is missing" % path, file=sys.stderr)
            return 1
        with open(path, "rb") as f:
            content = f.read()
        table[name] = hashed_name(name, content)
        os.replace(path, os.path.join(site, table[name]))
    with open(page_path, "w", encoding="utf-8") as f:
        f.write(page.replace(MARKER, json.dumps(table, sort_keys=True) + ";"))
    print("hash_names.py: " + ", ".join(table[n] for n in NAMES))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
