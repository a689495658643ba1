/*
 * Drives the shared ZQCRichMediaManager from a simulated position fix, through the place request
 * on the test server, to the notification it posts. The fixture gathers success and failure posts
 * in one list, which the tests wait on or compare as a whole. The manager, the locator and the
 * location service keep their state between uses, so the fixture resets them on both sides of a
 * test. The stored switch for showing a place outlives a manager reset, which lets one test
 * imitate a restart.
 */
#include "MediaTestSupport.h"

#include "app/services/ZQCLocator.h"
#include "app/services/ZQCRichMediaManager.h"

#include "peer/ProtobufCommands.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/controls/AlertView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Manager = ZQCRichMediaManager;

class ZQCRichMediaManagerTest : public mediatest::MediaPeerFixture {
protected:
    void SetUp() override {
        MediaPeerFixture::SetUp();
        services::LocationManager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        Manager::resetForTesting();
        // Both names feed one list in order of arrival, so comparing the whole list also shows
        // that the other outcome was not posted.
        for (const char* name : {Manager::kSuccessNotification, Manager::kFailNotification})
            tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const base::Notification&) { posts_.push_back(name); }));
    }
    void TearDown() override {
        // The observers capture this fixture, so their tokens are let go before the resets below
        // can cause more posts.
        tokens_.clear();
        Manager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
        MediaPeerFixture::TearDown();
    }

    // Gives one string per entry with "*" before the checked one, so a single comparison covers
    // order, names and mark. An entry without a name becomes an empty string.
    std::vector<std::string> listNames() const {
        std::vector<std::string> names;
        for (const auto& entry : manager()->positionInfoArray())
            names.push_back((entry->isChecked ? "*" : "") + entry->name.value_or(""));
        return names;
    }
    static const std::shared_ptr<Manager>& manager() { return Manager::sharedInstance(); }
    // Locates at a fixed place and waits for the place list.
    void locateAndLoad() {
        // A post left from an earlier step would end the wait below at once.
        posts_.clear();
        manager()->autoLocate();
        services::LocationManager::simulateFix(30.25, 120.16, 10);
        // Either outcome ends the wait, so the caller checks which one came. A failed ASSERT
        // leaves just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(runUntil([&] { return !posts_.empty(); }));
    }

    mediatest::ScopedToasts toasts_;
    std::vector<std::string> posts_;
    std::vector<std::shared_ptr<base::ObserverToken>> tokens_;
};

TEST_F(ZQCRichMediaManagerTest, AFixLoadsThePlacesAndMarksTheFirst) {
    ASSERT_NO_FATAL_FAILURE(locateAndLoad());
    EXPECT_EQ(posts_, std::vector<std::string>{Manager::kSuccessNotification});
    // The entry for "no place" stays at index 0, so the mark falls on index 1, the first place the
    // server returned.
    EXPECT_EQ(listNames(), (std::vector<std::string>{"不显示位置", "*湖畔书店", "中心广场"}));
    EXPECT_TRUE(manager()->isLocated());
    EXPECT_EQ(manager()->currentLocationItem()->name, "湖畔书店");
    EXPECT_EQ(manager()->currentLocationItem()->sn, "sn-1");
    EXPECT_EQ(MXPConfig(Manager::kConfigNameSpace).stringForKey(Manager::kShowLocationKey), "1");
    const auto sent = server_.requestsTo(peer::MediaUploads::kPlacesPath);
    ASSERT_EQ(sent.size(), 1u);
    const auto decoded = peer::ProtobufCommands::decode(sent[0]);
    ASSERT_TRUE(decoded) << "command 303017 over HTTP";
    EXPECT_EQ(decoded->cmd, 303017);
    // Copied into a map for lookup by name; a missing parameter then reads as an empty string and
    // fails the comparison.
    std::map<std::string, std::string> fields(decoded->signedParams.begin(), decoded->signedParams.end());
    // Coordinates travel as text with six decimals: 30.25 becomes "30.250000".
    EXPECT_EQ(fields["lat"], "30.250000");
    EXPECT_EQ(fields["lng"], "120.160000");

    // A second composer soon after reuses the fix.
    posts_.clear();
    // The post is checked without turning the run loop, so the answer must come inside this call,
    // and the locator must not have been switched on for it.
    manager()->autoLocate();
    EXPECT_EQ(posts_, std::vector<std::string>{Manager::kSuccessNotification});
    EXPECT_FALSE(ZQCLocator::sharedInstance()->locatorOn());
}

// Once the user chose "no place", nothing about the position leaves the
// device, and nothing is attached to posts.
TEST_F(ZQCRichMediaManagerTest, WithTheSwitchOffNoPositionIsSent) {
    ASSERT_NO_FATAL_FAILURE(locateAndLoad());
    // The front entry is "no place"; choosing it moves the mark and stores "0", while the loaded
    // places stay in the list.
    manager()->updateLocationInfo(manager()->positionInfoArray().front());
    EXPECT_FALSE(manager()->isLocated());
    EXPECT_EQ(MXPConfig(Manager::kConfigNameSpace).stringForKey(Manager::kShowLocationKey), "0");
    EXPECT_EQ(listNames(), (std::vector<std::string>{"*不显示位置", "湖畔书店", "中心广场"}));

    // As after a restart: the stored place comes back, but no list is loaded.
    Manager::resetForTesting();
    // Drops the request made by the first load, so the check for no requests covers the time after
    // the reset alone.
    server_.clearRecords();
    posts_.clear();
    manager()->autoLocate();
    // Running until idle, rather than until the first post, also gives a late request or second
    // post the chance to show up.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(posts_, std::vector<std::string>{Manager::kFailNotification});
    EXPECT_FALSE(manager()->isLocated());
    EXPECT_EQ(manager()->currentLocationItem()->lat, "30.250000");
    EXPECT_EQ(listNames(), std::vector<std::string>{"*不显示位置"});
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_FALSE(ZQCLocator::sharedInstance()->locatorOn());
}

// A fix whose places cannot be loaded marks "no place": the post carries no
// place, as the list shows.
TEST_F(ZQCRichMediaManagerTest, AFailedPlaceLoadAttachesNothing) {
    // Scripted before locating, because the place request follows from the fix inside the helper.
    server_.script(peer::MediaUploads::kPlacesPath, peer::ScriptedReply::reply(peer::Response::text("", 502)));
    ASSERT_NO_FATAL_FAILURE(locateAndLoad());
    EXPECT_EQ(posts_, std::vector<std::string>{Manager::kFailNotification});
    EXPECT_EQ(listNames(), std::vector<std::string>{"*不显示位置"});
    EXPECT_FALSE(manager()->isLocated());
}

TEST_F(ZQCRichMediaManagerTest, UnavailableLocationFailsAndIsExplained) {
    services::LocationManager::setServicesEnabled(false);
    manager()->autoLocate();
    EXPECT_EQ(posts_, std::vector<std::string>{Manager::kFailNotification});
    // Locating with services off fails quietly; the explanation appears when checkLocationStatus
    // is called.
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    manager()->checkLocationStatus();
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "定位服务已关闭，请在开启后重试");
    // Closes the alert so that it does not stay among the visible ones after this test.
    alerts[0]->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ZQCRichMediaManagerTest, AnInaccurateFixWarnsAndFails) {
    manager()->autoLocate();
    // Same place as in the helper, but with -1 instead of 10 as the last argument, which makes the
    // manager refuse the fix before it asks for places.
    services::LocationManager::simulateFix(30.25, 120.16, -1);
    ASSERT_TRUE(runUntil([&] { return !posts_.empty(); }));
    EXPECT_EQ(posts_, std::vector<std::string>{Manager::kFailNotification});
    EXPECT_FALSE(manager()->isLocated());
    ASSERT_FALSE(toasts_.shown().empty());
    // rfind with start position 0 can match at the very beginning alone, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(toasts_.shown().back().rfind("attention:请到手机系统的[设置]", 0), 0u);
    EXPECT_TRUE(server_.requests().empty());
}

} // namespace
