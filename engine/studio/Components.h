#pragma once
#include <string>
#include <unordered_map>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"

namespace durozstudio {

// Named values of a node: floats, strings, booleans and integers.
class ComAttribute : public duroz2d::Component {
public:
    static ComAttribute* create();
    static duroz2d::Ref* createInstance();
    static const std::string COMPONENT_NAME;

    ComAttribute();
    bool init() override;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    // The value under the key, or `def` when the key holds none of the kind.
    // A number past the range of int reads as the nearer end of it.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    // Adds the values of a JSON file holding one object of numbers, strings
    // and booleans; false (keeping the values held) after a logged line.
    bool parse(const std::string& jsonFile);

private:
    enum class Kind { Int, Float, Bool, String };
    struct Entry {
        Kind kind;
        double number;
        std::string text;
    };
    std::unordered_map<std::string, Entry> _values;
};
DUROZ_REF_AT_OFFSET_ZERO(ComAttribute);

// Background music and sound effects of a node, played through the
// simple audio engine.
class ComAudio : public duroz2d::Component, public duroz2d::PlayableProtocol {
public:
    static ComAudio* create();
    static duroz2d::Ref* createInstance();
    static const std::string COMPONENT_NAME;

    ComAudio();
    bool init() override;
    void onExit() override;
    void onRemove() override;

    void end();
    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop);
    void playBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic();
    void stopBackgroundMusic(bool bReleaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* pszFilePath, bool bLoop);
    unsigned int playEffect(const char* pszFilePath);
    unsigned int playEffect();
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);
    void setFile(const char* pszFilePath);
    const char* getFile();
    void setLoop(bool bLoop);
    bool isLoop();

    // PlayableProtocol: plays the component's file as music, or stops it.
    void start() override;
    void stop() override;

private:
    std::string _filePath;
    bool _loop = false;
};
DUROZ_REF_AT_OFFSET_ZERO(ComAudio);

// A component whose update is the game's controller hook.
class ComController : public duroz2d::Component {
public:
    static ComController* create();
    static duroz2d::Ref* createInstance();
    static const std::string COMPONENT_NAME;
    ComController();
    bool init() override;
};
DUROZ_REF_AT_OFFSET_ZERO(ComController);

// Carries a node that its owner draws as a child.
class ComRender : public duroz2d::Component {
public:
    static ComRender* create();
    static ComRender* create(duroz2d::Node* node, const char* comName);
    static duroz2d::Ref* createInstance();
    static const std::string COMPONENT_NAME;

    ComRender();
    ComRender(duroz2d::Node* node, const char* comName);
    ~ComRender() override;

    void onAdd() override;
    void onRemove() override;
    virtual void setNode(duroz2d::Node* node);
    virtual duroz2d::Node* getNode() { return _render; }

private:
    duroz2d::Node* _render = nullptr;  // retained
};
DUROZ_REF_AT_OFFSET_ZERO(ComRender);

// A custom property text and an action tag the editor attached to a node.
class ComExtensionData : public duroz2d::Component {
public:
    static ComExtensionData* create();
    static duroz2d::Ref* createInstance();
    static const std::string COMPONENT_NAME;

    ComExtensionData();
    bool init() override;

    virtual void setCustomProperty(const std::string& customProperty) { _customProperty = customProperty; }
    virtual std::string getCustomProperty() const { return _customProperty; }
    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }

private:
    std::string _customProperty;
    int _actionTag = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ComExtensionData);

}  // namespace durozstudio
