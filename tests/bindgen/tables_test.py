"""Faults in a binding table are reported at their file and line, before
anything is generated."""

import os
import sys
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "bindgen"))

import bindgen  # noqa: E402
import tables  # noqa: E402

MODULE = """\
module m
    word w
    table m
"""


def generate(text, path="t.bind"):
    module, classes = tables.parse([(path, textwrap.dedent(text))])
    res = bindgen.emit.resolve(module, classes)
    return bindgen.emit.source(res, [path], "h.h")


class TableFaults(unittest.TestCase):
    CASES = [
        # (table, where, what)
        (MODULE + "    wrod w\n", "t.bind:4", "unknown module setting"),
        ("class A\n    void f(int x)\n", "t.bind:1", "no module block"),
        (MODULE + "class A\n    void f(int)\n", "t.bind:5", "needs a type and a name"),
        (MODULE + "class A\n    void f(int x = 1, int y)\n", "t.bind:5", "follows one with a default"),
        (MODULE + "class A\n    void f(int x)\n    void g()\n    void f()\n", "t.bind:7", "must follow each other"),
        (MODULE + "class A\n    void f()\n    void g() as f\n", "t.bind:6", "registered twice"),
        (MODULE + "class A\n    void f()\n    static void f(int x)\n", "t.bind:6", "both static and not"),
        (MODULE + "class A\n    B()\n", "t.bind:5", "has no result type"),
        (MODULE + "class A\n    void f(Gadget* g)\n", "t.bind:5", "no reader for parameter type 'Gadget*'"),
        (MODULE + "class A\n    Gadget g()\n", "t.bind:5", "no pusher for result type 'Gadget'"),
        (MODULE + "class A\n    void f(int a,\n           int b\n", "t.bind:5", "unclosed '('"),
        (MODULE + "class B : A\nclass A\n", "t.bind:1", "registered before its base A"),
        (MODULE + "class A : Z\n", "t.bind:4", "base Z of A is no class"),
        (MODULE + "class A\nclass A\n", "t.bind:5", "already declared at t.bind:4"),
        (MODULE + "    registrar registerModule A\nclass A\nclass B\n", "t.bind:6", "class B is in no registrar"),
    ]

    def test_faults_name_file_and_line(self):
        for text, where, what in self.CASES:
            with self.subTest(text=text):
                with self.assertRaises(tables.TableError) as raised:
                    generate(text)
                message = str(raised.exception)
                self.assertTrue(message.startswith(where + ": "), message)
                self.assertIn(what, message)


class Rows(unittest.TestCase):
    def test_a_declaration_goes_on_while_its_parenthesis_is_open(self):
        module, classes = tables.parse([("t.bind", MODULE + textwrap.dedent("""\
            class A
                bool init(const std::string& name,   # the first line
                          float size = 12,
                          std::function<void(int, float)> done = nullptr) const as start
                std::function<void(int)> next() as following
            """))])
        init, following = classes[0].functions
        self.assertEqual((init.method, init.lua_name, init.line), ("init", "start", 5))
        self.assertEqual([(p.type, p.name, p.default) for p in init.overloads[0].params], [
            ("const std::string&", "name", None),
            ("float", "size", "12"),
            ("std::function<void(int, float)>", "done", "nullptr"),
        ])
        self.assertEqual((following.method, following.lua_name, following.line), ("next", "following", 8))
        self.assertEqual(following.overloads[0].result, "std::function<void(int)>")


if __name__ == "__main__":
    unittest.main()
