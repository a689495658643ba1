#include "app/postactions/ZQCForumManagerController.h"

#include "app/settings/ZQCServerConfig.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"

#include "mxp/core/network/MXPQueueFixture.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Controller = ZQCForumManagerController;

struct Reported {
    int32_t result = 99;
    int32_t target = 99;
    ui::Point row;
    std::optional<std::string> postID;
};

// A forum whose server answers every manager command with `reply_`: the
// server, not the menu, decides what a manager may do.
class ZQCForumManagerControllerTest : public mxptest::MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        ZQCServerConfig::setCurrent(
            base::Value(base::Dictionary::create({{ZQCServerConfig::kSignSuffixKey, "0123456789abcd"},
                                                  {ZQCServerConfig::kForumServerKey, server_.baseUrl()}})));
        server_.routePrefix("/c/c/bawu/", [this](const peer::Request& request) {
            std::lock_guard lock(mutex_);
            paths_.push_back(request.path);
            return peer::Response::json(reply_);
        });
        // The menu shows in a view on screen.
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        window_->addSubview(sheetView_);
        controller_ = Controller::create();
        controller_->setManagerWithManagerType(1, "7", "摄影");
        controller_->setManagerDataForumID("81570", sheetView_, "900", "摄影", "live-token");
        controller_->setForumMangerOKClickReturn([this] { ++confirmed_; });
        controller_->setForumManagerReturn(
            [this](int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID) {
                reported_.push_back({result, target, row, postID});
            });
    }

    void TearDown() override {
        controller_.reset();
        ui::WindowList::resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
        MXPQueueFixture::TearDown();
    }

    // Opens the menu for post 3 (a floor at row 1) and confirms its deletion.
    void deleteFloor() {
        controller_->managerButtonClickWihtOperatedId("3", 0, "路人", Controller::kFloor, {1, 0});
        ASSERT_TRUE(controller_->managerSheet());
        controller_->managerSheet()->dismissWithClickedButtonIndex(0, false);
        ASSERT_TRUE(controller_->deleteAlert());
        EXPECT_EQ(controller_->deleteAlert()->message(), "你是否确定删除此回复？");
        controller_->deleteAlert()->tapButton(1);
        ASSERT_TRUE(runUntil([&] { return !reported_.empty(); }));
    }

    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"42"};
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> sheetView_ = ui::View::create({0, 0, 768, 1024});
    std::shared_ptr<Controller> controller_;
    std::string reply_ = R"({"error_code": 0})";
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::vector<Reported> reported_;
    int confirmed_ = 0;
};

TEST_F(ZQCForumManagerControllerTest, AConfirmedDeleteReportsThePostItWasAskedFor) {
    deleteFloor();
    EXPECT_EQ(confirmed_, 1);
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_EQ(reported_[0].result, Controller::kDeleted);
    EXPECT_EQ(reported_[0].target, Controller::kFloor);
    EXPECT_EQ(reported_[0].row.x, 1);
    EXPECT_EQ(reported_[0].postID, "3");
    std::lock_guard lock(mutex_);
    EXPECT_EQ(paths_, std::vector<std::string>{"/c/c/bawu/delpost"});
}

TEST_F(ZQCForumManagerControllerTest, ARefusalReachesTheResultBlockAsAFailure) {
    reply_ = R"({"error_code": 1211, "error_msg": "没有权限"})";
    deleteFloor();
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_EQ(reported_[0].result, Controller::kFailed);
    EXPECT_EQ(reported_[0].postID, "3");
}

TEST_F(ZQCForumManagerControllerTest, TopAndGoodReportTheirOwnResults) {
    struct Case {
        const char* name;
        std::function<void(Controller&)> act;
        int32_t result;
    };
    const Case kCases[] = {
        {"put on top", [](Controller& c) { c.operateTop(false); }, Controller::kTopped},
        {"taken off the top", [](Controller& c) { c.operateTop(true); }, Controller::kTopRemoved},
        {"good mark removed", [](Controller& c) { c.cancleGood(); }, Controller::kGoodRemoved},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        reported_.clear();
        c.act(*controller_);
        ASSERT_TRUE(runUntil([&] { return !reported_.empty(); }));
        EXPECT_EQ(reported_[0].result, c.result);
        EXPECT_EQ(reported_[0].target, Controller::kThread);
        EXPECT_EQ(reported_[0].postID, "900");
    }
}

TEST_F(ZQCForumManagerControllerTest, WhoGetsTheMenuAndWhoTheConfirmation) {
    struct Case {
        const char* name;
        int64_t managerType;
        std::optional<std::string> userName;
        std::vector<std::string> entries; // empty: the confirmation at once
    };
    const Case kCases[] = {
        {"chief with a user to ban", 1, "路人", {"删贴", "封禁"}},
        {"assistant without a user", 2, std::nullopt, {"删贴"}},
        {"no manager role", 0, "路人", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        controller_->setManagerWithManagerType(c.managerType, "7", "摄影");
        controller_->managerButtonClickWihtOperatedId("900", 0, c.userName, Controller::kThread, {0, 0});
        if (c.entries.empty()) {
            EXPECT_FALSE(controller_->managerSheet());
            ASSERT_TRUE(controller_->deleteAlert());
            EXPECT_EQ(controller_->deleteAlert()->message(), "你是否确定删除此贴？");
            controller_->deleteAlert()->dismissWithClickedButtonIndex(0, false);
            continue;
        }
        ASSERT_TRUE(controller_->managerSheet());
        const auto& sheet = *controller_->managerSheet();
        EXPECT_EQ(sheet.title(), "吧务管理");
        for (size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(sheet.buttonTitleAtIndex(static_cast<long>(i)), c.entries[i]);
        controller_->managerSheet()->dismissWithClickedButtonIndex(sheet.cancelButtonIndex(), false);
        EXPECT_FALSE(controller_->deleteAlert()) << "cancel does nothing";
    }
    EXPECT_EQ(confirmed_, 0);
}

} // namespace
