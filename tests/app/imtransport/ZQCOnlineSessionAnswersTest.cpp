// What the online session does with the answers and pushes it is handed:
// the pull, the contacts and the deferred online information after an
// online answer, the online information's gift and game centre rules, the
// push notices, and the device description of its online request. On
// virtual time over the stand-in socket.
#include "IMQueueFixture.h"
#include "IMSessionSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMCommonModel.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Clock.h"
#include "platform/base/Error.h"
#include "platform/base/Json.h"
#include "platform/ui/application/Application.h"

#include "app/support/AppTestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using imtest::answer;
using imtest::fieldText;
using imtest::login;

class ZQCOnlineSessionAnswersTest : public imtest::IMQueueFixture {
protected:
    // The base fixture goes first, since the socket and the virtual time come from it. The links
    // are installed after the session's reset, the same order the case loop below follows.
    void SetUp() override {
        IMQueueFixture::SetUp();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        session().resetForTesting();
        ZQCIMMessageManager::Links links;
        // The links capture the fixture while the session outlives it, so they may be called only
        // as long as this test's object exists; TearDown resets the session before that ends.
        links.pullMsgData = [this](const std::shared_ptr<ZQCIMBaseMessageItem>& item, int32_t type) {
            pulls_.emplace_back(item, type);
        };
        links.syncSettings = [this] {
            ++syncs_;
        };
        // Reads token_ at the time of the call, so a test can set the token after SetUp and still
        // see it in the request.
        links.apnsToken = [this] {
            return token_;
        };
        session().installLinks(std::move(links));
    }
    // The monitor is reset here because tests turn it on through switchMonitorOn; left on, it
    // would add a network to the next test's device description. The base fixture goes last, after
    // everything that uses it.
    void TearDown() override {
        ZQCIMReliabilityMonitorManager::sharedInstance()->resetForTesting();
        session().resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        IMQueueFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }
    // An error of 0 is a success; any other code makes a failed answer. Each call makes its own
    // item, so a test can recognise the answer by the item's pointer.
    static std::shared_ptr<ZQCMessageData> onlineAnswer(int64_t error = 0) {
        return answer(ZQCIMManager::kOnlineCommand, std::make_shared<ZQCIMOnlineIDL>(), error);
    }
    // The data of every request written for `cmd`, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sentOf(uint32_t cmd) const {
        // Looks at everything in the socket's list, so counts add up over a test unless the test
        // clears `sent` itself. Only packets whose header matches have their body read.
        std::vector<std::shared_ptr<base::Dictionary>> found;
        for (size_t i = 0; i < socket_->sent.size(); ++i)
            if (socket_->header(i).cmd == cmd)
                found.push_back(imtest::requestData(socket_->sent[i]));
        return found;
    }
    // The reliability monitor on, on network `net` (1 Wi-Fi, 2 mobile).
    static void switchMonitorOn(int32_t net) {
        // The monitor is turned on first and then told the network. The network given here shows
        // up as "net" in the device description, so 2 is expected there as "2".
        auto& monitor = *ZQCIMReliabilityMonitorManager::sharedInstance();
        monitor.resetMonitorStatus(zqtest::dict({{"is_on", "1"}}));
        monitor.internetAccessChanged(net);
    }
    // Both steps are needed: moving the clock makes deferred work due, and running until idle lets
    // the requests it sends reach the socket.
    void advance(double seconds) {
        time_.advance(seconds);
        time_.runUntilIdle();
    }

    zqtest::AppTestHome appHome_;
    std::vector<std::pair<std::shared_ptr<ZQCIMBaseMessageItem>, int32_t>> pulls_;
    int syncs_ = 0;
    // Empty means the app has no push token; only the test of the device description fills it.
    std::optional<std::string> token_;
};

TEST_F(ZQCOnlineSessionAnswersTest, AnOnlineAnswerPullsAndALoggedInUserAlsoFetchesContactsAndLaterTheOnlineInfo) {
    struct Case {
        const char* name;
        bool loggedIn;
        int64_t error;
        bool online;
        size_t pulls;
        size_t contacts;
        size_t onlineInfos;
    };
    // The pull needs only a successful answer, while the contacts and the online information also
    // need a login. The failed row is logged in, so its zeros come from the error alone.
    const Case cases[] = {
        {"visitor", false, 0, true, 1, 0, 0},
        {"logged in", true, 0, true, 1, 1, 1},
        {"failed", true, 3160008, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new home and a reset session, so a login or a stored contacts time from
        // one row cannot decide the next.
        zqtest::AppTestHome::restart();
        session().resetForTesting();
        // Only the pull link is filled, as no row here sends a settings notice or an online
        // request.
        ZQCIMMessageManager::Links links;
        links.pullMsgData = [this](const std::shared_ptr<ZQCIMBaseMessageItem>& item, int32_t type) {
            pulls_.emplace_back(item, type);
        };
        session().installLinks(std::move(links));
        // Without these clears the second row would also count the first row's pull and find 2
        // instead of 1.
        pulls_.clear();
        socket_->sent.clear();
        if (c.loggedIn)
            login("1001");
        // Kept in a variable because the pull must be handed this answer's own item, compared by
        // pointer below.
        const auto online = onlineAnswer(c.error);
        session().handleMessage(online);
        time_.runUntilIdle();
        EXPECT_EQ(session().isOnline(), c.online);
        ASSERT_EQ(pulls_.size(), c.pulls);
        if (c.pulls > 0) {
            EXPECT_EQ(pulls_[0].first, online->rspItem);
            EXPECT_EQ(pulls_[0].second, ZQCSocketConnectionService::kPullAfterOnline);
        }
        const auto contacts = sentOf(ZQCIMCommonModel::kContactsCommand);
        ASSERT_EQ(contacts.size(), c.contacts);
        if (c.contacts > 0) {
            // Nothing has been fetched in this new home yet, so the contacts are asked for from
            // time 0.
            EXPECT_EQ(fieldText(*contacts[0], "timestamp"), "0");
        }

        // Half a second before the delay ends nothing may be sent; the remaining 0.5 lands exactly
        // on the delay, where the request is due.
        advance(ZQCIMMessageManager::kGetOnlineInfoDelay - 0.5);
        EXPECT_TRUE(sentOf(ZQCIMMessageManager::kGetOnlineInfoCommand).empty());
        advance(0.5);
        const auto infos = sentOf(ZQCIMMessageManager::kGetOnlineInfoCommand);
        ASSERT_EQ(infos.size(), c.onlineInfos);
        if (c.onlineInfos > 0) {
            // The clock has not moved since the request went out, so the present time cut to whole
            // seconds is the timestamp it must carry.
            EXPECT_EQ(fieldText(*infos[0], "timestamp"),
                      std::to_string(static_cast<long>(base::Clock::current().unixTime())));
        }
    }
}

TEST_F(ZQCOnlineSessionAnswersTest, OfTwoOnlineAnswersTheLaterFailedOneLeavesTheSessionOffline) {
    // Two online requests, answered in turn: the first succeeds, the second
    // fails; the session goes by the last.
    session().handleMessage(onlineAnswer());
    // Checked between the two answers, so that the offline state afterwards is known to come from
    // the second one and not from a first that never took effect.
    EXPECT_TRUE(session().isOnline());
    session().handleMessage(onlineAnswer(110001));
    EXPECT_FALSE(session().isOnline());
    // A failed answer of another command leaves it as it is.
    session().handleMessage(onlineAnswer());
    session().handleMessage(answer(ZQCIMMessageManager::kGetOnlineInfoCommand, nullptr, 110001));
    EXPECT_TRUE(session().isOnline());
}

TEST_F(ZQCOnlineSessionAnswersTest, OnlineInfoIsAskedForEachOnlineAnswerUntilOneSucceeds) {
    login("1001");
    session().handleMessage(onlineAnswer());
    // The second answer comes while the first one's request is still waiting. A full delay after
    // it both are due, and the count of 2 shows that the later answer neither replaces nor absorbs
    // the earlier.
    advance(2);
    session().handleMessage(onlineAnswer());
    advance(ZQCIMMessageManager::kGetOnlineInfoDelay);
    EXPECT_EQ(sentOf(ZQCIMMessageManager::kGetOnlineInfoCommand).size(), 2u);

    // A failed answer leaves it to the next online answer.
    session().handleMessage(answer(ZQCIMMessageManager::kGetOnlineInfoCommand, nullptr, 110001));
    EXPECT_FALSE(session().hasOnlineInfo());
    session().handleMessage(onlineAnswer());
    advance(ZQCIMMessageManager::kGetOnlineInfoDelay);
    // One more than before: the failure left hasOnlineInfo false, so this online answer asked
    // again and 2 became 3.
    EXPECT_EQ(sentOf(ZQCIMMessageManager::kGetOnlineInfoCommand).size(), 3u);

    // Success is what ends the asking: the online answer after this one waits out the whole delay
    // and the count stays at 3.
    session().handleMessage(
        answer(ZQCIMMessageManager::kGetOnlineInfoCommand, std::make_shared<ZQCGetOnlineInfoItem>()));
    EXPECT_TRUE(session().hasOnlineInfo());
    EXPECT_TRUE(session().isOnline());
    session().handleMessage(onlineAnswer());
    advance(ZQCIMMessageManager::kGetOnlineInfoDelay);
    EXPECT_EQ(sentOf(ZQCIMMessageManager::kGetOnlineInfoCommand).size(), 3u);

    // The goodbye's answer ends the session.
    session().handleMessage(answer(ZQCIMManager::kOfflineCommand, nullptr));
    EXPECT_FALSE(session().isOnline());
}

TEST_F(ZQCOnlineSessionAnswersTest, PushNoticesAreCountedAlwaysAndPulledOnlyWhileOnline) {
    struct Case {
        const char* name;
        bool online;
        int32_t messageType;
        const char* type;
        size_t pulls;
        int64_t pushTimes;
        int syncs;
    };
    // The count rises whether online or not, the pull follows the online state, and type "3" syncs
    // the settings in both states. The last row also has type "3", but its command is not the push
    // command, so nothing happens.
    const Case cases[] = {
        {"online", true, ZQCIMManager::kPushCommand, "0", 1, 1, 0},
        {"offline", false, ZQCIMManager::kPushCommand, "0", 0, 1, 0},
        {"settings online", true, ZQCIMManager::kPushCommand, "3", 1, 1, 1},
        {"settings offline", false, ZQCIMManager::kPushCommand, "3", 0, 1, 1},
        {"another command", true, 202001, "3", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pulls_.clear();
        syncs_ = 0;
        (void)ZQCIMTrafficCounters::take();
        // A new recorder for each row; the zero checked at the end shows that a notice is used up
        // here and not announced, even under another command.
        zqtest::NotificationRecorder posts({ZQCIMMessageManager::kPushMessageNotificationName});
        // Set directly instead of through an online answer, which would add a pull of its own to
        // the count.
        session().setOnline(c.online);
        auto notice = std::make_shared<ZQCIMNewMessageNoticeIDL>();
        notice->messageType = c.messageType;
        notice->type = c.type;
        notice->et = "1418000000";
        // dataReturnWith also takes a whole answer, as further down; the cast to the base item
        // settles which form is meant.
        session().dataReturnWith(std::shared_ptr<ZQCIMBaseMessageItem>(notice));
        ASSERT_EQ(pulls_.size(), c.pulls);
        if (c.pulls > 0) {
            EXPECT_EQ(pulls_[0].second, ZQCSocketConnectionService::kPullAfterPush);
        }
        EXPECT_EQ(ZQCIMTrafficCounters::read().pushTimes, c.pushTimes);
        EXPECT_EQ(syncs_, c.syncs);
        EXPECT_EQ(posts.count(ZQCIMMessageManager::kPushMessageNotificationName), 0u);
    }

    // While online a notice's time reaches the reliability monitor.
    switchMonitorOn(1);
    auto& monitorCounts = ZQCIMReliabilityMonitorManager::sharedInstance()->notifyNumStatManager();
    // The monitor's count adds up over the loop, so offline has to go first: 0 after it, then 1.
    // The other way round the offline pass would already read 1.
    for (bool online : {false, true}) {
        session().setOnline(online);
        auto notice = std::make_shared<ZQCIMNewMessageNoticeIDL>();
        notice->messageType = ZQCIMManager::kPushCommand;
        notice->et = "1418000000";
        session().dataReturnWith(std::shared_ptr<ZQCIMBaseMessageItem>(notice));
        EXPECT_EQ(monitorCounts.getStatTotalCount(), online ? 1u : 0u) << online;
    }

    // Any other item is announced for the unread counters.
    zqtest::NotificationRecorder posts({ZQCIMMessageManager::kPushMessageNotificationName});
    // One item on its own and one inside an answer: both forms are announced, which makes two
    // posts.
    session().dataReturnWith(std::make_shared<ZQCIMBaseMessageItem>());
    session().dataReturnWith(answer(205006, std::make_shared<ZQCIMBaseMessageItem>()));
    EXPECT_EQ(posts.count(ZQCIMMessageManager::kPushMessageNotificationName), 2u);
}

TEST_F(ZQCOnlineSessionAnswersTest, TheOnlineRequestDescribesTheDeviceAndCarriesTheTicketOnlyWhenLoggedIn) {
    token_ = "00aa11bb";
    session().sendOnlineReq();
    time_.runUntilIdle();
    // One online request at a time: the first is answered before the next.
    ASSERT_EQ(socket_->sent.size(), 1u);
    // The reply repeats the sequence number of the request it answers; its body is empty and in
    // the clear.
    receive(imtest::serverPacket(ZQCIMManager::kOnlineCommand, socket_->header(0).sequence, "", false));
    // The login and the monitor come between the two requests, so the first shows a visitor
    // without a network and the second a user with one.
    login("1001");
    switchMonitorOn(2);
    // Fixed before the second request, which is expected to report "0" unread messages.
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    session().sendOnlineReq();
    time_.runUntilIdle();
    const auto requests = sentOf(ZQCIMManager::kOnlineCommand);
    ASSERT_EQ(requests.size(), 2u);

    const auto& visitor = *requests[0];
    EXPECT_FALSE(fieldText(visitor, "secretKey").empty());
    for (const char* absent : {"nxuss", "unread_msg", "width", "height", "pub_env"})
        EXPECT_TRUE(fieldText(visitor, absent).empty()) << absent;

    const auto& user = *requests[1];
    EXPECT_EQ(fieldText(user, "nxuss"), "ticket-1001");
    EXPECT_EQ(fieldText(user, "unread_msg"), "0");
    EXPECT_EQ(fieldText(user, "width"), "140");
    EXPECT_EQ(fieldText(user, "height"), "140");

    // The device travels as JSON text inside a field of the request, so it needs a parse of its
    // own.
    const base::Value parsedDevice = base::Json::parse(fieldText(user, "device"));
    auto device = parsedDevice.dictionary();
    ASSERT_TRUE(device);
    EXPECT_EQ(fieldText(*device, "_client_type"), "1");
    EXPECT_EQ(fieldText(*device, "_client_version"), "6.8.0.1");
    EXPECT_EQ(fieldText(*device, "pversion"), "1.0.3");
    EXPECT_EQ(fieldText(*device, "subapp_type"), "ipad");
    EXPECT_EQ(fieldText(*device, "ios_token"), "00aa11bb");
    for (const char* present : {"_os_version", "brand", "brand_type", "_phone_screen"})
        EXPECT_FALSE(fieldText(*device, present).empty()) << present;
    // The value itself is left open; only its form is checked, 32 digits of upper-case hex.
    const std::string imei = fieldText(*device, "_phone_imei");
    EXPECT_EQ(imei.size(), 32u);
    EXPECT_EQ(imei.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The reliability monitor's network, only while it is on.
    EXPECT_EQ(fieldText(*device, "net"), "2");
    // Sent before switchMonitorOn was called, so there is no network to report.
    const base::Value visitorDevice = base::Json::parse(fieldText(visitor, "device"));
    ASSERT_TRUE(visitorDevice.dictionary());
    EXPECT_TRUE(fieldText(*visitorDevice.dictionary(), "net").empty());
}

} // namespace
