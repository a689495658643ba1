/*
 * Drives whole host runs on virtual time and checks the delegate's life cycle calls, the pictures
 * written to a snapshot folder and the refusal of bad input. Most tests hand the host a factory
 * returning a RecordingDelegate they also hold, so its calls and window can be reached from
 * outside. After start(), host.runUntil() or time_ moves the run on, and finish() ends it. The
 * picture tests let earlier changes settle, make one change, and then compare the number of
 * pictures or read a pixel back from the newest one.
 */
#include "host/HostRunTest.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/host/SnapshotWriter.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down the life cycle and shows a red window when launched.
class RecordingDelegate : public ui::ApplicationDelegate {
public:
    // The window is kept in a member so that tests can add views to it after launch. Its red,
    // given as 0xFF0000, is read back from the first picture as 0xFFFF0000, with full alpha in
    // front.
    bool applicationDidFinishLaunching(ui::Application&, const std::shared_ptr<base::Dictionary>&) override {
        calls.push_back("launched");
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::hex(0xFF0000));
        window->makeKeyAndVisible();
        return true;
    }
    bool applicationHandleOpenURL(ui::Application&, const base::Url& url) override {
        calls.push_back("open " + url.absoluteString());
        return true;
    }
    void didReceiveRemoteNotification(ui::Application&, const std::shared_ptr<base::Dictionary>& info) override {
        calls.push_back("push " + info->get("tid").stringOr());
    }
    void applicationWillTerminate(ui::Application&) override { calls.push_back("terminate"); }

    std::vector<std::string> calls;
    std::shared_ptr<ui::Window> window;
};

using HostTest = zqtest::HostRunTest;

TEST_F(HostTest, EmptyDelegateRunsFromLaunchToTerminate) {
    // No delegate factory is passed, so the host has to get from launch to termination without one
    // from the test.
    host::Host host(options({"--network", "none"}));
    ASSERT_TRUE(host.start());
    auto& application = ui::Application::shared();
    EXPECT_TRUE(application.isLaunched());
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);
    // This follows from --network none, not from the network of the machine that runs the test.
    EXPECT_EQ(net::Reachability::forInternetConnection()->currentStatus(), net::NetworkStatus::NotReachable);
    // Stopped from a task on the loop, as a signal would.
    base::RunLoop::main().post([&] { host.stop(); });
    // The condition never holds, so only the posted stop() can end this loop. It has to be posted
    // beforehand, as nothing below runs until the loop returns.
    host.runUntil([] { return false; });
    host.finish();
    EXPECT_TRUE(application.isTerminated());
    EXPECT_EQ(host.snapshots(), nullptr);
}

TEST_F(HostTest, DeliversTheUrlAndPushAfterLaunch) {
    auto delegate = std::make_shared<RecordingDelegate>();
    host::Host host(options({"--open-url", "zequa://thread?tid=7", "--push", R"({"tid":"7"})"}),
                    [delegate] { return delegate; });
    ASSERT_TRUE(host.start());
    // Waits for launch, URL and push. The fourth entry, "terminate", comes with finish(), so the
    // list is compared only after that.
    host.runUntil([&] { return delegate->calls.size() >= 3; });
    host.finish();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"launched", "open zequa://thread?tid=7", "push 7", "terminate"}));
}

TEST_F(HostTest, WritesAPictureAfterLaunchAndOnePerLayoutTurn) {
    auto folder = home_.root() / "shots";
    auto delegate = std::make_shared<RecordingDelegate>();
    host::Host host(options({"--snapshots", folder.c_str()}), [delegate] { return delegate; });
    ASSERT_TRUE(host.start());
    ASSERT_NE(host.snapshots(), nullptr);
    host.runUntil([&] { return host.snapshots()->written().size() == 1; });
    auto first = folder / "window-0001.png";
    ASSERT_EQ(host.snapshots()->written(), std::vector{first});
    auto bytes = base::FileManager::readFile(first);
    ASSERT_TRUE(bytes);
    auto picture = ui::ImageDecoder::decode(bytes.value());
    ASSERT_NE(picture, nullptr);
    // The window is 768 points wide and drawn at two pixels to the point, which gives 1536 pixels.
    EXPECT_EQ(picture->pixelWidth(), 768 * 2);
    EXPECT_EQ(picture->bitmap().argb(100, 100), 0xFFFF0000u);

    // Two changes in one turn make one picture.
    for (int i = 0; i < 2; ++i) {
        auto child = ui::View::create(ui::Rect(0, 0, 10, 10));
        delegate->window->addSubview(child);
        // The loop does not run between the two rounds, so both requests fall into one turn and
        // the count goes from 1 to 2, not to 3.
        delegate->window->setNeedsLayout();
    }
    time_.runUntilIdle();
    EXPECT_EQ(host.snapshots()->written().size(), 2u);
    EXPECT_TRUE(base::FileManager::exists(folder / "window-0002.png"));
    // Running idle again with nothing changed shows that writing a picture does not itself call
    // for another.
    time_.runUntilIdle();
    EXPECT_EQ(host.snapshots()->written().size(), 2u);
    host.finish();
}

TEST_F(HostTest, WritesAPictureOnceAnimationsHaveSettled) {
    auto folder = home_.root() / "settled";
    auto delegate = std::make_shared<RecordingDelegate>();
    host::Host host(options({"--snapshots", folder.c_str()}), [delegate] { return delegate; });
    ASSERT_TRUE(host.start());
    host.runUntil([&] { return host.snapshots()->written().size() == 1; });
    // A fade moves nothing, so no layout pass tells of it.
    auto cover = ui::View::create(ui::Rect(0, 0, 768, 1024));
    cover->setBackgroundColor(ui::Color::hex(0x0000FF));
    // At alpha 0 the cover leaves the red window visible, so a blue pixel later proves that the
    // end of the fade was drawn and not its beginning.
    cover->setAlpha(0);
    delegate->window->addSubview(cover);
    time_.runUntilIdle();
    // Adding the cover may bring pictures of its own, so the count is taken once those are done.
    const size_t beforeFade = host.snapshots()->written().size();
    ui::ViewAnimation::animate(0.3, [cover] { cover->setAlpha(1); });
    // One second leaves room for the 0.3 second fade and for settling after it. Exactly one more
    // picture means that none was written for the steps in between.
    time_.advance(1);
    ASSERT_EQ(host.snapshots()->written().size(), beforeFade + 1);
    auto bytes = base::FileManager::readFile(host.snapshots()->written().back());
    ASSERT_TRUE(bytes);
    auto picture = ui::ImageDecoder::decode(bytes.value());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bitmap().argb(100, 100), 0xFF0000FFu);
    // Nothing more while nothing moves.
    time_.advance(2);
    EXPECT_EQ(host.snapshots()->written().size(), beforeFade + 1);
    host.finish();
}

TEST_F(HostTest, WritesAPictureOnceNewContentHasSettled) {
    auto folder = home_.root() / "content";
    auto delegate = std::make_shared<RecordingDelegate>();
    host::Host host(options({"--snapshots", folder.c_str()}), [delegate] { return delegate; });
    ASSERT_TRUE(host.start());
    auto panel = ui::View::create(ui::Rect(0, 0, 768, 1024));
    delegate->window->addSubview(panel);
    // Lets the layout caused by the new panel finish first, so that the picture counted below can
    // only come from the colour.
    time_.advance(1);
    const size_t before = host.snapshots()->written().size();
    // A colour that arrives later, as a downloaded picture does: no layout
    // pass tells of it.
    panel->setBackgroundColor(ui::Color::hex(0x00FF00));
    time_.advance(1);
    ASSERT_EQ(host.snapshots()->written().size(), before + 1);
    auto bytes = base::FileManager::readFile(host.snapshots()->written().back());
    ASSERT_TRUE(bytes);
    auto picture = ui::ImageDecoder::decode(bytes.value());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bitmap().argb(100, 100), 0xFF00FF00u);
    // Drawing the picture changes nothing, so no further pictures follow.
    time_.advance(2);
    EXPECT_EQ(host.snapshots()->written().size(), before + 1);
    host.finish();
}

// A screen may keep a display link running for as long as it is open (a
// frame-rate sampler does): pictures that arrive and fades that end are still
// shown, and a scroll it drives is shown where it stops.
TEST_F(HostTest, WritesPicturesWhileADisplayLinkRunsOn) {
    auto folder = home_.root() / "linked";
    auto delegate = std::make_shared<RecordingDelegate>();
    host::Host host(options({"--snapshots", folder.c_str()}), [delegate] { return delegate; });
    ASSERT_TRUE(host.start());
    auto panel = ui::View::create(ui::Rect(0, 0, 768, 1024));
    delegate->window->addSubview(panel);
    // The callback does nothing; the link is there to keep frames coming. A writer that waited for
    // every link to stop would never write during this test.
    auto sampler = ui::DisplayLink::create([](ui::DisplayLink&) {});
    sampler->start();
    time_.advance(1);
    // Gives the pixel at 100, 100 of the newest picture, or 0 when it cannot be read or decoded.
    // The expected colours have full alpha, so 0 matches none of them. At least one picture must
    // have been written before the call, because back() needs an element.
    auto lastColour = [&] {
        auto bytes = base::FileManager::readFile(host.snapshots()->written().back());
        auto picture = bytes ? ui::ImageDecoder::decode(bytes.value()) : nullptr;
        return picture ? picture->bitmap().argb(100, 100) : 0u;
    };

    const size_t before = host.snapshots()->written().size();
    panel->setBackgroundColor(ui::Color::hex(0x00FF00));
    time_.advance(1);
    ASSERT_EQ(host.snapshots()->written().size(), before + 1) << "the new content was never shown";
    EXPECT_EQ(lastColour(), 0xFF00FF00u);

    auto cover = ui::View::create(ui::Rect(0, 0, 768, 1024));
    cover->setBackgroundColor(ui::Color::hex(0x0000FF));
    cover->setAlpha(0);
    // The cover goes into the panel, and the list later goes into the cover. Each layer lies over
    // the one before, so the pixel's colour tells which step was shown last.
    panel->addSubview(cover);
    time_.advance(1);
    ui::ViewAnimation::animate(0.3, [cover] { cover->setAlpha(1); });
    time_.advance(1);
    // Only the newest colour is checked from here on, whatever number of pictures led to it.
    EXPECT_EQ(lastColour(), 0xFF0000FFu) << "the fade's end was never shown";

    auto list = ui::ScrollView::create(ui::Rect(0, 0, 768, 1024));
    list->setContentSize({768, 2048});
    // This view fills the lower half of the 2048 point content. The sampled pixel 100 lies at
    // point 50, so it turns yellow only once the offset reaches about 974; at 512 the view would
    // still begin at point 512. Yellow therefore shows the scroll at or very near its end at 1024.
    auto lower = ui::View::create(ui::Rect(0, 1024, 768, 1024));
    lower->setBackgroundColor(ui::Color::hex(0xFFFF00));
    list->addSubview(lower);
    cover->addSubview(list);
    time_.advance(1);
    list->setContentOffset({0, 1024}, true);
    time_.advance(2);
    EXPECT_EQ(lastColour(), 0xFFFFFF00u) << "the scroll's end was never shown";
    sampler->invalidate();
    host.finish();
}

TEST_F(HostTest, SettingsFileIsLoadedAndBadInputStopsTheStart) {
    auto settingsPath = home_.root() / "settings.json";
    struct Case {
        const char* name;
        std::string settings;
        std::vector<const char*> extra;
        bool starts;
    };
    // The first three cases vary the settings file; the last two keep a valid "{}" and spoil one
    // argument, so each refusal has a single cause.
    const Case kCases[] = {
        {"object", R"({"forumServer":"https://127.0.0.1:1","signSuffix":"s3cret"})", {}, true},
        {"array", R"(["s3cret"])", {}, false},
        {"not JSON", "appKey = s3cret", {}, false},
        {"push that is not an object", "{}", {"--push", "[1]"}, false},
        {"URL with a blank", "{}", {"--open-url", "zequa://a b"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::FileManager::writeFileAtomically(settingsPath, c.settings));
        std::vector<const char*> extra{"--settings", settingsPath.c_str()};
        extra.insert(extra.end(), c.extra.begin(), c.extra.end());
        // options() expects parsing to succeed in every case, so the malformed push and URL have
        // to be caught by start(), not by the parser.
        host::Host host(options(extra));
        auto started = host.start();
        EXPECT_EQ(started.ok(), c.starts);
        EXPECT_EQ(ui::Application::shared().isLaunched(), c.starts);
        if (started) {
            EXPECT_EQ(host::Settings::current().dictionary()->get("signSuffix").stringOr(), "s3cret");
            host.finish();
        } else {
            // A refusal must not quote the settings file. The array and the plain text both
            // contain s3cret, so an error that echoed its input would be caught here; the last two
            // cases hold no such text.
            EXPECT_EQ(started.error().localizedDescription().find("s3cret"), std::string::npos);
        }
        // The fixture resets these only after the whole test. Without a reset for each case, the
        // launch and settings of the first one could still be seen by the next, which expects
        // isLaunched() to be false.
        ui::Application::shared().resetForTesting();
        host::Settings::resetForTesting();
    }
}

} // namespace
