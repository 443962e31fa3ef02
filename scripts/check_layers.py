#!/usr/bin/env python3
"""Fails when the tree breaks its layering.

Checks every #include "..." in the program's folders: an include may only go down
the layers (or stay in its own folder), Qt headers stay in app/, and no two source
files outside tests/ share a base name, so a name finds one file.
"""
import pathlib
import re
import sys

# Rank of each folder; a folder may include its own files and those of lower ranks.
RANKS = {
    "core": 0,
    "net": 1,
    "formats": 2,
    "editing": 3,
    "shell": 4,
    "online": 5,
    "device": 5,
    "cli": 6,
    "app": 6,
}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
# Each program has its own entry point.
SHARED_STEMS = {"main"}
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<(Q[A-Za-z]*|Qt[A-Za-z]*)(/[^>]*)?>")


def source_files(root, folder):
    base = root / folder
    if not base.is_dir():
        return []
    return sorted(p for p in base.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def include_problems(root):
    problems = []
    for folder, rank in RANKS.items():
        for path in source_files(root, folder):
            rel = path.relative_to(root)
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                where = f"{rel}:{number}"
                quoted = QUOTED_INCLUDE.match(line)
                if quoted:
                    target = quoted.group(1).split("/", 1)[0]
                    if target == folder or target not in RANKS:
                        continue
                    if RANKS[target] >= rank:
                        problems.append(
                            f'{where}: {folder}/ (layer {rank}) includes "{quoted.group(1)}" from {target}/ '
                            f"(layer {RANKS[target]}); includes only go down the layers")
                elif folder != "app" and QT_INCLUDE.match(line):
                    problems.append(f"{where}: Qt header {line.strip()} outside app/; only app/ uses Qt")
    return problems


def name_problems(root):
    by_stem = {}
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        top = rel.parts[0]
        if top == "tests" or top.startswith(".") or top.startswith("build"):
            continue
        if path.suffix in SOURCE_SUFFIXES and path.is_file() and path.stem not in SHARED_STEMS:
            by_stem.setdefault(path.stem, set()).add(rel.parent)
    problems = []
    for stem, folders in sorted(by_stem.items()):
        if len(folders) > 1:
            places = ", ".join(f"{folder}/{stem}" for folder in sorted(map(str, folders)))
            problems.append(f"{stem}: source files of the same name in {places}; rename one to say what it holds")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = include_problems(root) + name_problems(root)
    for problem in problems:
        print(f"check_layers: {problem}", file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} problem(s); layers are "
              "core < net < formats < editing < shell < online, device < cli, app", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
