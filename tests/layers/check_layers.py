#!/usr/bin/env python3
"""Fails when a layer of the tree, or a floor of the engine, reaches one above it.

    check_layers.py [ROOT]

Two things are read, both as text: every #include of the sources and headers
of each layer folder (and every "include" row of its binding tables), and the
libraries that each layer's library links (duroz_layer_library and
target_link_libraries in every CMakeLists.txt). A file may include only the
folders its layer is allowed, and inside the engine only the floors its own
floor stands on; a layer's library may link only the libraries of the layers
it may include; and no library of the tree may reach itself through what it
links. Each fault is printed as "file:line: what"; the exit status is 1 when
there is one, else 0.
"""

import os
import re
import sys

# What each layer's files may include, by top folder ("engine" for any of
# its floors; the engine's own files are bound further by FLOORS_BELOW).
# "desktop" stands for the plain interfaces at the top of desktop/: its Qt
# backend (desktop/qt/) and its recording fakes (desktop/fake/) are for the
# desktop layer itself, the simulator host, the tools and the tests.
ALLOWED = {
    "engine": {"engine", "desktop"},
    "desktop": {"desktop", "desktop/qt", "desktop/fake"},
    "script": {"engine", "script"},
    "services": {"engine", "script", "desktop", "services"},
    "nodes": {"engine", "script", "nodes"},
    "bindings": {"engine", "script", "services", "nodes", "bindings"},
    "simulator": {"engine", "desktop", "desktop/qt", "desktop/fake", "script", "services", "nodes",
                  "bindings", "simulator"},
}

# The engine is one library in floors, from the ground up, each with the
# floors it stands on: a floor may include its own files and those of every
# floor below it. Siblings (renderer, audio, network; 3d, ui) do not see each
# other. Only the host, on top, sees the desktop interfaces.
FLOORS_BELOW = {
    "engine/math": [],
    "engine/base": ["engine/math"],
    "engine/platform": ["engine/base"],
    "engine/renderer": ["engine/platform"],
    "engine/audio": ["engine/platform"],
    "engine/network": ["engine/platform"],
    "engine/2d": ["engine/renderer", "engine/audio", "engine/network"],
    "engine/3d": ["engine/2d"],
    "engine/ui": ["engine/2d"],
    "engine/studio": ["engine/3d", "engine/ui"],
    "engine/host": ["engine/studio", "desktop"],
}


def floor_allowed(floor):
    """The floor and every folder it stands on, down to the ground."""
    allowed, waiting = set(), [floor]
    while waiting:
        folder = waiting.pop()
        if folder not in allowed:
            allowed.add(folder)
            waiting.extend(FLOORS_BELOW.get(folder, []))
    return allowed


FLOOR_ALLOWED = {floor: floor_allowed(floor) for floor in FLOORS_BELOW}

# The folders of the project's own headers; an include of anything else is
# a third-party header, which the compiler's own paths decide.
OWN_FOLDERS = {"engine", "desktop", "script", "services", "nodes", "bindings", "simulator", "tools", "tests",
               "bench", "samples"}

SOURCE_ENDINGS = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
TABLE_INCLUDE_LINE = re.compile(r"^\s*include\s+(\S+)")


def folder_of(path):
    """The layer folder an include names ("desktop/qt" for the Qt backend),
    the floor for an engine file ("engine/base"), or None."""
    parts = path.split("/")
    if len(parts) < 2 or parts[0] not in OWN_FOLDERS:
        return None
    if parts[0] == "desktop" and len(parts) > 2 and parts[1] in ("qt", "fake"):
        return "desktop/" + parts[1]
    if parts[0] == "engine" and len(parts) > 2:
        return "engine/" + parts[1]
    return parts[0]


def layer_of(folder):
    """The top layer of a folder: "engine" for any floor of it."""
    return "engine" if folder.startswith("engine/") else folder


def include_fault(layer, floor, reached):
    """(who, why) when a file of the layer, on the engine floor given, may
    not include the folder reached; else None."""
    if layer_of(reached) not in ALLOWED[layer]:
        return layer, "%s may not include %s" % (layer, reached)
    if floor is None or layer_of(reached) not in ("engine", "desktop"):
        return None
    if floor not in FLOOR_ALLOWED:
        return floor, "%s is no floor of the engine" % floor
    if reached not in FLOOR_ALLOWED[floor]:
        return floor, "%s may not include %s" % (floor, reached)
    return None


def included_path(root, source, quote, name):
    """The include as a path from the root: "x/y.h" as it stands, or a quoted
    name found beside the including file."""
    if quote == '"' and folder_of(name) is None:
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
        if os.path.isfile(beside):
            return os.path.relpath(beside, root).replace(os.sep, "/")
    return name


def include_faults(root):
    faults = []
    for layer in sorted(ALLOWED):
        top = os.path.join(root, layer)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for file_name in sorted(files):
                source = os.path.join(folder, file_name)
                if file_name.endswith(SOURCE_ENDINGS):
                    pattern, table = INCLUDE_LINE, False
                elif file_name.endswith(".bind"):
                    pattern, table = TABLE_INCLUDE_LINE, True
                else:
                    continue
                with open(source, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = pattern.match(line)
                        if not match:
                            continue
                        if table:
                            name = match.group(1)
                        else:
                            name = included_path(root, source, match.group(1), match.group(2))
                        reached = folder_of(name)
                        if reached is None:
                            continue
                        where = os.path.relpath(source, root).replace(os.sep, "/")
                        floor = folder_of(where) if layer == "engine" else None
                        fault = include_fault(layer, floor, reached)
                        if fault:
                            faults.append("%s:%d: %s includes %s (%s)" % (where, number, fault[0], name, fault[1]))
    return faults


def cmake_calls(text, command):
    """(line, arguments) of every call of the command in a CMake file."""
    text = re.sub(r"#[^\n]*", "", text)
    calls = []
    for match in re.finditer(r"\b%s\s*\(([^)]*)\)" % re.escape(command), text):
        line = text.count("\n", 0, match.start()) + 1
        calls.append((line, match.group(1).split()))
    return calls


def link_graph(root):
    """The libraries each layer folder defines, and every link edge of the
    tree as (library, linked, where)."""
    layer_of = {}
    edges = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build"
                         and not os.path.isfile(os.path.join(folder, d, "CMakeCache.txt")))
        if "CMakeLists.txt" not in files:
            continue
        path = os.path.join(folder, "CMakeLists.txt")
        where = os.path.relpath(path, root).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as cmake:
            text = cmake.read()
        layer = where.split("/")[0]
        for line, arguments in cmake_calls(text, "duroz_layer_library"):
            if arguments:
                if layer in ALLOWED:
                    layer_of[arguments[0]] = layer
                edges.extend((arguments[0], linked, "%s:%d" % (where, line)) for linked in arguments[2:])
        for line, arguments in cmake_calls(text, "target_link_libraries"):
            linked = [a for a in arguments[1:] if a not in ("PUBLIC", "PRIVATE", "INTERFACE")]
            edges.extend((arguments[0], other, "%s:%d" % (where, line)) for other in linked)
    return layer_of, edges


def link_faults(root):
    layer_of, edges = link_graph(root)
    faults = []
    for library, linked, where in edges:
        if library in layer_of and linked in layer_of:
            layer, reached = layer_of[library], layer_of[linked]
            if reached not in ALLOWED[layer]:
                faults.append("%s: %s links %s (%s may not link %s)" % (where, library, linked, layer, reached))
    faults.extend(cycle_faults(edges))
    return faults


def cycle_faults(edges):
    """A fault for each link that closes a cycle among the tree's own targets."""
    linked_by = {}
    for library, linked, where in edges:
        linked_by.setdefault(library, []).append((linked, where))
    faults = []
    state = {}  # absent: not seen; 1: on the current path; 2: done

    def visit(library, path):
        state[library] = 1
        for linked, where in linked_by.get(library, []):
            if linked not in linked_by:
                continue  # a third-party library, or one that links nothing
            if state.get(linked) == 1:
                cycle = path[path.index(linked):] + [linked]
                faults.append("%s: link cycle %s" % (where, " -> ".join(cycle)))
            elif linked not in state:
                visit(linked, path + [linked])
        state[library] = 2

    for library in sorted(linked_by):
        if library not in state:
            visit(library, [library])
    return faults


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    faults = include_faults(root) + link_faults(root)
    for fault in faults:
        print(fault)
    if faults:
        print("%d layer fault(s)" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
