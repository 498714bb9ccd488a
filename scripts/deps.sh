#!/usr/bin/env bash
# Installs the Debian packages a command needs when they are missing: one `apt-get update` at most,
# nothing at all when everything is present. Usage: scripts/deps.sh build|test|bench|desktop|webtest|web|fuzz|docs ...
set -euo pipefail

want=(cmake ninja-build g++ libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev fonts-dejavu-core)
for what in "$@"; do
  case "$what" in
    build) ;;
    test) want+=(libgtest-dev libgmock-dev libbenchmark-dev ccache) ;;
    bench) want+=(libbenchmark-dev libbullet-dev pkg-config) ;;
    desktop) want+=(libglfw3-dev libopenal-dev xvfb xauth) ;;
    webtest)
      # GoogleTest's sources are built for wasm in the web build; Debian's libgtest is native only.
      # brotli: the site's precompressed .br copies (scripts/build-web.sh).
      want+=(emscripten node-acorn nodejs googletest brotli) ;;
    web)
      want+=(emscripten node-acorn nodejs googletest brotli chromium)
      # A nodejs that bundles npm conflicts with Debian's npm package; its own npm will do.
      command -v npm >/dev/null 2>&1 || want+=(npm) ;;
    fuzz) want+=(clang libclang-rt-14-dev) ;;
    # The README's screenshots: drawn under Xvfb, then reduced to a palette and squeezed.
    docs) want+=(xvfb xauth pngquant optipng) ;;
    *) echo "deps.sh: unknown set '$what'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "deps.sh: missing packages (${missing[*]}) and no root rights to install them" >&2; exit 1
  fi
fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
