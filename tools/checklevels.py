#!/usr/bin/env python3
"""checklevels.py -- every include of the suite's folders against their levels.

Folders are levels, lowest first; a file may include its own folder and the levels
below it, never a level above, and the editors never include one another. The
converter (tools/convert/) stands on formats/ alone; its program is in app/. Prints each include that breaks
this and exits 1 when there is one; otherwise prints how many includes it checked.
"""
import pathlib
import re
import sys

LEVELS = {
    "formats": 0,
    "shell/screen": 1,
    "shell": 2,
    "browser": 3,
    "files": 4,
    "draw": 5, "font": 5, "map": 5, "codeadd": 5,
    "app": 6,
}
EDITORS = {"draw", "font", "map", "codeadd"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The level folder a path inside the tree belongs to, or None."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 2 and parts[0] == "shell" and parts[1] == "screen" and len(parts) > 2:
        return "shell/screen"
    if parts and parts[0] in LEVELS and len(parts) > 1:
        return parts[0]
    if len(parts) > 2 and parts[0] == "tools" and parts[1] == "convert":
        return "tools/convert"
    return None


def wrong(source, target):
    """Why `source` may not include `target`, or None."""
    if source == target:
        return None
    if source == "tools/convert":
        return None if target == "formats" else "the converter stands on formats/ alone"
    if source == "app" and target == "tools/convert":
        return None  # the converter's program
    if target is None or target == "tools/convert":
        return "outside the levels"
    if LEVELS[target] > LEVELS[source]:
        return "up a level"
    if source in EDITORS and target in EDITORS:
        return "across editors"
    if LEVELS[target] == LEVELS[source]:
        return "across a level"
    return None


def main(root):
    root = pathlib.Path(root)
    checked, faults = 0, []
    paths = [p for folder in [*LEVELS, "tools/convert"] for p in (root / folder).glob("*")]
    for path in sorted(set(paths)):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        source = folder_of(rel)
        if source is None:
            continue
        for target_path in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            checked += 1
            why = wrong(source, folder_of(target_path))
            if why:
                faults.append(f"{rel}: #include \"{target_path}\": {why}")
    for fault in faults:
        print(fault)
    print(f"{checked} includes checked, {len(faults)} against the levels")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
