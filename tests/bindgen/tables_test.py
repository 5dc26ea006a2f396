"""Faults in a binding table are reported at their file and line, before
anything is generated."""

import os
import sys
import tempfile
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
        (MODULE + "class A\n    manual\n", "t.bind:5", "manual NAME [FUNCTION]"),
        (MODULE + "class A\n    manual f g h\n", "t.bind:5", "manual NAME [FUNCTION]"),
        (MODULE + "class A\n    manual f\n    manual f g\n", "t.bind:6", "'f' named twice in class A (line 5)"),
        (MODULE + "    typenames maybe\n", "t.bind:4", "unknown module setting"),
        (MODULE + "class A\n    static int f() via B\n", "t.bind:5", "'via B' converts the object of a method"),
        (MODULE + "class A\n    int f() via B hook h\n", "t.bind:5", "'f' is hooked"),
        (MODULE + "class A\n    A() via B\n", "t.bind:5", "a constructor is neither static, hooked nor called via"),
        (MODULE + "class A\n    int f(int x) via B\n    int f()\n", "t.bind:6", "name different hooks or bases"),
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


    def test_a_method_called_via_a_second_base_converts_the_object_first(self):
        text = generate(MODULE + "class A\n    int f(int x) const as g via Easer\n")
        self.assertIn("static_cast<Easer*>(cobj)->f(arg0)", text)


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


def outputs(sources, settings=()):
    module, classes = tables.parse(sources, settings)
    res = bindgen.emit.resolve(module, classes)
    return bindgen.emit.outputs(res, [path for path, _ in sources], "bindings/m", "/out", os.path.basename)


TWO_TABLES = [
    ("/src/m.bind", MODULE + "    using ns\n    include m.h\n    registrar registerModule A B\nclass A\n    void f(int x)\n"),
    ("/src/b.bind", "module m\n    include b.h\nclass B : A\n    B()\n    int g() as h\n    manual k\n    manual z z_by_hand\n"),
]


class Outputs(unittest.TestCase):
    def test_each_table_has_its_own_source_and_header(self):
        files = outputs(TWO_TABLES)
        self.assertEqual(sorted(files), ["GeneratedBindings.h", "Registrars.cpp", "b.bind.cpp", "b.bind.h",
                                         "index.tsv", "m.bind.cpp", "m.bind.h"])
        self.assertIn("int lua_w_A_f(lua_State* L)", files["m.bind.cpp"])
        self.assertNotIn("lua_w_B_", files["m.bind.cpp"])
        self.assertIn("int lua_w_B_g(lua_State* L)", files["b.bind.cpp"])
        # a table's source includes its own headers and the module block's, not the others'
        self.assertIn('#include "m.h"', files["b.bind.cpp"])
        self.assertIn('#include "b.h"', files["b.bind.cpp"])
        self.assertNotIn('#include "b.h"', files["m.bind.cpp"])
        self.assertIn('#include "bindings/m/b.bind.h"', files["GeneratedBindings.h"])
        self.assertIn("    lua_w_A_registerClass(L);\n    lua_w_B_registerClass(L);", files["Registrars.cpp"])

    def test_wrapper_lines_carry_their_row_and_the_file_resumes_its_own_numbering(self):
        source = outputs(TWO_TABLES)["b.bind.cpp"]
        lines = source.split("\n")
        signature = lines.index("int lua_w_B_g(lua_State* L)")
        self.assertEqual(lines[signature - 1], '#line 5 "/src/b.bind"')
        for number, text in enumerate(lines, 1):
            if text.startswith('#line') and '"/out/b.bind.cpp"' in text:
                self.assertEqual(text, f'#line {number + 1} "/out/b.bind.cpp"')
                break
        else:
            self.fail("no #line back to the generated file")

    def test_the_index_names_every_lua_function_its_c_function_and_its_row(self):
        index = outputs(TWO_TABLES)["index.tsv"].splitlines()
        self.assertIn("m.A:f\tlua_w_A_f\tm.bind:8", index)
        self.assertIn("m.B:new\tlua_w_B_constructor\tb.bind:4", index)
        self.assertIn("m.B:h\tlua_w_B_g\tb.bind:5", index)
        self.assertIn("m.B:k\tlua_w_B_k\tb.bind:6", index)
        self.assertIn("m.B:z\tz_by_hand\tb.bind:7", index)

    def test_hand_written_functions_are_declared_and_stored_by_the_class_registrar(self):
        files = outputs(TWO_TABLES)
        header, source = files["b.bind.h"], files["b.bind.cpp"]
        for declaration in ("int lua_w_B_k(lua_State* L);", "int z_by_hand(lua_State* L);",
                            "void lua_w_B_registerManual(lua_State* L);",
                            'inline constexpr const char* lua_w_B_registeredNames[] = {"new", "h"};',
                            'inline constexpr const char* lua_w_B_manualNames[] = {"k", "z"};'):
            self.assertIn(declaration, header)
        stored = [line.strip() for line in source.splitlines() if line.strip().startswith('{"')]
        self.assertEqual(stored, ['{"k", guardedFunction<lua_w_B_k>},', '{"z", guardedFunction<z_by_hand>},'])
        self.assertIn('addManualFunctions(L, "m.B", {', source)
        self.assertNotIn("registerManual", files["m.bind.h"])

    def test_each_class_names_its_lua_type_unless_told_not_to(self):
        header = outputs(TWO_TABLES)["b.bind.h"]
        self.assertIn("namespace ns { class B; }", header)
        self.assertIn('DUROZ_LUA_TYPE_NAME(ns::B, "m.B");', header)
        quiet = outputs(TWO_TABLES, ["typenames none"])["b.bind.h"]
        self.assertNotIn("DUROZ_LUA_TYPE_NAME", quiet)

    def test_a_class_named_by_hand_as_well_is_refused_at_the_hand_written_line(self):
        module, classes = tables.parse(TWO_TABLES)
        res = bindgen.emit.resolve(module, classes)
        with tempfile.NamedTemporaryFile("w", suffix=".h", delete=False) as names:
            names.write('// names\nDUROZ_LUA_TYPE_NAME(ns::Other, "m.Other");\nDUROZ_LUA_TYPE_NAME(ns::B, "m.B");\n')
        try:
            with self.assertRaises(tables.TableError) as raised:
                bindgen.check_type_names(res, names.name)
            self.assertTrue(str(raised.exception).startswith(names.name + ":3: ns::B takes its Lua type name"))
            self.assertIn("/src/b.bind:3", str(raised.exception))
        finally:
            os.unlink(names.name)

    def test_an_unchanged_file_is_not_written_again(self):
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "m.bind")
            with open(table, "w") as f:
                f.write(MODULE + "class A\n    void f()\n")
            out = os.path.join(folder, "out")
            argv = ["--out-dir", out, "--include-dir", "bindings/m", table]
            self.assertEqual(bindgen.main(argv), 0)
            source = os.path.join(out, "m.bind.cpp")
            os.utime(source, (1, 1))
            self.assertEqual(bindgen.main(argv), 0)
            self.assertEqual(os.stat(source).st_mtime, 1)
            with open(table, "a") as f:
                f.write("    void g()\n")
            self.assertEqual(bindgen.main(argv), 0)
            self.assertNotEqual(os.stat(source).st_mtime, 1)


if __name__ == "__main__":
    unittest.main()
