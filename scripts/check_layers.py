#!/usr/bin/env python3
"""Fails when a file includes a header of a folder its own folder may not use.

The allowed folders come from cmake/layers.txt, the one table of the layering. An include is placed in the
folder that holds the header: "core/x.h" is engine/core, "pylplatform/gfx/x.h" is platform/gfx, and a public
engine header "pylengine/name.h" belongs to the folder that holds name.cpp (or to the folder the table's
"public" lines give it). Prints every offending include and exits 1; exits 0 when there is none.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
allowed = {}
public = {}
for line in (root / "cmake/layers.txt").read_text().splitlines():
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    head, _, rest = line.partition(":")
    if head.startswith("public "):
        public[head.split()[1]] = rest.strip()
    else:
        allowed[head] = set(rest.split())

engine_folders = {p.parent.name for p in (root / "engine").glob("*/*.cpp")}
platform_folders = {p.parent.name for p in (root / "platform").glob("*/*.cpp")}


def owner_of_public(name):
    if name in public:
        return public[name]
    stem = name[:-2]
    hits = [p.parent.name for p in (root / "engine").glob(f"*/{stem}.cpp")]
    return f"engine/{hits[0]}" if hits else None


def folder_of(include, folder):
    parts = include.split("/")
    if folder.startswith("platform/") and parts[0] in platform_folders and len(parts) > 1:
        return f"platform/{parts[0]}"
    if parts[0] == "pylplatform" and len(parts) > 2:
        return f"platform/{parts[1]}"
    if parts[0] == "pylengine" and len(parts) == 2:
        return owner_of_public(parts[1])
    if parts[0] in engine_folders and len(parts) == 2:
        return f"engine/{parts[0]}"
    return None


def permits(folder, target):
    if target is None or target == folder:
        return True
    rules = allowed.get(folder)
    if rules is None:
        return True  # a folder outside the table (tests, tools) may use every layer
    return target in rules or (target.startswith("platform/") and "platform" in rules)


failures = []
for folder in allowed:
    for path in sorted((root / folder).glob("*")):
        if path.suffix not in (".h", ".cpp", ".inc"):
            continue
        for number, text in enumerate(path.read_text().splitlines(), 1):
            match = re.match(r'\s*#\s*include\s+"([^"]+)"', text)
            if match and not permits(folder, folder_of(match.group(1), folder)):
                failures.append(f"{path.relative_to(root)}:{number}: {folder} may not include {match.group(1)}")

# Public engine headers are read by programs: they may include only other public headers and the platform.
for path in sorted((root / "engine/include/pylengine").glob("*.h")):
    for number, text in enumerate(path.read_text().splitlines(), 1):
        match = re.match(r'\s*#\s*include\s+"([^"]+)"', text)
        if match and not match.group(1).startswith(("pylengine/", "pylplatform/")):
            failures.append(f"{path.relative_to(root)}:{number}: a public header includes {match.group(1)}")

print("\n".join(failures) if failures else "Layering: every include runs down the layers.")
sys.exit(1 if failures else 0)
