#include "mxp/plugin/MXPPluginManager.h"

#include "mxp/plugin/MXPExtensionPoint.h"
#include "mxp/plugin/MXPPlugin.h"
#include "mxp/plugin/MXPPluginExtension.h"
#include "mxp/plugin/MXPPluginTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zqtest::PluginTest;
using zqtest::PluginTestHello;
using Strings = std::vector<std::string>;

constexpr const char* kGreeterPoint = R"([{"name": "greeting", "protocolname": "PluginTestGreeter"},
                                         {"name": "farewell", "protocolname": "PluginTestMissingProtocol"}])";

std::vector<std::string> classNames(const std::vector<std::shared_ptr<MXPPluginExtension>>& extensions) {
    std::vector<std::string> names;
    for (const auto& extension : extensions)
        names.push_back(extension->extentionInstanceClassName());
    return names;
}

TEST_F(PluginTest, LinksEachPluginsExtensionsToTheirPointsInDeclarationOrder) {
    declare(kGreeterPoint, R"([{"name": "hello", "version": "1.2", "requires": ["base"], "extensions": [
                                  {"extensionpointname": "greeting", "classname": "PluginTestHello", "priority": 3},
                                  {"extensionpointname": "nowhere", "classname": "PluginTestLost", "priority": "7"},
                                  {"extensionpointname": "greeting", "classname": "PluginTestStranger"}]},
                               {"name": "base", "version": "1.0", "requires": []}])");
    auto manager = load();

    auto hello = manager->getPlugin("hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->version(), "1.2");
    EXPECT_EQ(hello->getRequirePluginsName(), Strings{"base"});
    EXPECT_EQ(hello->library(), nullptr);
    EXPECT_EQ(classNames(hello->getExtensions()), (Strings{"PluginTestHello", "PluginTestLost", "PluginTestStranger"}));

    auto greeting = manager->getExtensionPoint("greeting");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->extentionProtocolName(), "PluginTestGreeter");
    EXPECT_EQ(classNames(greeting->getExtensions()), (Strings{"PluginTestHello", "PluginTestStranger"}));

    auto extensions = hello->getExtensions();
    EXPECT_EQ(extensions[0]->priority(), 3);
    EXPECT_EQ(extensions[0]->extensionPoint(), greeting);
    EXPECT_EQ(extensions[0]->plugin(), hello);
    EXPECT_EQ(extensions[1]->priority(), 7);
    EXPECT_EQ(extensions[1]->extensionPoint(), nullptr) << "kept without its unknown point";
    EXPECT_EQ(extensions[2]->priority(), 0);

    EXPECT_EQ(manager->getAllPlugins().size(), 2u);
    EXPECT_EQ(manager->getAllExtensions().size(), 2u);
    EXPECT_EQ(manager->getPlugin("absent"), nullptr);
    EXPECT_EQ(manager->getExtensionPoint("absent"), nullptr);
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(MXPPluginManager::shareInstance(), manager) << "loaded once";
}

TEST_F(PluginTest, MissingRequirementsAreReportedOneLineEach) {
    struct Case {
        const char* name;
        const char* plugins;
        Strings warnings;
    };
    const Case kCases[] = {
        {"all declared", R"([{"name": "a", "requires": ["b"]}, {"name": "b", "requires": []}])", {}},
        {"one missing",
         R"([{"name": "a", "requires": ["b", "z"]}, {"name": "b"}])",
         {"plugin a requires plugin z is not exist"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MXPPluginManager::resetForTesting();
        warnings_.clear();
        declare("[]", c.plugins);
        auto manager = load();
        EXPECT_EQ(warnings_, c.warnings);
        EXPECT_EQ(manager->getAllPlugins().size(), 2u) << "nothing is unloaded";
    }
}

TEST_F(PluginTest, MissingOrDamagedDeclarationsLeaveWhatCouldBeRead) {
    struct Case {
        const char* name;
        const char* points; // null: no file
        const char* plugins;
        size_t pointCount;
        size_t pluginCount;
        Strings warnings;
    };
    const Case kCases[] = {
        {"no plug-ins file", kGreeterPoint, nullptr, 2, 0, {"load Plugins plist failed"}},
        {"no files", nullptr, nullptr, 0, 0, {"load ExtensionsPoints plist failed", "load Plugins plist failed"}},
        {"not arrays",
         R"({"name": "x"})",
         "[",
         0,
         0,
         {"load ExtensionsPoints plist failed", "load Plugins plist failed"}},
        {"entries without a name are skipped",
         R"([{"protocolname": "P"}, "text", {"name": "p"}])",
         R"([{"version": "1"}, {"name": 5}, {"name": "ok", "extensions": ["text"]}])",
         1,
         1,
         {"extension point declaration without a name skipped", "extension point declaration without a name skipped",
          "plug-in declaration without a name skipped", "plug-in declaration without a name skipped",
          "plugin ok declares an extension that is not a dictionary"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MXPPluginManager::resetForTesting();
        warnings_.clear();
        std::filesystem::remove_all(install_);
        std::filesystem::create_directories(install_);
        if (c.points)
            zqtest::writeFile(install_ / "ExtensionPoints.json", c.points);
        if (c.plugins)
            zqtest::writeFile(install_ / "Plugins.json", c.plugins);
        auto manager = load();
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->getAllExtensions().size(), c.pointCount);
        EXPECT_EQ(manager->getAllPlugins().size(), c.pluginCount);
        EXPECT_EQ(warnings_, c.warnings);
    }
}

TEST_F(PluginTest, WithoutAnInstallFolderNothingIsRead) {
    auto manager = MXPPluginManager::shareInstance();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->getAllExtensions().empty());
    EXPECT_TRUE(manager->getAllPlugins().empty());
    EXPECT_EQ(warnings_, (Strings{"load ExtensionsPoints plist failed", "load Plugins plist failed"}));
}

TEST_F(PluginTest, PluginDeclaredAgainReplacesTheEarlierAndItsExtensions) {
    declare(kGreeterPoint, R"([
        {"name": "hello", "version": "1", "extensions": [{"extensionpointname": "greeting", "classname": "Old"}]},
        {"name": "hello", "version": "2", "extensions": [{"extensionpointname": "greeting", "classname": "New"}]}])");
    auto manager = load();
    EXPECT_EQ(manager->getPlugin("hello")->version(), "2");
    EXPECT_EQ(classNames(manager->getExtensionPoint("greeting")->getExtensions()), Strings{"New"});
}

TEST_F(PluginTest, ExtensionPointAddsAndRemovesExtensions) {
    auto point = std::make_shared<MXPExtensionPoint>(base::Dictionary::create({{"name", "p"}}));
    auto first = std::make_shared<MXPPluginExtension>(base::Dictionary::create({{"classname", "A"}}), point,
                                                      std::weak_ptr<MXPPlugin>());
    auto second = std::make_shared<MXPPluginExtension>(base::Dictionary::create({{"classname", "B"}}), point,
                                                       std::weak_ptr<MXPPlugin>());
    point->addExtension(first);
    point->addExtension(second);
    point->removeExtension(first);
    EXPECT_EQ(classNames(point->getExtensions()), Strings{"B"});
}

} // namespace
