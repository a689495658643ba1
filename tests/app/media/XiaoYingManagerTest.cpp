/*
 * Tests ZQCXiaoYingManager, the bridge between the app and a video kit, along with the platform's
 * own kit and the player that shows clips. For the bridge, a scripted kit notes each call and
 * answers at once, so order and arguments can be compared as strings. Opening the camera runs
 * through starting the kit, exchanging the account's id on the peer, logging in, setting the share
 * delegate and loading the camera. The manager is a shared object, so the fixture resets it around
 * each test and then installs the switch and the kit.
 */
#include "MediaTestSupport.h"

#include "app/support/TestLogin.h"

#include "app/items/ZQCXiaoYingItem.h"
#include "app/media/ZQCMoviePlayerViewController.h"
#include "app/media/ZQCPlatformXiaoYingKit.h"
#include "app/media/ZQCXiaoYingManager.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A kit that notes what the bridge asks and answers as scripted.
class ScriptedKit final : public ZQCXiaoYingKit {
public:
    void start(const std::string& channel, std::function<void(bool)> done) override {
        calls.push_back("start:" + channel);
        // Answers inside the call, so the order of the noted calls is the order in which the
        // bridge asks.
        done(starts);
    }
    // The two unnamed parameters are not noted, so a change in what the bridge passes there goes
    // unseen.
    void loginXiaoYingUser(int32_t source, const std::string& uid, const std::string& token, const std::string&,
                           const std::optional<std::string>&, int32_t gender,
                           std::function<void(int32_t)> block) override {
        calls.push_back("login:" + std::to_string(source) + ":" + uid + ":" + token + ":" + std::to_string(gender));
        block(loginResult);
    }
    void setShareDelegate(std::weak_ptr<XiaoYingShareDelegate> delegate) override {
        // Locks the weak pointer to note whether the delegate was still alive when it was handed
        // over.
        calls.push_back(delegate.lock() ? "delegate" : "no delegate");
    }
    void loadCamera(const std::shared_ptr<ui::ViewController>&, int32_t todoType) override {
        calls.push_back("camera:" + std::to_string(todoType));
    }
    void requestVideoSourceURLFromPageURL(const std::string& pageURL,
                                          std::weak_ptr<XiaoYingSourceURLDelegate> delegate) override {
        calls.push_back("resolve:" + pageURL);
        // The delegate is held weakly and may be gone by now; then no answer is given.
        if (auto listener = delegate.lock())
            listener->requestSourceURLResult(0, pageURL + ".ogv");
    }

    // By default the kit starts and the login succeeds, 0 being success; a test changes these to
    // script a refusal.
    bool starts = true;
    int32_t loginResult = 0;
    std::vector<std::string> calls;
};

// Stands in where the bridge needs a living delegate; the share result itself plays no part in
// these tests.
struct Composer : XiaoYingShareDelegate {
    void videoShareResult(int32_t, const XiaoYingVideoShareInfo&) override {}
};

class ZQCXiaoYingManagerTest : public mediatest::MediaPeerFixture {
protected:
    void SetUp() override {
        MediaPeerFixture::SetUp();
        // Reset comes first, so the switch and the kit set next are not wiped again.
        manager().resetForTesting();
        manager().setEnableXiaoYingWrite(true);
        manager().setKit(kit_);
        // Answers a correctly signed request with the id it was sent, prefixed by "oauth-": 4242
        // becomes "oauth-4242". The prefix lets a test see that the exchanged id, not the
        // account's own, reaches the kit.
        server_.route("/c/s/uidTransform", peer::ForumApi::requireSign(kSignSuffix, [](const peer::Request& r) {
                          return peer::Response::json(R"({"error_code":"0","uid":"oauth-)" +
                                                      r.formValue("uid").value_or("") + R"("})");
                      }));
    }
    void TearDown() override {
        // Done before the base fixture takes the peer down, so the shared manager does not carry
        // this test's kit and login further.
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
    // Four calls are the full sequence, ending with the camera, so the comparison below does not
    // run halfway through.
    ASSERT_TRUE(runUntil([&] { return kit_->calls.size() >= 4; }));
    // The exchanged id serves both as user id and as token, which is why it appears twice in the
    // login entry.
    EXPECT_EQ(kit_->calls,
              (std::vector<std::string>{"start:zequa", "login:16:oauth-4242:oauth-4242:1", "delegate", "camera:201"}));
    EXPECT_TRUE(manager().isLogin());
    EXPECT_EQ(toasts_.shown(), (std::vector<std::string>{"spinner", "dismiss"}));

    // Logged in: the block answers at once, without starting the kit again.
    std::vector<int32_t> results;
    manager().setupXiaoYing([&](int32_t result) { results.push_back(result); });
    // Compared straight after the call: with a login in place the block runs synchronously.
    EXPECT_EQ(results, std::vector<int32_t>{0});
    EXPECT_EQ(kit_->calls.size(), 4u);

    // Another account drops the login.
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kAccountInfoUpdateNotification);
    // The notification alone is enough: login state and exchanged id go together, so the next use
    // has to log in again.
    EXPECT_FALSE(manager().isLogin());
    EXPECT_FALSE(manager().oauthId());
}

TEST_F(ZQCXiaoYingManagerTest, AKitThatCannotStartOrLogInLeavesTheCameraClosed) {
    struct Case {
        const char* name;
        std::shared_ptr<ZQCXiaoYingKit> kit;
    };
    auto refusing = std::make_shared<ScriptedKit>();
    // Any result other than 0 would do; 3 also shows below that the kit's own code is not passed
    // on.
    refusing->loginResult = 3;
    const Case kCases[] = {{"no kit on this platform", nullptr}, {"login refused", refusing}};
    // Both causes end the same way: the block gets one answer, -1, and the manager is not logged
    // in.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        manager().setKit(c.kit);
        std::vector<int32_t> results;
        manager().setupXiaoYing([&](int32_t result) { results.push_back(result); });
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<int32_t>{-1});
        EXPECT_FALSE(manager().isLogin());
    }
    // The refusing kit from the last round is still set, so this goes through the same failure
    // with the camera as its goal.
    manager().loadXiaoYing(std::make_shared<Composer>(), ui::ViewController::create());
    // A successful opening shows two entries, the spinner and its dismissal; the third awaited
    // here is the message about the failure.
    ASSERT_TRUE(runUntil([&] { return toasts_.shown().size() >= 3; }));
    EXPECT_EQ(toasts_.shown().back(), "attention:初始化失败，请稍后再试");
    // Start and login are noted for this kit as well, so the camera entry is counted by name
    // instead of expecting an empty list.
    EXPECT_EQ(std::count(refusing->calls.begin(), refusing->calls.end(), "camera:201"), 0);
}

TEST_F(ZQCXiaoYingManagerTest, LoginNeedsTheSwitchAndAStartedKit) {
    // Three calls that must each come to nothing: with the switch off, with the kit not yet
    // started, and with an empty user id.
    manager().setEnableXiaoYingWrite(false);
    manager().loginXiaoYing("4242");
    manager().setEnableXiaoYingWrite(true);
    manager().loginXiaoYing("4242"); // not started
    manager().loginXiaoYing("");
    // Lets queued work run first, so that a call or request made later would still be seen.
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
    // Width and height are written twice, once after the thumbnail and once before the last
    // address, which brings the list to nine fields counting the leading name.
    EXPECT_EQ(ZQCXiaoYingManager::contentWithItem(item), "#(xiaoying,t1,480,360,P,8,480,360,S)");
    auto pageOnly = std::make_shared<ZQCXiaoYingItem>();
    pageOnly->videoPageURLString = "P";
    // Fields that are not set keep their place: texts stay empty and numbers become 0, so the
    // positions after them do not shift.
    EXPECT_EQ(ZQCXiaoYingManager::contentWithItem(pageOnly), "#(xiaoying,,0,0,P,0,0,0,)");
    EXPECT_FALSE(ZQCXiaoYingManager::contentWithItem(nullptr));

    XiaoYingVideoShareInfo info;
    info.videoWidth = 640;
    info.videoHeight = 480;
    info.videoDuration = 12;
    info.swfURL = "S";
    // A share result has no page address here, so that field holds a single space. The id given as
    // second argument takes the thumbnail's place.
    EXPECT_EQ(ZQCXiaoYingManager::contentWithInfo(info, "pid9"), "#(xiaoying,pid9,640,480, ,12,640,480,S)");
    // Without an id, or without share information, there is no tag at all, rather than one with
    // gaps.
    EXPECT_FALSE(ZQCXiaoYingManager::contentWithInfo(info, ""));
    EXPECT_FALSE(ZQCXiaoYingManager::contentWithInfo(std::nullopt, "pid9"));
}

TEST_F(ZQCXiaoYingManagerTest, DraftsByForumAndTheNetworkCheck) {
    // A draft is stored under its forum's id; an empty id is refused on saving and finds nothing
    // on loading.
    EXPECT_FALSE(manager().saveDraft(base::Value("draft"), ""));
    EXPECT_TRUE(manager().saveDraft(base::Value("draft"), "fid-1"));
    // The cache writes on its own queue.
    EXPECT_TRUE(runUntil([&] { return manager().loadDraftWithForumId("fid-1") == base::Value("draft"); }));
    EXPECT_FALSE(manager().loadDraftWithForumId("").hasValue());
    EXPECT_TRUE(manager().deleteDraftWithForumId("fid-1"));
    // Deleting returns before the cache has finished, as saving does, so the test waits until the
    // draft is gone.
    EXPECT_TRUE(runUntil([&] { return !manager().loadDraftWithForumId("fid-1").hasValue(); }));

    EXPECT_TRUE(manager().goodNetwork());
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The simulated change reaches the manager through the run loop; asking before this turn could
    // still give the old answer.
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(manager().goodNetwork());
    EXPECT_EQ(toasts_.shown().back(), "attention:您的网络似乎有点问题");
}

// Where a clip's page is resolved: the sample forum's pages on the peer,
// then what a page may answer.
struct SourceAnswer : XiaoYingSourceURLDelegate {
    void requestSourceURLResult(int32_t result, const std::optional<std::string>& source) override {
        // Keeps result and address together, as the test checks that they agree.
        answers.push_back({result, source});
    }
    std::vector<std::pair<int32_t, std::optional<std::string>>> answers;
};

TEST_F(ZQCXiaoYingManagerTest, ThePlatformKitResolvesAClipsPageOverHttp) {
    // A relative address is resolved against the page: "../videos/clip.ogv" on /clip/page leads to
    // /videos/clip.ogv.
    server_.route("/clip/page",
                  [](const peer::Request&) { return peer::Response::json(R"({"source_url": "../videos/clip.ogv"})"); });
    server_.route("/clip/ftp", [](const peer::Request&) {
        return peer::Response::json(R"({"source_url": "ftp://example.com/clip.ogv"})");
    });
    server_.route("/clip/none", [](const peer::Request&) { return peer::Response::json(R"({"other": 1})"); });
    auto kit = ZQCPlatformXiaoYingKit::create();
    auto answer = std::make_shared<SourceAnswer>();
    struct Case {
        std::string page;
        std::optional<std::string> source;
    };
    // After the one good page come a scheme that is not web, an answer without the field, a page
    // with no route, and two texts that are not web addresses in the first place.
    const Case kCases[] = {
        {server_.baseUrl() + "/clip/page", server_.baseUrl() + "/videos/clip.ogv"},
        {server_.baseUrl() + "/clip/ftp", std::nullopt},
        {server_.baseUrl() + "/clip/none", std::nullopt},
        {server_.baseUrl() + "/clip/missing", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"not an address", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.page);
        answer->answers.clear();
        kit->requestVideoSourceURLFromPageURL(c.page, answer);
        ASSERT_TRUE(runUntil([&] { return !answer->answers.empty(); }));
        // One request gives one answer, also when it fails.
        ASSERT_EQ(answer->answers.size(), 1u);
        // The result code and the address must agree: 0 with an address, -1 without.
        EXPECT_EQ(answer->answers[0].first, c.source ? 0 : -1);
        EXPECT_EQ(answer->answers[0].second, c.source);
    }
    // The platform has no camera: the kit never starts.
    std::optional<bool> started;
    kit->start("zequa", [&](bool ok) { started = ok; });
    // The optional is empty until the block runs, so comparing it with false shows both that the
    // kit answered and that it declined.
    EXPECT_EQ(started, false);
}

// The address a clip's page names, resolved against the page: only an http
// or https address with a host is a source.
TEST(ZQCXiaoYingSourcePage, TheSourceIsAWebAddressWithAHost) {
    // The last segment, 17, is dropped when a relative address is resolved, so "../clip/17.ogv"
    // climbs from /xiaoying/v/ to /xiaoying/clip/17.ogv. An address that opens with two slashes
    // takes over the page's scheme, http.
    const std::string page = "http://127.0.0.1:8080/xiaoying/v/17";
    struct Case {
        const char* body;
        std::optional<std::string> source;
    } cases[] = {
        {R"({"source_url": "../clip/17.ogv"})", "http://127.0.0.1:8080/xiaoying/clip/17.ogv"},
        {R"({"source_url": "https://cdn.example.com/17.ogv"})", "https://cdn.example.com/17.ogv"},
        {R"({"source_url": "//cdn.example.com/17.ogv"})", "http://cdn.example.com/17.ogv"},
        {R"({"source_url": "http:"})", std::nullopt},
        {R"({"source_url": "https:"})", std::nullopt},
        {R"({"source_url": "http:/ttp://1271:8080.ogv"})", std::nullopt},
        {R"({"source_url": "http:///17.ogv"})", std::nullopt},
        {R"({"source_url": "ftp://cdn.example.com/17.ogv"})", std::nullopt},
        {R"({"source_url": ""})", std::nullopt},
        {R"([1])", std::nullopt},
    };
    // The refused bodies cover a scheme with nothing after it, a single slash, which leaves no
    // host, three slashes, which leave it empty, a scheme other than http or https, an empty
    // address and JSON that is not an object.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(ZQCPlatformXiaoYingKit::sourceURLOfPage(page, c.body), c.source);
    }
}

// Adds a visible key window to the manager's fixture, because the player's view is laid over the
// window and not inside the page.
class ZQCXiaoYingPlayerTest : public ZQCXiaoYingManagerTest {
protected:
    void SetUp() override {
        ZQCXiaoYingManagerTest::SetUp();
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // A test may have changed the screen's profile; both the screen and what was derived from
        // it go back before the next test.
        Hardware::resetForTesting();
        ui::Screen::resetForTesting();
        ZQCXiaoYingManagerTest::TearDown();
    }
    // Posts the end of playback in the player's name. The sender tells the manager whose video
    // finished, and the reason tells it whether to keep or close the player.
    void finish(const std::shared_ptr<media::MoviePlayerController>& player, int64_t reason) {
        base::NotificationCenter::defaultCenter().post(
            media::MoviePlayerController::kPlaybackDidFinishNotification, player,
            base::Dictionary::create({{media::MoviePlayerController::kPlaybackDidFinishReasonKey, reason}}));
    }

    std::shared_ptr<ui::Window> window_ = ui::Window::create(ui::Screen::main().bounds());
    std::shared_ptr<ui::ViewController> page_ = ui::ViewController::create();
};

// One player at a time lies over the whole window and starts there; a video
// that ends stays on screen at its start, and only Done closes it.
TEST_F(ZQCXiaoYingPlayerTest, APlayerLiesOverTheWindowUntilTheUserClosesIt) {
    // Without an address or without a page no player is made.
    manager().playWithUrl("", page_);
    manager().playWithUrl("http://example.com/a.ogv", nullptr);
    EXPECT_FALSE(manager().playerViewController());

    manager().playWithUrl("http://example.com/a.ogv", page_);
    // Holding the controller keeps it and its movie player alive after the manager has replaced
    // it, so both can still be examined further down.
    auto first = manager().playerViewController();
    ASSERT_TRUE(first);
    const auto& player = first->moviePlayer();
    EXPECT_EQ(player->contentURL(), "http://example.com/a.ogv");
    EXPECT_EQ(first->view()->superview(), window_);
    EXPECT_EQ(first->view()->frame(), window_->bounds());
    EXPECT_TRUE(player->isPlaying());
    // The player is added as a view over the window; the page does not present it.
    EXPECT_FALSE(page_->presentedViewController());

    // Reaching the end is not a reason to close: the same player stays in place, no longer playing
    // and back at time 0.
    finish(player, media::MoviePlayerController::kPlaybackEnded);
    EXPECT_EQ(manager().playerViewController(), first);
    EXPECT_EQ(first->view()->superview(), window_);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 0);

    // Another player's end changes nothing.
    finish(media::MoviePlayerController::create("http://example.com/other.ogv"),
           media::MoviePlayerController::kUserExited);
    // The other player's reason was the user leaving, which would close this one if the sender
    // were not compared.
    EXPECT_EQ(manager().playerViewController(), first);

    // Starting another video replaces the current player: its view leaves the window and its
    // playback ends, so two videos never sound together.
    manager().playWithUrl("http://example.com/b.ogv", page_);
    auto second = manager().playerViewController();
    ASSERT_NE(second, first);
    EXPECT_FALSE(first->view()->superview());
    EXPECT_FALSE(player->isPlaying());

    // Goes through the real button, so the path from the tap to removing the view is covered and
    // not just the notification.
    second->moviePlayer()->doneButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(manager().playerViewController());
    EXPECT_FALSE(second->view()->superview());
    EXPECT_EQ(second->supportedInterfaceOrientations(), ui::InterfaceOrientations::Portrait);
}

TEST_F(ZQCXiaoYingPlayerTest, OlderSystemsNeitherPlayOnAPadNorSendClips) {
    // With the default profile the check reports no problem and shows no alert, and sending is
    // allowed; this is the baseline for the change below.
    EXPECT_FALSE(ZQCXiaoYingManager::checkIPadIOS6());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(manager().canSendXiaoYing());

    auto profile = ui::Screen::main().profile();
    // Changes the version alone and keeps the rest of the default profile, so the different
    // answers below come from the version.
    profile.systemVersion = "6.1.3";
    ui::Screen::setMainProfile(profile);
    // Comes after the new profile is set, so that what the hardware class kept from the earlier
    // answers does not hide the new version.
    Hardware::resetForTesting();
    EXPECT_FALSE(manager().canSendXiaoYing());
    // Here true means that the system is not supported, and the same call also shows the alert.
    EXPECT_TRUE(ZQCXiaoYingManager::checkIPadIOS6());
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), ZQCXiaoYingManager::kUnsupportedSystem);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "取消");
    // Dismissed so that the alert does not stay visible for tests that expect none.
    alerts[0]->dismissWithClickedButtonIndex(0, false);
}

} // namespace
