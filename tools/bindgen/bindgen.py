#!/usr/bin/env python3
"""Generates the Lua bindings of one module from its .bind tables.

    bindgen.py --cpp OUT.cpp --header OUT.h --header-include INCLUDE
               [--setting LINE]... TABLE...

The header declares every wrapper and registrar as a plain function; the
source includes it as INCLUDE. Each --setting is a line of the module block
that replaces what the tables say (the same tables bound as another module). A fault in a table is reported as
FILE:LINE: message, and nothing is written.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import emit  # noqa: E402
import tables  # noqa: E402


def generate(paths, header_include, settings=()):
    sources = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            sources.append((path, f.read()))
    module, classes = tables.parse(sources, settings)
    res = emit.resolve(module, classes)
    names = [os.path.basename(p) for p in paths]
    return emit.header(res, names), emit.source(res, names, header_include)


def _write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpp", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--header-include", required=True)
    parser.add_argument("--setting", action="append", default=[])
    parser.add_argument("tables", nargs="+")
    args = parser.parse_args(argv)
    try:
        header, source = generate(args.tables, args.header_include, args.setting)
    except tables.TableError as error:
        print(error, file=sys.stderr)
        return 1
    _write(args.header, header)
    _write(args.cpp, source)
    return 0


if __name__ == "__main__":
    sys.exit(main())
