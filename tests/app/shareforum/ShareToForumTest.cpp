/*
 * Tests sharing to a forum against an in-process peer: the address that leads back to the sharing
 * app, the edit page, the card with its picture, the forum chooser and the model that builds and
 * presents these pages. A test describes the share in a param dictionary, opens a page with it,
 * acts on the page and then runs the main loop until an alert, a model or the peer's records show
 * the result. ShareChooserTest adds a paged list of liked forums. Alerts, windows, the login, the
 * progress display and the waiting share are process-wide, so TearDown() clears them.
 */
#include "app/request/ModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCBarDataItem.h"
#include "app/models/ZQCPersonFavBarsModel.h"
#include "app/models/ZQCPostPrefixModel.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shareforum/ZQCShareCardView.h"
#include "app/shareforum/ZQCShareSendView.h"
#include "app/shareforum/ZQCShareSourceApp.h"
#include "app/shareforum/ZQCShareToForumEditViewController.h"
#include "app/shareforum/ZQCShareToFourmCell.h"
#include "app/shareforum/ZQCShareToFourmItem.h"
#include "app/shareforum/ZQCShareToFourmViewController.h"
#include "app/shell/ZQCShareModel.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "support/MainLoopWait.h"

#include "peer/AccountCommands.h"
#include "peer/SampleGif.h"
#include "peer/ShareCommands.h"
#include "peer/ShellCommands.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kShareKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kTicket = "share-ticket-1";
constexpr const char* kForum = "摄影";

// Looks in both title and message, so callers need not know which of the two an alert fills. Null
// while no alert matches, which lets runUntil() poll it.
std::shared_ptr<ui::AlertView> alertTitled(const std::string& title) {
    for (const auto& alert : ui::AlertView::visibleAlerts())
        if (alert->title() == title || alert->message() == title)
            return alert;
    return nullptr;
}

// Sends the button's own touch event, so the test also covers the wiring from the button to the
// page, which a direct sendButtonPressed() call skips.
void tap(ui::Button& button) {
    button.sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

class ShareToForumTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        auto settings = base::Dictionary::create();
        settings->set(ZQCServerConfig::kForumServerKey, server_.baseUrl());
        settings->set(ZQCServerConfig::kSignSuffixKey, kSignSuffix);
        settings->set("shareKey", kShareKey);
        ZQCServerConfig::setCurrent(base::Value(settings));
        // The peer gets the same suffix and share key as the app's settings above, since both
        // sides must work out the same checks. The function names the one forum the peer knows.
        shares_ = peer::ShareCommands::install(server_, kSignSuffix, kShareKey,
                                               [](const std::string& forum) { return forum == kForum; });
        // This answer carries no prefix, so the page opens without one.
        server_.route("/c/f/forum/getprefix", [](const peer::Request&) {
            return peer::Response::json(R"({"error_code": "0", "error_msg": ""})");
        });
        ui::WindowList::resetForTesting();
        // A share another test's link left waiting is not this test's.
        ZQCShareModel::sharedInstance()->resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        auto account = std::make_shared<UserAccountData>();
        account->uID = peer::ShellCommands::uidOfTicket(kTicket);
        account->NXUSS = std::string(kTicket);
        account->uZqs = peer::AccountCommands::zqsOfTicket(kTicket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        // The page and its navigation controller are let go before the window that showed them.
        page_.reset();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ZQCShareModel::sharedInstance()->resetForTesting();
        ZQCAccountSettings::sharedSettings()->removeUserLogin(peer::ShellCommands::uidOfTicket(kTicket));
        ForumPeerFixture::TearDown();
    }

    std::shared_ptr<base::Dictionary> shareOf(std::initializer_list<base::Dictionary::Entry> entries) {
        return base::Dictionary::create(entries);
    }

    // The edit page for `param`, on screen.
    ZQCShareToForumEditViewController& openEditPage(std::shared_ptr<base::Dictionary> param) {
        page_ = ZQCShareToForumEditViewController::create();
        // Set before view(), because the page builds its card, title and forum label from param as
        // it loads.
        page_->param = std::move(param);
        navigation_ = ui::NavigationController::create(page_);
        window_->setRootViewController(navigation_);
        page_->view();
        // Called by hand, so the page goes through its appearing step before the test acts on it.
        page_->viewWillAppear(false);
        // The forum's prefixes are asked for as the page opens.
        EXPECT_TRUE(runUntil([&] { return !page_->postPrefixModel()->isLoading(); }));
        // The reference is good for as long as page_ holds this page; another openEditPage() call
        // in the same test replaces it.
        return *page_;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ZQCShareToForumEditViewController> page_;
    std::shared_ptr<peer::ShareCommands> shares_;
};

TEST(ZQCShareSourceAppTest, OnlyAPlainKeyMakesTheWayBack) {
    struct Case {
        std::optional<std::string> key;
        std::optional<std::string> address;
    } cases[] = {
        {std::string("app123"), std::string("zqapp123://")},
        {std::string(64, 'k'), "zq" + std::string(64, 'k') + "://"},
        {std::string(65, 'k'), std::nullopt},
        {std::string(""), std::nullopt},
        {std::nullopt, std::nullopt},
        {std::string("evil://x?"), std::nullopt},
        {std::string("a b"), std::nullopt},
        {std::string("分享"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.value_or("<none>"));
        EXPECT_EQ(ZQCShareSourceApp::returnAddress(c.key), c.address);
    }
}

TEST_F(ShareToForumTest, TheEditPagePostsTheShareWithItsCheckAndStaysOnRequest) {
    auto& page = openEditPage(shareOf({{"fname", kForum},
                                       {"summary_title", "日落"},
                                       {"summary_content", "海边的日落"},
                                       {"referUrl", "http://www.example.com/sunset"},
                                       {"apiKey", "app123"}}));
    // Without a picture the card is usable at once; the default title is set.
    EXPECT_TRUE(page.isCardEffective());
    EXPECT_TRUE(page.rightButton()->isEnabled());
    EXPECT_EQ(page.shareSendView()->getTitle(), "转贴：日落");
    EXPECT_NE(page.forumLabel()->text().find(kForum), std::string::npos);

    // Starts out empty and is filled by the observer, which takes the forum name from the
    // notification's object. An object that is not text would leave it empty and fail the last
    // check.
    base::Value posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZQCShareToForumEditViewController::kShareSuccessNotification, nullptr, [&](const base::Notification& note) {
            auto forum = note.objectAs<std::string>();
            posted = forum ? base::Value(*forum) : base::Value();
        });
    tap(*page.rightButton());
    // The alert follows the peer's answer, so the share is already on record when the wait ends.
    ASSERT_TRUE(runUntil([&] { return alertTitled("分享成功") != nullptr; }));
    const auto shares = shares_->shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].fname, kForum);
    EXPECT_EQ(shares[0].title, "转贴：日落");
    EXPECT_EQ(shares[0].summaryContent, "海边的日落");
    EXPECT_EQ(shares[0].referUrl, "http://www.example.com/sunset");
    EXPECT_EQ(shares[0].apiKey, "app123");
    // No picture: no size or type.
    EXPECT_FALSE(shares[0].summaryImgWidth);
    EXPECT_FALSE(shares[0].summaryImgType);

    auto alert = alertTitled("分享成功");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "返回应用");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "留在Zequa");
    // The main loop does not run between the tap and the check, so the notification must have been
    // posted by the time tapButton() returns.
    alert->tapButton(1);
    EXPECT_EQ(posted, base::Value(kForum));
}

TEST_F(ShareToForumTest, ARefusedShareOffersToSendAgainAndBlankWritingSendsNothing) {
    // No summary_title this time; the test writes the title itself.
    auto& page = openEditPage(shareOf({{"fname", kForum}, {"summary_content", "text only"}}));
    // A blank title and text: the toast, nothing sent.
    page.shareSendView()->titleTextView()->setText("  ");
    page.sendButtonPressed();
    // Checked without running the main loop: the toast has to be up as soon as sendButtonPressed()
    // returns.
    EXPECT_EQ(ZQCProgressHUD::current().text, "请输入分享内容");
    EXPECT_TRUE(shares_->shares().empty());

    page.shareSendView()->titleTextView()->setText("标题");
    // Covers one answer only, so the second attempt further down is accepted.
    shares_->failNextWith("230901", "不能分享");
    page.sendButtonPressed();
    ASSERT_TRUE(runUntil([&] { return alertTitled("分享失败") != nullptr; }));
    EXPECT_TRUE(shares_->shares().empty());
    auto alert = alertTitled("分享失败");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "继续发送");
    // Sends the same writing again without touching the page. The peer does not record the refused
    // attempt, so one share is expected in the end, not two.
    alert->tapButton(1);
    ASSERT_TRUE(runUntil([&] { return alertTitled("分享成功") != nullptr; }));
    ASSERT_EQ(shares_->shares().size(), 1u);
    EXPECT_EQ(shares_->shares()[0].title, "标题");
}

TEST_F(ShareToForumTest, ACodeDemandOrALoginFailureShowsNoAlertOfItsOwn) {
    struct Case {
        const char* code;
        ZQCProgressHUD::Kind hud; // what shows once the answer is in
    } cases[] = {
        // A code is asked for over the page; the spinner stays for it.
        {"5", ZQCProgressHUD::Kind::Spinner},
        {"6", ZQCProgressHUD::Kind::Spinner},
        // The account layer logs in again.
        {"1", ZQCProgressHUD::Kind::Hidden},
    };
    auto& page = openEditPage(shareOf({{"fname", kForum}, {"summary_title", "t"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A spinner left by the row before would otherwise still be showing and could pass for
        // this row's result.
        ZQCProgressHUD::resetForTesting();
        shares_->failNextWith(c.code, "");
        // Taken before the press, so the comparison after the wait proves that this row sent a
        // request of its own and did not just see the failure of the row before.
        const size_t calls = server_.requests().size();
        page.sendButtonPressed();
        ASSERT_TRUE(runUntil([&] { return page.serverAPI() && page.serverAPI()->state() == MXPServerAPI::kFailed; }));
        ASSERT_GT(server_.requests().size(), calls);
        // Past the alerts' delay.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(700));
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
        EXPECT_EQ(ZQCProgressHUD::current().kind, c.hud);
    }
    EXPECT_TRUE(shares_->shares().empty());
}

TEST_F(ShareToForumTest, ALongTitleIsCutAndAnEmptyTitleDisablesSending) {
    const std::string forty(40, 'a');
    auto& page = openEditPage(shareOf({{"fname", kForum}, {"summary_title", forty}}));
    // The lead text counts towards the limit: its 3 characters and 28 of the 40 letters make 31.
    // The count is in characters, not bytes, as the lead text alone takes 9 bytes in UTF-8.
    EXPECT_EQ(page.shareSendView()->getTitle(), "转贴：" + std::string(28, 'a'));
    auto field = page.shareSendView()->titleTextView();
    field->setText("");
    // The page's change handler is called by hand after the text is set; it is what switches the
    // send button off for an empty title and on again for "x".
    page.titleFieldTextChange(*field);
    EXPECT_FALSE(page.rightButton()->isEnabled());
    field->setText("x");
    page.titleFieldTextChange(*field);
    EXPECT_TRUE(page.rightButton()->isEnabled());
    // The cut at the start was made silently.
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(ShareToForumTest, ACardPictureOutsideTheWebFailsAndKeepsSendingOff) {
    auto& page =
        openEditPage(shareOf({{"fname", kForum}, {"summary_title", "t"}, {"summary_img", "file:///etc/passwd"}}));
    // A share whose picture cannot be used is not sent without it: the card stays unusable, and
    // the send button depends on the card.
    EXPECT_FALSE(page.isCardEffective());
    EXPECT_FALSE(page.rightButton()->isEnabled());
    EXPECT_TRUE(alertTitled("分享图片加载失败！"));
    // Filled in only when uploadImageWidth() returns true; after false they say nothing about the
    // picture.
    std::string width, height, type;
    EXPECT_FALSE(page.shareCardView()->uploadImageWidth(width, height, type));
}

TEST_F(ShareToForumTest, ACardPictureOfGifDataWithoutADecodedPictureIsUsableAsAGif) {
    // The first argument is the side of the picture in pixels, which comes back below as width and
    // height.
    const std::string gif = peer::SampleGif::bouncingDisc(30, 7);
    ASSERT_FALSE(gif.empty());
    // The handler keeps its own copy of the bytes, since the route stays with server_ after this
    // test's local variables are gone.
    server_.route("/share/card.gif", [gif](const peer::Request&) { return peer::Response::binary(gif, "image/gif"); });
    auto card = ZQCShareCardView::create({0, 0, 400, 93});
    // Collects each call of the callback, so the comparison below checks both that the card is
    // usable and that this was told once.
    std::vector<bool> usable;
    card->bindShareCardObject(
        ZQCShareCardObject::createShareCardObject(shareOf({{"summary_img", server_.baseUrl() + "/share/card.gif"}})),
        [&](bool ok) { usable.push_back(ok); });
    std::string width, height, type;
    EXPECT_FALSE(card->uploadImageWidth(width, height, type)) << "nothing has loaded yet";
    ASSERT_TRUE(runUntil([&] { return !usable.empty(); }));
    EXPECT_EQ(usable, std::vector<bool>{true});
    ASSERT_TRUE(card->uploadImageWidth(width, height, type));
    EXPECT_EQ(type, "gif");
    EXPECT_EQ(width, "30");
    EXPECT_EQ(height, "30");
}

TEST_F(ShareToForumTest, CancelReturnsOnlyToAnOpenableCaller) {
    auto& application = ui::Application::shared();
    // Holds the scheme made from "app123". The list belongs to the shared application, so it is
    // emptied again at the end for the tests that follow.
    application.setOpenableSchemes({"zqapp123"});
    // Addresses opened by earlier tests may still be listed, so the test compares with this count
    // rather than with zero.
    const size_t before = application.openedURLs().size();
    auto& page = openEditPage(shareOf({{"fname", kForum}, {"summary_title", "t"}, {"apiKey", "app123"}}));
    EXPECT_TRUE(page.backToSourceApp());
    ASSERT_EQ(application.openedURLs().size(), before + 1);
    EXPECT_EQ(application.openedURLs().back().absoluteString(), "zqapp123://");
    // The page reads apiKey at the time of the call, not once on opening. The new key asks for
    // "zqother", which is not in the list, so nothing is opened.
    page.param->set("apiKey", base::Value("other"));
    EXPECT_FALSE(page.backToSourceApp());
    application.setOpenableSchemes({});
}

TEST_F(ShareToForumTest, TheModelBuildsThePageTheShareAsksFor) {
    // Direction 1 leads to the edit page when a forum is named and to the chooser when the name is
    // empty or absent; direction 2 gives neither, even with a forum.
    auto& model = *ZQCShareModel::sharedInstance();
    struct Case {
        int direction;
        std::optional<std::string> forum;
        const char* page; // "edit", "chooser" or "none"
    } cases[] = {
        {1, std::string(kForum), "edit"},
        {1, std::string(""), "chooser"},
        {1, std::nullopt, "chooser"},
        {2, std::string(kForum), "none"},
    };
    for (const auto& c : cases) {
        auto param = base::Dictionary::create();
        // The key is added only for rows that have a value, which keeps an empty name and a
        // missing one apart as two cases.
        if (c.forum)
            param->set("fname", base::Value(*c.forum));
        auto page = model.creatShareVC(c.direction, param);
        // A cast of a null pointer gives null, so "none" covers both no page at all and a page of
        // another type.
        const std::string kind = std::dynamic_pointer_cast<ZQCShareToForumEditViewController>(page) ? "edit"
                                 : std::dynamic_pointer_cast<ZQCShareToFourmViewController>(page)   ? "chooser"
                                                                                                    : "none";
        EXPECT_EQ(kind, c.page) << c.direction << " " << c.forum.value_or("<none>");
    }
}

TEST_F(ShareToForumTest, AWaitingShareShowsASecondLaterAndGoesWithTheBackground) {
    auto& model = *ZQCShareModel::sharedInstance();
    auto root = ui::ViewController::create();
    auto main = ui::NavigationController::create(root);
    window_->setRootViewController(main);

    // Only the page, no navigation controller: nothing shows, both cleared.
    model.setSchemeDirect(ZQCShareModel::kShareToForum, shareOf({{"fname", kForum}, {"summary_title", "t"}}));
    // A share can be pushed only with both a page and a navigation controller to show it on; this
    // one has just the page.
    EXPECT_FALSE(model.canPushShare());
    // The work is done later on the main loop, so the results are waited for and not read straight
    // after the call.
    model.startPush();
    ASSERT_TRUE(runUntil([&] { return !model.manualVC(); }));
    EXPECT_FALSE(model.currentNav());

    // Brings along the controller to present on. This share names no forum, so the page it waits
    // with is the chooser.
    model.pushShareVCManual(main, ZQCShareModel::kShareToForum, shareOf({{"summary_title", "t"}}));
    EXPECT_TRUE(model.canPushShare());
    model.startPush();
    ASSERT_TRUE(runUntil([&] { return model.currentNav() != nullptr; }));
    // The waiting share is used up once it is shown, so a further push has nothing to present.
    EXPECT_FALSE(model.canPushShare());
    EXPECT_EQ(main->presentedViewController(), model.currentNav());

    // The model reacts while the notification is being posted; the next check comes without a turn
    // of the main loop.
    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(model.currentNav());
    model.resetForTesting();
}

class ShareChooserTest : public ShareToForumTest {
protected:
    void SetUp() override {
        ShareToForumTest::SetUp();
        // 120 liked forums, 50 a page.
        server_.route("/c/f/forum/like", [this](const peer::Request& request) {
            // A request without page_no counts as the first page.
            const int page = std::stoi(request.formValue("page_no").value_or("1"));
            // Keeps the order in which pages were asked for, repeats included; the paging test
            // compares the whole list.
            pages_.push_back(page);
            auto forums = base::Array::create();
            // Page 3 runs from 100 to min(120, 150), so it holds 20 forums. has_more is "1" for
            // page 2, as 100 < 120, and "0" for page 3, as 150 is not.
            for (int i = (page - 1) * 50; i < std::min(120, page * 50); ++i)
                forums->add(base::Value(
                    base::Dictionary::create({{"id", std::to_string(1000 + i)}, {"name", "吧" + std::to_string(i)}})));
            return peer::Response::jsonValue(base::Value(base::Dictionary::create({
                {"error_code", "0"},
                {"has_more", page * 50 < 120 ? "1" : "0"},
                {"forum_list", base::Value(base::Dictionary::create({{"non-gconforum", base::Value(forums)}}))},
            })));
        });
    }

    // Gives 0 while the data source has no section yet, so it can be polled from before the first
    // answer.
    size_t rows(ZQCShareToFourmViewController& chooser) {
        const auto& sections = chooser.dataSource()->sections();
        return sections.empty() ? 0 : sections.front()->items().size();
    }

    std::vector<int> pages_;
};

TEST_F(ShareChooserTest, PagesOfLikedForumsLoadOnceEachAndLeadToTheEditPage) {
    auto chooser = ZQCShareToFourmViewController::create();
    chooser->param = shareOf({{"summary_title", "t"}, {"fname", ""}});
    navigation_ = ui::NavigationController::create(chooser);
    window_->setRootViewController(navigation_);
    chooser->view();
    ASSERT_TRUE(runUntil([&] { return rows(*chooser) == 50; }));
    EXPECT_TRUE(chooser->isNeedPullUpToRefreshAction());
    // Adds page 2 below the rows already there, which makes 100.
    chooser->pullUpToRefreshAction();
    ASSERT_TRUE(runUntil([&] { return rows(*chooser) == 100; }));
    // Pulling down reloads page 1 and keeps what was loaded.
    chooser->pullDownToRefreshAction();
    // The number of rows does not change on this reload, so it cannot tell when the reload is
    // over. The test waits for the peer to see the third request and then for the model to finish.
    ASSERT_TRUE(runUntil([&] { return pages_.size() == 3; }));
    ASSERT_TRUE(runUntil([&] { return !chooser->model()->isLoading(); }));
    EXPECT_EQ(rows(*chooser), 100u);
    chooser->pullUpToRefreshAction();
    ASSERT_TRUE(runUntil([&] { return rows(*chooser) == 120; }));
    EXPECT_FALSE(chooser->isNeedPullUpToRefreshAction());
    // After the reload of page 1 the next pull up asked for page 3, not page 2: reloading the top
    // does not move the place reached in the list.
    EXPECT_EQ(pages_, (std::vector<int>{1, 2, 1, 3}));

    const auto& items = chooser->dataSource()->sections().front()->items();
    auto first = std::dynamic_pointer_cast<ZQCShareToFourmItem>(items.front());
    auto last = std::dynamic_pointer_cast<ZQCShareToFourmItem>(items.back());
    ASSERT_TRUE(first && last);
    // With all pages loaded, the flag belongs to the final row; the row's cell uses it for its
    // separator.
    EXPECT_FALSE(first->isLast);
    EXPECT_TRUE(last->isLast);

    // Choosing a forum pushes an edit page whose param has the chosen name as fname and the rest
    // of the share unchanged.
    chooser->didSelectObject(first, ui::IndexPath(0, 0));
    ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 2; }));
    auto edit = std::dynamic_pointer_cast<ZQCShareToForumEditViewController>(navigation_->topViewController());
    ASSERT_TRUE(edit);
    EXPECT_EQ(*edit->param->lookup("fname").string(), "吧0");
    EXPECT_EQ(*edit->param->lookup("summary_title").string(), "t");
    // The chooser's own parameters are left as they came.
    EXPECT_EQ(*chooser->param->lookup("fname").string(), "");
}

TEST_F(ShareChooserTest, RowsAreLikedForumRowsWithoutTheirChatButtonAndTheLastSeparatorRunsFullWidth) {
    // The first forum comes from the official list.
    server_.route("/c/f/forum/like", [](const peer::Request&) {
        auto forum = [](const char* id, const char* name) {
            return base::Value(base::Dictionary::create({{"id", id}, {"name", name}}));
        };
        // The official group holds one forum and the other group one more; the chooser shows both
        // in a single section, hence two rows.
        return peer::Response::jsonValue(base::Value(base::Dictionary::create({
            {"error_code", "0"},
            {"has_more", "0"},
            {"forum_list", base::Value(base::Dictionary::create(
                               {{"gconforum", base::Value(base::Array::create({forum("2001", "官方吧")}))},
                                {"non-gconforum", base::Value(base::Array::create({forum("2002", "吧甲")}))}}))},
        })));
    });
    auto chooser = ZQCShareToFourmViewController::create();
    chooser->param = shareOf({{"summary_title", "t"}, {"apiKey", "app123"}});
    navigation_ = ui::NavigationController::create(chooser);
    window_->setRootViewController(navigation_);
    chooser->view();
    ASSERT_TRUE(runUntil([&] { return rows(*chooser) == 2; }));
    EXPECT_FALSE(chooser->isNeedPullUpToRefreshAction());
    auto& table = *chooser->tableView();
    // Lays the table out first, so that cellForRow() has cells to return.
    window_->layoutIfNeeded();
    struct Row {
        long row;
        double separatorLeft;
    };
    // The last row's separator starts at the left edge, the one before it 63 in from the edge.
    for (const Row& r : {Row{0, 63}, Row{1, 0}}) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(table.rectForRow(ui::IndexPath(0, r.row)).size.height, 63);
        auto cell = std::dynamic_pointer_cast<ZQCShareToFourmCell>(table.cellForRow(ui::IndexPath(0, r.row)));
        ASSERT_TRUE(cell);
        // The inset is read after layout, when the cell has settled its separator.
        cell->layoutIfNeeded();
        EXPECT_TRUE(cell->officialChatButton()->isHidden());
        EXPECT_EQ(cell->tableViewCellBottomSeparatorInset().left, r.separatorLeft);
    }
    // "取消" goes back to the sharing application only when it can be opened.
    auto& application = ui::Application::shared();
    // No scheme can be opened at this point, as the tests that add one empty the list again. The
    // first press must therefore leave this count as it is.
    const size_t before = application.openedURLs().size();
    chooser->disMissButtonPressed();
    EXPECT_EQ(application.openedURLs().size(), before);
    // Now "app123" leads to a scheme that can be opened, so the same press opens exactly one
    // address.
    application.setOpenableSchemes({"zqapp123"});
    chooser->disMissButtonPressed();
    ASSERT_EQ(application.openedURLs().size(), before + 1);
    EXPECT_EQ(application.openedURLs().back().absoluteString(), "zqapp123://");
    application.setOpenableSchemes({});
}

} // namespace
