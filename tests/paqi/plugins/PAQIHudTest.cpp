/*
 * Exercises the shared HUD helper, which keeps one box on a view or window and hides it after a
 * delay, together with the view and image utilities used around it. The helper is a singleton, so
 * the fixture resets it before and after each test and gives it a fresh window to draw on. Delays
 * run on virtual time, so a hide happens when the test moves the clock. The last test writes
 * pictures to disk for people to look at and checks only that they could be made.
 */
#include "paqi/plugins/PAQIHudHelper.h"
#include "paqi/plugins/PAQIHudView.h"
#include "paqi/plugins/PAQIViewUtilities.h"

#include "platform/base/FileManager.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "platform/ui/TextEngineScope.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class PAQIHudTest : public testing::Test {
protected:
    void SetUp() override {
        // A box or a pending hide left by an earlier test would otherwise still belong to the
        // shared helper.
        PAQIHudHelper::resetForTesting();
        window_ = ui::Window::create();
        window_->setRootViewController(ui::ViewController::create());
        window_->makeKeyAndVisible();
        host_ = window_->rootViewController()->view();
        time_.runUntilIdle();
    }
    void TearDown() override {
        // The helper lets go of its box first, while the view and the window that hold it still
        // exist.
        PAQIHudHelper::resetForTesting();
        host_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
    }
    static const std::shared_ptr<PAQIHudHelper>& hud() { return PAQIHudHelper::getInstance(); }

    // Declared first and so destroyed last: the window and its view are gone before the clock they
    // ran on.
    zqtest::VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> host_;
};

TEST_F(PAQIHudTest, OneHudAtATimeAndATimedHideOnlyTakesItsOwnCaption) {
    // The last argument is the number of seconds until the box hides itself; 0 keeps it until it
    // is hidden or replaced.
    hud()->showHudOnView(host_, "A", nullptr, false, 2);
    auto first = hud()->hud();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), host_);
    EXPECT_EQ(hud()->showingCaption(), "A");
    time_.advance(1);
    hud()->showHudOnView(host_, "B", nullptr, true, 0);
    // The first box is gone the moment the second shows.
    EXPECT_FALSE(first->superview());
    EXPECT_TRUE(hud()->hud()->showsActivity());
    // A was due to hide at 2 seconds and the clock now stands at 3, so its timer has passed while
    // B is showing. B stays, because the captions differ.
    time_.advance(2);
    ASSERT_TRUE(hud()->hud());
    EXPECT_EQ(hud()->hud()->caption(), "B");
    hud()->hideHud();
    EXPECT_FALSE(hud()->hud());
    EXPECT_FALSE(hud()->showingCaption());
    // The same caption shown again is taken by the earlier timer only when
    // it is still the one showing.
    hud()->showHudOnView(host_, "C", nullptr, false, 2);
    time_.advance(2.5);
    EXPECT_FALSE(hud()->hud());
}

TEST_F(PAQIHudTest, TheTargetFormRunsItsActionOnceTheHudHides) {
    int ran = 0;
    // The action belongs to the hide: it has not run while the box shows, runs when the one-second
    // delay is over, and is not repeated by a later hideHud.
    hud()->showHudOnView(host_, "done", nullptr, false, 1, [&ran] { ++ran; });
    EXPECT_EQ(ran, 0);
    time_.advance(1.5);
    EXPECT_EQ(ran, 1);
    hud()->hideHud();
    EXPECT_EQ(ran, 1);
}

TEST_F(PAQIHudTest, ProgressNeverShowsBelowItsMinimum) {
    hud()->showProgressHudOnView(host_, "上传中", nullptr, true, 0);
    ASSERT_TRUE(hud()->hud()->showsProgress());
    EXPECT_DOUBLE_EQ(hud()->hud()->progress(), PAQIHudView::kMinimumProgress);
    // Updating to 0 is raised to the minimum just as the first display is, while 0.5 is above it
    // and is taken as given.
    hud()->updateProress(0, "上传中 0%");
    EXPECT_DOUBLE_EQ(hud()->hud()->progress(), PAQIHudView::kMinimumProgress);
    // The flag that turns on the activity sign in the plain form was true here as well, yet the
    // progress form does not show one.
    EXPECT_FALSE(hud()->hud()->showsActivity());
    hud()->updateProress(0.5, "上传中 50%");
    EXPECT_DOUBLE_EQ(hud()->hud()->progress(), 0.5);
    EXPECT_EQ(hud()->hud()->caption(), "上传中 50%");
    hud()->showDownloadProgressHudOnView(host_, "下载中", nullptr, false, 0);
    // The download form differs from the other progress form in where it places its accessory.
    EXPECT_EQ(hud()->hud()->accessoryPosition(), 2);
    // Without a HUD, an update does nothing.
    hud()->hideHud();
    hud()->updateProress(0.7, "x");
    EXPECT_FALSE(hud()->hud());
    // Also called without a box, where it must simply return.
    hud()->enableSuperViewInteraction(true);
}

TEST_F(PAQIHudTest, OnTheWindowAndTheViewUtilities) {
    hud()->showHudOnWindow("网络异常", nullptr, false, 0);
    ASSERT_TRUE(hud()->hud());
    // No window was passed in; the helper finds the one that SetUp made the key window.
    EXPECT_EQ(hud()->hud()->superview(), window_);
    // The walk starts at the superview: a controller's own view names the
    // controller above it, a subview of it names it.
    auto child = ui::View::create(ui::Rect{0, 0, 10, 10});
    host_->addSubview(child);
    EXPECT_EQ(PAQIViewUtilities::viewController(*child), window_->rootViewController());
    auto loose = ui::View::create(ui::Rect{0, 0, 10, 10});
    // A view without a superview has nowhere to start the walk, so there is no controller to name.
    EXPECT_FALSE(PAQIViewUtilities::viewController(*loose));
    loose->addSubview(PAQIHudView::create());
    loose->addSubview(ui::View::create(ui::Rect{}));
    // Takes out subviews of the given class and leaves the others: of the two added, the plain
    // view remains.
    PAQIViewUtilities::removeSubViewsWithClass<PAQIHudView>(*loose);
    EXPECT_EQ(loose->subviews().size(), 1u);
    PAQIViewUtilities::removeAllSubView(*loose);
    EXPECT_TRUE(loose->subviews().empty());
    // A name that climbs out of the bundle's folder gives no image.
    EXPECT_FALSE(PAQIViewUtilities::imageFromMainBundleFile("../../etc/passwd"));

    // A camera picture stored on its side: upright and no longer than asked.
    auto bitmap = ui::Bitmap::create(40, 20);
    bitmap->fill(ui::Color::white(1));
    // The stored pixels are 40 by 20, but the right orientation means the picture is seen as 20 by
    // 40. Scaled so that the longer side is 10, it comes out as 5 by 10, higher than wide, with
    // its orientation reset to up.
    auto camera = ui::Image::create(std::move(*bitmap), 1, ui::ImageOrientation::right);
    auto upright = PAQIViewUtilities::rotateAndScaleFromCameraWithMaxSize(camera, 10);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->orientation(), ui::ImageOrientation::up);
    EXPECT_DOUBLE_EQ(std::max(upright->size().width, upright->size().height), 10);
    EXPECT_LT(upright->size().width, upright->size().height);
    auto turned = PAQIViewUtilities::imageRotatedByDegrees(*ui::Image::create(*ui::Bitmap::create(40, 20)), 90);
    ASSERT_TRUE(turned);
    // A quarter turn swaps the sides, so the 40 by 20 bitmap becomes 20 pixels wide.
    EXPECT_EQ(turned->pixelWidth(), 20);
}

// The HUD as the screen shows it, with real fonts, written beside the test
// programs (build/<preset>/snapshots/paqi).
TEST_F(PAQIHudTest, Snapshot) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // Goes up two levels from the running program, so the folder depends on where the program lies
    // and not on the working directory.
    const auto folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "paqi";
    // The folder has to exist before the pictures are written into it.
    ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
    host_->setBackgroundColor(ui::Color::white(0.94));
    hud()->showHudOnView(host_, "注册中", nullptr, true, 0);
    // Lets the box get half a second into its appearance before the picture is taken.
    time_.advance(0.5);
    // Layout is forced here because the snapshot is taken at once, without waiting for the next
    // turn of the loop.
    window_->layoutIfNeeded();
    auto picture = ui::Renderer::snapshotScreen(1);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ui::Renderer::writePng(*picture, folder / "hud-registering.png").ok());
    hud()->showProgressHudOnView(host_, "上传中 40%", nullptr, false, 0);
    // The progress form starts at its minimum, so the 40% in the caption needs this update to show
    // in the bar too.
    hud()->updateProress(0.4, "上传中 40%");
    window_->layoutIfNeeded();
    picture = ui::Renderer::snapshotScreen(1);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ui::Renderer::writePng(*picture, folder / "hud-progress.png").ok());
}

} // namespace
