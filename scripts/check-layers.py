#!/usr/bin/env python3
"""Checks the layering of the sources against the module graph that CMake writes.

Fails when
  - an include crosses a layer the wrong way (platform/ includes game/ or app/, game/ includes app/);
  - a system library's header appears outside the one folder allowed to include it (GL and EGL in
    platform/gfx, OpenAL in platform/audio/openal, SQLite in platform/store/sqlite, GLFW and
    Emscripten in app/), tests of that folder included;
  - a module's declared dependencies (ff_module DEPS) differ from the modules its files include;
  - an engine module's tests include a module that the module under test does not reach, since they
    link that module alone.

Usage: scripts/check-layers.py [BUILD_DIR]   (default: build; it needs BUILD_DIR/modules.txt,
written when CMake configures).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".c", ".inl")

# System headers and the one folder (with its tests) that may include each.
SYSTEM_HEADERS = [
    (re.compile(r"^(GLES\d?|GL|EGL|KHR)/"), "platform/gfx", "GL"),
    (re.compile(r"^AL/"), "platform/audio/openal", "OpenAL"),
    (re.compile(r"^sqlite3\.h$"), "platform/store/sqlite", "SQLite"),
    (re.compile(r"^GLFW/"), "app", "GLFW"),
    (re.compile(r"^emscripten[/.]"), "app", "Emscripten"),
]


def read_graph(build_dir):
    path = os.path.join(build_dir, "modules.txt")
    if not os.path.exists(path):
        sys.exit(f"check-layers: {path} is missing; configure the build first (cmake -S . -B {build_dir})")
    modules = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            name, folder = parts[0], parts[1]
            deps = set(parts[2].split(",")) if len(parts) > 2 and parts[2] else set()
            modules[name] = (folder, deps)
    return modules


def owner(path, folders):
    """The module whose folder is the longest prefix of `path` (a path relative to the root)."""
    best = None
    for name, folder in folders.items():
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(folders[best]):
                best = name
    return best


def sources(top):
    for base, dirs, files in os.walk(os.path.join(ROOT, top)):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(SOURCE_EXT):
                full = os.path.join(base, f)
                yield os.path.relpath(full, ROOT)


def includes(path):
    with open(os.path.join(ROOT, path), errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == "<", m.group(2)


def tested_folder(path, folders):
    """A test follows the rules of what it tests: tests/platform/NAME/ (NAME a module, store_sqlite for
    platform/store/sqlite) as that module's folder, tests/game/X as game/X, tests/app as app."""
    parts = path.split("/")
    if len(parts) > 3 and parts[1] == "platform" and parts[2] in folders:
        return folders[parts[2]] + "/" + "/".join(parts[3:])
    if len(parts) > 2 and parts[1] in ("game", "app"):
        return "/".join(parts[1:])
    return None


def layer(path):
    return path.split("/", 1)[0]


def closure(name, modules):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen or n not in modules:
            continue
        seen.add(n)
        todo.extend(modules[n][1])
    return seen


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    if not os.path.isabs(build_dir):
        build_dir = os.path.join(ROOT, build_dir)
    modules = read_graph(build_dir)
    folders = {name: folder for name, (folder, _) in modules.items()}
    problems = []
    used = {name: set() for name in modules}

    for top in ("platform", "game", "app", "tests", "bench", "fuzz"):
        for path in sources(top):
            subject = path
            if top == "tests":
                subject = tested_folder(path, folders)
            for number, system, target in includes(path):
                where = f"{path}:{number}"
                if system:
                    for pattern, allowed, library in SYSTEM_HEADERS:
                        if pattern.match(target) and not (
                            subject is not None and (subject == allowed or subject.startswith(allowed + "/"))
                        ):
                            problems.append(f"{where}: <{target}> ({library}) belongs in {allowed}/ only")
                    continue
                to_layer = layer(target)
                if to_layer not in ("platform", "game", "app"):
                    continue
                from_layer = layer(subject) if subject else top
                if from_layer == "platform" and to_layer in ("game", "app"):
                    problems.append(f"{where}: the engine includes {to_layer}/ ({target})")
                elif from_layer == "game" and to_layer == "app":
                    problems.append(f"{where}: the game includes app/ ({target})")
                if to_layer == "app":
                    continue
                included = owner(target, folders)
                if included is None:
                    problems.append(f"{where}: {target} is in no module")
                    continue
                if top in ("platform", "game"):
                    mine = owner(path, folders)
                    if mine is not None and included != mine:
                        used[mine].add(included)
                elif top == "tests" and subject and subject.startswith("platform/"):
                    tested = owner(subject, folders)
                    if tested is not None and included not in closure(tested, modules):
                        problems.append(
                            f"{where}: the tests of {tested} link it alone, which does not reach {included}"
                        )

    for name in sorted(modules):
        declared = modules[name][1]
        missing = sorted(used[name] - declared)
        extra = sorted(declared - used[name])
        if missing:
            problems.append(f"module {name}: includes {', '.join(missing)} without declaring it in DEPS")
        if extra:
            problems.append(f"module {name}: declares {', '.join(extra)} in DEPS but includes none of it")

    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} problem(s)")
        return 1
    print(f"check-layers: {len(modules)} modules, layers and dependencies agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
