/*
 * Supplies the common ground for the share screen tests: a host that answers the share kit's
 * questions from plain fields and records its calls, and a fixture that puts this host on a
 * navigation stack in a 768 by 1024 window. Tests fill content and record first, act through tap()
 * or direct calls, then read the recorders. Nothing moves until time_ is advanced or run until
 * idle.
 */
#pragma once

#include "app/sharescreens/FMShareUIComponent.h"
#include "app/sharescreens/ZQCForumShareChatContactsViewControllerHolder.h"
#include "app/sharescreens/ZQCForumShareDelegate.h"
#include "app/sharescreens/ZQCForumShareUIComponent.h"
#include "app/support/AppTestHome.h"

#include "support/VirtualTime.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sharetest {

// A screen that shares: it hands out a fixed content and card and writes
// down what the share kit asked and told it.
class ShareHost : public ui::ViewController,
                  public FMShareUIComponentDelegate,
                  public ZQCForumShareDelegate,
                  public ZQCForumShareUIComponentDelegate {
public:
    // The constructor is private, which rules out std::make_shared, so the pointer is built from
    // new here.
    static std::shared_ptr<ShareHost> create() { return std::shared_ptr<ShareHost>(new ShareHost()); }

    ShareContent contentForType(int32_t shareType) const override {
        asked.push_back(shareType);
        return content;
    }
    std::optional<ZQCForumShareContent> createForumShareContentWithType(int32_t shareType,
                                                                        const ShareContent&) const override {
        // An unset record plays a host without an in-app card.
        if (!record)
            return std::nullopt;
        // Works on a copy, so the stored record keeps its own type and can serve several requests.
        // A record of type 0 asked for with type 1 comes back as type 1, with the other fields
        // unchanged.
        auto made = *record;
        made.theType = shareType;
        return made;
    }
    void cancelShare() override { log.push_back("cancelShare"); }
    void showForumShareView(const ZQCForumShareContent& shown) override {
        log.push_back("show " + shown.groupID);
        showed.push_back(shown);
    }
    void setShareViewControllerHolder(std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder> given) override {
        holder = std::move(given);
    }
    void cancleForumShareContent() override { log.push_back("cancel card"); }
    void sendForumShareContent(const ZQCForumShareContent& sent) override {
        log.push_back("send");
        // The parameter hides the member of the same name, so this-> is needed to reach the
        // recorder.
        this->sent.push_back(sent);
    }

    ShareContent content;
    std::optional<ZQCForumShareContent> record;
    // Mutable because contentForType() is const but still has to record the type it was asked for.
    mutable std::vector<int32_t> asked;
    // Order of the delegate calls as short strings. Content requests and the holder are kept in
    // their own fields and leave no entry here.
    std::vector<std::string> log;
    std::vector<ZQCForumShareContent> showed;
    std::vector<ZQCForumShareContent> sent;
    std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder> holder;

private:
    ShareHost() = default;
};

// A shown window whose navigation stack holds a share host, on virtual time.
class ShareScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create({0, 0, 768, 1024});
        // A plain root controller lies under the host, so the host is itself a pushed screen.
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        host_ = ShareHost::create();
        navigation_->pushViewController(host_, false);
        time_.runUntilIdle();
        // Frames are valid only after layout, and tap() computes its point from them.
        window_->layoutIfNeeded();
    }
    void TearDown() override {
        // The screens are released before the global alert and window lists are reset, so the
        // resets run once the fixture has let go of its window.
        host_.reset();
        navigation_.reset();
        window_.reset();
        ui::AlertViewBase::resetForTesting();
        ui::WindowList::resetForTesting();
    }

    // A finger taps the middle of a view.
    void tap(const ui::View& view) {
        // A point goes from the view's own coordinates to the window's, which the null target
        // stands for, and then to the screen's. For a view with bounds of 100 by 40 at the origin
        // it starts as (50, 20).
        const auto bounds = view.bounds();
        touches_.tap(window_->convertPointToScreen(view.convertPointToView({bounds.midX(), bounds.midY()}, nullptr)));
        // Handlers and the work they queue have run by the time tap() returns; longer animations
        // still get an explicit advance in the tests.
        time_.runUntilIdle();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ShareHost> host_;
    ui::TouchInjector touches_;
};

} // namespace sharetest
