#pragma once
#include <unordered_map>
#include <string>

namespace duroz2d {

// The engine's store of typed values by key, kept as text: a value set as
// one type reads as another as far as its text allows ("12" reads as the
// integer 12, the double 12.0 and the string "12"). A missing key reads as
// the default given, else 0, false, 0.0 or "".
//
// The store lives in "UserDefault.xml" under the writable path as it stands
// when the singleton is made. flush writes at once; destroyInstance and the
// director's end write what changed since the last write, so a game that
// never flushes keeps its values on a normal exit. Every write goes to a
// temporary file in the same folder, is synced, then renamed over the old
// file: a crash mid-write leaves the old file or the new one, never a torn
// one, and a failed write (a full disk) leaves the old one. The new file
// keeps the old one's permissions. Opening the store removes the temporary
// files that killed writes left behind. A store file that does not parse
// is named in one line, kept beside as "<name>.bad", and the store starts
// empty.
//
// Keys and values are any UTF-8 text XML 1.0 can carry (control characters
// other than tab, line feed and carriage return cannot be carried); a set
// whose key or value holds another is refused with a line and changes
// nothing. Strings end at their first zero byte. Doubles keep every digit.
//
// Main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Writes what changed, destroys the singleton and tells the script
    // engine, so that proxies taken before read as null.
    static void destroyInstance();
    // Writes what changed since the last write, when the singleton exists.
    static void writePendingChanges();
    // The store's file; makes the singleton when there is none yet.
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const char* key);
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key);
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key);
    double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key);
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);

    // Writes the whole store now; false (with a line) when it could not.
    bool flush();

private:
    explicit UserDefault(std::string filePath);
    ~UserDefault() = default;

    // A stored text, with its number read once (a boolean's text as 1 or 0).
    struct Entry {
        std::string text;
        bool isNumber = false;
        double number = 0;
    };
    static Entry entryOf(std::string text);

    void load();
    // The entry under the key, or null.
    const Entry* find(const char* key) const;
    void store(const char* key, std::string text);

    std::string _filePath;
    std::unordered_map<std::string, Entry> _values;
    bool _changed = false;
};

}  // namespace duroz2d
