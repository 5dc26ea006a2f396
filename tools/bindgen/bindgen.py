#!/usr/bin/env python3
"""Generates the Lua bindings of one module from its .bind tables.

    bindgen.py --out-dir DIR --include-dir PREFIX [--source-root ROOT]
               [--type-names FILE]... [--setting LINE]... TABLE...

Writes into DIR one header and one source per table ("<table>.bind.h",
"<table>.bind.cpp"), the module's "GeneratedBindings.h" and
"Registrars.cpp", and "index.tsv"; PREFIX is how sources include DIR
("bindings/cc"). A file whose text is unchanged is not written again, so a
table edit recompiles only what depends on that table. Each --type-names
FILE is a hand-written list of Lua type names (DUROZ_LUA_TYPE_NAME lines)
that must not name a class of the tables again. Each --setting is a line of
the module block that replaces what the tables say (the same tables bound
as another module). A fault in a table is reported as FILE:LINE: message,
and nothing is written.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import emit  # noqa: E402
import tables  # noqa: E402


def parse(paths, settings=()):
    sources = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            sources.append((path, f.read()))
    module, classes = tables.parse(sources, settings)
    return emit.resolve(module, classes)


_TYPE_NAME = re.compile(r"^\s*DUROZ_LUA_TYPE_NAME\(\s*(?:::)?([\w:]+)\s*,")


def check_type_names(res, path):
    """A class that its table names must not be named by hand as well."""
    if not res.module.typenames:
        return
    ours = {emit.cpp_full_name(res.module, c): c for c in res.classes}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            match = _TYPE_NAME.match(line)
            cls = match and ours.get(match.group(1))
            if cls:
                raise tables.TableError(path, number, f"{match.group(1)} takes its Lua type name from its table "
                                        f"({cls.path}:{cls.line}): drop this line")


def _write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--include-dir", required=True)
    parser.add_argument("--source-root", default="")
    parser.add_argument("--type-names", action="append", default=[])
    parser.add_argument("--setting", action="append", default=[])
    parser.add_argument("tables", nargs="+")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.source_root) if args.source_root else None

    def relative(path):
        return os.path.relpath(path, root) if root else path

    out_dir = os.path.abspath(args.out_dir)
    try:
        res = parse(args.tables, args.setting)
        for path in args.type_names:
            check_type_names(res, path)
        files = emit.outputs(res, args.tables, args.include_dir, out_dir, relative)
    except tables.TableError as error:
        print(error, file=sys.stderr)
        return 1
    os.makedirs(out_dir, exist_ok=True)
    for name, text in files.items():
        _write_if_changed(os.path.join(out_dir, name), text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
