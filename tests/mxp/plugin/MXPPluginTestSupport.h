#pragma once

#include "mxp/core/MXPLog.h"
#include "mxp/plugin/MXPPluginManager.h"

#include "platform/base/ClassInfo.h"

#include "support/TempAppHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zqtest {

// The interface of the test extension point and its classes.
class PluginTestGreeter : public base::Object {
    BASE_ABSTRACT_OBJECT(PluginTestGreeter, base::Object)
};
class PluginTestHello : public PluginTestGreeter {
    BASE_OBJECT(PluginTestHello, PluginTestGreeter)
};
class PluginTestStranger : public base::Object {
    BASE_OBJECT(PluginTestStranger, base::Object)
};

// A fresh app home, an install folder of its own outside it, and no shared
// manager; warnings are collected.
class PluginTest : public testing::Test {
protected:
    PluginTest() {
        base::ClassRegistry::add<PluginTestGreeter, PluginTestHello, PluginTestStranger>();
        MXPPluginManager::resetForTesting();
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { warnings_.push_back(record.message); });
    }
    ~PluginTest() override {
        MXPSetLogHandlerForTesting(nullptr);
        MXPPluginManager::resetForTesting();
    }

    void declare(std::string_view points, std::string_view plugins) {
        writeFile(install_ / "ExtensionPoints.json", points);
        writeFile(install_ / "Plugins.json", plugins);
    }
    std::shared_ptr<MXPPluginManager> load() {
        MXPPluginManager::setInstallFolder(install_);
        return MXPPluginManager::shareInstance();
    }

    TempAppHome home_;
    TempFolder installFolder_{"zequa-install"};
    const std::filesystem::path install_ = installFolder_.path();
    std::vector<std::string> warnings_;
};

} // namespace zqtest
