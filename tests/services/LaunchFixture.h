#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AppDelegate.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {

// A game project in a fresh directory, launched through the application
// delegate as the application launches it: the directory is the resource
// root, and the scripts go under "src/".
class LaunchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the project (path relative to its directory).
    std::string write(const std::string& relative, const std::string& text);
    // Copies a file of this test folder into the project.
    void copyFromTests(const std::string& name, const std::string& relative);
    // Enciphers the text with the key and sign into the project file.
    void writeEnciphered(const std::string& relative, const std::string& text, const std::string& key = "q7Wmen",
                         const std::string& sign = "XXTEA");
    bool launch();

    // Runs a chunk in the launched state; "" or the error text.
    std::string run(const std::string& code);
    // tostring() of a Lua expression in the launched state.
    std::string eval(const std::string& expression);
    // Whether some log line holds the text.
    bool logged(const std::string& text) const { return logs.contains(text); }

    TempDir project;
    AppDelegate app;
    LogCapture logs;

private:
    std::vector<std::string> _searchPaths;
    std::string _root;
};

}  // namespace test
}  // namespace duroz2d
