#include "MediaTestSupport.h"

#include "app/support/TestLogin.h"

#include "app/items/ZQCXiaoYingItem.h"
#include "app/media/ZQCXiaoYingManager.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A kit that notes what the bridge asks and answers as scripted.
class ScriptedKit final : public ZQCXiaoYingKit {
public:
    void start(const std::string& channel, std::function<void(bool)> done) override {
        calls.push_back("start:" + channel);
        done(starts);
    }
    void loginXiaoYingUser(int32_t source, const std::string& uid, const std::string& token, const std::string&,
                           const std::optional<std::string>&, int32_t gender,
                           std::function<void(int32_t)> block) override {
        calls.push_back("login:" + std::to_string(source) + ":" + uid + ":" + token + ":" + std::to_string(gender));
        block(loginResult);
    }
    void setShareDelegate(std::weak_ptr<XiaoYingShareDelegate> delegate) override {
        calls.push_back(delegate.lock() ? "delegate" : "no delegate");
    }
    void loadCamera(const std::shared_ptr<ui::ViewController>&, int32_t todoType) override {
        calls.push_back("camera:" + std::to_string(todoType));
    }

    bool starts = true;
    int32_t loginResult = 0;
    std::vector<std::string> calls;
};

struct Composer : XiaoYingShareDelegate {
    void videoShareResult(int32_t, const XiaoYingVideoShareInfo&) override {}
};

class ZQCXiaoYingManagerTest : public mediatest::MediaPeerFixture {
protected:
    void SetUp() override {
        MediaPeerFixture::SetUp();
        manager().resetForTesting();
        manager().setEnableXiaoYingWrite(true);
        manager().setKit(kit_);
        server_.route("/c/s/uidTransform", peer::ForumApi::requireSign(kSignSuffix, [](const peer::Request& r) {
                          return peer::Response::json(R"({"error_code":"0","uid":"oauth-)" +
                                                      r.formValue("uid").value_or("") + R"("})");
                      }));
    }
    void TearDown() override {
        manager().resetForTesting();
        MediaPeerFixture::TearDown();
    }
    static ZQCXiaoYingManager& manager() { return *ZQCXiaoYingManager::sharedInstance(); }

    std::shared_ptr<ScriptedKit> kit_ = std::make_shared<ScriptedKit>();
    mediatest::ScopedToasts toasts_;
    zqtest::TestLogin login_{"4242"};
};

TEST_F(ZQCXiaoYingManagerTest, OpeningTheCameraStartsTheKitAndLogsTheUserIn) {
    auto composer = std::make_shared<Composer>();
    auto camera = ui::ViewController::create();
    manager().loadXiaoYing(composer, camera);
    ASSERT_TRUE(runUntil([&] { return kit_->calls.size() >= 4; }));
    EXPECT_EQ(kit_->calls,
              (std::vector<std::string>{"start:zequa", "login:16:oauth-4242:oauth-4242:1", "delegate", "camera:201"}));
    EXPECT_TRUE(manager().isLogin());
    EXPECT_EQ(toasts_.shown(), (std::vector<std::string>{"spinner", "dismiss"}));

    // Logged in: the block answers at once, without starting the kit again.
    std::vector<int32_t> results;
    manager().setupXiaoYing([&](int32_t result) { results.push_back(result); });
    EXPECT_EQ(results, std::vector<int32_t>{0});
    EXPECT_EQ(kit_->calls.size(), 4u);

    // Another account drops the login.
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kAccountInfoUpdateNotification);
    EXPECT_FALSE(manager().isLogin());
    EXPECT_FALSE(manager().oauthId());
}

TEST_F(ZQCXiaoYingManagerTest, AKitThatCannotStartOrLogInLeavesTheCameraClosed) {
    struct Case {
        const char* name;
        std::shared_ptr<ZQCXiaoYingKit> kit;
    };
    auto refusing = std::make_shared<ScriptedKit>();
    refusing->loginResult = 3;
    const Case kCases[] = {{"no kit on this platform", nullptr}, {"login refused", refusing}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        manager().setKit(c.kit);
        std::vector<int32_t> results;
        manager().setupXiaoYing([&](int32_t result) { results.push_back(result); });
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<int32_t>{-1});
        EXPECT_FALSE(manager().isLogin());
    }
    manager().loadXiaoYing(std::make_shared<Composer>(), ui::ViewController::create());
    ASSERT_TRUE(runUntil([&] { return toasts_.shown().size() >= 3; }));
    EXPECT_EQ(toasts_.shown().back(), "attention:初始化失败，请稍后再试");
    EXPECT_EQ(std::count(refusing->calls.begin(), refusing->calls.end(), "camera:201"), 0);
}

TEST_F(ZQCXiaoYingManagerTest, LoginNeedsTheSwitchAndAStartedKit) {
    manager().setEnableXiaoYingWrite(false);
    manager().loginXiaoYing("4242");
    manager().setEnableXiaoYingWrite(true);
    manager().loginXiaoYing("4242"); // not started
    manager().loginXiaoYing("");
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(kit_->calls.empty());
    EXPECT_TRUE(server_.requests().empty());
}

TEST(ZQCXiaoYingContent, TagsListTheNineFieldsInOrder) {
    auto item = std::make_shared<ZQCXiaoYingItem>();
    item->videoThumbnailId = "t1";
    item->videoWidth = 480;
    item->videoHeight = 360;
    item->videoPageURLString = "P";
    item->videoDuration = 8;
    item->swfURLString = "S";
    EXPECT_EQ(ZQCXiaoYingManager::contentWithItem(item), "#(xiaoying,t1,480,360,P,8,480,360,S)");
    auto pageOnly = std::make_shared<ZQCXiaoYingItem>();
    pageOnly->videoPageURLString = "P";
    EXPECT_EQ(ZQCXiaoYingManager::contentWithItem(pageOnly), "#(xiaoying,,0,0,P,0,0,0,)");
    EXPECT_FALSE(ZQCXiaoYingManager::contentWithItem(nullptr));

    XiaoYingVideoShareInfo info;
    info.videoWidth = 640;
    info.videoHeight = 480;
    info.videoDuration = 12;
    info.swfURL = "S";
    EXPECT_EQ(ZQCXiaoYingManager::contentWithInfo(info, "pid9"), "#(xiaoying,pid9,640,480, ,12,640,480,S)");
    EXPECT_FALSE(ZQCXiaoYingManager::contentWithInfo(info, ""));
    EXPECT_FALSE(ZQCXiaoYingManager::contentWithInfo(std::nullopt, "pid9"));
}

TEST_F(ZQCXiaoYingManagerTest, DraftsByForumAndTheNetworkCheck) {
    EXPECT_FALSE(manager().saveDraft(base::Value("draft"), ""));
    EXPECT_TRUE(manager().saveDraft(base::Value("draft"), "fid-1"));
    // The cache writes on its own queue.
    EXPECT_TRUE(runUntil([&] { return manager().loadDraftWithForumId("fid-1") == base::Value("draft"); }));
    EXPECT_FALSE(manager().loadDraftWithForumId("").hasValue());
    EXPECT_TRUE(manager().deleteDraftWithForumId("fid-1"));
    EXPECT_TRUE(runUntil([&] { return !manager().loadDraftWithForumId("fid-1").hasValue(); }));

    EXPECT_TRUE(manager().goodNetwork());
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(manager().goodNetwork());
    EXPECT_EQ(toasts_.shown().back(), "attention:您的网络似乎有点问题");
}

} // namespace
