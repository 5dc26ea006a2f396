"""Reads binding tables (.bind files) into a module model; README.md beside
this file describes the format.

A line that starts in column 0 opens a block (`module NAME` or `class NAME
...`); the indented lines below it belong to that block. `#` starts a
comment. A declaration whose parentheses are still open at the end of a
line goes on over the next lines.
"""

import re
from dataclasses import dataclass, field
from typing import List, Optional


class TableError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


@dataclass
class Param:
    type: str  # the C++ type as written, without the name
    name: str
    default: Optional[str] = None  # kept for the reader; C++ supplies the value
    # An object the engine dereferences: nil is refused as an invalid value
    # instead of reaching the engine as a null pointer.
    nonnull: bool = False


@dataclass
class Overload:
    params: List[Param]
    result: str  # C++ result type; "" for a constructor
    line: int
    method: str = ""  # the engine method this form calls

    @property
    def required(self):
        return sum(1 for p in self.params if p.default is None)


@dataclass
class Function:
    kind: str  # "method", "static" or "constructor"
    method: str  # engine method name (class name for a constructor)
    lua_name: str
    hook: Optional[str]
    overloads: List[Overload]
    line: int
    # A second base of the class that the method is called through: the
    # object pointer is converted to it before the (virtual) call.
    via: Optional[str] = None


@dataclass
class Class:
    name: str  # class entry in the module table
    cpp: str  # C++ type as written in the table
    base: Optional[str]  # Lua base as written, None for none
    ref: bool
    path: str
    line: int
    functions: List[Function] = field(default_factory=list)
    # Registered for the hierarchy and the type checks only: no engine
    # class behind it, no functions; a table of the class in the module
    # takes its place.
    declared: bool = False
    # Hand-written functions, stored after the generated ones by the
    # class's generated "registerManual" registrar.
    manual: List["Manual"] = field(default_factory=list)


@dataclass
class Manual:
    lua_name: str
    function: str  # the hand-written lua_CFunction
    line: int


@dataclass
class Registrar:
    ending: str  # "registerModule", "registerManual", ...
    classes: List[str]
    line: int
    path: str = ""


@dataclass
class Module:
    name: str
    path: str
    line: int
    word: str = ""
    table: Optional[str] = None  # None: the classes are Lua globals
    using: List[str] = field(default_factory=list)
    includes: List[str] = field(default_factory=list)
    # table path -> the headers its own module block names
    table_includes: dict = field(default_factory=dict)
    callable: str = "reject"
    # C++ class name -> Lua type, for classes that other modules register
    foreign: dict = field(default_factory=dict)
    nolua: List[str] = field(default_factory=list)
    registrars: List[Registrar] = field(default_factory=list)
    messages: dict = field(default_factory=dict)
    # Whether the generated headers name each class's Lua type for
    # defaultLuaTypeName<T>(); off for tables bound a second time.
    typenames: bool = True

    @property
    def namespace(self):
        """Where the classes' C++ names live: the first `using`."""
        return self.using[0] if self.using else ""


CALLABLE_MODES = ("reject", "empty")
MESSAGE_KEYS = ("count", "count_static", "count_static_overloads")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")


def _logical_lines(path, text):
    """Yields (line number, indented, text) with comments stripped and
    declarations joined across lines while a parenthesis is open."""
    pending = None
    for number, raw in enumerate(text.splitlines(), 1):
        code = _strip_comment(raw).rstrip()
        if pending is not None:
            start, indented, so_far = pending
            joined = so_far + " " + code.strip()
            if joined.count("(") > joined.count(")"):
                pending = (start, indented, joined)
            else:
                pending = None
                yield start, indented, joined
            continue
        if not code.strip():
            continue
        indented = code[0] in " \t"
        if code.count("(") > code.count(")"):
            pending = (number, indented, code.strip())
            continue
        yield number, indented, code.strip()
    if pending is not None:
        raise TableError(path, pending[0], "unclosed '(' at the end of the file")


def _strip_comment(line):
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"':
            quoted = not quoted
        elif ch == "#" and not quoted:
            return line[:i]
    return line


def split_top(text, sep=","):
    """Splits at `sep` outside (), <>, {}, [] and quotes."""
    parts, depth, quoted, current = [], 0, False, ""
    for ch in text:
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch in "(<{[":
            depth += 1
        elif not quoted and ch in ")>}]":
            depth -= 1
        if ch == sep and depth == 0 and not quoted:
            parts.append(current)
            current = ""
        else:
            current += ch
    parts.append(current)
    return [p.strip() for p in parts]


def _parse_param(path, line, text):
    default = None
    pieces = split_top(text, "=")
    if len(pieces) == 2:
        text, default = pieces
        if not default:
            raise TableError(path, line, f"empty default in '{text} ='")
    elif len(pieces) > 2:
        raise TableError(path, line, f"cannot read parameter '{text}'")
    nonnull = re.search(r"\b_Nonnull\b", text) is not None
    text = re.sub(r"\s*\b_Nonnull\b", "", text)
    match = re.match(r"(.*?)([A-Za-z_][A-Za-z0-9_]*)$", text)
    if not match or not match.group(1).strip() or match.group(1).rstrip().endswith("::"):
        raise TableError(path, line, f"parameter '{text}' needs a type and a name")
    if nonnull and not match.group(1).strip().endswith("*"):
        raise TableError(path, line, f"_Nonnull marks an object pointer, not '{match.group(1).strip()}'")
    return Param(match.group(1).strip(), match.group(2), default, nonnull)


_TAIL = re.compile(r"^(?:\s*const)?(?:\s+as\s+(?P<lua>\S+))?(?:\s+via\s+(?P<via>\S+))?"
                   r"(?:\s+hook\s+(?P<hook>\S+))?\s*$")


def _split_declaration(text):
    """(head, name, parameter text, tail) of a declaration: the name is the
    identifier before the first '(' outside a template argument list."""
    depth = 0
    for open_at, ch in enumerate(text):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "(" and depth == 0:
            break
    else:
        return None
    match = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\s*$", text[:open_at])
    if not match:
        return None
    depth = 0
    for close_at in range(open_at, len(text)):
        depth += {"(": 1, ")": -1}.get(text[close_at], 0)
        if depth == 0:
            break
    return text[:match.start()], match.group(1), text[open_at + 1:close_at], text[close_at + 1:]


def _parse_row(path, line, text, cls):
    parts = _split_declaration(text)
    tail = parts and _TAIL.match(parts[3])
    if not tail:
        raise TableError(path, line, f"cannot read declaration '{text}'")
    head, name, params_text, _ = parts
    head = head.split()
    params_text = params_text.strip()
    params = [] if params_text in ("", "void") else [
        _parse_param(path, line, p) for p in split_top(params_text)]
    seen_default = False
    for p in params:
        if p.default is None and seen_default:
            raise TableError(path, line, f"parameter '{p.name}' without default follows one with a default")
        seen_default = seen_default or p.default is not None
    lua_name, hook, via = tail.group("lua") or name, tail.group("hook"), tail.group("via")
    static = "static" in head
    if via and (static or hook):
        raise TableError(path, line, f"'via {via}' converts the object of a method; '{name}' is "
                         f"{'static' if static else 'hooked'}")
    result = " ".join(w for w in head if w not in ("static", "virtual", "inline"))
    if not result:
        if name != cls.name:
            raise TableError(path, line, f"'{name}' has no result type (a constructor is named '{cls.name}')")
        if static or hook or via:
            raise TableError(path, line, "a constructor is neither static, hooked nor called via a base")
        kind, lua_name = "constructor", "new"
    else:
        kind = "static" if static else "method"
    return kind, name, lua_name, (hook, via), Overload(params, result, line, name)


def _add_form(path, line, text, cls):
    """A row that begins with '|': one more form of the function above,
    which may call another engine method under the same Lua name."""
    last = cls.functions[-1] if cls.functions else None
    if not last:
        raise TableError(path, line, "a '|' row continues the function above it, and there is none")
    kind, name, lua_name, (hook, via), overload = _parse_row(path, line, text, cls)
    if kind != last.kind or hook != last.hook or via != last.via:
        raise TableError(path, line, f"a '|' row is of the same kind, hook and base as '{last.lua_name}' above it")
    if lua_name not in (name, last.lua_name):
        raise TableError(path, line, f"a '|' row takes the Lua name '{last.lua_name}' of the function above it")
    last.overloads.append(overload)


def _add_manual(path, line, text, cls):
    """`manual NAME [FUNCTION]`: a hand-written function under NAME;
    FUNCTION defaults to the wrapper name the class's rows would get."""
    words = text.split()
    if len(words) not in (2, 3) or not all(IDENT.match(w) for w in words[1:]):
        raise TableError(path, line, f"cannot read '{text}' (manual NAME [FUNCTION])")
    for other in cls.manual:
        if other.lua_name == words[1]:
            raise TableError(path, line, f"manual function '{words[1]}' named twice in class {cls.name} (line {other.line})")
    cls.manual.append(Manual(words[1], words[2] if len(words) == 3 else "", line))


def _add_row(path, line, text, cls):
    if text.split()[0] == "manual" and "(" not in text:
        _add_manual(path, line, text, cls)
        return
    if text.startswith("|"):
        _add_form(path, line, text[1:].strip(), cls)
        return
    kind, name, lua_name, (hook, via), overload = _parse_row(path, line, text, cls)
    last = cls.functions[-1] if cls.functions else None
    if last and last.method == name and last.kind == kind and last.lua_name == lua_name:
        if hook != last.hook or via != last.via:
            raise TableError(path, line, f"overloads of '{name}' name different hooks or bases")
        last.overloads.append(overload)
        return
    for fn in cls.functions:
        if fn.method == name and fn.kind == kind:
            raise TableError(path, line, f"overloads of '{name}' must follow each other (first at line {fn.line})")
        if fn.method == name:
            raise TableError(path, line, f"'{name}' is both static and not: one wrapper cannot be both (line {fn.line})")
        if fn.lua_name == lua_name:
            raise TableError(path, line, f"Lua name '{lua_name}' registered twice in class {cls.name}")
    cls.functions.append(Function(kind, name, lua_name, hook, [overload], line, via))


def _parse_class_header(path, line, text):
    match = re.match(r"^class\s+([A-Za-z_][\w:]*)\s*(?::\s*(\S+))?\s*(plain|declared)?\s*$", text)
    if not match:
        raise TableError(path, line, f"cannot read class header '{text}' (class NAME [: BASE] [plain | declared])")
    cpp = match.group(1)
    name = cpp.split("::")[-1]
    base = match.group(2)
    if base is not None:
        base = base.strip('"')
    kind = match.group(3)
    return Class(name, cpp, base, kind != "plain", path, line, declared=kind == "declared")


def _add_class(path, line, cls, classes):
    """Adds the class; a class's own table replaces its declaration, which
    must name the same Lua base."""
    for index, other in enumerate(classes):
        if other.name != cls.name:
            continue
        if other.declared != cls.declared:
            declared, bound = (other, cls) if other.declared else (cls, other)
            if declared.base != bound.base:
                raise TableError(path, line, f"class {cls.name} has base {bound.base or '(none)'} at {bound.path}:{bound.line} "
                                 f"but is declared with base {declared.base or '(none)'} at {declared.path}:{declared.line}")
            if other.declared:
                classes[index] = cls
            return
        raise TableError(path, line, f"class {cls.name} is already declared at {other.path}:{other.line}")
    classes.append(cls)


def _module_setting(path, line, text, module):
    words = text.split()
    key, args = words[0], words[1:]
    if key == "word" and len(args) == 1:
        module.word = args[0]
    elif key == "table" and len(args) == 1:
        module.table = args[0]
    elif key == "globals" and not args:
        module.table = None
    elif key == "using" and args:
        module.using.extend(args)
    elif key == "include" and args:
        module.includes.extend(args)
        module.table_includes.setdefault(path, []).extend(args)
    elif key == "callable" and len(args) == 1 and args[0] in CALLABLE_MODES:
        module.callable = args[0]
    elif key == "classes" and len(args) >= 2:
        # classes PREFIX Name...  ("-" for classes that are Lua globals)
        prefix = "" if args[0] == "-" else args[0] + "."
        for cpp in args[1:]:
            module.foreign[cpp] = prefix + cpp.split("::")[-1]
    elif key == "nolua" and args:
        module.nolua.extend(args)
    elif key == "registrar" and args:
        # a long order goes on over several lines of the same registrar
        for reg in module.registrars:
            if reg.ending == args[0]:
                reg.classes.extend(args[1:])
                break
        else:
            module.registrars.append(Registrar(args[0], args[1:], line, path))
    elif key == "typenames" and len(args) == 1 and args[0] in ("emit", "none"):
        module.typenames = args[0] == "emit"
    elif key == "message" and len(args) >= 2 and args[0] in MESSAGE_KEYS:
        quoted = text.split(None, 2)[2].strip()
        if not (quoted.startswith('"') and quoted.endswith('"')):
            raise TableError(path, line, "a message is a quoted C string")
        module.messages[args[0]] = quoted[1:-1]
    else:
        raise TableError(path, line, f"unknown module setting '{text}'")


def parse(sources, overrides=()):
    """sources: list of (path, text); overrides: module setting lines that
    apply after the module block's own. Returns the module and its classes."""
    module, classes = None, []
    for path, text in sources:
        block = None
        for line, indented, code in _logical_lines(path, text):
            if not indented:
                word = code.split()[0]
                if word == "module":
                    parts = code.split()
                    if len(parts) != 2:
                        raise TableError(path, line, "module NAME")
                    if module is None:
                        module = Module(parts[1], path, line)
                    elif parts[1] != module.name:
                        raise TableError(path, line, f"second module {parts[1]} (module {module.name} at {module.path}:{module.line})")
                    # a class's own table names its headers in a block of the same module
                    block = module
                elif word == "class":
                    block = _parse_class_header(path, line, code)
                    _add_class(path, line, block, classes)
                else:
                    raise TableError(path, line, f"expected 'module' or 'class', found '{word}'")
            elif block is None:
                raise TableError(path, line, "indented line outside a block")
            elif isinstance(block, Module):
                _module_setting(path, line, code, block)
            elif block.declared:
                raise TableError(path, line, f"declared class {block.name} has no rows: its own table binds it")
            else:
                _add_row(path, line, code, block)
    if module is None:
        raise TableError(sources[0][0] if sources else "<none>", 1, "no module block")
    for setting in overrides:
        _module_setting("<command line>", 0, setting, module)
    if not module.word:
        raise TableError(module.path, module.line, f"module {module.name} has no 'word'")
    return module, classes
