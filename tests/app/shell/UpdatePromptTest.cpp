/*
 * Checks what the update prompts open outside the application. A test posts the ordinary or the
 * forced notification with its texts and perhaps an address, presses a button of the alert that
 * follows and reads the list of addresses the application opened. The store page is read from the
 * shared server configuration, so it has to be set before the prompt is posted. The forced prompt
 * is also checked for its effect on the sync settings.
 */
#include "app/shell/ShellTestSupport.h"

#include "app/settings/SyncData.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/AlertView.h"

#include <gtest/gtest.h>

namespace {

// The update prompts open a download address outside only after the user
// confirms, only over https, falling back to the configured store page.
class UpdatePromptTest : public zqtest::ShellTest {
protected:
    UpdatePromptTest() { ui::Application::shared().resetForTesting(); }
    // The configuration and the application are shared by the whole process; both are put back so
    // that no store page or opened address reaches another test.
    ~UpdatePromptTest() override {
        ZQCServerConfig::setCurrent(base::Value());
        ui::Application::shared().resetForTesting();
    }

    // Posts the prompt, then presses `button` of the alert it shows; answers
    // what was opened outside.
    std::vector<std::string> prompt(const char* name, const char* address, long button) {
        // Both texts are given each time, so one dictionary serves either notification. A null
        // address leaves its key out altogether instead of storing an empty text.
        auto info = base::Dictionary::create({{"updateMsg", "更好用了"}, {"forceUpdateMsg", "必须更新"}});
        if (address)
            info->set("vers_url_new", address);
        base::NotificationCenter::defaultCenter().post(name, nullptr, info);
        time_.runUntilIdle();
        auto alerts = ui::AlertView::visibleAlerts();
        // An ASSERT cannot be used in a function that returns a value, so the count is only
        // expected here and the empty case is guarded separately before back() is called.
        EXPECT_EQ(alerts.size(), 1u);
        if (!alerts.empty())
            alerts.back()->tapButton(button);
        // Gives an opening that follows the press a little later the time to happen before the
        // addresses are read.
        time_.advance(1);
        std::vector<std::string> opened;
        for (const auto& url : ui::Application::shared().openedURLs())
            opened.push_back(url.absoluteString());
        return opened;
    }
};

TEST_F(UpdatePromptTest, OnlyConfirmedHttpsAddressesOpen) {
    struct Case {
        const char* name;
        const char* notification;
        const char* address;
        const char* storePage;
        // For the ordinary prompt 1 confirms and 0 puts it off. The forced prompt has a single
        // button, so there 0 confirms.
        long button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"confirmed https",
         kZQCUpdateNoticeNotification,
         "https://dl.example.com/zequa",
         nullptr,
         1,
         {"https://dl.example.com/zequa"}},
        {"put off", kZQCUpdateNoticeNotification, "https://dl.example.com/zequa", nullptr, 0, {}},
        {"plain http falls back to the store page",
         kZQCUpdateNoticeNotification,
         "http://dl.example.com/zequa",
         "https://store.example.com/zequa",
         1,
         {"https://store.example.com/zequa"}},
        {"another application's scheme opens nothing",
         kZQCUpdateNoticeNotification,
         "otherapp://install",
         nullptr,
         1,
         {}},
        {"no address: the store page",
         kZQCUpdateNoticeNotification,
         nullptr,
         "https://store.example.com/zequa",
         1,
         {"https://store.example.com/zequa"}},
        {"forced, its one button",
         kZQCForceUpdateNotification,
         "https://dl.example.com/zequa",
         nullptr,
         0,
         {"https://dl.example.com/zequa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened addresses pile up in the shared application. Without this the "put off" case,
        // which expects none, would still see the address of the case before it.
        ui::Application::shared().resetForTesting();
        auto settings = base::Dictionary::create();
        if (c.storePage)
            settings->set(ZQCTabBarController::kStorePageKey, c.storePage);
        ZQCServerConfig::setCurrent(base::Value(settings));
        EXPECT_EQ(prompt(c.notification, c.address, c.button), c.opened);
    }
}

TEST_F(UpdatePromptTest, ForcedUpdateSwitchesTheForcingOff) {
    // The test keeps its own pointer to the data it installs, so it can read the flag after the
    // prompt has changed it.
    auto data = std::make_shared<SyncData>();
    data->needForceUpdate = true;
    ZQCSyncSettings::getInstance()->syncData = data;
    prompt(kZQCForceUpdateNotification, "https://dl.example.com/zequa", 0);
    EXPECT_FALSE(data->needForceUpdate);
}

} // namespace
