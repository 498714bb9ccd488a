#!/usr/bin/env python3
"""Cuts the interface font down to what the interface can draw, for the web build's download.

The glyph atlas bakes printable ASCII (32-126) and Latin-1 (160-255) only, so the outlines of every
other glyph are dropped: their glyf entries become empty, while glyph numbers, advances (hmtx),
the character map and kerning stay as they are, so text measures exactly as with the full font.
Kerning is GPOS where the font has it: the rasteriser (stb_truetype) then never reads the old kern
table, which goes. Hinting and substitution tables, which the rasteriser never reads, go too. Before it
writes, the script checks that every kept character still has its original outline.

Usage: subset_font.py IN.ttf OUT.ttf
"""

import struct
import sys

KEPT_CODEPOINTS = list(range(32, 127)) + list(range(160, 256))
# Tables the rasteriser and the metrics read, plus the name table that carries the font's licence.
KEPT_TABLES = {b"cmap", b"head", b"hhea", b"hmtx", b"maxp", b"name", b"OS/2", b"kern", b"GPOS", b"glyf", b"loca", b"post"}

# Composite glyph flags.
ARG_1_AND_2_ARE_WORDS = 0x0001
WE_HAVE_A_SCALE = 0x0008
MORE_COMPONENTS = 0x0020
WE_HAVE_AN_X_AND_Y_SCALE = 0x0040
WE_HAVE_A_TWO_BY_TWO = 0x0080


class FontError(Exception):
    pass


def read_tables(data):
    if len(data) < 12:
        raise FontError("too short for a font")
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if offset + length > len(data):
            raise FontError("table %r runs past the end of the file" % tag)
        tables[tag] = data[offset:offset + length]
    for needed in (b"cmap", b"head", b"maxp", b"loca", b"glyf", b"hmtx", b"hhea"):
        if needed not in tables:
            raise FontError("no %s table" % needed.decode())
    return tables


def glyph_for(cmap, codepoint):
    """The glyph of `codepoint` through the Windows Unicode subtable (format 4 or 12); 0 when none."""
    count = struct.unpack(">H", cmap[2:4])[0]
    best = None
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        fmt = struct.unpack(">H", cmap[offset:offset + 2])[0]
        if platform == 3 and encoding == 10 and fmt == 12:
            best = (fmt, offset)
            break
        if platform == 3 and encoding == 1 and fmt == 4:
            best = (fmt, offset)
    if best is None:
        raise FontError("no Windows Unicode character map")
    fmt, offset = best
    if fmt == 12:
        groups = struct.unpack(">I", cmap[offset + 12:offset + 16])[0]
        for g in range(groups):
            start, end, glyph = struct.unpack(">III", cmap[offset + 16 + 12 * g:offset + 28 + 12 * g])
            if start <= codepoint <= end:
                return glyph + codepoint - start
        return 0
    segments = struct.unpack(">H", cmap[offset + 6:offset + 8])[0] // 2
    ends = offset + 14
    starts = ends + 2 * segments + 2
    deltas = starts + 2 * segments
    ranges = deltas + 2 * segments
    for s in range(segments):
        end = struct.unpack(">H", cmap[ends + 2 * s:ends + 2 * s + 2])[0]
        if codepoint > end:
            continue
        start = struct.unpack(">H", cmap[starts + 2 * s:starts + 2 * s + 2])[0]
        if codepoint < start:
            return 0
        delta = struct.unpack(">h", cmap[deltas + 2 * s:deltas + 2 * s + 2])[0]
        range_offset = struct.unpack(">H", cmap[ranges + 2 * s:ranges + 2 * s + 2])[0]
        if range_offset == 0:
            return (codepoint + delta) & 0xFFFF
        at = ranges + 2 * s + range_offset + 2 * (codepoint - start)
        glyph = struct.unpack(">H", cmap[at:at + 2])[0]
        return (glyph + delta) & 0xFFFF if glyph else 0
    return 0


def glyph_offsets(tables):
    glyphs = struct.unpack(">H", tables[b"maxp"][4:6])[0]
    long_format = struct.unpack(">h", tables[b"head"][50:52])[0] == 1
    loca = tables[b"loca"]
    if long_format:
        offsets = list(struct.unpack(">%dI" % (glyphs + 1), loca[:4 * (glyphs + 1)]))
    else:
        offsets = [2 * o for o in struct.unpack(">%dH" % (glyphs + 1), loca[:2 * (glyphs + 1)])]
    return offsets


def components(outline):
    """The glyphs a composite outline is built from; none for a simple one."""
    if len(outline) < 10 or struct.unpack(">h", outline[0:2])[0] >= 0:
        return []
    found = []
    at = 10
    while True:
        flags, glyph = struct.unpack(">HH", outline[at:at + 4])
        found.append(glyph)
        at += 4 + (4 if flags & ARG_1_AND_2_ARE_WORDS else 2)
        if flags & WE_HAVE_A_SCALE:
            at += 2
        elif flags & WE_HAVE_AN_X_AND_Y_SCALE:
            at += 4
        elif flags & WE_HAVE_A_TWO_BY_TWO:
            at += 8
        if not flags & MORE_COMPONENTS:
            return found


def checksum(table):
    padded = table + b"\0" * (-len(table) % 4)
    return sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF


def subset(data):
    tables = read_tables(data)
    offsets = glyph_offsets(tables)
    glyf = tables[b"glyf"]
    outline = lambda g: glyf[offsets[g]:offsets[g + 1]]

    keep = {0}
    pending = [glyph_for(tables[b"cmap"], cp) for cp in KEPT_CODEPOINTS]
    while pending:
        g = pending.pop()
        if g in keep or g + 1 >= len(offsets):
            continue
        keep.add(g)
        pending.extend(components(outline(g)))

    new_glyf = bytearray()
    new_offsets = []
    for g in range(len(offsets) - 1):
        new_offsets.append(len(new_glyf))
        if g in keep:
            new_glyf += outline(g)
            new_glyf += b"\0" * (-len(new_glyf) % 4)
    new_offsets.append(len(new_glyf))

    out = {tag: body for tag, body in tables.items() if tag in KEPT_TABLES}
    if b"GPOS" in out:
        out.pop(b"kern", None)
    out[b"glyf"] = bytes(new_glyf)
    out[b"loca"] = struct.pack(">%dI" % len(new_offsets), *new_offsets)
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"  # checkSumAdjustment, set below
    head[50:52] = struct.pack(">h", 1)  # long offsets
    out[b"head"] = bytes(head)
    # Glyph names are for font editors; format 3 keeps the header and drops the names.
    out[b"post"] = struct.pack(">I", 0x00030000) + tables[b"post"][4:32]

    tags = sorted(out)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    header = struct.pack(">IHHHH", 0x00010000, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    directory = bytearray()
    body = bytearray()
    at = 12 + 16 * count
    for tag in tags:
        table = out[tag]
        directory += struct.pack(">4sIII", tag, checksum(table), at + len(body), len(table))
        body += table + b"\0" * (-len(table) % 4)
    font = bytearray(header + directory + body)
    head_at = 12 + 16 * count + sum(len(out[t]) + (-len(out[t]) % 4) for t in tags[:tags.index(b"head")])
    font[head_at + 8:head_at + 12] = struct.pack(">I", (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font), keep


def verify(original, cut):
    """Every kept character maps to the same glyph with the same outline and advance as before."""
    a, b = read_tables(original), read_tables(cut)
    oa, ob = glyph_offsets(a), glyph_offsets(b)
    for cp in KEPT_CODEPOINTS:
        g = glyph_for(a[b"cmap"], cp)
        if glyph_for(b[b"cmap"], cp) != g:
            raise FontError("U+%04X maps to another glyph after the cut" % cp)
        if a[b"glyf"][oa[g]:oa[g + 1]].rstrip(b"\0") != b[b"glyf"][ob[g]:ob[g + 1]].rstrip(b"\0"):
            raise FontError("U+%04X lost its outline in the cut" % cp)
    if a[b"hmtx"] != b[b"hmtx"]:
        raise FontError("advances changed in the cut")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[1], "rb") as f:
            original = f.read()
        cut, keep = subset(original)
        verify(original, cut)
    except (OSError, FontError, struct.error) as e:
        sys.stderr.write("subset_font.py: %s: %s\n" % (argv[1], e))
        return 1
    with open(argv[2], "wb") as f:
        f.write(cut)
    print("subset_font.py: %d of %d glyphs kept, %d -> %d bytes" % (len(keep), len(glyph_offsets(read_tables(original))) - 1, len(original), len(cut)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
