/*
 * Follows the report page from its opening parameters through the chosen reason to the form, the
 * request and the way out. Each test opens the page in a navigation stack and drives it by its own
 * click methods. An accepted report must announce itself while the page is still on top and then
 * leave; one cancelled at the code step must do neither. The observer notes the page's position at
 * the moment of the announcement, so that order can be checked afterwards.
 */
#include "VcodeFixture.h"

#include "app/composer/ZQCAccusationViewController.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"

namespace {

class ZQCAccusationViewControllerTest : public zqtest::VcodeFixture {
protected:
    void SetUp() override {
        VcodeFixture::SetUp();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        finished_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCAccusationViewController::kSendReplayFinishNotification, nullptr, [this](const base::Notification&) {
                // Stores whether the page was on top when the notification came, as it may be gone
                // by the time the test looks.
                finishedWhileOnTop_.push_back(navigation_->topViewController() == page_);
            });
    }

    void TearDown() override {
        // The observer's block reads navigation_ and page_, so it is dropped before them.
        finished_.reset();
        page_.reset();
        navigation_.reset();
        VcodeFixture::TearDown();
    }

    void open(std::shared_ptr<base::Dictionary> params) {
        page_ = ZQCAccusationViewController::pushAccusationViewController(navigation_, std::move(params));
        // Asking for the view loads it, so the buttons exist when open returns. A failed ASSERT
        // here ends only this helper, not the test that called it.
        page_->view();
        ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    }

    // Builds a new dictionary on every call, so a test can remove keys without touching another's
    // parameters.
    static std::shared_ptr<base::Dictionary> floorParams() {
        return base::Dictionary::create({{"userPortrait", "abc"},
                                         {"userName", "樱桃"},
                                         {"postTitle", "周末去爬山"},
                                         {"content", "山顶的风景很好，大家一起来看看吧。"},
                                         {"postUid", "301"},
                                         {"forumId", "3"},
                                         {"threadId", "7"},
                                         {"postId", "77"},
                                         {"forumName", "爬山"}});
    }

    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ZQCAccusationViewController> page_;
    std::shared_ptr<base::ObserverToken> finished_;
    std::vector<bool> finishedWhileOnTop_;
};

TEST_F(ZQCAccusationViewControllerTest, EachReasonSendsItsComplaintTypeInTheForm) {
    open(floorParams());
    ASSERT_EQ(page_->reasonButtons().size(), 4u);
    EXPECT_FALSE(page_->commitBtn()->isEnabled());
    struct Case {
        size_t button;
        const char* title;
        const char* type;
    };
    // "头像" shares "反动"'s type; there is no type 6.
    const Case cases[] = {{0, "广告", "3"}, {1, "色情", "4"}, {2, "反动", "5"}, {3, "头像", "5"}};
    // The same page is clicked four times in a row, so each choice has to replace the complaint
    // type left by the one before.
    for (const auto& c : cases) {
        auto& button = *page_->reasonButtons()[c.button];
        EXPECT_EQ(button.titleForState(ui::ControlState::Normal), c.title);
        page_->clickTypeButton(button);
        EXPECT_TRUE(page_->commitBtn()->isEnabled());
        EXPECT_EQ(MXPExtension::stringAtPath(page_->reportForm(), "complaint_type"), c.type);
    }
    const auto form = page_->reportForm();
    const std::pair<const char*, const char*> fields[] = {{"post_uid", "301"}, {"forum_id", "3"},
                                                          {"thread_id", "7"},  {"post_id", "77"},
                                                          {"cid", "0"},        {"forum_name", "爬山"}};
    for (const auto& [key, value] : fields)
        EXPECT_EQ(MXPExtension::stringAtPath(form, key), value) << key;
    // Five of the nine parameters reach the form, and cid and complaint_type make seven. The
    // portrait, user name, title and content are not sent.
    EXPECT_EQ(form->count(), 7u);
}

TEST_F(ZQCAccusationViewControllerTest, AnAcceptedReportIsToldClosesCodePanelsAndLeaves) {
    open(floorParams());
    page_->clickTypeButton(*page_->reasonButtons()[1]);
    page_->clickCommitButton();
    ASSERT_TRUE(runUntil([&] { return !finishedWhileOnTop_.empty(); }));
    // A single true means one announcement, made before the page was popped; the wait below then
    // covers the leaving.
    EXPECT_EQ(finishedWhileOnTop_, std::vector<bool>{true});
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCAccusationViewController::kSuccessText);
    ASSERT_TRUE(runUntil([&] { return navigation_->topViewController() != page_; }));
    const auto reports = complaints_->reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("complaint_type"), "4");
    EXPECT_EQ(reports[0].at("vcode_tag"), "11");
    EXPECT_EQ(reports[0].at("zqs"), peer::AccountCommands::zqsOfTicket(kTicket));
    EXPECT_EQ(reports[0].at("cid"), "0");
}

TEST_F(ZQCAccusationViewControllerTest, AReportTheUserCancelsAtTheCodeLeavesTheScreenOpen) {
    codes_->requireCode(uid(), peer::VerificationCodes::kPictureType);
    open(floorParams());
    page_->clickTypeButton(*page_->reasonButtons()[0]);
    page_->clickCommitButton();
    ASSERT_TRUE(runUntil([&] { return !refused_.empty(); }));
    auto api = refused_.front().lock();
    ASSERT_TRUE(api);
    // Lets work queued by the refusal finish before the user's cancel is played.
    base::RunLoop::main().runUntilIdle();
    // The block is handed the call itself, so the state has to be set before it runs. This stands
    // in for a code screen being closed by the user.
    api->setState(MXPServerAPI::kCancelled);
    api->userBlock()(*api);
    // Gives a late announcement or pop its chance to happen, since the checks below expect
    // neither.
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(finishedWhileOnTop_.empty());
    EXPECT_EQ(navigation_->topViewController(), page_);
}

TEST_F(ZQCAccusationViewControllerTest, MissingParametersAreLeftOutOfTheForm) {
    auto params = floorParams();
    params->remove("postTitle");
    params->remove("postUid");
    open(params);
    page_->clickTypeButton(*page_->reasonButtons()[0]);
    // A missing parameter leaves its key without a value rather than sending an empty string.
    EXPECT_FALSE(page_->reportForm()->get("post_uid").hasValue());
    // Tags 0 and 5 match no reason, and the answer for them is 0 instead of a neighbouring type.
    EXPECT_EQ(ZQCAccusationViewController::complaintTypeOfTag(0), 0u);
    EXPECT_EQ(ZQCAccusationViewController::complaintTypeOfTag(5), 0u);
}

} // namespace
