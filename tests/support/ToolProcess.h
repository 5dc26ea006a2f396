#pragma once
#include <string>
#include <vector>

namespace duroz2d {
namespace test {

// Runs one of the project's command-line tools with the arguments as given
// (no shell), its output discarded; the exit status, or -1 when it did not
// start or did not exit.
int runTool(const std::string& program, const std::vector<std::string>& arguments);

// The same with the arguments as one line of words separated by blanks.
int runToolWords(const std::string& program, const std::string& words);

}  // namespace test
}  // namespace duroz2d
