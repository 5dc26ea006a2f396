#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace duroz2d {

// A regular expression of ECMAScript's grammar, read and matched as
// std::regex reads and regex_match matches one (byte by byte, case
// sensitive, "." short of line ends, ^ and $ at the text's two ends):
// alternatives, groups, (?:...), look-aheads, back references, classes with
// ranges, class escapes and [:name:] classes, greedy and lazy quantifiers.
// Made for the short patterns of node names: a match that takes more than
// kMaxSteps steps of backtracking does not match.
class EcmaPattern {
public:
    static constexpr size_t kMaxSteps = 1000000;

    // The pattern, or none for text that is no regular expression.
    static std::optional<EcmaPattern> compile(const std::string& pattern);

    // Whether the pattern matches the whole text.
    bool matchesWhole(const std::string& text) const;

    struct Node;

private:
    EcmaPattern() = default;

    std::shared_ptr<const Node> _root;
    size_t _groups = 0;
};

}  // namespace duroz2d
