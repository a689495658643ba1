// The forum page with the long connection up: its first page travels over
// the socket and the peer's IM service answers it with the sample forum's
// reply, so nothing waits for the socket's time-out and HTTP.
#include "IMLongConnectionFixture.h"
#include "IMPeerConnection.h"

#include "app/forum/ForumScreenFixture.h"
#include "app/forum/ZQCFrsBubble.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/forum/ZQCFrsViewController.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCFPSMonitor.h"

#include "platform/base/Url.h"

#include "peer/SampleForum.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using peer::SampleForum;

class ForumPageOverLongConnectionTest : public imtest::LongConnectionPeerFixture, protected zqtest::ForumScreens {
protected:
    void SetUp() override {
        LongConnectionPeerFixture::SetUp();
        showForumScreens(server_, kSignSuffix);
        // The synchronised transport settings leave the page on the socket.
        auto& sync = *ZQCSyncSettings::getInstance()->syncData;
        savedConnectionType_ = sync.connectionType;
        savedBlackList_ = sync.blackList;
        sync.connectionType = "0";
        sync.blackList.reset();
    }

    void TearDown() override {
        closeForumScreens();
        // What the older page touches.
        ZQCFPSMonitor::sharedInstance()->resetForTesting();
        ZQCVoicePlayer::resetForTesting();
        base::UserDefaults::standard().removeObject(ZQCFrsBubble::kExpireKey);
        base::UserDefaults::standard().removeObject(ZQCFrsModel::kPromotionListKey);
        auto& sync = *ZQCSyncSettings::getInstance()->syncData;
        sync.connectionType = savedConnectionType_;
        sync.blackList = savedBlackList_;
        LongConnectionPeerFixture::TearDown();
    }

    size_t httpPageRequests() const {
        size_t count = 0;
        for (const auto& request : server_.requestsTo(SampleForum::kPagePath))
            count += request.cmd() == ZQCFrsModel::kPageCommand ? 1 : 0;
        return count;
    }

    std::optional<std::string> savedConnectionType_;
    decltype(SyncData::blackList) savedBlackList_;
};

TEST_F(ForumPageOverLongConnectionTest, TheFirstPageComesOverTheSocketWithoutFallingBackToHttp) {
    goOnlineWithEmptyQueue();

    auto page = ZQCFrsViewController::pushFrsViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(page);
    ASSERT_TRUE(pumpUntil([&] {
        const auto& list = page->frsModel()->frsList();
        return list && list->count() > 0 && !page->frsModel()->isProcessData();
    }));

    // The page asked the socket once, with the forum's name (percent-encoded
    // as the page sends it on either road), and was
    // answered there: the time-out that would send it over HTTP has passed
    // without it.
    auto asked = imtest::requestsData(*im_, static_cast<uint32_t>(ZQCFrsModel::kPageCommand));
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(asked[0]);
    EXPECT_EQ(base::Url::percentDecode(asked[0]->lookup("kw").stringOr()), SampleForum::kForumName);
    time_.advance(ZQCIMManager::kPumpInterval * 20);
    settle([] { return !ZQCIMManager::sharedInstance()->holdsRequests(); });
    EXPECT_EQ(httpPageRequests(), 0u);

    // The sample forum's first page of threads is on the screen.
    const auto& list = page->frsModel()->frsList();
    ASSERT_TRUE(list);
    const size_t shown = list->count() + (page->frsModel()->topList() ? page->frsModel()->topList()->count() : 0);
    EXPECT_EQ(shown, static_cast<size_t>(SampleForum::kPageSize));
    EXPECT_EQ(page->numberOfRowsInContentSection(), static_cast<long>(list->count()) + 3);
    EXPECT_EQ(page->navigationTitleView()->text(), std::string(SampleForum::kForumName) + "吧");
}

} // namespace
