#pragma once
#include "desktop/Process.h"

namespace desktop {
namespace qt {

class QtProcess : public Process {
public:
    bool startDetached(const std::string& program, const std::vector<std::string>& arguments) override;
    std::unique_ptr<ChildProcess> createChildProcess() override;
    std::string executablePath() const override;
    std::string currentDirectory() const override;
    bool setCurrentDirectory(const std::string& path) override;
};

}  // namespace qt
}  // namespace desktop
