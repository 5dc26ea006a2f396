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
    return generate_all([(path, textwrap.dedent(text))])


def generate_all(sources):
    module, classes = tables.parse(sources)
    res = bindgen.emit.resolve(module, classes)
    return bindgen.emit.source(res, [path for path, _ in sources], "h.h")


class TableFaults(unittest.TestCase):
    CASES = [
        # (table, where, what)
        (MODULE + "    wrod w\n", "t.bind:4", "unknown module setting"),
        ("class A\n    void f(int x)\n", "t.bind:1", "no module block"),
        (MODULE + "class A\n    void f(int)\n", "t.bind:5", "needs a type and a name"),
        (MODULE + "class A\n    void f(int x = 1, int y)\n", "t.bind:5", "follows one with a default"),
        (MODULE + "class A\n    void f(int _Nonnull x)\n", "t.bind:5", "_Nonnull marks an object pointer"),
        (MODULE + "class A\n    void f(int x)\n    void g()\n    void f()\n", "t.bind:7", "must follow each other"),
        (MODULE + "class A\n    void f()\n    void g() as f\n", "t.bind:6", "registered twice"),
        (MODULE + "class A\n    void f()\n    static void f(int x)\n", "t.bind:6", "both static and not"),
        (MODULE + "class A\n    | void f()\n", "t.bind:5", "there is none"),
        (MODULE + "class A\n    void f(int x) as g\n    | static void h()\n", "t.bind:6", "same kind"),
        (MODULE + "class A\n    void f(int x) as g\n    | void h() as k\n", "t.bind:6", "takes the Lua name 'g'"),
        (MODULE + "class A\n    B()\n", "t.bind:5", "has no result type"),
        (MODULE + "class A\n    void f(Gadget* g)\n", "t.bind:5", "no reader for parameter type 'Gadget*'"),
        (MODULE + "class A\n    Gadget g()\n", "t.bind:5", "no pusher for result type 'Gadget'"),
        (MODULE + "class A\n    void f(int a,\n           int b\n", "t.bind:5", "unclosed '('"),
        (MODULE + "class B : A\nclass A\n", "t.bind:1", "registered before its base A"),
        (MODULE + "class A : Z\n", "t.bind:4", "base Z of A is no class"),
        (MODULE + "class A\nclass A\n", "t.bind:5", "already declared at t.bind:4"),
        (MODULE + "    registrar registerModule A\nclass A\nclass B\n", "t.bind:6", "class B is in no registrar"),
        (MODULE + "module n\n", "t.bind:4", "second module n (module m at t.bind:1)"),
        (MODULE + "class A declared\n    void f()\n", "t.bind:5", "declared class A has no rows"),
        (MODULE + "class A declared\nclass A declared\n", "t.bind:5", "already declared at t.bind:4"),
        (MODULE + "class R\nclass A : R declared\nclass A\n", "t.bind:6", "class A has base (none) at t.bind:6 but is declared with base R"),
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


class ModuleBlocks(unittest.TestCase):
    def test_a_class_table_adds_its_headers_to_the_module(self):
        module, classes = tables.parse([
            ("a.bind", "module m\n    include a.h\nclass A\n"),
            ("m.bind", MODULE + "    include m.h\n    registrar registerModule A\n"),
        ])
        self.assertEqual((module.word, module.includes), ("w", ["a.h", "m.h"]))

    def test_a_registrar_fault_names_the_file_of_the_registrar(self):
        with self.assertRaises(tables.TableError) as raised:
            generate_all([("a.bind", "module m\nclass A\n"),
                          ("m.bind", MODULE + "    registrar registerModule A B\n")])
        self.assertTrue(str(raised.exception).startswith("m.bind:4: "), str(raised.exception))


class DeclaredClasses(unittest.TestCase):
    def test_a_class_table_takes_the_place_of_its_declaration(self):
        module, classes = tables.parse([
            ("m.bind", MODULE + "class R\nclass A : R declared\nclass B : A declared\n"),
            ("a.bind", "class A : R\n    void f()\n"),
        ])
        self.assertEqual([(c.name, c.declared, len(c.functions)) for c in classes],
                         [("R", False, 0), ("A", False, 1), ("B", True, 0)])
        self.assertEqual(classes[1].path, "a.bind")

    def test_a_declaration_after_the_class_table_changes_nothing(self):
        module, classes = tables.parse([
            ("a.bind", MODULE + "class A\n    void f()\n"),
            ("m.bind", "class A declared\n"),
        ])
        self.assertEqual([(c.name, c.declared, len(c.functions)) for c in classes], [("A", False, 1)])

    def test_a_declared_class_enters_only_its_class_name(self):
        source = generate(MODULE + "class R\nclass A : R declared\n")
        self.assertIn('tolua_cclass(L, "A", "m.A", "m.R", nullptr);', source)
        self.assertIn('finishDeclaredClassRegistration(L, "A", "m.A");', source)
        self.assertNotIn("finishClassRegistration<A>", source)


if __name__ == "__main__":
    unittest.main()
