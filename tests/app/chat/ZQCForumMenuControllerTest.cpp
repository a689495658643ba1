// The official forum account's bottom menu: its cache rule, its two levels
// through touches and its requests, against the peer's sample menu.
#include "app/chat/ZQCForumMenuController.h"
#include "app/chat/ChatBarsPeerFixture.h"
#include "app/chat/ZQCForumMenuItemView.h"
#include "app/chat/ZQCForumSubMenuItemView.h"
#include "app/chat/ZQCForumSubMenuView.h"

#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imtransport/IMGroupsPeerFixture.h"
#include "app/items/ZQCForumMenuIDL.h"
#include "app/items/ZQCForumMenuItem.h"
#include "app/support/IMStoreTestDB.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/ui/Resolutions.h"

#include "peer/im/ImChatCommands.h"
#include "peer/im/ImService.h"

#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zqtest::runUntil;

// The peer has the id as a number, while the menu items and the store's uid column are matched as
// strings.
const std::string kSampleMenuForumId = std::to_string(peer::ImChatCommands::kMenuForumId);

// The forum account's chat as the menu sees it.
class MenuScreen : public base::SharedRoot, public ZQCForumMenuHost {
public:
    // The container stands where the menu bar will lie, 44 points high and 108 above the bottom
    // edge, so the two can take each other's place.
    explicit MenuScreen(std::shared_ptr<ui::View> view) : view_(std::move(view)) {
        container_ = ui::View::create({0, H() - 108, W(), 44});
        view_->addSubview(container_);
    }
    static double W() { return static_cast<double>(Resolutions::currentDeviceResolutionWidth()); }
    static double H() { return static_cast<double>(Resolutions::currentDeviceResolutionHeight()); }
    std::shared_ptr<ui::View> menuHostView() override { return view_; }
    std::shared_ptr<ui::View> inputBarContainer() override { return container_; }
    // Keeps the argument of each call in order, so a test can look at the last layout asked for.
    void layoutInputBar(bool menuLayout) override { layouts.push_back(menuLayout); }
    void hideKeyBoardView() override { ++keyboardHidden; }
    void openMenuLink(const std::string& link) override { links.push_back(link); }

    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::View> container_;
    std::vector<bool> layouts;
    int keyboardHidden = 0;
    std::vector<std::string> links;
};

// Level "1" is an entry on the bar and "2" one in a list. Action "1" opens the link in the
// content, "2" asks the account for a message.
std::shared_ptr<ZQCForumMenuItem> menuEntry(const std::string& id, const std::string& name, const std::string& level,
                                            const std::string& action, const std::string& content = {}) {
    auto item = std::make_shared<ZQCForumMenuItem>();
    item->menuId = id;
    item->forumId = kSampleMenuForumId;
    item->menuLevel = level;
    item->menuName = name;
    item->actionType = action;
    item->menuContent = content;
    return item;
}

// A null updateTime leaves the field unset, which is different from an empty string. With no names
// the parent menu is an empty array, not null.
std::shared_ptr<ZQCForumMenuIDL> menuAnswer(const char* hasMenu, const char* updateTime,
                                            std::vector<std::string> names) {
    auto idl = std::make_shared<ZQCForumMenuIDL>();
    idl->hasMenu = hasMenu;
    if (updateTime)
        idl->updateTime = updateTime;
    idl->parentMenu = base::Array::create();
    for (const auto& name : names)
        idl->parentMenu->add(base::Value(menuEntry("9", name, "1", "2")));
    return idl;
}

// Entries may be menu item objects or the plain dictionaries read from the database, so both forms
// give their names. A null array gives no names, and an entry of another kind is skipped.
std::vector<std::string> menuNamesOf(const std::shared_ptr<base::Array>& entries) {
    std::vector<std::string> names;
    for (size_t i = 0; entries && i < entries->count(); ++i) {
        if (auto item = (*entries)[i].objectAs<ZQCForumMenuItem>())
            names.push_back(item->menuName.value_or(""));
        else if (auto dictionary = (*entries)[i].dictionary())
            names.push_back(dictionary->lookup("name").stringOr());
    }
    return names;
}

// Runs the controller against three things a test can look at: screen_ records what it asks of the
// chat, im_ is the peer that gets its requests, and store_ holds its cache.
class ZQCForumMenuControllerTest : public zqtest::ChatBarsPeerFixture {
protected:
    // The screen is built on root_'s view, so the base fixture has to be set up first.
    void SetUp() override {
        ChatBarsPeerFixture::SetUp();
        screen_ = std::make_shared<MenuScreen>(root_->view());
    }
    // Releases in the reverse order of building: the controller before the screen it was given,
    // and both before the base fixture goes.
    void TearDown() override {
        menu_.reset();
        screen_.reset();
        ChatBarsPeerFixture::TearDown();
    }

    // The cached record of the forum account's row: version and names;
    // nothing without a "menu".
    std::optional<std::pair<std::string, std::vector<std::string>>> cached() {
        // Reads the row directly from the store, not through the controller, so the tests see what
        // was really written.
        auto rows = store_.rows(ZQCIMDB::kForumUserList, base::Dictionary::create({{"uid", kSampleMenuForumId}}));
        if (rows.empty())
            return std::nullopt;
        // The menu is one key inside the dictionary serialized in the ext2 column. A missing row,
        // an unreadable column and a missing key all count as no cache.
        auto ext2 = ZQCIMDBBaseParser::dictionaryFromData(rows.front()->lookup("ext2"));
        auto menu = ext2 ? ext2->lookup("menu").dictionary() : nullptr;
        if (!menu)
            return std::nullopt;
        // A menu record without a version gives an empty string, so an emptied record, {"", {}},
        // can be told from no record at all.
        return std::make_pair(menu->lookup("updateTime").stringOr(), menuNamesOf(menu->lookup("menuArray").array()));
    }
    // Fills the cache by handing an answer to a throwaway controller, so the record has the format
    // the controller itself writes.
    void cacheMenu(const std::string& version, const std::vector<std::string>& names) {
        auto menu = ZQCForumMenuController::create(screen_, kSampleMenuForumId, 4);
        menu->handleMenuAnswer(menuAnswer("1", version.c_str(), names));
        settle();
    }
    // Writes go before a later question at the same priority.
    void settle() {
        // The question's result does not matter. Once it has been answered, the writes queued
        // before it are done and cached() can be trusted to see them. It must therefore run before
        // a test reads the cache.
        auto probe = std::make_shared<zqtest::IMAnswers>();
        ZQCIMService::sharedInstance()->getForumUserList(probe, base::Dictionary::create({{"method", "probe"}}));
        ASSERT_TRUE(runUntil([&] { return probe->count > 0; }));
    }
    // The menu of the sample forum's account, as the chat opens it.
    void openChat() {
        menu_ = ZQCForumMenuController::create(screen_, kSampleMenuForumId, 4);
        // Counted before setupUI(), so a second opening in the same test waits for its own request
        // and is not satisfied by an earlier one.
        const size_t asked = requestsOf(303006).size();
        menu_->setupUI();
        ASSERT_TRUE(runUntil([&] { return requestsOf(303006).size() > asked; }));
        // The request going out is not enough: forumMenuIDL() stays null until the answer has been
        // taken in, and settle() then lets the cache write finish. A failed assertion here only
        // leaves this helper, and the calling test goes on.
        ASSERT_TRUE(runUntil([&] { return menu_->forumMenuIDL() != nullptr; }));
        settle();
    }
    // Taps and lets the switch's animation end.
    void tapAndSettle(const ui::View& view) {
        tap(view);
        // The condition is never true, so the main loop simply runs for the full 300 milliseconds;
        // the result is ignored on purpose.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    }
    // The names on the bar; none while it is hidden.
    std::vector<std::string> shownNames() const {
        // A bar that was never built counts like a hidden one, so a test can ask for the names
        // before the first menu arrives.
        std::vector<std::string> names;
        if (!menu_->menuView() || menu_->menuView()->isHidden())
            return names;
        for (const auto& view : menu_->menuItemViews())
            names.push_back(view->menuItemNameLabel()->text());
        return names;
    }
    // Keeps only the entry views among the list's subviews, in subview order, which the tests read
    // as top to bottom. No open list gives an empty result.
    std::vector<std::shared_ptr<ZQCForumSubMenuItemView>> listEntries() const {
        std::vector<std::shared_ptr<ZQCForumSubMenuItemView>> entries;
        if (auto list = menu_->openSubMenu())
            for (const auto& view : list->subviews())
                if (auto item = std::dynamic_pointer_cast<ZQCForumSubMenuItemView>(view))
                    entries.push_back(item);
        return entries;
    }

    std::shared_ptr<MenuScreen> screen_;
    std::shared_ptr<ZQCForumMenuController> menu_;
};

// Each row starts from a cache of its own, answers once, then compares both the bar and the stored
// record.
TEST_F(ZQCForumMenuControllerTest, AMenuAnswerReplacesTheCacheOnlyWhenItIsNewer) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* cachedVersion; // nullptr: no cache
        const char* hasMenu;
        const char* version;
        Names answered;
        Names shown;
        std::optional<std::pair<std::string, Names>> cacheAfter;
    };
    // Only a greater version replaces the cache: 200 beats 100, while 200, 150 or none at all
    // leaves the old menu of version 200 both shown and stored. A hasMenu of "0" empties the
    // record but does not remove it, so its version reads as "".
    const Case cases[] = {
        {"first menu", nullptr, "1", "100", {"服务", "活动"}, {"服务", "活动"}, {{"100", {"服务", "活动"}}}},
        {"a newer menu", "100", "1", "200", {"新服务"}, {"新服务"}, {{"200", {"新服务"}}}},
        {"the same version", "200", "1", "200", {"别的"}, {"旧"}, {{"200", {"旧"}}}},
        {"an older version", "200", "1", "150", {"别的"}, {"旧"}, {{"200", {"旧"}}}},
        {"no version", "200", "1", nullptr, {"别的"}, {"旧"}, {{"200", {"旧"}}}},
        {"no menu any more", "200", "0", "300", {}, {}, {{"", {}}}},
    };
    // The answers are the table's: the peer's own never come.
    im_->setSilent(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the account's row so that a row of the table does not inherit the cache of the
        // one before; sync() finishes the removal before the next step.
        store_.onQueue([](ZQCIMDB& db) {
            db.delRowInTable(ZQCIMDB::kForumUserList, *base::Dictionary::create({{"uid", kSampleMenuForumId}}));
            db.sync();
        });
        if (c.cachedVersion)
            cacheMenu(c.cachedVersion, {"旧"});
        menu_ = ZQCForumMenuController::create(screen_, kSampleMenuForumId, 4);
        const size_t asked = requestsOf(303006).size();
        // Loading from the cache also sends the menu request, even when nothing is cached. The
        // silent peer still records it, so its fields can be checked.
        menu_->loadMenuFromCache();
        ASSERT_TRUE(runUntil([&] { return requestsOf(303006).size() > asked; }));
        auto sent = lastData(303006);
        ASSERT_TRUE(sent);
        // The version is sent only when there is a cached menu; without one the key is absent, not
        // empty.
        EXPECT_EQ(sent->lookup("update_time").hasValue(), c.cachedVersion != nullptr);
        EXPECT_EQ(menu_->lastUpdateTime(),
                  c.cachedVersion ? std::optional<std::string>(c.cachedVersion) : std::nullopt);
        menu_->handleMenuAnswer(menuAnswer(c.hasMenu, c.version, c.answered));
        settle();
        EXPECT_EQ(shownNames(), c.shown);
        // A missing bar and a hidden bar both count as not shown, which is what an empty list of
        // names has to mean.
        EXPECT_EQ(menu_->menuView() && !menu_->menuView()->isHidden(), !c.shown.empty());
        EXPECT_EQ(cached(), c.cacheAfter);
    }
}

TEST_F(ZQCForumMenuControllerTest, TheAccountsMenuLoadsIsCachedAndAsksWithItsVersionNextTime) {
    openChat();
    EXPECT_FALSE(lastData(303006)->lookup("update_time").hasValue());
    EXPECT_EQ(lastData(303006)->lookup("forum_id").int64Value(), peer::ImChatCommands::kMenuForumId);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"吧务服务", "今日推荐", "精彩活动"}));
    // (768 - 44) / 3 = 241, a whole number.
    EXPECT_EQ(menu_->menuItemWidth(), 241);
    // 724 / 3 is 241.33 and the fraction is dropped, so the entries start at 44, 285 and 526 and
    // the last one ends at 767, one point short of the edge.
    std::vector<double> lefts;
    for (const auto& view : menu_->menuItemViews())
        lefts.push_back(view->frame().x());
    EXPECT_EQ(lefts, (std::vector<double>{44, 285, 526}));
    // The bar covers the same strip as the input bar's container, which is why the container has
    // to be hidden while the menu shows.
    EXPECT_EQ(menu_->menuView()->frame(), ui::Rect(0, MenuScreen::H() - 108, root_->view()->frame().width(), 44));
    EXPECT_TRUE(screen_->container_->isHidden());
    EXPECT_TRUE(menu_->showMenuButton());
    const auto version = std::to_string(peer::ImChatCommands::kMenuUpdateTime);
    ASSERT_TRUE(cached());
    EXPECT_EQ(cached()->first, version);
    EXPECT_EQ(cached()->second, (std::vector<std::string>{"吧务服务", "今日推荐", "精彩活动"}));

    // The next opening shows the cache and asks with its version; the
    // answer of the same version keeps both.
    menu_.reset();
    // The earlier controller is gone, so what this one knows of the old menu can only come from
    // the database.
    openChat();
    EXPECT_EQ(lastData(303006)->lookup("update_time").int64Value(), peer::ImChatCommands::kMenuUpdateTime);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"吧务服务", "今日推荐", "精彩活动"}));
    ASSERT_TRUE(cached());
    EXPECT_EQ(cached()->first, version);
    // Sub-entries come back from the cache too.
    auto first = (*menu_->menuArray())[0].objectAs<ZQCForumMenuItem>();
    // Stops here if the cached entry did not come back as a menu item with a list, because the
    // next line dereferences it.
    ASSERT_TRUE(first && first->subMenuArray);
    EXPECT_EQ(menuNamesOf(first->subMenuArray), (std::vector<std::string>{"吧规", "申诉入口"}));
}

TEST_F(ZQCForumMenuControllerTest, TheTwoLevelsThroughTouches) {
    openChat();
    // The views are kept across the taps below: opening and closing a list changes their state but
    // does not rebuild the bar.
    auto entries = menu_->menuItemViews();
    ASSERT_EQ(entries.size(), 3u);

    // The first entry's list: two entries above the bar, tail at the entry.
    tapAndSettle(*entries[0]);
    auto list = menu_->openSubMenu();
    ASSERT_TRUE(list);
    // The list's bottom edge is H - 202 + 94 = H - 108, exactly the top of the bar.
    EXPECT_EQ(list->frame().y(), MenuScreen::H() - 202);
    EXPECT_EQ(list->frame().height(), 94);
    EXPECT_EQ(list->frame().maxY(), menu_->menuView()->frame().y() + 0);
    auto items = listEntries();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->subMenuItemButton()->currentTitle(), "吧规");
    EXPECT_EQ(items[0]->subMenuItemType(), ZQCForumSubMenuItemView::kFirst);
    EXPECT_EQ(items[1]->subMenuItemType(), ZQCForumSubMenuItemView::kLast);
    EXPECT_EQ(items[1]->frame().height(), 46);
    EXPECT_TRUE(entries[0]->subMenuIsOpen());

    // Again: closed.
    tapAndSettle(*entries[0]);
    EXPECT_FALSE(menu_->openSubMenu());
    EXPECT_FALSE(entries[0]->subMenuIsOpen());

    // One list at a time.
    tapAndSettle(*entries[0]);
    // A single tap on the third entry does both things: it closes the first entry's list and opens
    // its own.
    tapAndSettle(*entries[2]);
    ASSERT_TRUE(menu_->openSubMenu());
    EXPECT_EQ(listEntries().size(), 3u);
    EXPECT_FALSE(entries[0]->subMenuIsOpen());
    EXPECT_TRUE(entries[2]->subMenuIsOpen());
    // Inside the screen's right edge.
    EXPECT_LE(menu_->openSubMenu()->frame().maxX(), MenuScreen::W() - 5);

    // A link entry opens its link and closes the list.
    tapAndSettle(*listEntries()[2]->subMenuItemButton());
    EXPECT_EQ(screen_->links, std::vector<std::string>{"https://www.example.com/act/signup"});
    EXPECT_FALSE(menu_->openSubMenu());

    // An entry without a list asks the account for its message at once,
    // and leaves an open list open.
    tapAndSettle(*entries[0]);
    ASSERT_TRUE(menu_->openSubMenu());
    // Counted after the list is open again, so the difference is caused by the tap on the second
    // entry alone.
    const size_t asked = requestsOf(208003).size();
    tapAndSettle(*entries[1]);
    EXPECT_TRUE(menu_->openSubMenu());
    EXPECT_FALSE(entries[1]->subMenuIsOpen());
    ASSERT_TRUE(runUntil([&] { return requestsOf(208003).size() == asked + 1; }));
    auto data = lastData(208003);
    // The request names the menu entry in rid, the signed-in account in user_id and the official
    // account in forum_id.
    EXPECT_EQ(data->lookup("rid").int64Value(), peer::ImChatCommands::kDailyEntryId);
    EXPECT_EQ(data->lookup("user_id").stringOr(), "30001");
    EXPECT_EQ(data->lookup("forum_id").stringOr(), kSampleMenuForumId);
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Hidden; }));
    // The account's answer is an ordinary message of its chat.
    EXPECT_TRUE(runUntil([&] {
        // Reading after 0 gives the conversation as user 30001 sees it, and the newest message is
        // last. The test for empty comes first because back() needs at least one element.
        const auto written = im_->conversations().after(peer::ImConversations::kOfficialAccountGroupId, 0, "30001");
        return !written.empty() && written.back().content == peer::ImChatCommands::kDailyText;
    }));
}

TEST_F(ZQCForumMenuControllerTest, TheMessageActionShowsItsSpinnerUntilTheAnswer) {
    openChat();
    // With the peer silent no answer can take the spinner away before it is looked at.
    im_->setSilent(true);
    auto appeal = menuEntry(std::to_string(peer::ImChatCommands::kAppealEntryId), "申诉入口", "2", "2");
    const size_t asked = requestsOf(208003).size();
    menu_->handleMenuCommandWithMenuItem(appeal, std::nullopt);
    // Checked without waiting: the spinner has to be up by the time the call returns.
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCForumMenuController::kReceivingText);
    // The peer holds the first ask unanswered; only the second may meet the
    // scripted refusal.
    ASSERT_TRUE(runUntil([&] { return requestsOf(208003).size() == asked + 1; }));
    im_->setSilent(false);
    im_->scriptError(208003, 110001, "服务繁忙");
    menu_->handleMenuCommandWithMenuItem(appeal, std::nullopt);
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "服务繁忙");
    // A refused message request only changes the progress display; the three entries stay on the
    // bar.
    EXPECT_EQ(shownNames().size(), 3u) << "the menu stays";
}

TEST_F(ZQCForumMenuControllerTest, OnlyWebAndCheckedInAppLinksLeaveTheMenu) {
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"http://forum.example.com/p/3010", true},
        {"https://www.example.com/act/signup", true},
        {"pb:3005", true},
        {"frs:摄影", true},
        {"game:detail?ZQCGameID=12", true},
        {"pb:3005/../x", false},
        {"pb:", false},
        {"opfeature:http://www.example.com/feature", false},
        {"zb:http://live.example.com", false},
        {"web:www.example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"game:zequa://open?ZQCGameID=12", false},
        {"www.example.com/p/1", false},
        {"http://", false},
    };
    openChat();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Cleared for each link, so an entry left from the row before cannot pass for this one's.
        screen_->links.clear();
        menu_->handleMenuCommandWithMenuItem(menuEntry("5", "链接", "1", "1", c.link), c.link);
        EXPECT_EQ(!screen_->links.empty(), c.opened);
    }
    // An empty content does nothing.
    screen_->links.clear();
    menu_->handleMenuCommandWithMenuItem(menuEntry("5", "链接", "1", "1"), "");
    EXPECT_TRUE(screen_->links.empty());
}

TEST_F(ZQCForumMenuControllerTest, SwitchingBetweenTheMenuAndTheInputBar) {
    openChat();
    // Goes to the input bar and back through the two buttons; at each step exactly one of the menu
    // bar and the container is visible.
    tapAndSettle(*menu_->showKeyboardButton());
    EXPECT_TRUE(menu_->menuView()->isHidden());
    EXPECT_FALSE(screen_->container_->isHidden());
    EXPECT_EQ(screen_->container_->frame().y(), MenuScreen::H() - 108);
    tapAndSettle(*menu_->showMenuButton());
    EXPECT_FALSE(menu_->menuView()->isHidden());
    EXPECT_TRUE(screen_->container_->isHidden());
    // One call in total, over the opening and both switches: the keyboard is put away only on one
    // of these steps.
    EXPECT_EQ(screen_->keyboardHidden, 1);

    // A forum without a menu gives the input bar back, without the button.
    menu_->handleMenuAnswer(menuAnswer("0", "1419000001", {}));
    EXPECT_TRUE(menu_->menuView()->isHidden());
    EXPECT_FALSE(screen_->container_->isHidden());
    EXPECT_FALSE(menu_->showMenuButton());
    EXPECT_EQ(screen_->layouts.back(), false);
}

// The controller is created for the first account and the sign-in changes before the answer
// arrives. The order matters: the answer must be dropped entirely, neither written, shown nor kept
// in forumMenuIDL().
TEST_F(ZQCForumMenuControllerTest, AnAnswerForAnAccountThatLeftIsNotKept) {
    im_->setSilent(true);
    menu_ = ZQCForumMenuController::create(screen_, kSampleMenuForumId, 4);
    signIn("30002");
    menu_->handleMenuAnswer(menuAnswer("1", "100", {"服务"}));
    // Gives a write time to land, so the missing cache below means that none was made and not that
    // it is still on its way.
    settle();
    EXPECT_FALSE(cached());
    EXPECT_TRUE(shownNames().empty());
    EXPECT_FALSE(menu_->forumMenuIDL());
}

// Takes two pictures for the eye, one of the first entry's list and one of the rightmost entry's.
TEST_F(ZQCForumMenuControllerTest, TheMenuOpen) {
    // Real text shaping replaces the fixture's engine for this test. It is set before openChat()
    // so that the menu is measured and drawn with the same engine.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    root_->view()->setBackgroundColor(ui::Color::white(0.95));
    openChat();
    tapAndSettle(*menu_->menuItemViews()[0]);
    // Pending layout is carried out first, or the picture could show frames from before the list
    // opened.
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "forum-menu-open");
    // No tap is needed to close the first list, since opening another one closes it.
    tapAndSettle(*menu_->menuItemViews()[2]);
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "forum-menu-open-right");
}

} // namespace
