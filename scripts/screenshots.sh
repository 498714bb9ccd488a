#!/usr/bin/env bash
# The README's pictures, drawn by the game itself under Xvfb: the level map (main menu), a glide
# with a full wing stack among the bots, the success screen, the settings panel and a race with the
# ghost of the best run, each with the interface on screen.
# Every run starts from a fresh player record, so the first level plays, and a fixed seed, so the
# pictures come out the same every time. The moments are read from the events of a headless autoplay
# run with the same seed, so they follow the game when its course or its autopilot change:
#   glide    0.2 s after the player first sheds a wing while it holds 20 or more
#   success  1 s after the result screen is asked for (its panels have faded in; the autopilot
#            presses its button 2 s after the request)
#   settings the menu with its settings panel opened by a scripted tap on the settings button
#   ghost    6 s into a race of seed 5 on layout 1, whose best run (four autoplayed levels of seed 7
#            before it) the ghost replays; another seed, so the player and the ghost part ways
# The frames are drawn at the render resolution (720 x 1280), halved to 360 x 640 and reduced to a
# palette, so the only binaries in git stay small.
#   scripts/screenshots.sh [BUILD_DIR]     (default: build; the game binary is BUILD_DIR/app/featherfall)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
game="$build/app/featherfall"
seed=7
[[ -x "$game" ]] || { echo "screenshots: $game is not built (cmake --build $build)" >&2; exit 1; }
"$root/scripts/deps.sh" docs
for tool in xvfb-run pngquant optipng; do
  command -v "$tool" > /dev/null || { echo "screenshots: $tool is missing (apt-get install ${tool/xvfb-run/xvfb})" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"

"$game" --headless --autoplay --seed "$seed" --levels 1 --data-dir "$work/run" --events "$work/events.jsonl" > /dev/null
read -r glide success < <(python3 - "$work/events.jsonl" <<'EOF'
import json, sys
glide = success = None
for line in open(sys.argv[1], encoding="utf-8"):
    e = json.loads(line)
    if glide is None and e["event"] == "wings" and e.get("runner") == "Player" and e["delta"] < 0 \
            and e["count"] - e["delta"] >= 20:
        glide = e["t"] + 0.2
    if success is None and e["event"] == "ui_state" and e["state"] == "SucessLevel":
        success = e["t"] + 1.0
if glide is None or success is None:
    sys.exit("screenshots: the autoplay run had no full-stack glide or no success screen")
print("%.3f %.3f" % (glide, success))
EOF
)

# Halves a PNG the game wrote (8-bit RGB or RGBA, as stb_image_write makes them) with a 2 x 2 box
# filter and writes it as RGB; pngquant and optipng then shrink the file.
halve() {
  python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("screenshots: %s is not a PNG" % path)
    pos, idat = 8, b""
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 6):
                sys.exit("screenshots: %s is not 8-bit RGB(A)" % path)
        elif kind == b"IDAT":
            idat += body
    bpp = 4 if colour == 6 else 3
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

w, h, bpp, rows = read_png(sys.argv[1])
out = []
for y in range(0, h - 1, 2):
    r0, r1, line = rows[y], rows[y + 1], bytearray()
    for x in range(0, w - 1, 2):
        i, j = x * bpp, x * bpp + bpp
        for k in range(3):
            line.append((r0[i + k] + r0[j + k] + r1[i + k] + r1[j + k] + 2) >> 2)
    out.append(line)
write_png(sys.argv[2], w // 2, h // 2, out)
EOF
}

# name, game time, extra options
shot() {
  local name="$1" at="$2"
  shift 2
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --screenshot "$work/$name-full.png" --at "$at" \
    --seed "$seed" --data-dir "$work/$name" "$@"
  halve "$work/$name-full.png" "$work/$name-half.png"
  pngquant --force --quality 70-95 --speed 1 --output "$work/$name-quant.png" "$work/$name-half.png"
  # optipng keeps a .bak of a file it overwrites: the old picture goes first.
  rm -f "$root/docs/$name.png"
  optipng -quiet -o5 -out "$root/docs/$name.png" "$work/$name-quant.png"
  echo "docs/$name.png (game time $at s, $(stat -c %s "$root/docs/$name.png") bytes)"
}

shot menu 2
shot glide "$glide" --autoplay
shot success "$success" --autoplay
# The settings button's middle in the interface's pixels (720 x 1280), tapped once the map is up.
echo '[{"t":1.5,"type":"down","x":107,"y":1208},{"t":1.55,"type":"up","x":107,"y":1208}]' > "$work/settings.json"
shot settings 2.2 --input "$work/settings.json"
"$game" --headless --autoplay --seed "$seed" --levels 4 --data-dir "$work/ghost" > /dev/null
seed=5 shot ghost 6 --autoplay
