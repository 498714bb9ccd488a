#!/usr/bin/env python3
"""The look book: fixed moments of every layout drawn by the game under Xvfb, on one contact sheet.

For each of the four layouts (fresh player record, the layout's level as the start) the moments are read
from the events of headless runs with the same seed, so they follow the game when its course or
autopilot change. The autoplayed moments use the first seed of 7, 1, 2, ... 20 whose run reaches the
bonus stage (a bot crossing first leaves none); the scripted ones use seed 7:
  menu        1.5 s in, the level map with the settings button (no input)
  glide       0.2 s after the player first sheds a wing holding 10 or more, else its first shed (autopilot)
  booster     0.3 s after the player takes its first speed booster (autopilot)
  bonus       1.0 s after the bonus stage starts: the walls (autopilot)
  win         1.2 s after the win stage starts (autopilot)
  success     1.95 s after the success screen is asked for, both buttons in (the autopilot presses at 2 s)
  fall        1.5 s before the player's fall is counted a death (it is in the air below the road, the
              camera watching it): a script taps to start and drags off the road
  trap        0.5 s after a trap hits the player: a script taps to start and steers into a trap
  fail        2.5 s after the fail screen is asked for (the fall's script): both buttons grown in
A moment a run does not reach (no booster in a layout, say) is left grey on the sheet.

  scripts/lookbook.py [BUILD_DIR]   writes docs/lookbook.png and the README's docs/menu.png,
                                    docs/glide.png and docs/success.png (layout 1)
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
GAME = os.path.join(BUILD, "app", "featherfall")
SEED = "7"
MOMENTS = ["menu", "glide", "booster", "bonus", "win", "success", "fall", "trap", "fail"]
SEEDS = ["7"] + [str(n) for n in range(1, 21) if n != 7]
SHRINK = 4  # 720 x 1280 frames become 180 x 320 cells
# Screen pixels of the headless and screenshot runs (1080 x 1920 reference, origin bottom-left).
FALL_SCRIPT = [{"t": 1.0, "type": "down", "x": 540, "y": 600}, {"t": 1.1, "type": "up", "x": 540, "y": 600},
               {"t": 2.0, "type": "down", "x": 540, "y": 600}, {"t": 2.3, "type": "move", "x": 1079, "y": 600},
               {"t": 12.0, "type": "up", "x": 1079, "y": 600}]
# A small steady drag from the start line, per layout, that runs the player into a trap with seed 7.
TRAP_DRAG = {1: 20, 2: -10, 3: 10, 4: 30}


def trap_script(layout):
    x = 540 + TRAP_DRAG[layout]
    return [{"t": 1.0, "type": "down", "x": 540, "y": 600}, {"t": 1.1, "type": "up", "x": 540, "y": 600},
            {"t": 2.0, "type": "down", "x": 540, "y": 600}, {"t": 2.3, "type": "move", "x": x, "y": 600},
            {"t": 18.0, "type": "up", "x": x, "y": 600}]


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, w, h, bpp = 8, b"", 0, 0, 3
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 6):
                sys.exit("lookbook: %s is not 8-bit RGB(A)" % path)
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw, stride, rows = zlib.decompress(idat), w * bpp, []
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shrink(path, k):
    """Box filter by k in both directions, RGB out."""
    w, h, bpp, rows = read_png(path)
    out = []
    for y in range(0, h - k + 1, k):
        line = bytearray()
        for x in range(0, w - k + 1, k):
            for c in range(3):
                total = 0
                for dy in range(k):
                    r = rows[y + dy]
                    for dx in range(k):
                        total += r[(x + dx) * bpp + c]
                line.append(total // (k * k))
        out.append(line)
    return w // k, h // k, out


def events(work, layout, extra, seed):
    tag = "%d-%s-%d" % (layout, seed, zlib.crc32(" ".join(extra).encode()))
    path = os.path.join(work, "events-%s.jsonl" % tag)
    # A scripted run never presses the fail screen's button: it ends on time instead.
    until = ["--levels", "1"] if "--autoplay" in extra else ["--seconds", "20"]
    with_seed = [] if "--seed" in extra else ["--seed", seed]
    subprocess.run([GAME, "--headless", "--start-level", str(layout)] + with_seed + [
                    "--data-dir", os.path.join(work, "run-" + tag), "--events", path] + until + extra,
                   check="--autoplay" in extra, stdout=subprocess.DEVNULL)
    return [json.loads(line) for line in open(path, encoding="utf-8")]


def moments(work, layout, script, trap):
    auto = ["--autoplay"]
    seed, log = SEED, None
    for candidate in SEEDS:
        log = events(work, layout, auto, candidate)
        if any(e["event"] == "bonus_stage" for e in log):
            seed = candidate
            break
    else:
        log = events(work, layout, auto, SEED)
    auto = ["--autoplay", "--seed", seed]
    found = {"menu": (1.5, ["--seed", seed])}
    first_shed = None
    for e in log:
        t, kind = e["t"], e["event"]
        if kind == "wings" and e.get("runner") == "Player" and e["delta"] < 0:
            if e["count"] - e["delta"] >= 10:
                found.setdefault("glide", (t + 0.2, auto))
            first_shed = first_shed if first_shed is not None else t + 0.2
        elif kind == "booster" and e.get("runner") == "Player" and e.get("on"):
            found.setdefault("booster", (t + 0.3, auto))
        elif kind == "bonus_stage":
            found.setdefault("bonus", (t + 1.0, auto))
        elif kind == "win":
            found.setdefault("win", (t + 1.2, auto))
        elif kind == "ui_state" and e["state"] == "SucessLevel":
            found.setdefault("success", (t + 1.95, auto))
    if first_shed is not None:
        found.setdefault("glide", (first_shed, auto))
    scripted = ["--seed", SEED, "--input", script]
    for e in events(work, layout, scripted, SEED):
        t, kind = e["t"], e["event"]
        if kind == "death":
            if e.get("runner") == "Player" and e.get("cause") == "fall":
                found.setdefault("fall", (t - 1.5, scripted))
        elif kind == "ui_state" and e["state"] == "FailLevel":
            found.setdefault("fail", (t + 2.5, scripted))
    trapped = ["--seed", SEED, "--input", trap]
    for e in events(work, layout, trapped, SEED):
        if e["event"] == "death" and e.get("runner") == "Player" and e.get("cause") == "trap":
            found.setdefault("trap", (e["t"] + 0.5, trapped))
    return found


def main():
    if not os.access(GAME, os.X_OK):
        sys.exit("lookbook: %s is not built" % GAME)
    work = tempfile.mkdtemp()
    script = os.path.join(work, "fall.json")
    json.dump(FALL_SCRIPT, open(script, "w"))
    cells = {}
    cw, ch = 720 // SHRINK, 1280 // SHRINK
    for layout in range(1, 5):
        trap = os.path.join(work, "trap-%d.json" % layout)
        json.dump(trap_script(layout), open(trap, "w"))
        for name, (at, extra) in moments(work, layout, script, trap).items():
            if name not in MOMENTS:
                continue
            full = os.path.join(work, "%d-%s.png" % (layout, name))
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", GAME, "--screenshot", full, "--at",
                            "%.3f" % at, "--start-level", str(layout),
                            "--data-dir", os.path.join(work, "shot-%d-%s" % (layout, name))] + extra,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            cells[(layout, name)] = shrink(full, SHRINK)[2]
            print("layout %d %-8s at %7.2f s" % (layout, name, at))
            if layout == 1 and name in ("menu", "glide", "success"):
                w, h, rows = shrink(full, 2)
                half = os.path.join(work, "%s-half.png" % name)
                write_png(half, w, h, rows)
                quant = os.path.join(work, "%s-quant.png" % name)
                subprocess.run(["pngquant", "--force", "--quality", "70-95", "--speed", "1", "--output", quant, half],
                               check=True)
                target = os.path.join(ROOT, "docs", name + ".png")
                if os.path.exists(target):
                    os.remove(target)
                subprocess.run(["optipng", "-quiet", "-o5", "-out", target, quant], check=True)
    gap = 4
    width = len(MOMENTS) * (cw + gap) + gap
    height = 4 * (ch + gap) + gap
    sheet = [bytearray([40, 40, 46] * width) for _ in range(height)]
    for layout in range(1, 5):
        for col, name in enumerate(MOMENTS):
            x0, y0 = gap + col * (cw + gap), gap + (layout - 1) * (ch + gap)
            rows = cells.get((layout, name))
            for y in range(ch):
                line = rows[y] if rows else bytearray([90, 90, 96] * cw)
                sheet[y0 + y][x0 * 3:(x0 + cw) * 3] = line[:cw * 3]
    raw = os.path.join(work, "sheet.png")
    write_png(raw, width, height, sheet)
    quant = os.path.join(work, "sheet-quant.png")
    subprocess.run(["pngquant", "--force", "--quality", "70-95", "--speed", "1", "--output", quant, raw], check=True)
    target = os.path.join(ROOT, "docs", "lookbook.png")
    if os.path.exists(target):
        os.remove(target)
    subprocess.run(["optipng", "-quiet", "-o5", "-out", target, quant], check=True)
    print("docs/lookbook.png: columns %s; rows layouts 1 to 4 (%d bytes)" % (", ".join(MOMENTS), os.path.getsize(target)))


main()
