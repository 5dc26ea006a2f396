#include "engine/renderer/Properties.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// The whole text as one number.
bool wholeNumber(const std::string& text, float* value) {
    const std::string piece = trimmed(text);
    if (piece.empty()) {
        return false;
    }
    char* end = nullptr;
    const float number = std::strtof(piece.c_str(), &end);
    if (end != piece.c_str() + piece.size()) {
        return false;
    }
    *value = number;
    return true;
}

// The numbers of a comma-separated list; false when a piece is no number.
bool numberList(const char* text, std::vector<float>* numbers) {
    if (!text) {
        return false;
    }
    std::string rest(text);
    size_t start = 0;
    while (true) {
        const size_t comma = rest.find(',', start);
        float number = 0;
        if (!wholeNumber(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                         &number)) {
            return false;
        }
        numbers->push_back(number);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool exactNumbers(const char* text, size_t count, float* out) {
    std::vector<float> numbers;
    if (!numberList(text, &numbers) || numbers.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = numbers[i];
    }
    return true;
}

// "#" and 2 * count hex digits, each pair a channel from 0 to 1.
bool hexColor(const char* text, size_t count, float* out) {
    if (!text || text[0] != '#' || std::strlen(text) != 1 + 2 * count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        int channel = 0;
        for (int digit = 0; digit < 2; ++digit) {
            const char c = text[1 + 2 * i + digit];
            int value = 0;
            if (c >= '0' && c <= '9') {
                value = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                value = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                value = c - 'A' + 10;
            } else {
                return false;
            }
            channel = channel * 16 + value;
        }
        out[i] = static_cast<float>(channel) / 255.0f;
    }
    return true;
}

// Stores the parsed value, or the type's zero when parsing failed, where
// the caller gave somewhere to put it.
template <class V>
bool delivered(bool ok, const V& value, V* out) {
    if (out) {
        *out = ok ? value : V();
    }
    return ok;
}

// Replaces the comments by blanks, keeping every line end, so that line
// numbers still hold. An unclosed block comment runs to the end.
std::string withoutComments(const std::string& text) {
    std::string out(text);
    size_t i = 0;
    while (i < out.size()) {
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') {
                out[i++] = ' ';
            }
        } else if (out.compare(i, 2, "/*") == 0) {
            out[i++] = ' ';
            out[i++] = ' ';
            while (i < out.size() && out.compare(i, 2, "*/") != 0) {
                if (out[i] != '\n') {
                    out[i] = ' ';
                }
                ++i;
            }
            for (int k = 0; k < 2 && i < out.size(); ++k) {
                out[i++] = ' ';
            }
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace

// One pass over a property text, building the tree. The text falls into
// statements (a line, or the part of one between braces) and braces; a
// statement followed by "{" opens a namespace.
class Properties::Reader {
public:
    Reader(const std::string& text, const std::string& fileName) : _fileName(fileName) {
        const std::string plain = withoutComments(text);
        size_t line = 0;
        std::string statement;
        auto endStatement = [&]() {
            std::string piece = trimmed(statement);
            if (!piece.empty()) {
                _tokens.push_back({Token::Text, piece, line});
            }
            statement.clear();
        };
        for (size_t i = 0; i < plain.size(); ++i) {
            const char c = plain[i];
            if (c == '\n') {
                endStatement();
                ++line;
            } else if (c == '$' && i + 1 < plain.size() && plain[i + 1] == '{') {
                const size_t close = plain.find_first_of("}\n", i);
                const size_t stop = (close == std::string::npos || plain[close] == '\n') ? plain.size() : close;
                if (stop == plain.size()) {
                    statement += c;  // no closing brace on the line: plain text
                } else {
                    statement.append(plain, i, stop - i + 1);
                    i = stop;
                }
            } else if (c == '{' || c == '}') {
                endStatement();
                _tokens.push_back({c == '{' ? Token::Open : Token::Close, std::string(), line});
            } else {
                statement += c;
            }
        }
        endStatement();
    }

    bool read(Properties* root) {
        struct Open {
            Properties* space;
            size_t line;
        };
        std::vector<Open> open{{root, 0}};
        for (size_t index = 0; index < _tokens.size(); ++index) {
            const Token& token = _tokens[index];
            Properties* current = open.back().space;
            if (token.kind == Token::Open) {
                return fail(token.line, "a '{' opens no namespace");
            }
            if (token.kind == Token::Close) {
                if (open.size() == 1) {
                    return fail(token.line, "a '}' closes no namespace");
                }
                open.pop_back();
                continue;
            }
            if (index + 1 < _tokens.size() && _tokens[index + 1].kind == Token::Open) {
                if (open.size() > static_cast<size_t>(kMaxDepth)) {
                    return fail(token.line, "namespaces are nested deeper than 64");
                }
                Properties* space = openNamespace(current, token.text, token.line);
                if (!space) {
                    return false;
                }
                open.push_back({space, token.line});
                ++index;  // the brace
                continue;
            }
            addLine(current, token.text);
        }
        if (open.size() > 1) {
            return fail(open.back().line,
                        ("the namespace '" + open.back().space->_name + "' opened here is not closed").c_str());
        }
        return true;
    }

private:
    struct Token {
        enum Kind { Text, Open, Close } kind;
        std::string text;
        size_t line;
    };

    Properties* openNamespace(Properties* parent, const std::string& header, size_t index) {
        std::string names = header;
        std::string parentId;
        const size_t colon = header.find(':');
        if (colon != std::string::npos) {
            names = trimmed(header.substr(0, colon));
            parentId = trimmed(header.substr(colon + 1));
        }
        std::vector<std::string> words;
        size_t start = 0;
        while (start < names.size()) {
            size_t end = start;
            while (end < names.size() && !isBlank(names[end])) {
                ++end;
            }
            words.push_back(names.substr(start, end - start));
            start = end;
            while (start < names.size() && isBlank(names[start])) {
                ++start;
            }
        }
        if (words.empty() || words.size() > 2 || (colon != std::string::npos && parentId.empty()) ||
            parentId.find_first_of(" \t") != std::string::npos) {
            fail(index, ("cannot read the namespace line '" + header + "'").c_str());
            return nullptr;
        }
        std::unique_ptr<Properties> space(new Properties());
        space->_name = words[0];
        space->_id = words.size() > 1 ? words[1] : std::string();
        space->_parentId = parentId;
        space->_dirPath = parent->_dirPath;
        space->_parent = parent;
        parent->_namespaces.push_back(std::move(space));
        return parent->_namespaces.back().get();
    }

    static void addLine(Properties* space, const std::string& line) {
        std::string name;
        std::string value;
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            name = trimmed(line.substr(0, equals));
            value = trimmed(line.substr(equals + 1));
        } else {
            size_t end = 0;
            while (end < line.size() && !isBlank(line[end])) {
                ++end;
            }
            name = line.substr(0, end);
            value = trimmed(line.substr(end));
        }
        if (name.size() > 1 && name[0] == '$') {
            space->setVariable(name.c_str() + 1, value.c_str());
        } else if (!name.empty()) {
            space->_properties.push_back({name, value});
        }
    }

    bool fail(size_t index, const char* problem) {
        log("Properties: %s:%zu: %s", _fileName.c_str(), index + 1, problem);
        return false;
    }

    std::string _fileName;
    std::vector<Token> _tokens;
};

Properties* Properties::createNonRefCounted(const std::string& url) {
    if (url.empty()) {
        log("Properties: no file named");
        return nullptr;
    }
    const size_t hash = url.find('#');
    const std::string file = url.substr(0, hash);
    FileUtils* files = FileUtils::getInstance();
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    const FileUtils::Status status = files->getContents(file, &buffer);
    if (status == FileUtils::Status::TooLarge) {
        log("Properties: %s is larger than %lld bytes", file.c_str(), static_cast<long long>(FileUtils::kMaxFileSize));
        return nullptr;
    }
    if (status != FileUtils::Status::OK || text.empty()) {
        return nullptr;
    }
    Properties* root = createFromText(text, file);
    if (!root) {
        return nullptr;
    }
    const std::string fullPath = files->fullPathForFilename(file);
    const size_t slash = fullPath.rfind('/');
    root->_dirPath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    if (hash == std::string::npos) {
        return root;
    }
    // Down the ids of the fragment; the namespace found leaves the tree with
    // the variables it would have found in its parents.
    std::unique_ptr<Properties> owner(root);
    Properties* space = root;
    std::string rest = url.substr(hash + 1);
    while (space && !rest.empty()) {
        const size_t slashAt = rest.find('/');
        const std::string id = rest.substr(0, slashAt);
        rest = slashAt == std::string::npos ? std::string() : rest.substr(slashAt + 1);
        if (!id.empty()) {
            space = space->getNamespace(id.c_str(), false, false);
        }
    }
    if (!space) {
        log("Properties: %s holds no namespace '%s'", file.c_str(), url.substr(hash + 1).c_str());
        return nullptr;
    }
    if (space == root) {
        return owner.release();
    }
    std::unique_ptr<Properties> detached = space->copy(nullptr);
    for (const Properties* above = space->_parent; above; above = above->_parent) {
        for (const auto& variable : above->_variables) {
            if (!detached->getVariable(variable.first.c_str())) {
                detached->_variables.push_back(variable);
            }
        }
    }
    return detached.release();
}

Properties* Properties::createFromText(const std::string& text, const std::string& fileName) {
    std::unique_ptr<Properties> root(new Properties());
    Reader reader(text, fileName);
    if (!reader.read(root.get())) {
        return nullptr;
    }
    root->resolveInheritance(*root, 0);
    root->rewind();
    return root.release();
}

Properties::~Properties() = default;

bool Properties::resolveInheritance(const Properties& root, int depth) {
    if (depth > kMaxDepth * 2) {
        return false;
    }
    if (!_parentId.empty()) {
        const std::string parentId = _parentId;
        _parentId.clear();  // taken: a cycle ends here
        Properties* parent = root.getNamespace(parentId.c_str(), false, true);
        if (!parent || parent == this) {
            log("Properties: no namespace '%s' for '%s' to inherit from", parentId.c_str(), _name.c_str());
        } else {
            parent->resolveInheritance(root, depth + 1);
            inheritFrom(*parent);
        }
    }
    for (size_t i = 0; i < _namespaces.size(); ++i) {
        _namespaces[i]->resolveInheritance(root, depth + 1);
    }
    return true;
}

void Properties::inheritFrom(const Properties& parent) {
    std::vector<Property> merged;
    for (const Property& inherited : parent._properties) {
        const Property* own = findProperty(inherited.name.c_str());
        merged.push_back(own ? *own : inherited);
    }
    for (const Property& own : _properties) {
        if (!parent.findProperty(own.name.c_str())) {
            merged.push_back(own);
        }
    }
    _properties = std::move(merged);
    std::vector<std::unique_ptr<Properties>> spaces;
    for (const auto& inherited : parent._namespaces) {
        bool overridden = false;
        for (const auto& own : _namespaces) {
            overridden = overridden || (own->_name == inherited->_name && own->_id == inherited->_id);
        }
        if (!overridden && inherited.get() != this) {
            spaces.push_back(inherited->copy(this));
        }
    }
    for (auto& own : _namespaces) {
        spaces.push_back(std::move(own));
    }
    _namespaces = std::move(spaces);
    for (const auto& variable : parent._variables) {
        bool own = false;
        for (const auto& mine : _variables) {
            own = own || mine.first == variable.first;
        }
        if (!own) {
            _variables.push_back(variable);
        }
    }
}

std::unique_ptr<Properties> Properties::copy(Properties* parent) const {
    std::unique_ptr<Properties> twin(new Properties());
    twin->_name = _name;
    twin->_id = _id;
    twin->_dirPath = _dirPath;
    twin->_properties = _properties;
    twin->_variables = _variables;
    twin->_parent = parent;
    for (const auto& space : _namespaces) {
        twin->_namespaces.push_back(space->copy(twin.get()));
    }
    return twin;
}

const char* Properties::getNamespace() const { return _name.c_str(); }

const char* Properties::getId() const { return _id.empty() ? nullptr : _id.c_str(); }

const char* Properties::getNextProperty() {
    if (_nextProperty >= _properties.size()) {
        _nextProperty = _properties.size() + 1;  // past the end: no current property
        return nullptr;
    }
    return _properties[_nextProperty++].name.c_str();
}

Properties* Properties::getNextNamespace() {
    if (_nextNamespace >= _namespaces.size()) {
        return nullptr;
    }
    Properties* space = _namespaces[_nextNamespace++].get();
    space->rewind();
    return space;
}

void Properties::rewind() {
    _nextProperty = 0;
    _nextNamespace = 0;
}

Properties* Properties::getNamespace(const char* id, bool searchNames, bool recurse) const {
    if (!id) {
        return nullptr;
    }
    for (const auto& space : _namespaces) {
        const std::string& key = searchNames ? space->_name : space->_id;
        if (key == id) {
            return space.get();
        }
        if (recurse) {
            if (Properties* found = space->getNamespace(id, searchNames, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

const Properties::Property* Properties::findProperty(const char* name) const {
    if (!name) {
        if (_nextProperty == 0 || _nextProperty > _properties.size()) {
            return nullptr;
        }
        return &_properties[_nextProperty - 1];
    }
    for (const Property& property : _properties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

const char* Properties::valueOf(const char* name) const {
    const Property* property = findProperty(name);
    if (!property) {
        return nullptr;
    }
    const std::string& value = property->value;
    if (value.size() > 3 && value.compare(0, 2, "${") == 0 && value.back() == '}') {
        return getVariable(value.substr(2, value.size() - 3).c_str());
    }
    return value.c_str();
}

bool Properties::exists(const char* name) const { return findProperty(name) != nullptr; }

Properties::Type Properties::getType(const char* name) const {
    const char* value = valueOf(name);
    if (!value) {
        return NONE;
    }
    float number = 0;
    if (wholeNumber(value, &number)) {
        return NUMBER;
    }
    std::vector<float> numbers;
    if (numberList(value, &numbers)) {
        switch (numbers.size()) {
            case 2: return VECTOR2;
            case 3: return VECTOR3;
            case 4: return VECTOR4;
            case 16: return MATRIX;
            default: break;
        }
    }
    return STRING;
}

const char* Properties::getString(const char* name, const char* defaultValue) const {
    const char* value = valueOf(name);
    return value ? value : defaultValue;
}

bool Properties::setString(const char* name, const char* value) {
    const std::string text = value ? value : "";
    if (!name) {
        auto* current = const_cast<Property*>(findProperty(nullptr));
        if (!current) {
            return false;
        }
        current->value = text;
        return true;
    }
    for (Property& property : _properties) {
        if (property.name == name) {
            property.value = text;
            return true;
        }
    }
    _properties.push_back({name, text});
    return true;
}

bool Properties::getBool(const char* name, bool defaultValue) const {
    const char* value = valueOf(name);
    return value ? std::strcmp(value, "true") == 0 : defaultValue;
}

int Properties::getInt(const char* name) const {
    const long value = getLong(name);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int>(value);
}

float Properties::getFloat(const char* name) const {
    const char* value = valueOf(name);
    return value ? std::strtof(value, nullptr) : 0.0f;
}

long Properties::getLong(const char* name) const {
    const char* value = valueOf(name);
    return value ? std::strtol(value, nullptr, 10) : 0L;
}

bool Properties::getMat4(const char* name, Mat4* out) const {
    Mat4 scratch;
    Mat4* target = out ? out : &scratch;
    float m[16];
    if (!exactNumbers(valueOf(name), 16, m)) {
        *target = Mat4();
        return false;
    }
    target->set(m);
    return true;
}

bool Properties::getVec2(const char* name, Vec2* out) const { return parseVec2(valueOf(name), out); }
bool Properties::getVec3(const char* name, Vec3* out) const { return parseVec3(valueOf(name), out); }
bool Properties::getVec4(const char* name, Vec4* out) const { return parseVec4(valueOf(name), out); }

bool Properties::getQuaternionFromAxisAngle(const char* name, Quaternion* out) const {
    return parseAxisAngle(valueOf(name), out);
}

bool Properties::getColor(const char* name, Vec3* out) const { return parseColor(valueOf(name), out); }
bool Properties::getColor(const char* name, Vec4* out) const { return parseColor(valueOf(name), out); }

bool Properties::getPath(const char* name, std::string* path) const {
    const char* value = valueOf(name);
    if (!value || !*value) {
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string found;
    if (files->isFileExist(value)) {
        found = value;
    } else if (!_dirPath.empty() && files->isFileExist(_dirPath + value)) {
        found = _dirPath + value;
    } else {
        return false;
    }
    if (path) {
        *path = found;
    }
    return true;
}

const char* Properties::getVariable(const char* name, const char* defaultValue) const {
    if (!name) {
        return defaultValue;
    }
    for (const Properties* space = this; space; space = space->_parent) {
        for (const auto& variable : space->_variables) {
            if (variable.first == name) {
                return variable.second.c_str();
            }
        }
    }
    return defaultValue;
}

void Properties::setVariable(const char* name, const char* value) {
    if (!name) {
        return;
    }
    const std::string text = value ? value : "";
    for (auto& variable : _variables) {
        if (variable.first == name) {
            variable.second = text;
            return;
        }
    }
    _variables.emplace_back(name, text);
}

bool Properties::parseVec2(const char* text, Vec2* out) {
    float v[2] = {0, 0};
    const bool ok = exactNumbers(text, 2, v);
    return delivered(ok, Vec2(v[0], v[1]), out);
}

bool Properties::parseVec3(const char* text, Vec3* out) {
    float v[3] = {0, 0, 0};
    const bool ok = exactNumbers(text, 3, v);
    return delivered(ok, Vec3(v[0], v[1], v[2]), out);
}

bool Properties::parseVec4(const char* text, Vec4* out) {
    float v[4] = {0, 0, 0, 0};
    const bool ok = exactNumbers(text, 4, v);
    return delivered(ok, Vec4(v[0], v[1], v[2], v[3]), out);
}

bool Properties::parseAxisAngle(const char* text, Quaternion* out) {
    float v[4] = {0, 0, 0, 0};
    const bool ok = exactNumbers(text, 4, v);
    Quaternion rotation;
    if (ok) {
        Quaternion::createFromAxisAngle(Vec3(v[0], v[1], v[2]), v[3] * static_cast<float>(M_PI) / 180.0f, &rotation);
    }
    return delivered(ok, rotation, out);
}

bool Properties::parseColor(const char* text, Vec3* out) {
    float v[3] = {0, 0, 0};
    const bool ok = hexColor(text, 3, v);
    return delivered(ok, Vec3(v[0], v[1], v[2]), out);
}

bool Properties::parseColor(const char* text, Vec4* out) {
    float v[4] = {0, 0, 0, 0};
    const bool ok = hexColor(text, 4, v);
    return delivered(ok, Vec4(v[0], v[1], v[2], v[3]), out);
}

}  // namespace duroz2d
