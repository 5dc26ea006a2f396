#include "engine/base/EcmaPattern.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstring>
#include <functional>

namespace duroz2d {

struct EcmaPattern::Node {
    enum class Kind {
        Char,
        Class,
        Group,
        NonCapturing,
        Backref,
        TextStart,
        TextEnd,
        WordBoundary,
        NotWordBoundary,
        LookAhead,
        NegativeLookAhead,
        Alternation,
        Sequence,
        Repeat,
    };
    Kind kind = Kind::Sequence;
    unsigned char ch = 0;
    std::bitset<256> set;
    size_t group = 0;
    std::vector<std::unique_ptr<Node>> items;
    size_t min = 0;
    size_t max = 0;
    bool greedy = true;
};

namespace {

using Node = EcmaPattern::Node;
using Kind = Node::Kind;
constexpr size_t kUnbounded = static_cast<size_t>(-1);

bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

std::bitset<256> charsWhere(int (*test)(int)) {
    std::bitset<256> set;
    for (int c = 0; c < 256; ++c) {
        set[static_cast<size_t>(c)] = test(c) != 0;
    }
    return set;
}

int isWord(int c) { return isWordChar(static_cast<unsigned char>(c)); }

// \d \s \w and their complements; false for any other letter.
bool classEscape(char letter, std::bitset<256>* set) {
    switch (letter) {
    case 'd': *set = charsWhere(isdigit); return true;
    case 'D': *set = ~charsWhere(isdigit); return true;
    case 's': *set = charsWhere(isspace); return true;
    case 'S': *set = ~charsWhere(isspace); return true;
    case 'w': *set = charsWhere(isWord); return true;
    case 'W': *set = ~charsWhere(isWord); return true;
    default: return false;
    }
}

// [:name:] classes of a bracket.
bool namedClass(const std::string& name, std::bitset<256>* set) {
    static const struct {
        const char* name;
        int (*test)(int);
    } classes[] = {{"alnum", isalnum}, {"alpha", isalpha}, {"blank", isblank}, {"cntrl", iscntrl},
                   {"digit", isdigit}, {"graph", isgraph}, {"lower", islower}, {"print", isprint},
                   {"punct", ispunct}, {"space", isspace}, {"upper", isupper}, {"xdigit", isxdigit},
                   {"d", isdigit},     {"s", isspace},     {"w", isWord}};
    for (const auto& named : classes) {
        if (name == named.name) {
            *set = charsWhere(named.test);
            return true;
        }
    }
    return false;
}

class Parser {
public:
    explicit Parser(const std::string& text) : _text(text) {}

    std::unique_ptr<Node> parse() {
        std::unique_ptr<Node> root = disjunction();
        if (!_ok || _at != _text.size()) {
            return nullptr;
        }
        return root;
    }
    size_t groups() const { return _groups; }

private:
    bool more() const { return _at < _text.size(); }
    char peek() const { return _text[_at]; }
    bool eat(char c) {
        if (more() && peek() == c) {
            ++_at;
            return true;
        }
        return false;
    }
    std::unique_ptr<Node> fail() {
        _ok = false;
        return nullptr;
    }

    std::unique_ptr<Node> disjunction() {
        auto alternation = std::make_unique<Node>();
        alternation->kind = Kind::Alternation;
        alternation->items.push_back(alternative());
        while (_ok && eat('|')) {
            alternation->items.push_back(alternative());
        }
        return alternation;
    }

    std::unique_ptr<Node> alternative() {
        auto sequence = std::make_unique<Node>();
        sequence->kind = Kind::Sequence;
        while (_ok && more() && peek() != '|' && peek() != ')') {
            std::unique_ptr<Node> item = term();
            if (!_ok) {
                break;
            }
            sequence->items.push_back(std::move(item));
        }
        return sequence;
    }

    std::unique_ptr<Node> assertionNode(Kind kind) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        return node;
    }

    std::unique_ptr<Node> term() {
        const char c = peek();
        if (c == '^' || c == '$') {
            ++_at;
            return assertionNode(c == '^' ? Kind::TextStart : Kind::TextEnd);
        }
        if (c == '\\' && _at + 1 < _text.size() && (_text[_at + 1] == 'b' || _text[_at + 1] == 'B')) {
            _at += 2;
            return assertionNode(_text[_at - 1] == 'b' ? Kind::WordBoundary : Kind::NotWordBoundary);
        }
        if (_text.compare(_at, 3, "(?=") == 0 || _text.compare(_at, 3, "(?!") == 0) {
            const bool negative = _text[_at + 2] == '!';
            _at += 3;
            auto node = assertionNode(negative ? Kind::NegativeLookAhead : Kind::LookAhead);
            node->items.push_back(disjunction());
            return eat(')') && _ok ? std::move(node) : fail();
        }
        std::unique_ptr<Node> item = atom();
        return _ok ? quantified(std::move(item)) : nullptr;
    }

    // A decimal number at the cursor; false when there is none.
    bool number(size_t* value) {
        if (!more() || !std::isdigit(static_cast<unsigned char>(peek()))) {
            return false;
        }
        size_t result = 0;
        while (more() && std::isdigit(static_cast<unsigned char>(peek()))) {
            result = result * 10 + static_cast<size_t>(peek() - '0');
            if (result > 100000) {
                return false;
            }
            ++_at;
        }
        *value = result;
        return true;
    }

    // Quantifiers after an atom: each one applies to what the ones before
    // it made, as std::regex reads "a**".
    std::unique_ptr<Node> quantified(std::unique_ptr<Node> item) {
        while (_ok && more() && std::strchr("*+?{", peek())) {
            item = quantifiedOnce(std::move(item));
        }
        return item;
    }

    std::unique_ptr<Node> quantifiedOnce(std::unique_ptr<Node> item) {
        size_t min = 0;
        size_t max = kUnbounded;
        const char c = peek();
        if (c == '*') {
            ++_at;
        } else if (c == '+') {
            ++_at;
            min = 1;
        } else if (c == '?') {
            ++_at;
            max = 1;
        } else if (c == '{') {
            ++_at;
            if (!number(&min)) {
                return fail();
            }
            max = min;
            if (eat(',')) {
                max = kUnbounded;
                if (more() && peek() != '}' && (!number(&max) || max < min)) {
                    return fail();
                }
            }
            if (!eat('}')) {
                return fail();
            }
        } else {
            return item;
        }
        auto repeat = std::make_unique<Node>();
        repeat->kind = Kind::Repeat;
        repeat->min = min;
        repeat->max = max;
        repeat->greedy = !eat('?');
        repeat->items.push_back(std::move(item));
        return repeat;
    }

    std::unique_ptr<Node> charNode(unsigned char c) {
        auto node = std::make_unique<Node>();
        node->kind = Kind::Char;
        node->ch = c;
        return node;
    }

    std::unique_ptr<Node> classNode(const std::bitset<256>& set) {
        auto node = std::make_unique<Node>();
        node->kind = Kind::Class;
        node->set = set;
        return node;
    }

    std::unique_ptr<Node> atom() {
        const char c = peek();
        ++_at;
        switch (c) {
        case '.': {
            std::bitset<256> all;
            all.set();
            all['\n'] = false;
            all['\r'] = false;
            return classNode(all);
        }
        case '(': return group();
        case '[': return bracket();
        case '\\': return escape();
        case '*':
        case '+':
        case '?':
        case '{':
        case ')': return fail();
        default: return charNode(static_cast<unsigned char>(c));
        }
    }

    std::unique_ptr<Node> group() {
        auto node = std::make_unique<Node>();
        if (_text.compare(_at, 2, "?:") == 0) {
            _at += 2;
            node->kind = Kind::NonCapturing;
        } else if (more() && peek() == '?') {
            return fail();
        } else {
            node->kind = Kind::Group;
            node->group = ++_groups;
            _open.push_back(node->group);
        }
        node->items.push_back(disjunction());
        if (!_ok || !eat(')')) {
            return fail();
        }
        if (node->kind == Kind::Group) {
            _open.pop_back();
        }
        return node;
    }

    // The value of \0 \f \n \r \t \v (and \b in a bracket), \cX, \xHH and
    // \uHHHH; -1 when the letter is none of those, -2 for a malformed one.
    int characterEscape(char letter, bool inBracket) {
        switch (letter) {
        case '0': return 0;
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        case 'b': return inBracket ? '\b' : -1;
        case 'c':
            if (!more()) {
                return -2;
            }
            return static_cast<unsigned char>(_text[_at++]) % 32;
        case 'x':
        case 'u': {
            const size_t digits = letter == 'x' ? 2 : 4;
            int value = 0;
            for (size_t i = 0; i < digits; ++i) {
                if (!more() || !std::isxdigit(static_cast<unsigned char>(peek()))) {
                    return -2;
                }
                const char digit = _text[_at++];
                value = value * 16 + (std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0'
                                                                                       : std::tolower(digit) - 'a' + 10);
            }
            return value & 0xff;
        }
        default: return -1;
        }
    }

    std::unique_ptr<Node> escape() {
        if (!more()) {
            return fail();
        }
        const char letter = _text[_at++];
        const int value = characterEscape(letter, false);
        if (value == -2) {
            return fail();
        }
        if (value >= 0) {
            return charNode(static_cast<unsigned char>(value));
        }
        std::bitset<256> set;
        if (classEscape(letter, &set)) {
            return classNode(set);
        }
        if (std::isdigit(static_cast<unsigned char>(letter))) {
            --_at;
            size_t index = 0;
            if (!number(&index) || index == 0 || index > _groups ||
                std::find(_open.begin(), _open.end(), index) != _open.end()) {
                return fail();
            }
            auto node = std::make_unique<Node>();
            node->kind = Kind::Backref;
            node->group = index;
            return node;
        }
        return charNode(static_cast<unsigned char>(letter));
    }

    // One member of a bracket at the cursor: a character (*single set to
    // its value) or a class of several (*single -1); false when malformed.
    bool bracketMember(std::bitset<256>* set, int* single) {
        const char c = _text[_at++];
        *single = -1;
        if (c == '[' && more() && (peek() == ':' || peek() == '.' || peek() == '=')) {
            const char kind = _text[_at++];
            const size_t close = _text.find(std::string(1, kind) + "]", _at);
            if (close == std::string::npos) {
                return false;
            }
            const std::string name = _text.substr(_at, close - _at);
            _at = close + 2;
            if (kind == ':') {
                return namedClass(name, set);
            }
            if (name.size() != 1) {
                return false;
            }
            *single = static_cast<unsigned char>(name[0]);
            return true;
        }
        if (c != '\\') {
            *single = static_cast<unsigned char>(c);
            return true;
        }
        if (!more()) {
            return false;
        }
        const char letter = _text[_at++];
        const int value = characterEscape(letter, true);
        if (value == -2) {
            return false;
        }
        if (value >= 0) {
            *single = value;
            return true;
        }
        if (classEscape(letter, set)) {
            return true;
        }
        // A back reference or a word boundary is nothing a bracket holds.
        *single = static_cast<unsigned char>(letter);
        return !std::isdigit(static_cast<unsigned char>(letter)) && letter != 'B';
    }

    std::unique_ptr<Node> bracket() {
        const bool negated = eat('^');
        std::bitset<256> set;
        while (true) {
            if (!more()) {
                return fail();
            }
            if (eat(']')) {
                break;
            }
            std::bitset<256> members;
            int first = -1;
            if (!bracketMember(&members, &first)) {
                return fail();
            }
            const bool range = first >= 0 && _at + 1 < _text.size() && peek() == '-' && _text[_at + 1] != ']';
            if (!range) {
                if (first >= 0) {
                    set[static_cast<size_t>(first)] = true;
                } else {
                    set |= members;
                }
                continue;
            }
            ++_at;
            int last = -1;
            if (!bracketMember(&members, &last) || last < 0 || last < first) {
                return fail();
            }
            for (int c = first; c <= last; ++c) {
                set[static_cast<size_t>(c)] = true;
            }
        }
        return classNode(negated ? ~set : set);
    }

    const std::string& _text;
    size_t _at = 0;
    bool _ok = true;
    size_t _groups = 0;
    std::vector<size_t> _open;
};

// Backtracking from each node with what must follow it as a continuation.
class Matcher {
public:
    Matcher(const std::string& text, size_t groups) : _text(text), _captures(groups + 1) {}

    bool matches(const Node& root) {
        return match(root, 0, [this](size_t end) { return end == _text.size(); });
    }

private:
    using Next = std::function<bool(size_t)>;
    struct Capture {
        size_t begin = 0;
        size_t end = 0;
        bool matched = false;
    };

    bool step() { return ++_steps <= EcmaPattern::kMaxSteps; }

    bool wordAt(size_t at) const { return at < _text.size() && isWordChar(static_cast<unsigned char>(_text[at])); }

    bool match(const Node& node, size_t at, const Next& next) {
        if (!step()) {
            return false;
        }
        switch (node.kind) {
        case Kind::Char:
            return at < _text.size() && static_cast<unsigned char>(_text[at]) == node.ch && next(at + 1);
        case Kind::Class:
            return at < _text.size() && node.set[static_cast<unsigned char>(_text[at])] && next(at + 1);
        case Kind::TextStart: return at == 0 && next(at);
        case Kind::TextEnd: return at == _text.size() && next(at);
        case Kind::WordBoundary:
        case Kind::NotWordBoundary: {
            const bool boundary = (at > 0 && wordAt(at - 1)) != wordAt(at);
            return boundary == (node.kind == Kind::WordBoundary) && next(at);
        }
        case Kind::LookAhead:
        case Kind::NegativeLookAhead: {
            const std::vector<Capture> saved = _captures;
            const bool found = match(*node.items[0], at, [](size_t) { return true; });
            if (node.kind == Kind::NegativeLookAhead) {
                _captures = saved;
                return !found && next(at);
            }
            if (found && next(at)) {
                return true;
            }
            _captures = saved;
            return false;
        }
        case Kind::Backref: {
            const Capture& capture = _captures[node.group];
            if (!capture.matched) {
                return false;
            }
            const size_t length = capture.end - capture.begin;
            return at + length <= _text.size() && _text.compare(at, length, _text, capture.begin, length) == 0 &&
                   next(at + length);
        }
        case Kind::Group: return matchGroup(node, at, next);
        case Kind::NonCapturing: return match(*node.items[0], at, next);
        case Kind::Alternation:
            for (const auto& alternative : node.items) {
                if (match(*alternative, at, next)) {
                    return true;
                }
            }
            return false;
        case Kind::Sequence: return matchSequence(node, 0, at, next);
        case Kind::Repeat: return matchRepeat(node, 0, at, next);
        }
        return false;
    }

    bool matchGroup(const Node& node, size_t at, const Next& next) {
        return match(*node.items[0], at, [&, at](size_t end) {
            const Capture saved = _captures[node.group];
            _captures[node.group] = {at, end, true};
            if (next(end)) {
                return true;
            }
            _captures[node.group] = saved;
            return false;
        });
    }

    bool matchSequence(const Node& node, size_t index, size_t at, const Next& next) {
        if (index == node.items.size()) {
            return next(at);
        }
        return match(*node.items[index], at,
                     [&, index](size_t end) { return matchSequence(node, index + 1, end, next); });
    }

    // An iteration that matches nothing once the minimum is reached fails,
    // as ECMAScript's empty check has it.
    bool matchRepeat(const Node& node, size_t count, size_t at, const Next& next) {
        if (!step()) {
            return false;
        }
        const bool mayStop = count >= node.min;
        const bool mayGo = node.max == kUnbounded || count < node.max;
        auto again = [&, count, at](size_t end) {
            return !(mayStop && end == at) && matchRepeat(node, count + 1, end, next);
        };
        if (node.greedy) {
            return (mayGo && match(*node.items[0], at, again)) || (mayStop && next(at));
        }
        return (mayStop && next(at)) || (mayGo && match(*node.items[0], at, again));
    }

    const std::string& _text;
    std::vector<Capture> _captures;
    size_t _steps = 0;
};

}  // namespace

std::optional<EcmaPattern> EcmaPattern::compile(const std::string& pattern) {
    Parser parser(pattern);
    std::unique_ptr<Node> root = parser.parse();
    if (!root) {
        return std::nullopt;
    }
    EcmaPattern compiled;
    compiled._root = std::move(root);
    compiled._groups = parser.groups();
    return compiled;
}

bool EcmaPattern::matchesWhole(const std::string& text) const {
    return _root && Matcher(text, _groups).matches(*_root);
}

}  // namespace duroz2d
