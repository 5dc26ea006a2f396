#include "engine/platform/Plist.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/base/NumberText.h"

namespace duroz2d {
namespace plist {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLPrinter;

const char* const kDocType =
    "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

bool isTag(const XMLElement* element, const char* name) { return std::strcmp(element->Name(), name) == 0; }

std::string textOf(const XMLElement* element) {
    const char* text = element->GetText();
    return text ? text : "";
}

class Reader {
public:
    Reader(int maxDepth, std::string& error) : _maxDepth(maxDepth), _error(error) {}

    // depth: how many containers enclose the element.
    bool readValue(const XMLElement* element, int depth, Value& out) {
        if (isTag(element, "dict") || isTag(element, "array")) {
            if (depth >= _maxDepth) {
                return fail("containers nested deeper than " + std::to_string(_maxDepth));
            }
            if (isTag(element, "dict")) {
                ValueMap map;
                if (!readInto(element, depth + 1, map)) {
                    return false;
                }
                out = std::move(map);
            } else {
                ValueVector array;
                if (!readInto(element, depth + 1, array)) {
                    return false;
                }
                out = std::move(array);
            }
            return true;
        }
        return readScalar(element, out);
    }

    bool readInto(const XMLElement* dict, int depth, ValueMap& map) {
        for (const XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
            if (!isTag(key, "key")) {
                return fail(std::string("<") + key->Name() + "> in a dict where a key belongs");
            }
            const XMLElement* valueElement = key->NextSiblingElement();
            if (!valueElement) {
                return fail("key \"" + textOf(key) + "\" has no value");
            }
            Value value;
            if (!readValue(valueElement, depth, value)) {
                return false;
            }
            map[textOf(key)] = std::move(value);
            key = valueElement;
        }
        return true;
    }

    bool readInto(const XMLElement* array, int depth, ValueVector& values) {
        for (const XMLElement* child = array->FirstChildElement(); child; child = child->NextSiblingElement()) {
            Value value;
            if (!readValue(child, depth, value)) {
                return false;
            }
            values.push_back(std::move(value));
        }
        return true;
    }

private:
    bool readScalar(const XMLElement* element, Value& out) {
        if (isTag(element, "string") || isTag(element, "date") || isTag(element, "data")) {
            out = textOf(element);
        } else if (isTag(element, "integer")) {
            long long n = leadingInteger(textOf(element).c_str());
            if (n >= INT_MIN && n <= INT_MAX) {
                out = static_cast<int>(n);
            } else {
                out = static_cast<double>(n);
            }
        } else if (isTag(element, "real")) {
            out = leadingDouble(textOf(element).c_str());
        } else if (isTag(element, "true")) {
            out = true;
        } else if (isTag(element, "false")) {
            out = false;
        } else {
            return fail(std::string("unknown element <") + element->Name() + ">");
        }
        return true;
    }

    bool fail(const std::string& why) {
        _error = why;
        return false;
    }

    int _maxDepth;
    std::string& _error;
};

// The document's top container: the child of <plist>, or a bare root.
const XMLElement* topContainer(XMLDocument& doc, const char* xml, size_t size, const char* tag, std::string& error) {
    if (!xml || size == 0) {
        error = "no data";
        return nullptr;
    }
    if (doc.Parse(xml, size) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML (") + doc.ErrorName() + " at line " +
                std::to_string(doc.ErrorLineNum()) + ")";
        return nullptr;
    }
    const XMLElement* top = doc.RootElement();
    if (top && isTag(top, "plist")) {
        top = top->FirstChildElement();
    }
    if (!top || !isTag(top, tag)) {
        error = std::string("the document holds no top-level <") + tag + ">";
        return nullptr;
    }
    return top;
}

template <typename Container>
bool readTop(const char* xml, size_t size, int maxDepth, const char* tag, Container& result, std::string& error) {
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* top = topContainer(doc, xml, size, tag, error);
    Container parsed;
    if (!top || !Reader(maxDepth, error).readInto(top, 1, parsed)) {
        return false;
    }
    result = std::move(parsed);
    return true;
}

// A reader of XML turns every carriage return of element text into a line
// feed; written as character references, they read back as they were.
class TextKeepingPrinter : public XMLPrinter {
public:
    void pushText(const std::string& text) {
        size_t start = 0;
        for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', start)) {
            PushText(text.substr(start, cr - start).c_str());  // also ends the open tag
            Write("&#13;");
            start = cr + 1;
        }
        PushText(text.c_str() + start);
    }
};

class Writer {
public:
    Writer(int maxDepth, std::string& error) : _maxDepth(maxDepth), _error(error) {}

    template <typename Container>
    bool document(const Container& top, std::string& xml) {
        _printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
        _printer.PushUnknown(kDocType);
        _printer.OpenElement("plist");
        _printer.PushAttribute("version", "1.0");
        if (!container(top, 0)) {
            return false;
        }
        _printer.CloseElement();
        xml.assign(_printer.CStr(), static_cast<size_t>(_printer.CStrSize() - 1));
        return true;
    }

private:
    bool container(const ValueMap& map, int depth) {
        std::vector<std::pair<std::string, const Value*>> entries;
        for (const auto& entry : map) {
            entries.emplace_back(entry.first, &entry.second);
        }
        return dict(entries, depth);
    }

    bool container(const ValueMapIntKey& map, int depth) {
        std::vector<std::pair<std::string, const Value*>> entries;
        for (const auto& entry : map) {
            entries.emplace_back(std::to_string(entry.first), &entry.second);
        }
        return dict(entries, depth);
    }

    bool container(const ValueVector& array, int depth) {
        if (!enter(depth)) {
            return false;
        }
        _printer.OpenElement("array");
        for (const Value& value : array) {
            if (!element(value, depth + 1)) {
                return false;
            }
        }
        _printer.CloseElement();
        return true;
    }

    bool dict(std::vector<std::pair<std::string, const Value*>>& entries, int depth) {
        if (!enter(depth)) {
            return false;
        }
        std::sort(entries.begin(), entries.end());
        _printer.OpenElement("dict");
        for (const auto& entry : entries) {
            if (entry.second->isNull()) {
                continue;
            }
            textElement("key", entry.first);
            if (!element(*entry.second, depth + 1)) {
                return false;
            }
        }
        _printer.CloseElement();
        return true;
    }

    bool element(const Value& value, int depth) {
        switch (value.getType()) {
            case Value::Type::NONE: return true;
            case Value::Type::BYTE:
            case Value::Type::INTEGER:
            case Value::Type::UNSIGNED: textElement("integer", value.asString()); return true;
            case Value::Type::FLOAT:
            case Value::Type::DOUBLE: textElement("real", value.asString()); return true;
            case Value::Type::BOOLEAN:
                _printer.OpenElement(value.asBool() ? "true" : "false");
                _printer.CloseElement();
                return true;
            case Value::Type::STRING: textElement("string", value.asString()); return true;
            case Value::Type::VECTOR: return container(value.asValueVector(), depth);
            case Value::Type::MAP: return container(value.asValueMap(), depth);
            case Value::Type::INT_KEY_MAP: return container(value.asIntKeyMap(), depth);
        }
        return true;
    }

    bool enter(int depth) {
        if (depth >= _maxDepth) {
            _error = "containers nested deeper than " + std::to_string(_maxDepth);
            return false;
        }
        return true;
    }

    void textElement(const char* tag, const std::string& text) {
        _printer.OpenElement(tag);
        _printer.pushText(text);
        _printer.CloseElement();
    }

    TextKeepingPrinter _printer;
    int _maxDepth;
    std::string& _error;
};

}  // namespace

bool read(const char* xml, size_t size, int maxDepth, ValueMap& result, std::string& error) {
    return readTop(xml, size, maxDepth, "dict", result, error);
}

bool read(const char* xml, size_t size, int maxDepth, ValueVector& result, std::string& error) {
    return readTop(xml, size, maxDepth, "array", result, error);
}

bool write(const ValueMap& dict, int maxDepth, std::string& xml, std::string& error) {
    return Writer(maxDepth, error).document(dict, xml);
}

bool write(const ValueVector& array, int maxDepth, std::string& xml, std::string& error) {
    return Writer(maxDepth, error).document(array, xml);
}

}  // namespace plist
}  // namespace duroz2d
