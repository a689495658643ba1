#pragma once

#include "platform/base/ThreadPool.h"
#include "platform/host/Host.h"
#include "platform/host/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/WindowList.h"
#include "platform/ui/web/WebLoader.h"
#include "support/TempAppHome.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqtest {

// A host run in a fresh app home on virtual time; afterwards what a run
// leaves in the process is reset, the pool and the HTTP client its finish
// step ended among it.
class HostRunTest : public ::testing::Test {
protected:
    ~HostRunTest() override {
        base::ThreadPool::shared().resetForTesting();
        net::HttpClient::shared().resetForTesting();
        ui::Keyboard::resetForTesting();
        ui::Application::shared().resetForTesting();
        ui::WindowList::resetForTesting();
        ui::TextEngine::setCurrent(nullptr);
        ui::WebLoader::setShared(nullptr);
        ui::Screen::resetForTesting();
        net::Reachability::resetForTesting();
        host::Settings::resetForTesting();
    }

    // The options of a run in the test's app home, with `extra` arguments.
    host::HostOptions options(std::vector<const char*> extra = {}) {
        std::vector<const char*> arguments{"zequa", "--home", root_.c_str()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        auto parsed = host::HostOptions::parse(arguments);
        EXPECT_TRUE(parsed);
        return parsed.value();
    }

    // The host narrows the umask; each test starts from the usual one and
    // puts back what it found.
    ScopedUmask umask_{022};
    VirtualTime time_;
    TempAppHome home_;
    std::string root_ = home_.root().string();
};

} // namespace zqtest
