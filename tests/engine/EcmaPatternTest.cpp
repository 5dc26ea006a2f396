#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "engine/base/EcmaPattern.h"

namespace duroz2d {
namespace {

// What std::regex (ECMAScript) makes of the pattern and the text: -1 for
// no pattern, else whether it matches the whole text; -2 when the library
// gave up matching.
int byStdRegex(const std::string& pattern, const std::string& text) {
    std::regex compiled;
    try {
        compiled.assign(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        return -1;
    }
    try {
        return std::regex_match(text, compiled) ? 1 : 0;
    } catch (const std::regex_error&) {
        return -2;
    }
}

int byEcmaPattern(const std::string& pattern, const std::string& text) {
    const std::optional<EcmaPattern> compiled = EcmaPattern::compile(pattern);
    return compiled ? (compiled->matchesWhole(text) ? 1 : 0) : -1;
}

TEST(EcmaPattern, AgreesWithStdRegexOnNodeNamePatterns) {
    const struct {
        const char* pattern;
        const char* texts[6];
    } cases[] = {
        {"hero", {"hero", "heros", "her", ""}},
        {"hero.*", {"hero", "hero_1", "ahero", "hero\n"}},
        {"item[0-9]+", {"item1", "item42", "item", "itemx"}},
        {"(enemy|boss)_\\d{2,3}", {"enemy_12", "boss_123", "boss_1", "enemy_1234", "hero_12"}},
        {"[^_]*_[A-Z]?", {"abc_", "abc_D", "_", "a_b", "abc_DE"}},
        {"a*?b", {"b", "aab", "aa"}},
        {"(a|ab)(c|bcd)(d*)", {"abcd", "acd", "abcdd"}},
        {"(x)\\1", {"xx", "x", "xy"}},
        {"(?:ab)+", {"ab", "abab", "aba", ""}},
        {"(?=a)a.", {"ab", "ba"}},
        {"(?!a).b", {"ab", "bb"}},
        {"\\bword\\b", {"word", "words"}},
        {"[[:alpha:]][[:digit:]]", {"a1", "1a", "aa"}},
        {"[a-c-e]", {"b", "-", "e", "d"}},
        {"[]", {"", "a"}},
        {"[^]", {"a", ""}},
        {"\\x41\\u0042\\t", {"AB\t", "AB "}},
        {"a{2}", {"aa", "a", "aaa"}},
        {"a{2,}", {"aa", "aaaa", "a"}},
        {"a{,2}", {"a{,2}"}},
        {"a|", {"a", ""}},
        {"]}", {"]}"}},
        {"(a*)*b", {"aaab", "aaaa"}},
        {"^a$", {"a"}},
        {"a**", {"a", ""}},
        {"a*?+", {"aa", ""}},
        {"a^", {"a"}},
        // Not patterns.
        {"(", {""}},
        {")", {""}},
        {"[a", {""}},
        {"*a", {"a"}},
        {"a{3,2}", {"a"}},
        {"[z-a]", {"a"}},
        {"\\1(a)", {"a"}},
        {"(a\\1)", {"a"}},
        {"\\", {""}},
        {"a{", {"a"}},
        {"(?<a>x)", {"x"}},
        {"[[:nope:]]", {"a"}},
        {"\\xZ1", {"a"}},
    };
    for (const auto& c : cases) {
        for (const char* text : c.texts) {
            if (!text) {
                break;
            }
            EXPECT_EQ(byEcmaPattern(c.pattern, text), byStdRegex(c.pattern, text))
                << "pattern \"" << c.pattern << "\" text \"" << text << "\"";
        }
    }
}

// Patterns and texts drawn from the characters the grammar gives meaning
// to, compared with std::regex case by case.
TEST(EcmaPattern, AgreesWithStdRegexOnDrawnPatterns) {
    const std::string patternChars = "ab.*+?|()[]^$-{},012\\dwsbBDWx=!:_";
    const std::string textChars = "ab_1 ";
    std::mt19937 random(44);
    int compared = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string pattern;
        const int length = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i) {
            pattern += patternChars[random() % patternChars.size()];
        }
        std::string text;
        const int textLength = static_cast<int>(random() % 6);
        for (int i = 0; i < textLength; ++i) {
            text += textChars[random() % textChars.size()];
        }
        const int expected = byStdRegex(pattern, text);
        if (expected == -2) {
            continue;
        }
        ++compared;
        ASSERT_EQ(byEcmaPattern(pattern, text), expected) << "pattern \"" << pattern << "\" text \"" << text << "\"";
    }
    EXPECT_GT(compared, 38000);
}

TEST(EcmaPattern, APatternThatBacktracksWithoutEndGivesUp) {
    const std::optional<EcmaPattern> compiled = EcmaPattern::compile("(a*)*(a*)*(a*)*b");
    ASSERT_TRUE(compiled);
    EXPECT_FALSE(compiled->matchesWhole(std::string(40, 'a')));
}

}  // namespace
}  // namespace duroz2d
