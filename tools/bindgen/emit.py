"""Writes the C++ of one module: a wrapper per Lua function, a class
registrar per class and the module registrars, in the one shape that every
generated binding has."""

import os
from dataclasses import dataclass
from typing import Dict, List

from tables import Registrar, TableError
from typemap import BRIDGE_INCLUDES, BRIDGE_NAMESPACE, TypeMap, UnknownType

# Declares addManualFunctions, which the manual registrars call.
MANUAL_INCLUDE = "bindings/ManualFunctions.h"

DEFAULT_MESSAGES = {
    "count": r"%s has wrong number of arguments: %d, was expecting %d \n",
    "count_static": r"%s has wrong number of arguments: %d, was expecting %d\n ",
    "count_static_overloads": r"%s has wrong number of arguments: %d, was expecting %d",
}


@dataclass
class Resolved:
    module: object
    classes: list
    lua_type: Dict[str, str]  # class name -> Lua type
    lua_base: Dict[str, str]  # class name -> Lua type of its base, "" for none
    registrars: List[tuple]  # (function name, [Class])
    types: TypeMap


def resolve(module, classes):
    prefix = module.table + "." if module.table else ""
    lua_type = {c.name: prefix + c.name for c in classes}
    known = {c.cpp: lua_type[c.name] for c in classes}
    known.update({c.name: lua_type[c.name] for c in classes})
    lua_base = {}
    for c in classes:
        if c.base is None:
            lua_base[c.name] = ""
        elif c.base in lua_type:
            lua_base[c.name] = lua_type[c.base]
        elif "." in c.base or not module.table:
            lua_base[c.name] = c.base  # a class that another module registers
        else:
            raise TableError(c.path, c.line, f"base {c.base} of {c.name} is no class of module {module.name}")
    by_name = {c.name: c for c in classes}
    plan = module.registrars or [_all_classes(module, classes)]
    registrars, placed = [], set()
    for reg in plan:
        members = []
        for name in reg.classes:
            if name not in by_name:
                raise TableError(reg.path or module.path, reg.line, f"registrar {reg.ending} names unknown class {name}")
            if name in placed:
                raise TableError(reg.path or module.path, reg.line, f"class {name} is registered twice")
            base = by_name[name].base
            if base in by_name and base not in placed:
                raise TableError(reg.path or module.path, reg.line, f"class {name} is registered before its base {base}")
            placed.add(name)
            members.append(by_name[name])
        registrars.append((f"lua_{module.word}_{reg.ending}", members))
    for c in classes:
        if c.name not in placed:
            raise TableError(c.path, c.line, f"class {c.name} is in no registrar")
    return Resolved(module, classes, lua_type, lua_base, registrars, TypeMap(module, known))


def _all_classes(module, classes):
    return Registrar("registerModule", [c.name for c in classes], module.line)


def wrapper_name(word, cls, fn):
    method = "constructor" if fn.kind == "constructor" else fn.method
    return f"lua_{word}_{cls.name}_{method}"


def class_registrar_name(word, cls):
    return f"lua_{word}_{cls.name}_registerClass"


class _Function:
    """Emits the wrapper of one Lua function."""

    def __init__(self, res, cls, fn):
        self.res, self.cls, self.fn = res, cls, fn
        self.name = wrapper_name(res.module.word, cls, fn)
        self.lua_type = res.lua_type[cls.name]
        self.debug = self._debug_name(fn.overloads[-1])
        self.several = len(fn.overloads) > 1
        self.out = []
        self.row = fn.line  # the table row the lines being written come from

    def emit(self):
        try:
            forms = [(o, n, [self._arg(p) for p in o.params[:n]], self._result(o))
                     for o in self.fn.overloads for n in range(o.required, len(o.params) + 1)]
        except UnknownType as error:
            raise TableError(self.cls.path, self.fn.line, str(error)) from None
        self.row = self.fn.line
        self._line(f"int {self.name}(lua_State* L)")
        self._line("{")
        self._first_argument()
        self._line("    const int argc = lua_gettop(L) - 1;")
        if any(_uses_ok(args, self.several) for _, _, args, _ in forms):
            self._line("    bool ok = true;")
        for index, (overload, count, args, result) in enumerate(forms):
            self.row = overload.line
            if self.several:
                self._tried_form(overload, count, args, result, last=index == len(forms) - 1)
            else:
                self._checked_form(overload, count, args, result)
        expected = self.fn.overloads[-1].required
        self.row = self.fn.line
        self._line(f'    luaL_error(L, "{self._count_message()}", "{self.debug}", argc, {expected});')
        self._line("    return 0;")
        self._line("}")
        return self.out

    def _debug_name(self, overload):
        """Readers name the form's own engine method; the wrong-count
        message names the last form's."""
        method = self.cls.name if self.fn.kind == "constructor" else overload.method
        return f"{self.lua_type}:{method}"

    def _line(self, text):
        for part in text.split("\n"):
            self.out.append((part, (self.cls.path, self.row)))

    def _arg(self, param):
        return param, self.res.types.arg(param.type)

    def _result(self, overload):
        if self.fn.kind == "constructor":
            return None
        return self.res.types.result(overload.result)

    def _count_message(self):
        messages = dict(DEFAULT_MESSAGES, **self.res.module.messages)
        if self.fn.kind != "static":
            return messages["count"]
        return messages["count_static_overloads" if self.several else "count_static"]

    def _first_argument(self):
        kind = self.fn.kind
        if kind == "constructor":
            return
        self._line("    tolua_Error error;")
        if kind == "method":
            # tolua_isusertype and tolua_tousertype in one, quicker on a proxy of the class itself
            self._line("    void* self = nullptr;")
            self._line(f'    if (!readSelfUsertype(L, 1, "{self.lua_type}", &self, &error)) {{')
        else:
            self._line(f'    if (!isClassTableOf(L, 1, "{self.lua_type}", 0, &error)) {{')
        self._line(f"        tolua_error(L, \"#ferror in function '{self.name}'.\", &error);")
        self._line("        return 0;")
        self._line("    }")
        if kind == "method":
            self._line(f"    auto* cobj = static_cast<{self.cls.cpp}*>(self);")
            self._line("    if (!cobj) {")
            self._line(f"        tolua_error(L, \"invalid 'cobj' in function '{self.name}'\", nullptr);")
            self._line("        return 0;")
            self._line("    }")

    def _reads(self, overload, args, indent, give_up):
        """Declares and reads the arguments; give_up is the statement after
        each read, or None to read every one and decide afterwards."""
        debug = self._debug_name(overload)
        for index, (param, form) in enumerate(args):
            var = f"arg{index}"
            if form.local is not None:
                self._line(f"{indent}{form.local} {var}{{}};")
            if form.rejected and give_up:
                self._line(f"{indent}break;  // {param.type}: no Lua form, the form gives up")
                return
            if form.rejected:
                self._line(f"{indent}ok = false;  // {param.type}: no Lua form")
            elif form.reader is not None:
                read = form.reader.format(L="L", i=index + 2, v=var, d=f'"{debug}"')
                self._line(f"{indent}ok &= {read};")
                if param.nonnull:
                    self._line(f"{indent}ok &= {var} != nullptr;  // the engine dereferences it")
                if give_up:
                    self._line(f"{indent}{give_up}")

    def _call(self, overload, args, result, indent):
        passed = ", ".join(form.passed.format(v=f"arg{i}") for i, (_, form) in enumerate(args))
        fn, cls = self.fn, self.cls
        if fn.kind == "constructor":
            self._construct(passed, indent)
            return
        if fn.hook:
            call = f"{fn.hook}({', '.join(filter(None, ['cobj' if fn.kind == 'method' else '', passed]))})"
        elif fn.kind == "method" and fn.via:
            # The base is a second one: its pointer differs from cobj's.
            call = f"static_cast<{fn.via}*>(cobj)->{overload.method}({passed})"
        elif fn.kind == "method":
            call = f"cobj->{overload.method}({passed})"
        else:
            call = f"{cls.cpp}::{overload.method}({passed})"
        if result.push is None:
            self._line(f"{indent}{call};")
            self._line(f"{indent}lua_settop(L, 1);")
        else:
            self._line(f"{indent}auto&& ret = {call};")
            for text in result.push.format(L="L", r="ret").split("\n"):
                self._line(f"{indent}{text}")
        self._line(f"{indent}return 1;")

    def _construct(self, passed, indent):
        cls = self.cls
        self._line(f"{indent}auto* cobj = new {cls.cpp}({passed});")
        if cls.ref:
            self._line(f"{indent}cobj->autorelease();")
            self._line(f'{indent}pushRefObject(L, cobj->_ID, &cobj->_luaID, cobj, "{self.lua_type}");')
        else:
            self._line(f'{indent}tolua_pushusertype(L, static_cast<void*>(cobj), "{self.lua_type}");')
            self._line(f"{indent}tolua_register_gc(L, lua_gettop(L));")
        self._line(f"{indent}return 1;")

    def _checked_form(self, overload, count, args, result):
        self._line(f"    if (argc == {count}) {{")
        self._reads(overload, args, "        ", None)
        rejected = any(form.rejected for _, form in args)
        if _uses_ok(args, tried=False):
            self._line("        if (!ok) {")
            self._line(f"            tolua_error(L, \"invalid arguments in function '{self.name}'\", nullptr);")
            self._line("            return 0;")
            self._line("        }")
        if not rejected:
            self._call(overload, args, result, "        ")
        self._line("    }")

    def _tried_form(self, overload, count, args, result, last):
        self._line("    do {")
        self._line(f"        if (argc != {count}) {{")
        self._line("            break;")
        self._line("        }")
        self._reads(overload, args, "        ", "if (!ok) { break; }")
        if not any(form.rejected for _, form in args):
            self._call(overload, args, result, "        ")
        self._line("    } while (false);")
        if _uses_ok(args, tried=True) and not last:
            self._line("    ok = true;")


def _uses_ok(args, tried):
    """True when a form reads or rejects a value through the ok flag; a
    tried form gives up at a rejected parameter without it."""
    for _, form in args:
        if form.rejected and tried:
            return False
        if form.rejected or form.reader is not None:
            return True
    return False


def _collector_name(res, cls):
    return f"lua_{res.module.word}_{cls.name}_collect"


def _needs_collector(cls):
    return not cls.ref and any(f.kind == "constructor" for f in cls.functions)


def manual_registrar_name(word, cls):
    return f"lua_{word}_{cls.name}_registerManual"


def manual_function_name(word, cls, manual):
    return manual.function or f"lua_{word}_{cls.name}_{manual.lua_name}"


def names_array(word, cls, kind):
    """The header's list of a class's Lua names: kind "registered" (what
    its class registrar stores, in order) or "manual"."""
    return f"lua_{word}_{cls.name}_{kind}Names"


def _registered_functions(cls):
    return sorted(cls.functions, key=lambda f: f.kind != "constructor")  # "new" first


def _class_registrar(res, cls):
    lua_type = res.lua_type[cls.name]
    word = res.module.word
    out = [f"int {class_registrar_name(word, cls)}(lua_State* L)", "{"]
    if cls.declared:
        pass  # no engine class to check
    elif cls.ref:
        out.append(f"    DUROZ_REF_AT_OFFSET_ZERO({cls.cpp});")
    else:
        out.append(f'    static_assert(!std::is_base_of<duroz2d::Ref, {cls.cpp}>::value, '
                   f'"{cls.name} is reference counted: drop \'plain\' from its table");')
    collector = _collector_name(res, cls) if _needs_collector(cls) else "nullptr"
    out.append(f'    tolua_usertype(L, "{lua_type}");')
    out.append(f'    tolua_cclass(L, "{cls.name}", "{lua_type}", "{res.lua_base[cls.name]}", {collector});')
    out.append(f'    tolua_beginmodule(L, "{cls.name}");')
    for fn in _registered_functions(cls):
        out.append(f'    tolua_function(L, "{fn.lua_name}", guardedFunction<{wrapper_name(word, cls, fn)}>);')
    out.append("    tolua_endmodule(L);")
    # Keeps the native functions for tolua.getcfunction and fills both type
    # maps; a declared class has no run-time type to enter.
    if cls.declared:
        out.append(f'    finishDeclaredClassRegistration(L, "{cls.name}", "{lua_type}");')
    else:
        out.append(f'    finishClassRegistration<{cls.cpp}>(L, "{cls.name}", "{lua_type}");')
    out.append("    return 1;")
    out.append("}")
    return [(text, (cls.path, cls.line)) for text in out]


def _manual_registrar(res, cls):
    """Stores the class's hand-written functions, in their rows' order, into
    the class table the class registrar made; nothing when it made none."""
    word = res.module.word
    out = [(f"void {manual_registrar_name(word, cls)}(lua_State* L)", (cls.path, cls.line)),
           ("{", (cls.path, cls.line)),
           (f'    addManualFunctions(L, "{res.lua_type[cls.name]}", {{', (cls.path, cls.line))]
    for manual in cls.manual:
        out.append((f'        {{"{manual.lua_name}", guardedFunction<{manual_function_name(word, cls, manual)}>}},',
                    (cls.path, manual.line)))
    out.append(("    });", (cls.path, cls.line)))
    out.append(("}", (cls.path, cls.line)))
    return out


def _module_registrar(res, name, members):
    table = f'"{res.module.table}"' if res.module.table else "nullptr"
    out = [f"int {name}(lua_State* L)", "{"]
    out.append("    if (!L) {")
    out.append("        return 0;")
    out.append("    }")
    out.append("    const int top = lua_gettop(L);")
    out.append("    openTolua(L);")
    if res.module.table:
        # The module goes into the table on top; anything else on top is
        # no place for it, and the globals receive it instead.
        out.append("    if (!lua_istable(L, -1)) {")
        out.append("        lua_pushvalue(L, LUA_GLOBALSINDEX);")
        out.append("    }")
    out.append(f"    tolua_module(L, {table}, 0);")
    out.append(f"    tolua_beginmodule(L, {table});")
    for cls in members:
        out.append(f"    {class_registrar_name(res.module.word, cls)}(L);")
    out.append("    tolua_endmodule(L);")
    out.append("    lua_settop(L, top);")
    out.append("    return 1;")
    out.append("}")
    return out


def _collector(res, cls):
    return [
        f"// What \"new\" made belongs to its proxy; tolua++'s default collector",
        "// would free() it without running its destructor.",
        f"int {_collector_name(res, cls)}(lua_State* L)",
        "{",
        f"    delete static_cast<{cls.cpp}*>(tolua_tousertype(L, 1, nullptr));",
        "    return 0;",
        "}",
    ]


BANNER = "// Generated by tools/bindgen from {sources}; do not edit."


def render(lines, own_path):
    """The text of a generated file. Lines are strings, or (text, (table,
    row)) pairs: those carry a #line directive, so that the compiler and
    the debugger place them on their row; the file's own numbering comes
    back after them."""
    out, mapped = [], False
    for item in lines:
        text, where = item if isinstance(item, tuple) else (item, None)
        if where is not None:
            out.append(f'#line {where[1]} "{where[0]}"')
            mapped = True
        elif mapped:
            out.append(f'#line {len(out) + 2} "{own_path}"')
            mapped = False
        out.append(text)
    return "\n".join(out) + "\n"


def cpp_full_name(module, cls):
    """The class's C++ name with its namespace, for a declaration at global scope."""
    if cls.cpp.startswith("::") or not module.namespace:
        return cls.cpp.lstrip(":")
    return f"{module.namespace}::{cls.cpp}"


def _type_names(res, classes):
    """Forward declarations and the Lua type name of each class, for
    defaultLuaTypeName<T>()."""
    if not res.module.typenames or not classes:
        return []
    out = ['#include "script/LuaTypeNameTraits.h"', ""]
    for cls in classes:
        full = cpp_full_name(res.module, cls)
        space, _, name = full.rpartition("::")
        out.append(f"namespace {space} {{ class {name}; }}" if space else f"class {name};")
        out.append(f'DUROZ_LUA_TYPE_NAME({full}, "{res.lua_type[cls.name]}");')
    return out + [""]


def table_header(res, path, classes):
    """The header of one table: its classes' Lua type names, the
    declarations of their wrappers, registrars and hand-written functions,
    and each class's lists of Lua names."""
    word = res.module.word
    out = [BANNER.format(sources=os.path.basename(path)), "#pragma once", ""]
    out += _type_names(res, classes)
    out += ["struct lua_State;", ""]
    for cls in classes:
        for fn in cls.functions:
            out.append(f"int {wrapper_name(word, cls, fn)}(lua_State* L);")
        out.append(f"int {class_registrar_name(word, cls)}(lua_State* L);")
        for manual in cls.manual:
            out.append(f"int {manual_function_name(word, cls, manual)}(lua_State* L);")
        if cls.manual:
            out.append(f"void {manual_registrar_name(word, cls)}(lua_State* L);")
        registered = [fn.lua_name for fn in _registered_functions(cls)]
        for kind, names in (("registered", registered), ("manual", [m.lua_name for m in cls.manual])):
            if names:
                listed = ", ".join(f'"{n}"' for n in names)
                out.append(f"inline constexpr const char* {names_array(word, cls, kind)}[] = {{{listed}}};")
        out.append("")
    return out


def _source_prologue(res, sources, includes):
    out = [BANNER.format(sources=", ".join(sources))]
    out += [f'#include "{path}"' for path in includes]
    out.append("")
    out += ["#include <cstdint>", "#include <functional>", "#include <string>", "#include <type_traits>", "#include <typeinfo>", ""]
    out += ["#include <lua.hpp>", "#include <tolua++.h>", ""]
    out += ['#include "engine/base/Ref.h"']
    out += [f'#include "{path}"' for path in BRIDGE_INCLUDES]
    out.append("")
    return out


def _usings(res):
    namespaces = [BRIDGE_NAMESPACE] + [ns for ns in res.module.using if ns != BRIDGE_NAMESPACE]
    return [f"using namespace {ns};" for ns in namespaces] + [""]


def table_source(res, path, classes, header_include):
    """The wrappers and registrars of one table's classes."""
    module = res.module
    includes = [header_include]
    for header in module.table_includes.get(module.path, []) + module.table_includes.get(path, []):
        if header not in includes:
            includes.append(header)
    if any(cls.manual for cls in classes):
        includes.append(MANUAL_INCLUDE)
    out = _source_prologue(res, [os.path.basename(path)], includes) + _usings(res)
    collectors = [c for c in classes if _needs_collector(c)]
    if collectors:
        out.append("namespace {")
        out.append("")
        for cls in collectors:
            out += _collector(res, cls) + [""]
        out.append("}  // namespace")
        out.append("")
    for cls in classes:
        for fn in cls.functions:
            out += _Function(res, cls, fn).emit() + [""]
        out += _class_registrar(res, cls) + [""]
        if cls.manual:
            out += _manual_registrar(res, cls) + [""]
    return out


def module_header(res, sources, table_includes):
    out = [BANNER.format(sources=", ".join(sources)), "#pragma once", ""]
    out += [f'#include "{path}"' for path in table_includes]
    out += ["", "struct lua_State;", ""]
    for name, _ in res.registrars:
        out.append(f"int {name}(lua_State* L);")
    return out


def registrars_source(res, sources, header_include):
    out = _source_prologue(res, sources, [header_include]) + [f"using namespace {BRIDGE_NAMESPACE};", ""]
    for name, members in res.registrars:
        out += _module_registrar(res, name, members) + [""]
    return out


def index(res, relative):
    """One line per Lua function: its Lua name, the C function behind it
    and the row that names it."""
    word = res.module.word
    rows = []
    for cls in res.classes:
        lua_type = res.lua_type[cls.name]
        for fn in _registered_functions(cls):
            rows.append((f"{lua_type}:{fn.lua_name}", wrapper_name(word, cls, fn), f"{relative(cls.path)}:{fn.line}"))
        for manual in cls.manual:
            rows.append((f"{lua_type}:{manual.lua_name}", manual_function_name(word, cls, manual),
                         f"{relative(cls.path)}:{manual.line}"))
    for name, _ in res.registrars:
        rows.append(("", name, ""))
    return "".join("\t".join(row) + "\n" for row in rows)


def table_stem(path):
    return os.path.splitext(os.path.basename(path))[0]


def outputs(res, paths, include_dir, out_dir, relative=os.path.basename):
    """Every file of one module, by name inside out_dir: per table
    "<table>.bind.h" and "<table>.bind.cpp", and for the module
    "GeneratedBindings.h" (every declaration), "Registrars.cpp" (the module
    registrars) and "index.tsv"."""
    files = {}
    by_path = {path: [c for c in res.classes if c.path == path] for path in paths}
    names = [os.path.basename(p) for p in paths]
    headers = []
    for path in paths:
        stem = table_stem(path) + ".bind"
        header = f"{include_dir}/{stem}.h"
        headers.append(header)
        files[stem + ".h"] = render(table_header(res, path, by_path[path]), os.path.join(out_dir, stem + ".h"))
        files[stem + ".cpp"] = render(table_source(res, path, by_path[path], header), os.path.join(out_dir, stem + ".cpp"))
    files["GeneratedBindings.h"] = render(module_header(res, names, headers), os.path.join(out_dir, "GeneratedBindings.h"))
    files["Registrars.cpp"] = render(registrars_source(res, names, f"{include_dir}/GeneratedBindings.h"),
                                     os.path.join(out_dir, "Registrars.cpp"))
    files["index.tsv"] = index(res, relative)
    return files


def source(res, sources, header_include):
    """Every generated source of the module as one text (for tests of the shape)."""
    files = outputs(res, _paths(res), "bindings", "out")
    return "".join(text for name, text in files.items() if name.endswith(".cpp"))


def _paths(res):
    seen = []
    for cls in res.classes:
        if cls.path not in seen:
            seen.append(cls.path)
    return seen
