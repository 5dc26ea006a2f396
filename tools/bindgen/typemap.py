"""Which bridge reader reads each C++ parameter type, and which pusher
pushes each C++ result type. This is the one place to extend when a table
needs a type that is not here.

In a reader, {L} is the Lua state, {i} the stack index, {v} the local and
{d} the debug name; in a pass expression {v} is the local; in a pusher {r}
is the engine result.
"""

import re
from dataclasses import dataclass
from typing import Optional


@dataclass
class ArgForm:
    local: Optional[str]  # type of the local that the reader fills
    reader: Optional[str]  # None: the parameter is not read
    passed: str = "{v}"  # what the engine call receives
    rejected: bool = False  # no Lua form: counts as a rejected value


@dataclass
class ResultForm:
    push: Optional[str]  # None: cut the stack to argument 1


def _value(local, reader, passed="{v}"):
    return ArgForm(local, reader + "({L}, {i}, &{v}, {d})", passed)


_ARGS = {
    "bool": _value("bool", "luaToBool"),
    "int": _value("int32_t", "luaToInt32"),
    "int32_t": _value("int32_t", "luaToInt32"),
    "signed char": _value("int32_t", "luaToInt32", "static_cast<signed char>({v})"),
    # a single character: the low 8 bits of the 32-bit read
    "char": _value("int32_t", "luaToInt32", "static_cast<char>(static_cast<unsigned char>({v}))"),
    # the 16-bit parameter keeps the low 16 bits of the 32-bit read
    "short": _value("int32_t", "luaToInt32", "static_cast<int16_t>(static_cast<uint16_t>({v}))"),
    "int16_t": _value("int32_t", "luaToInt32", "static_cast<int16_t>(static_cast<uint16_t>({v}))"),
    "unsigned short": _value("uint16_t", "luaToUshort"),
    "uint16_t": _value("uint16_t", "luaToUshort"),
    # the reader already keeps the low 8 bits only
    "unsigned char": _value("uint16_t", "luaToUint16", "static_cast<unsigned char>({v})"),
    "GLubyte": _value("uint16_t", "luaToUint16", "static_cast<unsigned char>({v})"),
    "unsigned int": _value("uint32_t", "luaToUint32"),
    "uint32_t": _value("uint32_t", "luaToUint32"),
    "size_t": _value("uint32_t", "luaToUint32"),
    "GLuint": _value("uint32_t", "luaToUint32"),
    "GLenum": _value("uint32_t", "luaToUint32"),
    "GLint": _value("int32_t", "luaToInt32"),
    "long": _value("int32_t", "luaToSsize"),
    "ssize_t": _value("int32_t", "luaToSsize"),
    "unsigned long": _value("uint32_t", "luaToULong"),
    "long long": _value("int64_t", "luaToLongLong"),
    "int64_t": _value("int64_t", "luaToLongLong"),
    # beyond the float range a plain cast is undefined: round to the nearest float
    "float": _value("double", "luaToNumber", "nearestFloat({v})"),
    "double": _value("double", "luaToNumber"),
    "GLfloat": _value("double", "luaToNumber", "nearestFloat({v})"),
    "std::string": _value("std::string", "luaToStdString"),
    "char*": _value("std::string", "luaToStdString", "{v}.c_str()"),
    "Vec2": _value("Vec2", "luaToVec2"),
    # the bridge's point reader takes no debug name: its failure line names no function
    "Point": ArgForm("Vec2", "luaToPoint({L}, {i}, &{v})"),
    "Vec3": _value("Vec3", "luaToVec3"),
    "Vec4": _value("Vec4", "luaToVec4"),
    "Size": _value("Size", "luaToSize"),
    "Rect": _value("Rect", "luaToRect"),
    "Color3B": _value("Color3B", "luaToColor3B"),
    "Color4B": _value("Color4B", "luaToColor4B"),
    "Color4F": _value("Color4F", "luaToColor4F"),
    "Mat4": _value("Mat4", "luaToMat4"),
    # a Lua string whole, zero bytes included
    "Data": _value("Data", "luaToData"),
    "BlendFunc": _value("BlendFunc", "luaToBlendFunc"),
    "Texture2D::TexParams": _value("Texture2D::TexParams", "luaToTexParams"),
    "FontDefinition": _value("FontDefinition", "luaToFontDefinition"),
    "TTFConfig": _value("TTFConfig", "luaToTTFConfig"),
    "ValueMap": _value("ValueMap", "luaToValueMap"),
    "ValueMapIntKey": _value("ValueMapIntKey", "luaToValueMapIntKey"),
    "ValueVector": _value("ValueVector", "luaToValueVector"),
    "std::vector<std::string>": _value("std::vector<std::string>", "luaToStringVector"),
    "std::vector<int>": _value("std::vector<int>", "luaToIntVector"),
    "std::vector<float>": _value("std::vector<float>", "luaToFloatVector"),
    "std::map<std::string,std::string>": _value("std::map<std::string, std::string>", "luaToStringMap"),
    # a Lua function stored under a new handler id, anything else as 0
    "LUA_FUNCTION": _value("int", "luaToHandler"),
    # a timeline's named range: {name, startIndex, endIndex} (bindings/ccs)
    "timeline::AnimationInfo": _value("timeline::AnimationInfo", "luaToAnimationInfo"),
    # vector arrays sized by the count argument before them: read as objects of Lua types that no
    # class holds, so only nil converts, and nil only with a count below 1
    "Vec2Array": ArgForm("const Vec2*", 'luaToCountedArray({L}, {i}, "cc.Vec2", &{v}, {d})'),
    "Vec3Array": ArgForm("const Vec3*", 'luaToCountedArray({L}, {i}, "cc.Vec3", &{v}, {d})'),
    "Vec4Array": ArgForm("const Vec4*", 'luaToCountedArray({L}, {i}, "cc.Vec4", &{v}, {d})'),
    # a script component's file name, refused when too short to adjust
    "ComponentLua::ScriptName": _value("std::string", "luaToComponentScriptName"),
}

_IGNORED_CALLABLE = ('(!lua_isfunction({L}, {i}) || (::duroz2d::log("%s: argument %d: a Lua function cannot be '
                     'passed here; it is not called", {d}, {i}), true))')

_NUMBER = "tolua_pushnumber({L}, static_cast<lua_Number>({r}));"
_RESULTS = {
    "bool": ResultForm("tolua_pushboolean({L}, {r});"),
    "char*": ResultForm("tolua_pushstring({L}, {r});"),
    "std::string": ResultForm("tolua_pushstring({L}, {r}.c_str());"),
    "Vec2": ResultForm("vec2ToLua({L}, {r});"),
    "Point": ResultForm("pointToLua({L}, {r});"),
    "Vec3": ResultForm("vec3ToLua({L}, {r});"),
    "Vec4": ResultForm("vec4ToLua({L}, {r});"),
    "Size": ResultForm("sizeToLua({L}, {r});"),
    "Rect": ResultForm("rectToLua({L}, {r});"),
    "Color3B": ResultForm("color3BToLua({L}, {r});"),
    "Color4B": ResultForm("color4BToLua({L}, {r});"),
    "Color4F": ResultForm("color4FToLua({L}, {r});"),
    "Mat4": ResultForm("mat4ToLua({L}, {r});"),
    "AffineTransform": ResultForm("affineTransformToLua({L}, {r});"),
    "BlendFunc": ResultForm("blendFuncToLua({L}, {r});"),
    "TTFConfig": ResultForm("ttfConfigToLua({L}, {r});"),
    "FontDefinition": ResultForm("fontDefinitionToLua({L}, {r});"),
    "Value": ResultForm("valueToLua({L}, {r});"),
    "ValueMap": ResultForm("valueMapToLua({L}, {r});"),
    "ValueMapIntKey": ResultForm("valueMapIntKeyToLua({L}, {r});"),
    "ValueVector": ResultForm("valueVectorToLua({L}, {r});"),
    "std::vector<std::string>": ResultForm("stringVectorToLua({L}, {r});"),
    "std::vector<float>": ResultForm("floatVectorToLua({L}, {r});"),
    "timeline::AnimationInfo": ResultForm("animationInfoToLua({L}, {r});"),
    "MeshVertexAttrib": ResultForm("meshVertexAttribToLua({L}, {r});"),
    # a namespace proxy that keeps the root of its receiver alive
    "Properties*": ResultForm("pushPropertiesNamespace({L}, {r});"),
    # the engine call has left its one result on the Lua stack itself
    "void*": ResultForm("(void){r};"),
}
for _number in ("int", "int32_t", "signed char", "short", "int16_t", "unsigned short", "uint16_t",
                "unsigned char", "GLubyte", "unsigned int", "uint32_t", "GLuint", "GLenum", "GLint",
                "long", "ssize_t", "size_t", "unsigned long", "long long", "int64_t", "float", "GLfloat", "double"):
    _RESULTS[_number] = ResultForm(_NUMBER)

# The headers of the bridge that declare the readers and pushers above,
# and the namespace they live in.
BRIDGE_INCLUDES = [
    "script/LuaBasicConversions.h",
    "script/LuaFunctionGuard.h",
    "script/LuaGeometryConversions.h",
    "script/LuaObjectConversions.h",
    "script/LuaRecordConversions.h",
    "script/LuaTableFields.h",
    "script/LuaValueConversions.h",
    "script/LuaTypeNames.h",
    "script/ToluaClassTables.h",
    "script/ToluaFix.h",
]
BRIDGE_NAMESPACE = "duroz2d"


class UnknownType(Exception):
    pass


def normalize(cpp_type, using=()):
    """The type as the maps key it: no const, no reference, no namespace
    that the module uses, single blanks, none around '*' or '<>,'."""
    text = re.sub(r"\bconst\b", " ", cpp_type).replace("&", " ")
    text = " ".join(text.split())
    text = re.sub(r"\s*([*<>,])\s*", r"\1", text)
    for namespace in sorted(using, key=len, reverse=True):
        text = re.sub(r"(?<![\w:])" + re.escape(namespace) + "::", "", text)
    return text


class TypeMap:
    """The maps above, completed by one module's classes and settings."""

    def __init__(self, module, lua_types):
        self.module = module
        self.lua_types = dict(module.foreign)  # C++ class name -> Lua type
        self.lua_types.update(lua_types)
        self.nolua = {normalize(t, module.using) for t in module.nolua}

    def _norm(self, cpp_type):
        return normalize(cpp_type, self.module.using)

    def _object(self, text, suffix="*"):
        if text.endswith(suffix) and text[:-len(suffix)] in self.lua_types:
            return text[:-len(suffix)]
        return None

    def _container(self, text, pattern):
        match = re.match(pattern, text)
        return match.group(1) if match and match.group(1) in self.lua_types else None

    def arg(self, cpp_type):
        text = self._norm(cpp_type)
        if text.startswith("std::function<"):
            if self.module.callable == "empty":
                # an empty function object in the callable's place; a Lua function given there is
                # neither called nor kept, and the log says so
                return ArgForm(re.sub(r"^const\s+|\s*&$", "", cpp_type.strip()), _IGNORED_CALLABLE)
            return ArgForm(None, None, rejected=True)
        if text.startswith("enum "):
            return _value("int32_t", "luaToInt32", "static_cast<" + cpp_type.split(None, 1)[1] + ">({v})")
        if text in _ARGS:
            return _ARGS[text]
        if text in self.nolua or text.rstrip("*") in self.nolua:
            return ArgForm(None, None, rejected=True)
        cls = self._object(text)
        if cls:
            const = "const " if re.search(r"\bconst\b", cpp_type) else ""
            return ArgForm(const + cls + "*", 'luaToNativeObject({L}, {i}, "%s", &{v}, {d})' % self.lua_types[cls])
        cls = self._container(text, r"Vector<(.+)\*>$")
        if cls:
            return ArgForm("Vector<%s*>" % cls, "luaToObjectVector({L}, {i}, &{v}, {d})")
        raise UnknownType(f"no reader for parameter type '{cpp_type}' (write 'enum {cpp_type}' for an "
                          f"enumeration, name its class in a 'classes' setting, mark it 'nolua' or add it to the type map)")

    def result(self, cpp_type):
        text = self._norm(cpp_type)
        if text == "void":
            return ResultForm(None)
        if text.startswith("enum "):
            return ResultForm(_NUMBER)
        if text in _RESULTS:
            return _RESULTS[text]
        if text in self.nolua or text.rstrip("*") in self.nolua:
            # nothing to give back: exactly one value all the same
            return ResultForm("(void){r};\n" + "lua_pushnil({L});")
        cls = self._object(text)
        if cls:
            return ResultForm('nativeObjectToLua({L}, "%s", {r});' % self.lua_types[cls])
        if self._container(text, r"Vector<(.+)\*>$"):
            return ResultForm("objectVectorToLua({L}, {r});")
        if self._container(text, r"Map<std::string,(.+)\*>$"):
            return ResultForm("objectMapToLua({L}, {r});")
        raise UnknownType(f"no pusher for result type '{cpp_type}' (write 'enum {cpp_type}' for an "
                          f"enumeration, name its class in a 'classes' setting, mark it 'nolua' or add it to the type map)")
