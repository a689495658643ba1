// The program's start-up root, run as the program runs it: each run is a
// child process of a test that never registered anything itself, so what the
// child finds registered is what the start-up root did.
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCUserItem.h"
#include "app/request/ZQCBaseModel.h"
#include "app/request/ZQCMessageChannel.h"
#include "app/request/ZQCToastPresenter.h"
#include "app/shell/ZQCStartup.h"
#include "app/uifoundation/ZQCPersonSearchMessageDataConfig.h"
#include "app/utils/ZQCAppVersion.h"
#include "mxp/message/MXPMessageManager.h"
#include "paqi/common/PAQISettings.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/support/AppTestHome.h"
#include "app/widgets/ZQCHUDToastPresenter.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "platform/base/AppHome.h"
#include "platform/base/ClassInfo.h"
#include "platform/services/NamedPasteboards.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/application/Application.h"
#include "support/TestFiles.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace {

// The first test looks for this app key again in the passport library's settings, and the
// pasteboard test adds one more entry to the same dictionary.
base::Value serverSettings() {
    return base::Value(
        base::Dictionary::create({{"forumServer", "https://forum.example.com"}, {"passportAppKey", "startup-key"}}));
}

// A model whose cache holds the logged-in user, as the personal page's does.
class ProfileCacheModel final : public ZQCBaseModel {
public:
    // The fixed name lets a model made in one run find the cache that another model object wrote
    // in an earlier run.
    std::optional<std::string> getMXPCacheName() const override { return "ZQCStartupTestProfile"; }
};

// Ends a child run: 0 when `ok`, else 1 after saying what was wrong.
[[noreturn]] void endRun(bool ok, const char* what) {
    // `what` is read only on failure, so a run that has already passed can give an empty string.
    if (!ok)
        std::fprintf(stderr, "%s\n", what);
    // _Exit does not flush stdio buffers, so the message is pushed out first.
    std::fflush(stderr);
    // Leaves without running destructors or atexit handlers: the fixture is torn down by the
    // parent, which still needs it after the child has ended.
    std::_Exit(ok ? 0 : 1);
}

// Each test gets its own clock and home, and the child runs inside one test share that home. time_
// is declared first, so it is there before home_ is built and until home_ is gone.
class StartupTest : public ::testing::Test {
protected:
    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
};

// The checks run in the child, which ends in abort() once they pass. A failed check exits with
// status 1 instead, and KilledBySignal(SIGABRT) does not accept that, so one expectation covers
// both the registrations and the crash.
TEST_F(StartupTest, TheProgramRegistersEveryAreaAndItsLaunchStartsTheCrashReporter) {
    // These two lookups must come up empty in the parent. If something were registered here
    // already, the child could find it without the start-up root having done anything, and the
    // same lookups there would prove nothing.
    ASSERT_EQ(base::ClassRegistry::find("ZQCUserItem"), nullptr) << "the test itself must register nothing";
    ASSERT_FALSE(ZQCIDLTransformFactory::createIDLTransFormWith(302001));
    // The order matters: the process start is stamped before start() makes the delegate, and the
    // delegate is launched before the abort, because the launch is what switches on the reporter
    // that has to catch it.
    EXPECT_EXIT(
        {
            ZQCStartup::stampProcessStart();
            if (!(ZQCPerfLaunchLogData::sharedInstance()->zqcAppStartTime > 0))
                endRun(false, "the process start is not stamped");
            auto delegate = ZQCStartup::start(serverSettings());
            if (!std::dynamic_pointer_cast<ZQClientAppDelegate>(delegate))
                endRun(false, "no application delegate");
            // The delegate's launch switches the crash reporter on.
            if (!ui::Application::shared().launch(delegate))
                endRun(false, "the application did not launch");
            if (!base::ClassRegistry::find("ZQCUserItem") || !base::ClassRegistry::find("ZQCPBListItem"))
                endRun(false, "item classes not registered");
            if (!dynamic_cast<ZQCHUDToastPresenter*>(&ZQCToastPresenter::current()))
                endRun(false, "the HUD does not present the models' feedback");
            if (!dynamic_cast<ZQCMessageCenter*>(&ZQCMessageChannel::current()))
                endRun(false, "the message centre is not the models' channel");
            if (!ZQCIDLTransformFactory::createIDLTransFormWith(302001))
                endRun(false, "the thread page command has no transform");
            if (!MXPMessageManager::sharedInstance()->getTaskByCmd(ZQCPersonSearchMessageDataConfig::kOpenCommand))
                endRun(false, "the screens' bus commands are not registered");
            if (PAQISettings::string(PAQISettings::kAppKeyKey) != "startup-key" ||
                PAQISettings::application().shortVersion != kZQCAppVersion)
                endRun(false, "the passport library has not its settings");
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // Checked in the parent after the child has died, so the report must have reached the disk
    // during the crash. EXPECT_EXIT does not stop the test, so this line runs even when the child
    // failed earlier.
    EXPECT_TRUE(services::CrashReporter::hasPendingReport(services::CrashReporter::defaultReportFolder()));
}

// Each EXPECT_EXIT has a child of its own and nothing passes between them in memory, so the second
// can know the user only from what the first left in the home.
TEST_F(StartupTest, AnArchivedModelCacheWrittenInOneRunReadsBackInTheNext) {
    // The virtual clock is run until idle before endRun, because _Exit would drop work that is
    // still queued.
    EXPECT_EXIT(
        {
            ZQCStartup::start(serverSettings());
            auto user = std::make_shared<ZQCUserItem>();
            user->uID = "42";
            user->uName = "小明";
            ProfileCacheModel().setCacheItems(base::Value(user), "profile");
            time_.runUntilIdle();
            endRun(true, "");
        },
        ::testing::ExitedWithCode(0), "");
    // start() is called again because the parent registered nothing and the first child's
    // registrations ended with it. `cached` is tested before its fields, so a missing or
    // differently typed entry fails with the message rather than a null access.
    EXPECT_EXIT(
        {
            ZQCStartup::start(serverSettings());
            const base::Value stored = ProfileCacheModel().getItemsFromCache("profile");
            auto cached = stored.objectAs<ZQCUserItem>();
            endRun(cached && cached->uID == "42" && cached->uName == "小明", "the cached profile did not read back");
        },
        ::testing::ExitedWithCode(0), "");
}

// One child starts the program twice: first without the setting, to check the default folder, then
// with pasteboardFolder set, to check that a new board goes there.
TEST_F(StartupTest, TheSharedPasteboardsLieOutsideTheAppHomeUnlessASettingMovesThem) {
    // Made in the parent, so it outlives the child and is empty when the child begins. One created
    // board must therefore give a count of exactly 1; 0 would mean that it was written somewhere
    // else.
    zqtest::TempFolder moved;
    EXPECT_EXIT(
        {
            ZQCStartup::start(serverSettings());
            // The maker's applications meet in the user's data folder, not in
            // this application's home.
            const auto folder = services::NamedPasteboards::defaultFolder();
            if (folder != base::AppHome::userDataFolder().value() / "nuvex" / "Pasteboards")
                endRun(false, "the boards are not in the user's data folder");
            if (folder.string().starts_with(base::AppHome::current()->root().string()))
                endRun(false, "the boards are inside the app home");
            auto settings = serverSettings();
            settings.dictionary()->set("pasteboardFolder", moved.path().string());
            ZQCStartup::start(settings);
            if (!services::NamedPasteboards::shared()->create("org.example.board").ok())
                endRun(false, "no board was made");
            endRun(std::distance(std::filesystem::directory_iterator(moved.path()), {}) == 1,
                   "the board is not in the folder the setting names");
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
