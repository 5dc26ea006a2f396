// The key-value store's file: whatever file the store finds, it starts
// (empty when the file does not parse), takes a new value, and what it
// writes loads back as the same store: written again, the same bytes.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        fuzz::quietEngineLog();
        const std::string path = fuzz::scratchDirectory() + "store/";
        FileUtils::getInstance()->createDirectory(path);
        FileUtils::getInstance()->setWritablePath(path);
        return path;
    }();
    fuzz::emptyDirectory(folder);
    const std::string file = fuzz::writeFile(folder + "UserDefault.xml", data, size);

    UserDefault* store = UserDefault::getInstance();
    if (store->getXMLFilePath() != file) {
        fuzz::fail("the store reads %s, not %s", store->getXMLFilePath().c_str(), file.c_str());
    }
    (void)store->getIntegerForKey("score");
    (void)store->getStringForKey("name");
    store->setStringForKey("fuzz \"key\"", "<value & more>");
    if (!store->flush()) {
        fuzz::fail("the store does not write its file");
    }
    const std::string first = readAll(file);
    UserDefault::destroyInstance();

    store = UserDefault::getInstance();
    if (store->getStringForKey("fuzz \"key\"") != "<value & more>") {
        fuzz::fail("a value written does not read back:\n%s", first.c_str());
    }
    if (!store->flush()) {
        fuzz::fail("the store does not write its file again");
    }
    const std::string second = readAll(file);
    if (first != second) {
        fuzz::fail("the written store loads as another store:\n%s\n----\n%s", first.c_str(), second.c_str());
    }
    UserDefault::destroyInstance();
    return 0;
}
