#!/usr/bin/env python3
"""Checks that every #include follows the declared module graph.

Run by CTest (the LayerCheck test) over a configured build tree. Reads CMake's file-API code model
to learn each project library's sources and link dependencies, then walks every source and header
of engine/, framework/, game/ and cli/:

- an #include of another module's header needs that module among the including module's link
  dependencies (direct or through other libraries it links);
- no layer includes a higher one (engine, framework, game, cli, in that order), and no game folder
  includes one that is not below it (config, gameplay, presentation, screens and legacy_ui, app);
- a header under a module's internal/ folder is included only by that module;
- the module graph has no cycles.

Each problem is printed as FILE:LINE: message; the exit code is 1 when there is any.
"""

import argparse
import json
import os
import re
import sys

LAYERS = ["engine", "framework", "game", "cli"]
# The game's folders bottom to top; a folder includes only folders of a lower rank.
GAME_FOLDERS = {"config": 0, "gameplay": 1, "presentation": 2, "screens": 3, "legacy_ui": 3, "app": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def load_codemodel(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    indexes = sorted(f for f in os.listdir(reply) if f.startswith("index-")) if os.path.isdir(reply) else []
    if not indexes:
        sys.exit(f"layer check: no CMake code model in {build}; configure it once more "
                 "(CMake answers the code-model query written at the first configure from the next one on)")
    index = indexes[-1]
    with open(os.path.join(reply, index)) as f:
        codemodel = next(o for o in json.load(f)["objects"] if o["kind"] == "codemodel")
    with open(os.path.join(reply, codemodel["jsonFile"])) as f:
        model = json.load(f)
    targets = {}
    for ref in model["configurations"][0]["targets"]:
        with open(os.path.join(reply, ref["jsonFile"])) as f:
            targets[ref["id"]] = json.load(f)
    return targets


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    source = os.path.realpath(args.source)

    targets = load_codemodel(args.build)
    name_of = {tid: t["name"] for tid, t in targets.items()}
    deps = {t["name"]: {name_of[d["id"]] for d in t.get("dependencies", [])} for t in targets.values()}

    # The folder of each target's sources; a module is the folder that holds its .cpp files.
    module_dir = {}
    for t in targets.values():
        if t["type"] not in ("STATIC_LIBRARY", "EXECUTABLE"):
            continue
        for s in t.get("sources", []):
            path = os.path.relpath(os.path.realpath(os.path.join(source, s["path"])), source)
            if path.startswith("..") or not path.endswith(".cpp"):
                continue
            folder = os.path.dirname(path)
            if folder.split("/")[0] not in LAYERS:
                continue
            module_dir.setdefault(folder, set()).add(t["name"])

    def module_of(path):
        """The folder and library names that own a file (the nearest folder with sources)."""
        folder = os.path.dirname(path)
        while folder:
            base = folder[: -len("/internal")] if folder.endswith("/internal") else folder
            if base in module_dir:
                return base, module_dir[base]
            folder = os.path.dirname(folder)
        return None, set()

    def game_rank(folder):
        """The rank of a game folder (the game's own root ranks above them all); None outside game/."""
        parts = folder.split("/")
        if parts[0] != "game":
            return None
        return GAME_FOLDERS.get(parts[1], len(GAME_FOLDERS)) if len(parts) > 1 else len(GAME_FOLDERS)

    closure_cache = {}

    def closure(name):
        if name not in closure_cache:
            closure_cache[name] = set()
            seen, stack = set(), list(deps.get(name, ()))
            while stack:
                d = stack.pop()
                if d not in seen:
                    seen.add(d)
                    stack.extend(deps.get(d, ()))
            closure_cache[name] = seen
        return closure_cache[name]

    problems = []
    graph = {}
    for layer in LAYERS:
        for root, _, files in os.walk(os.path.join(source, layer)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(root, file), source)
                folder, owners = module_of(rel)
                if not owners:
                    continue
                with open(os.path.join(source, rel), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(1)
                        top = included.split("/")[0]
                        if top not in LAYERS:
                            continue
                        where = f"{rel}:{number}"
                        if LAYERS.index(top) > LAYERS.index(layer):
                            problems.append(f"{where}: includes {included}, from the {top} layer above {layer}")
                            continue
                        ifolder, iowners = module_of(included)
                        if not iowners:
                            problems.append(f"{where}: includes {included}, which belongs to no library")
                            continue
                        if ifolder == folder or iowners & owners:
                            continue
                        mine, theirs = game_rank(folder), game_rank(ifolder)
                        if mine is not None and theirs is not None and theirs >= mine:
                            problems.append(f"{where}: includes {included}: game/{ifolder.split('/')[1]} is not below "
                                            f"game/{folder.split('/')[1]}")
                        if "/internal/" in included:
                            problems.append(f"{where}: includes {included}, private to {ifolder}")
                        for owner in owners:
                            if not iowners & (closure(owner) | {owner}):
                                problems.append(f"{where}: includes {included} ({', '.join(sorted(iowners))}), "
                                                f"which {owner} does not link")
                            graph.setdefault(owner, set()).update(iowners - {owner})

    # Cycles among the libraries, as includes and links draw them together.
    edges = {n: set(deps.get(n, ())) | graph.get(n, set()) for n in set(deps) | set(graph)}
    state = {}

    def visit(n, path):
        state[n] = 1
        for d in sorted(edges.get(n, ())):
            if state.get(d) == 1:
                cycle = path[path.index(d):] + [d] if d in path else [n, d]
                problems.append("cycle: " + " -> ".join(cycle))
            elif d not in state:
                visit(d, path + [d])
        state[n] = 2

    for n in sorted(edges):
        if n not in state:
            visit(n, [n])

    for p in problems:
        print(p)
    libraries = len({name for names in module_dir.values() for name in names})
    print(f"layer check: {len(problems)} problem(s)" if problems else
          f"layer check: every include of {libraries} libraries and programs follows the module graph")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
