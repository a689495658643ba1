/*
 * Checks the table that ties message commands to screens and queries: what a command carries,
 * whether a task is registered for it, and what running it does to a navigation stack. The fixture
 * rebuilds the shared message manager around each test, so a test can send a request without setup
 * of its own. The tests go from the static table, through commands sent as messages that wrap a
 * config object, to the build operations that make those config objects.
 */
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/messageconfig/ZQCPbAppendContentMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/messageconfig/ZQCScreenCommands.h"
#include "app/messageconfig/ZQCSquareMessageDataConfig.h"
#include "app/shell/ZQCStartup.h"
#include "app/uifoundation/ZQCPersonSearchMessageDataConfig.h"

#include "mxp/core/MXPLog.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/base/ClassInfo.h"
#include "platform/ui/application/NavigationController.h"

#include <gtest/gtest.h>

#include <set>

namespace {

MXPMessageManager& screenBus() {
    return *MXPMessageManager::sharedInstance();
}

// Starts from the program's registrations, which other tests may have
// replaced, and leaves them as the program makes them.
class ScreenCommandsTest : public ::testing::Test {
protected:
    ScreenCommandsTest() { restore(); }
    ~ScreenCommandsTest() override {
        // The handler goes first: the log test installs one that refers to a vector local to its
        // body, and that vector is gone by the time the fixture is destroyed.
        MXPSetLogHandlerForTesting({});
        restore();
    }
    static void restore() {
        // Reset must come before registration; the other way round it would throw away what was
        // just registered.
        screenBus().resetForTesting();
        ZQCStartup::registerAreas();
    }
};

TEST_F(ScreenCommandsTest, EveryCommandNamesARegisteredParameterClassAndHasATask) {
    const auto* base = base::ClassRegistry::find("ZQCBaseMessageDataConfig");
    ASSERT_NE(base, nullptr);
    std::set<int64_t> seen;
    for (const auto& command : ZQCScreenCommands::commands()) {
        SCOPED_TRACE(command.cmd);
        // insert reports false for a number already in the set, so a duplicate row fails here
        // while the loop carries on with the remaining rows.
        EXPECT_TRUE(seen.insert(command.cmd).second) << "listed twice";
        // Opening commands and queries have separate number ranges. A command such as 3000500
        // would fall in neither and fail.
        const bool opens = command.cmd >= 3000001 && command.cmd <= 3000041;
        const bool asks = command.cmd >= 3001001 && command.cmd <= 3001015;
        EXPECT_TRUE(opens || asks);
        // Queries carry plain base objects.
        if (asks) {
            EXPECT_EQ(command.parameterClass, "ZQCBaseMessageDataConfig");
        }
        const auto* cls = base::ClassRegistry::find(command.parameterClass);
        // Ends the test on an unknown class name, because the next check dereferences the pointer.
        ASSERT_NE(cls, nullptr) << command.parameterClass << " is not registered";
        EXPECT_TRUE(cls->isSubclassOf(*base));
        EXPECT_NE(screenBus().getTaskByCmd(command.cmd), nullptr);
    }
    // 3000032 lies inside the range of opening commands but has no row, so the lookup has to
    // answer null.
    EXPECT_EQ(ZQCScreenCommands::find(3000032), nullptr);
}

TEST_F(ScreenCommandsTest, EachParameterClassOpensWithItsOwnCommand) {
    struct Case {
        int64_t cmd;
        const base::ClassInfo& cls;
    };
    const Case cases[] = {
        {ZQCFrsMessageDataConfig::kOpenCommand, ZQCFrsMessageDataConfig::staticClassInfo()},
        {ZQCPbMessageDataConfig::kOpenCommand, ZQCPbMessageDataConfig::staticClassInfo()},
        {ZQCPersonalMessageDataConfig::kOpenCommand, ZQCPersonalMessageDataConfig::staticClassInfo()},
        {ZQCPersonSearchMessageDataConfig::kOpenCommand, ZQCPersonSearchMessageDataConfig::staticClassInfo()},
        {ZQCPbAppendContentMessageDataConfig::kOpenCommand, ZQCPbAppendContentMessageDataConfig::staticClassInfo()},
    };
    for (const auto& c : cases) {
        // The row is found by the constant of the class and then compared by class name, so a
        // change to only one of the two shows up here.
        const auto* row = ZQCScreenCommands::find(c.cmd);
        ASSERT_NE(row, nullptr) << c.cmd;
        EXPECT_EQ(row->parameterClass, c.cls.name());
    }
}

TEST_F(ScreenCommandsTest, ACommandOfAScreenNotBuiltOpensNothingAndSaysSoInTheLog) {
    std::vector<MXPLogRecord> records;
    MXPSetLogHandlerForTesting([&records](const MXPLogRecord& record) { records.push_back(record); });
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    auto config = ZQCBaseMessageDataConfig::buildWithNavigationController(navigation);
    // Capture starts just before the command runs, so the exact comparison below sees only what
    // this command prints.
    testing::internal::CaptureStderr();
    auto answer = screenBus().runTask(std::make_shared<MXPCustomRequestMessage>(3000003, base::Value(config)));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, nullptr);
    // The one controller left is the root passed to create; a pushed screen would make it two.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Expected, not a fault: information, one plain line naming the screen.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, kMXPLogLevelInfo);
    EXPECT_EQ(logged,
              "INFO the screen ZQCForumSquareViewController is not built yet; nothing opens (command 3000003)\n");
}

TEST_F(ScreenCommandsTest, TheForumPageCommandPushesTheForumPage) {
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    auto config = ZQCFrsMessageDataConfig::buildWithNavigationController(navigation, "abc", std::nullopt, true);
    screenBus().runTask(
        std::make_shared<MXPCustomRequestMessage>(ZQCFrsMessageDataConfig::kOpenCommand, base::Value(config)));
    // The cast gives null for a screen of another class, so the assertion checks the kind of page
    // before its name is read.
    auto page = std::dynamic_pointer_cast<ZQCBaOrgViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->forumName(), "abc");
}

TEST_F(ScreenCommandsTest, BuildOperationsFollowTheirClassAndPassNothingThrough) {
    auto navigation = ui::NavigationController::create();
    // The inherited build makes a base object; the forum square has its own.
    auto inherited = ZQCFrsMessageDataConfig::buildWithNavigationController(navigation);
    // Comparing addresses demands exactly the base class; an object of a subclass would fail.
    EXPECT_EQ(&inherited->classInfo(), &ZQCBaseMessageDataConfig::staticClassInfo());
    auto square = ZQCSquareMessageDataConfig::buildWithNavigationController(navigation);
    EXPECT_EQ(&square->classInfo(), &ZQCSquareMessageDataConfig::staticClassInfo());
    EXPECT_TRUE(square->pushAnimated);
    EXPECT_EQ(square->navigationController.lock(), navigation);

    auto plain = ZQCPbMessageDataConfig::buildWithNavigationController(navigation, "5", std::nullopt);
    EXPECT_EQ(plain->pbConfig.pbViewMode, 1);
    EXPECT_FALSE(plain->pbConfig.stType);
    EXPECT_FALSE(plain->pbConfig.isFrsGoin);
    // The options go in by pointer, but the config must keep its own copy of the values: stType is
    // changed after building and the config still has to say "frs".
    PBConfig options = clonePBDefaultConfig();
    options.stType = "frs";
    options.isHotGoin = true;
    auto opened = ZQCPbMessageDataConfig::buildWithNavigationController(navigation, std::nullopt, "9", &options);
    options.stType = "changed later";
    EXPECT_EQ(opened->pbConfig.stType, "frs");
    EXPECT_TRUE(opened->pbConfig.isHotGoin);
    EXPECT_FALSE(opened->themeID);

    // The dictionary is shared: keys added after building reach the task.
    auto info = base::Dictionary::create();
    auto query = ZQCBaseMessageDataConfig::buildWithDataInfo(info);
    info->set("fatherViewController", base::Value("x"));
    EXPECT_TRUE(query->dataInfo->contains("fatherViewController"));
    // The config holds its navigation controller weakly, and built from a dictionary alone it has
    // none.
    EXPECT_TRUE(query->navigationController.expired());
}

} // namespace
