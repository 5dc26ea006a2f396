#pragma once
#include <string>
#include <unordered_map>

namespace durozstudio {

// Text of the editor's localised strings, looked up by key. A key that the
// loaded data lacks answers itself, so an unlocalised label still shows.
class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;
    // Replaces the loaded data with the file's; false when it cannot be read.
    virtual bool initLanguageData(std::string file) = 0;
    virtual std::string getLocalizationString(std::string key) = 0;
};

// Language data as one JSON object of key and text pairs (members of other
// kinds are passed over). A file that is not one object, or is larger than
// the editor files' bound, is named in a line and leaves no data.
class JsonLocalizationManager : public ILocalizationManager {
public:
    static ILocalizationManager* getInstance();
    static void destroyInstance();

    bool initLanguageData(std::string file) override;
    std::string getLocalizationString(std::string key) override;

private:
    std::unordered_map<std::string, std::string> _strings;
};

// Language data in the editor's binary form. The form is not read here:
// the manager keeps the file it was given and answers every key itself.
class BinLocalizationManager : public ILocalizationManager {
public:
    static ILocalizationManager* getInstance();
    static void destroyInstance();

    bool initLanguageData(std::string file) override;
    std::string getLocalizationString(std::string key) override;

    const std::string& getLanguageDataFile() const { return _file; }

private:
    std::string _file;
};

// The manager that the editor's readers ask; none until one is set.
class LocalizationHelper {
public:
    static ILocalizationManager* getCurrentManager();
    static void setCurrentManager(ILocalizationManager* manager, bool isBinary);
    static bool isBinManager();
};

}  // namespace durozstudio
