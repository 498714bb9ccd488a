#!/usr/bin/env python3
"""Cuts the interface font down to what the interface can draw, for the web build's download.

The glyph atlas bakes printable ASCII (32-126) and Latin-1 (160-255) only, so only their glyphs (and
the glyphs their composite outlines are built from, and glyph 0) are kept, renumbered from 0 in their
old order, with a new character map, advances and bearings for the kept glyphs only, and composite
outlines pointing at the new numbers. Kerning is read the way the rasteriser (stb_truetype) reads the
font's GPOS pair adjustments and written as a plain kern table for the kept pairs, which it reads
the same way, so text measures exactly as with the full font. Hinting (the outlines' instructions
and the hinting tables) and substitution tables, which the rasteriser never reads, go. Before it
writes, the script checks every kept character's outline, advance, bearing and kerning against the
original.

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


WE_HAVE_INSTRUCTIONS = 0x0100


def u16(data, at):
    return struct.unpack(">H", data[at:at + 2])[0]


def s16(data, at):
    return struct.unpack(">h", data[at:at + 2])[0]


def coverage_index(table, glyph):
    fmt = u16(table, 0)
    if fmt == 1:
        for i in range(u16(table, 2)):
            if u16(table, 4 + 2 * i) == glyph:
                return i
    elif fmt == 2:
        for i in range(u16(table, 2)):
            start, end, first = struct.unpack(">HHH", table[4 + 6 * i:10 + 6 * i])
            if start <= glyph <= end:
                return first + glyph - start
    return -1


def glyph_class(table, glyph):
    fmt = u16(table, 0)
    if fmt == 1:
        start, count = u16(table, 2), u16(table, 4)
        if start <= glyph < start + count:
            return u16(table, 6 + 2 * (glyph - start))
        return 0
    if fmt == 2:
        for i in range(u16(table, 2)):
            start, end, cls = struct.unpack(">HHH", table[4 + 6 * i:10 + 6 * i])
            if start <= glyph <= end:
                return cls
        return 0
    return -1


def gpos_kerning(gpos, g1, g2):
    """The horizontal adjustment of the pair as stb_truetype reads it from GPOS: the first pair
    adjustment lookup subtable that covers the left glyph and answers, in font units."""
    if u16(gpos, 0) != 1 or u16(gpos, 2) != 0:
        return 0
    lookups = gpos[u16(gpos, 8):]
    for i in range(u16(lookups, 0)):
        lookup = lookups[u16(lookups, 2 + 2 * i):]
        if u16(lookup, 0) != 2:
            continue
        for sti in range(u16(lookup, 4)):
            table = lookup[u16(lookup, 6 + 2 * sti):]
            index = coverage_index(table[u16(table, 2):], g1)
            if index == -1:
                continue
            fmt, value1, value2 = u16(table, 0), u16(table, 4), u16(table, 6)
            if fmt not in (1, 2) or value1 != 4 or value2 != 0:
                return 0
            if fmt == 1:
                if index >= u16(table, 8):
                    return 0
                pairs = table[u16(table, 10 + 2 * index):]
                for p in range(u16(pairs, 0)):
                    if u16(pairs, 2 + 4 * p) == g2:
                        return s16(pairs, 4 + 4 * p)
                continue
            c1 = glyph_class(table[u16(table, 8):], g1)
            c2 = glyph_class(table[u16(table, 10):], g2)
            count1, count2 = u16(table, 12), u16(table, 14)
            if not (0 <= c1 < count1 and 0 <= c2 < count2):
                return 0
            return s16(table, 16 + 2 * (c1 * count2 + c2))
    return 0


def metrics(tables, glyph):
    count = u16(tables[b"hhea"], 34)
    hmtx = tables[b"hmtx"]
    if glyph < count:
        return struct.unpack(">Hh", hmtx[4 * glyph:4 * glyph + 4])
    return u16(hmtx, 4 * (count - 1)), s16(hmtx, 4 * count + 2 * (glyph - count))


def shape(outline):
    """An outline without its instructions, as (header, contour data) for a simple glyph or
    (header, [(flags without the instructions bit, glyph, rest of the component)]) for a composite."""
    if len(outline) < 10:
        return (b"", b"")
    contours = s16(outline, 0)
    if contours >= 0:
        at = 10 + 2 * contours
        return (outline[:at], outline[at + 2 + u16(outline, at):])
    parts = []
    at = 10
    while True:
        flags, glyph = struct.unpack(">HH", outline[at:at + 4])
        size = 4 + (4 if flags & ARG_1_AND_2_ARE_WORDS else 2)
        if flags & WE_HAVE_A_SCALE:
            size += 2
        elif flags & WE_HAVE_AN_X_AND_Y_SCALE:
            size += 4
        elif flags & WE_HAVE_A_TWO_BY_TWO:
            size += 8
        parts.append((flags & ~WE_HAVE_INSTRUCTIONS, glyph, outline[at + 4:at + size]))
        at += size
        if not flags & MORE_COMPONENTS:
            return (outline[:10], parts)


def unpadded(found):
    """A simple outline's contour data without the zeros that pad it to the next glyph, to compare."""
    header, rest = found
    return (header, rest.rstrip(b"\0")) if isinstance(rest, bytes) else found


def rebuilt(outline, renumber):
    header, rest = shape(outline)
    if not header:
        return b""
    if isinstance(rest, bytes):
        return header + b"\0\0" + rest
    return header + b"".join(struct.pack(">HH", flags, renumber[glyph]) + tail for flags, glyph, tail in rest)


def character_map(glyph_of):
    """A Windows Unicode (format 4) character map: one segment per run of kept characters, each
    through the glyph array, and the closing 0xFFFF segment."""
    runs = []
    for cp in sorted(glyph_of):
        if runs and runs[-1][1] == cp - 1:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp])
    runs.append([0xFFFF, 0xFFFF])
    n = len(runs)
    ends = [r[1] for r in runs]
    starts = [r[0] for r in runs]
    deltas = [0] * (n - 1) + [1]
    glyphs = []
    offsets = []
    for i, (start, end) in enumerate(runs[:-1]):
        # From this segment's idRangeOffset entry to its first glyph in the array.
        offsets.append(2 * (n - i) + 2 * len(glyphs))
        glyphs.extend(glyph_of[cp] for cp in range(start, end + 1))
    offsets.append(0)
    power = 1
    while power * 2 <= n:
        power *= 2
    body = struct.pack(">HHHH", 2 * n, 2 * power, power.bit_length() - 1, 2 * n - 2 * power)
    body += struct.pack(">%dH" % n, *ends) + b"\0\0" + struct.pack(">%dH" % n, *starts)
    body += struct.pack(">%dh" % n, *deltas) + struct.pack(">%dH" % n, *offsets)
    body += struct.pack(">%dH" % len(glyphs), *glyphs)
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def kern_table(pairs):
    """A version 0 kern table with one horizontal format 0 subtable of (left, right, value)."""
    pairs = sorted(pairs)
    n = len(pairs)
    if n > 0xFFFF:
        raise FontError("too many kerning pairs for a kern table")
    power = 1
    while power * 2 <= n:
        power *= 2
    body = struct.pack(">HHHH", n, 6 * power, max(power.bit_length() - 1, 0), 6 * n - 6 * power)
    body += b"".join(struct.pack(">HHh", l, r, v) for l, r, v in pairs)
    return struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 6 + len(body), 1) + body


def kerning_of(tables, glyphs):
    """Every nonzero adjustment between two of `glyphs`, from GPOS where the font has it, else from
    its kern table (as the rasteriser prefers)."""
    found = {}
    if b"GPOS" in tables:
        for a in glyphs:
            for b in glyphs:
                v = gpos_kerning(tables[b"GPOS"], a, b)
                if v:
                    found[(a, b)] = v
    elif b"kern" in tables and u16(tables[b"kern"], 2) >= 1 and u16(tables[b"kern"], 8) == 1:
        kern = tables[b"kern"]
        wanted = set(glyphs)
        for p in range(u16(kern, 10)):
            l, r, v = struct.unpack(">HHh", kern[18 + 6 * p:24 + 6 * p])
            if v and l in wanted and r in wanted:
                found[(l, r)] = v
    return found


def subset(data):
    tables = read_tables(data)
    offsets = glyph_offsets(tables)
    glyf = tables[b"glyf"]
    outline = lambda g: glyf[offsets[g]:offsets[g + 1]]

    glyph_of = {cp: glyph_for(tables[b"cmap"], cp) for cp in KEPT_CODEPOINTS}
    keep = {0}
    pending = list(glyph_of.values())
    while pending:
        g = pending.pop()
        if g in keep or g + 1 >= len(offsets):
            continue
        keep.add(g)
        pending.extend(components(outline(g)))
    order = sorted(keep)
    renumber = {g: i for i, g in enumerate(order)}

    new_glyf = bytearray()
    new_offsets = []
    for g in order:
        new_offsets.append(len(new_glyf))
        new_glyf += rebuilt(outline(g), renumber)
        new_glyf += b"\0" * (-len(new_glyf) % 4)
    new_offsets.append(len(new_glyf))

    out = {tag: body for tag, body in tables.items() if tag in KEPT_TABLES and tag not in (b"GPOS", b"kern")}
    kept_chars = sorted({g for g in glyph_of.values() if g})
    kerning = kerning_of(tables, kept_chars)
    if kerning:
        out[b"kern"] = kern_table([(renumber[a], renumber[b], v) for (a, b), v in kerning.items()])
    out[b"glyf"] = bytes(new_glyf)
    out[b"loca"] = struct.pack(">%dI" % len(new_offsets), *new_offsets)
    out[b"hmtx"] = b"".join(struct.pack(">Hh", *metrics(tables, g)) for g in order)
    out[b"cmap"] = character_map({cp: renumber[g] for cp, g in glyph_of.items() if g})
    hhea = bytearray(tables[b"hhea"])
    hhea[34:36] = struct.pack(">H", len(order))
    out[b"hhea"] = bytes(hhea)
    maxp = bytearray(tables[b"maxp"])
    maxp[4:6] = struct.pack(">H", len(order))
    out[b"maxp"] = bytes(maxp)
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
    """Every kept character has the same outline (instructions aside), advance, bearing and kerning
    against every other kept character as before."""
    a, b = read_tables(original), read_tables(cut)
    oa, ob = glyph_offsets(a), glyph_offsets(b)
    old_of = {cp: glyph_for(a[b"cmap"], cp) for cp in KEPT_CODEPOINTS}
    new_of = {cp: glyph_for(b[b"cmap"], cp) for cp in KEPT_CODEPOINTS}
    back = {}
    for cp in KEPT_CODEPOINTS:
        if (old_of[cp] == 0) != (new_of[cp] == 0):
            raise FontError("U+%04X gained or lost its glyph in the cut" % cp)
        back[new_of[cp]] = old_of[cp]
    for cp in KEPT_CODEPOINTS:
        g, h = old_of[cp], new_of[cp]
        old_shape, new_shape = unpadded(shape(a[b"glyf"][oa[g]:oa[g + 1]])), unpadded(shape(b[b"glyf"][ob[h]:ob[h + 1]]))
        if isinstance(new_shape[1], list):
            # Components are compared by what they draw: each one's own outline, old against new.
            new_parts = [(f, None, t) for f, _, t in new_shape[1]]
            old_parts = [(f, None, t) for f, _, t in old_shape[1]] if isinstance(old_shape[1], list) else None
            if old_parts != new_parts:
                raise FontError("U+%04X lost its outline in the cut" % cp)
            for (_, og, _), (_, ng, _) in zip(old_shape[1], new_shape[1]):
                if unpadded(shape(a[b"glyf"][oa[og]:oa[og + 1]])) != unpadded(shape(b[b"glyf"][ob[ng]:ob[ng + 1]])):
                    raise FontError("U+%04X lost a component's outline in the cut" % cp)
            new_shape = (new_shape[0], None)
            old_shape = (old_shape[0], None)
        if old_shape != new_shape:
            raise FontError("U+%04X lost its outline in the cut" % cp)
        if metrics(a, g) != metrics(b, h):
            raise FontError("U+%04X changed its advance or bearing in the cut" % cp)
    old_kerning = kerning_of(a, sorted({g for g in old_of.values() if g}))
    new_kerning = kerning_of(b, sorted({g for g in new_of.values() if g}))
    if {(back[l], back[r]): v for (l, r), v in new_kerning.items()} != old_kerning:
        raise FontError("kerning changed in the cut")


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
