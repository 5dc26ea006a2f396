#pragma once
#include <string>

#include <rapidjson/document.h>

// How the runtime engine starts a project of one type, and how the console
// service hands a remote tool's requests to it. The base answers every hook
// it does not implement with a "NOT SUPPRT" line.
class RuntimeProtocol {
public:
    virtual ~RuntimeProtocol() = default;

    // Told when the runtime is shut down.
    virtual void onRuntimeEnd() {}
    // An empty path means the project's entry file.
    virtual void startScript(const std::string& path);
    // The hooks may add members to the reply, which is sent after them.
    virtual void onStartDebuger(const rapidjson::Document& request, rapidjson::Document& reply);
    virtual void onClearCompile(const rapidjson::Document& request, rapidjson::Document& reply);
    virtual void onPrecompile(const rapidjson::Document& request, rapidjson::Document& reply);
    virtual void onReload(const rapidjson::Document& request, rapidjson::Document& reply);
    // A file name relative to the receive root, about to be removed.
    virtual void onRemoveFile(const std::string& fileName) {}

    void setProjectRoot(const std::string& path) { _projectRoot = path; }
    std::string getProjectRoot() const { return _projectRoot; }

private:
    std::string _projectRoot;
};

// Starts projects of the studio editor: a ".csd" scene source or a ".csb"
// scene, as the director's scene.
class RuntimeCCSImpl : public RuntimeProtocol {
public:
    // A plain object; whoever registers it owns it.
    static RuntimeCCSImpl* create() { return new RuntimeCCSImpl(); }

    void startScript(const std::string& path) override;
    void onStartDebuger(const rapidjson::Document&, rapidjson::Document&) override {}
    void onReload(const rapidjson::Document&, rapidjson::Document&) override {}

    void loadCsdFile(const std::string& path);
    void loadCsbFile(const std::string& path);
};
