/*
 * Drives a forum's good-area page from its push onto the navigation stack through class choice,
 * failed loads, manager actions and clip playback, against a peer server whose replies can be
 * scripted. Tests of the page start with open(), which returns after waiting for the model, the
 * menu and a visible table. What the list shows is then compared, as sets of thread ids, with what
 * the sample forum holds for the same class. Replies are scripted before the tap or selection that
 * sends the request. Process-wide state such as the model maker, the clip manager and the
 * simulated network is put back in resetPageState().
 */
#include "app/forum/ForumScreenFixture.h"

#include "app/forum/ZQCFrsGoodAreaModelAdapter.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/forumheader/ZQCFRSGoodAreaDataSource.h"
#include "app/forumheader/ZQCFRSGoodAreaViewController.h"
#include "app/forumheader/ZQCGoodAreaPromotionCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCFrsCell.h"
#include "app/cells/ZQCFrsCellContentView.h"
#include "app/items/ZQCFrsMediaItem.h"
#include "app/media/ZQCMoviePlayerViewController.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPRequestMessage.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/support/TestLogin.h"
#include "app/widgets/ZQCScrollMenuView.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/controls/Button.h"

#include "peer/ForumRights.h"
#include "peer/Gate.h"
#include "peer/ManagerCommands.h"
#include "peer/ProtobufCommands.h"
#include "peer/ScriptedReply.h"
#include "peer/SampleForum.h"
#include "peer/ShellCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace {

using peer::SampleForum;

// The good area against the peer's sample forum, whose good threads fall in
// two classes ("风光" 1, "人像" 2).
class GoodAreaPageTest : public zqtest::ForumScreenFixture {
protected:
    // The base fixture is set up first and the adapter installed last, so it is in place by the
    // time a test body calls open().
    void SetUp() override {
        ForumScreenFixture::SetUp();
        ZQCFrsGoodAreaModelAdapter::install();
    }
    // Puts back what outlives a single page: the model maker, the clip manager, the media devices
    // and the network. The network returns to WiFi because the clip test switches it off, and a
    // test that stopped in between would leave the next one offline.
    void resetPageState() override {
        ZQCFrsGoodAreaModel::setMaker(nullptr);
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        media::MediaDevices::resetForTesting();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    }

    // The reader manages the forum (its owner: top and good are theirs).
    void loginAsManager() {
        // Rights and login must name the same user, so the uid is derived from the ticket and used
        // for both. The peer's manager commands get the same rights object that the grant was
        // written to.
        constexpr const char* kManagerTicket = "good-area-manager-ticket";
        const std::string managerUid = peer::ShellCommands::uidOfTicket(kManagerTicket);
        forum_->rights()->grant(SampleForum::kForumId, managerUid, "manager");
        peer::ManagerCommands::install(server_, kSignSuffix, forum_->rights());
        login_.emplace(managerUid, kManagerTicket);
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->saveZqsToLogin(managerUid, "account-anti-forgery-token"));
    }

    // Returns the first alert on screen with exactly this title, or null when there is none.
    static std::shared_ptr<ui::AlertViewBase> visibleAlert(const std::string& title) {
        for (const auto& shown : ui::AlertViewBase::visible())
            if (shown->title() == title)
                return shown;
        return nullptr;
    }

    // The first thread row on screen, as the page set it up.
    static std::shared_ptr<ZQCFrsCell> firstThreadRow(const ZQCFRSGoodAreaViewController& page) {
        // The cast passes over cells of other kinds; null means no thread row is on screen.
        for (const auto& visible : page.tableView()->visibleCells())
            if (auto row = std::dynamic_pointer_cast<ZQCFrsCell>(visible))
                return row;
        return nullptr;
    }

    // A running total over the whole test, so callers compare it before and after an action.
    size_t pageRequests() const { return server_.requestsTo(SampleForum::kPagePath).size(); }

    // Kept in the fixture so that the login lasts after loginAsManager() returns; it stays empty
    // in tests that do not call that helper.
    std::optional<zqtest::TestLogin> login_;

    // Uses EXPECT where the tests use ASSERT, because a fatal assertion needs a function returning
    // void. A null page is therefore handed back, and callers check it before use.
    std::shared_ptr<ZQCFRSGoodAreaViewController> open() {
        ZQCFRSGoodAreaViewController::pushFRSGoodAreaViewController(navigation_, SampleForum::kForumName);
        auto page = std::dynamic_pointer_cast<ZQCFRSGoodAreaViewController>(navigation_->topViewController());
        EXPECT_TRUE(page);
        if (page) {
            EXPECT_TRUE(settled(*page));
        }
        return page;
    }

    // The model is tested for null before it is asked whether it is loading. The table is hidden
    // while a class loads, so its being visible is part of the condition. A failed load settles as
    // well, with an empty table.
    static bool settled(const ZQCFRSGoodAreaViewController& page) {
        return zqtest::runUntil([&] {
            return page.frsGoodModel() && !page.frsGoodModel()->requestModel().isLoading() && page.scrollMenu() &&
                   !page.tableView()->isHidden();
        });
    }

    // The threads the list shows, by id.
    static std::set<std::string> shownThreads(const ZQCFRSGoodAreaViewController& page) {
        // A thread without an id goes in as "", which classThreads() cannot contain, so within()
        // fails on it. No items at all gives an empty set.
        std::set<std::string> ids;
        if (auto items = page.goodDataSource()->firstSectionItems()) {
            for (const auto& object : *items) {
                if (auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(object))
                    ids.insert(thread->tID.value_or(""));
            }
        }
        return ids;
    }

    // Asks the sample forum directly and not through the page. Class 0 stands for all good
    // threads, 1 and 2 for the two classes. Ids are numbers here and strings in the page's items,
    // hence the conversion.
    std::set<std::string> classThreads(int cid) {
        std::set<std::string> ids;
        const auto data = forum_->goodPageData(1, cid, server_.baseUrl() + "/pic/");
        for (const auto& thread : *data.dictionary()->lookup("thread_list").array())
            ids.insert(std::to_string(thread.dictionary()->get("id").int64Value()));
        return ids;
    }

    // An empty list would count as a subset of anything, so it is refused: {3} within {3, 5} is
    // true, {3, 4} is false, and {} is false too.
    static bool within(const std::set<std::string>& shown, const std::set<std::string>& allowed) {
        for (const auto& id : shown) {
            if (!allowed.contains(id))
                return false;
        }
        return !shown.empty();
    }
};

// The menu has one button more than the forum has classes, because "全部" comes first and is the one
// selected on opening.
TEST_F(GoodAreaPageTest, OpensOnEveryGoodThreadUnderAMenuOfTheForumsClasses) {
    auto page = open();
    ASSERT_TRUE(page);
    std::vector<std::string> titles;
    // A button without a title becomes "" and shows up as a mismatch in the comparison below.
    for (const auto& button : page->scrollMenu()->tagButtonArray())
        titles.push_back(button->currentTitle().value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"全部", "风光", "人像"}));
    EXPECT_FALSE(page->isFirstRequest()) << "the menu's first selection sends nothing more";
    EXPECT_TRUE(within(shownThreads(*page), classThreads(0)));
    // At most one good thread may be absent from the list: with 10 in the forum, 9 shown passes
    // since 9 + 1 >= 10, and 8 fails. Adding on the left keeps the unsigned arithmetic from going
    // below zero.
    EXPECT_GE(shownThreads(*page).size() + 1, classThreads(0).size());
    // The header sits above the table: the menu, then the list.
    EXPECT_DOUBLE_EQ(page->tableView()->frame().y(), page->headerView()->frame().maxY());
    // This is the view that a failed load brings up, so it has to stay hidden after a good one.
    EXPECT_TRUE(page->emotionPromptView()->isHidden());
}

TEST_F(GoodAreaPageTest, AClassShowsOnlyItsThreadsAndOneChosenDuringALoadWins) {
    auto page = open();
    ASSERT_TRUE(page);
    // Tag 2 is "人像": the button's place in the menu and the class id are the same number here.
    page->didSelectTag(2);
    ASSERT_TRUE(settled(*page));
    EXPECT_TRUE(within(shownThreads(*page), classThreads(2)));

    // The landscapes' answer is held back while the reader moves on to the
    // portraits: the landscapes never show under the portraits' tab.
    auto gate = peer::Gate::create();
    // The held answer is a valid one with real landscape threads. Were it applied late, ids of
    // class 1 would enter the list and the last check would fail.
    auto reply = base::Dictionary::create();
    reply->set("error", base::Value(base::Dictionary::create({{"errorno", 0}})));
    reply->set("data", forum_->goodPageData(1, 1, server_.baseUrl() + "/pic/"));
    // The page command speaks protobuf, so the JSON is encoded for that command first; the result
    // is optional and is checked before it is used.
    auto bytes = peer::ProtobufCommands::replyBytes(ZQCFrsModel::kPageCommand,
                                                    base::Json::write(base::Value(reply)).value_or(""));
    ASSERT_TRUE(bytes);
    // The script serves a single request, the landscapes'. The portraits' request that follows
    // gets the peer's ordinary answer.
    server_.script(SampleForum::kPagePath, ZQCFrsModel::kPageCommand,
                   peer::ScriptedReply::stalled(gate, peer::Response::binary(*bytes)));
    page->didSelectTag(1);
    // The landscapes' request must have reached the peer before the next selection. Otherwise the
    // portraits' request could be the one to take the scripted reply, and the test would prove
    // nothing.
    ASSERT_TRUE(zqtest::runUntil([&] { return gate->heldCount() == 1; }));
    // The former class's rows are out of sight while the new class loads.
    EXPECT_TRUE(page->tableView()->isHidden());
    page->didSelectTag(2);
    // Released only after the second selection, so the landscapes' answer is overtaken by the
    // reader's choice.
    gate->release();
    ASSERT_TRUE(settled(*page));
    // The condition is never met, so this just runs the loop for 300 ms. The portraits may settle
    // before the old answer arrives, and this gives that answer time to do its harm.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    EXPECT_EQ(page->goodClassify()->className, "人像");
    EXPECT_TRUE(within(shownThreads(*page), classThreads(2)));
}

// The error is scripted for one request only, so the selection fails and the retry is answered
// from the sample forum.
TEST_F(GoodAreaPageTest, AFailedLoadEmptiesTheListAndItsButtonLoadsAgain) {
    auto page = open();
    ASSERT_TRUE(page);
    server_.script(
        SampleForum::kPagePath, ZQCFrsModel::kPageCommand,
        peer::ScriptedReply::reply(peer::ProtobufCommands::errorReply(ZQCFrsModel::kPageCommand, 1, "出错")));
    page->didSelectTag(1);
    // Loading is over and the table is visible again, though the load failed; the emptiness is
    // checked separately.
    ASSERT_TRUE(settled(*page));
    EXPECT_TRUE(shownThreads(*page).empty());
    EXPECT_FALSE(page->emotionPromptView()->isHidden());
    EXPECT_FALSE(page->tableView()->tableFooterView());

    // Called directly in place of a tap on the prompt's button. The retry has to keep the chosen
    // class: the ids are compared with class 1, not with all good threads.
    page->handleHintButtonClicked();
    ASSERT_TRUE(settled(*page));
    EXPECT_TRUE(within(shownThreads(*page), classThreads(1)));
    EXPECT_TRUE(page->emotionPromptView()->isHidden());
}

// Works on the data source alone, with no page and no request.
TEST_F(GoodAreaPageTest, TheListTakesThreadCellsForThreadsAndAdvertCellsForAdverts) {
    auto source = ZQCFRSGoodAreaDataSource::create();
    auto list = base::Array::create();
    // One thread and one advert in a single list, so the rows' order also shows that the source
    // keeps the two kinds together in one section.
    auto thread = std::make_shared<ZQCFrsDataItem>();
    thread->tID = "7";
    list->add(base::Value(thread));
    list->add(base::Value(std::make_shared<ZQCPromotionItem>()));
    source->bindFRSGoodDataSource(list);
    auto items = source->firstSectionItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    auto table = ZQCTableView::create({0, 0, 320, 480}, ui::TableViewStyle::Plain);
    // Cell classes are compared by address: the source must return the very object that
    // cellClass() refers to, not an equal one.
    EXPECT_EQ(&source->cellClassForObject(*table, (*items)[0].get()), &ZQCFrsCell::cellClass());
    EXPECT_EQ(&source->cellClassForObject(*table, (*items)[1].get()), &ZQCGoodAreaPromotionCell::cellClass());
    // Anything but a list leaves the rows alone; clearing drops them.
    source->bindFRSGoodDataSource(nullptr);
    // The null bind above was ignored, so the thread and the advert are both still there.
    EXPECT_EQ(source->firstSectionItems()->size(), 2u);
    source->clearFRSGoodDataSource();
    // Clearing takes away the section itself, not just its rows.
    EXPECT_TRUE(source->sections().empty());
}

// The delete confirmed after the list moved deletes the thread the sheet was
// opened for; one that left the list meanwhile is deleted nowhere.
TEST_F(GoodAreaPageTest, ADeleteActsOnTheThreadTheSheetWasOpenedFor) {
    // The same steps as loginAsManager(), but the token is kept in a local so that the delete's
    // "zqs" can be compared with it below.
    constexpr const char* kManagerTicket = "good-area-manager-ticket";
    const std::string managerUid = peer::ShellCommands::uidOfTicket(kManagerTicket);
    constexpr const char* kToken = "account-anti-forgery-token";
    forum_->rights()->grant(SampleForum::kForumId, managerUid, "manager");
    peer::ManagerCommands::install(server_, kSignSuffix, forum_->rights());
    zqtest::TestLogin login(managerUid, kManagerTicket);
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->saveZqsToLogin(managerUid, kToken));
    auto page = open();
    ASSERT_TRUE(page);
    auto list = page->frsGoodModel()->frsList();
    ASSERT_TRUE(list && list->count() > 4);
    // Reads the live list at each call, so the same row number can give another thread after a
    // removal.
    auto threadAt = [&](size_t row) {
        return (*list)[row].objectAs<ZQCFrsDataItem>();
    };
    auto visible = [](const std::string& title) -> std::shared_ptr<ui::AlertViewBase> {
        for (const auto& shown : ui::AlertViewBase::visible())
            if (shown->title() == title)
                return shown;
        return nullptr;
    };
    // Fetches the peer's record anew at each call; it grows over both cases, which is why each
    // case notes its size first.
    auto deletes = [&] {
        return server_.requestsTo(peer::ManagerCommands::kDeleteThreadPath);
    };

    struct Case {
        const char* name;
        bool threadLeaves;
    };
    for (const Case& c : {Case{"moved", false}, Case{"gone", true}}) {
        SCOPED_TRACE(c.name);
        const size_t before = deletes().size();
        // The target is taken before the sheet opens and held by pointer, so its id is still known
        // when its row has moved or gone.
        auto target = threadAt(3);
        ASSERT_TRUE(target && target->tID);
        page->onBarManager(3);
        auto sheet = visible(ZQCFRSGoodAreaViewController::kManagerSheetTitle);
        ASSERT_TRUE(sheet);
        sheet->tapButton(0); // "删贴"
        // The question comes up some time after the tap on the sheet, so it is waited for before
        // the list is changed.
        ASSERT_TRUE(zqtest::runUntil([&] { return visible("提示") != nullptr; }));
        // While the question is open the rows above go, or the thread itself.
        list->removeAt(c.threadLeaves ? 3 : 0);
        // In "moved", dropping row 0 shifts the target from row 3 to row 2, and row 3 now holds
        // its neighbour. A delete that went by the remembered row number would hit that neighbour.
        // In "gone", row 3 itself was removed.
        visible("提示")->tapButton(1); // "确定"
        if (c.threadLeaves) {
            // There is no event to wait for when nothing should be sent, so the loop runs for 300
            // ms and the count must not have changed.
            zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
            EXPECT_EQ(deletes().size(), before);
            continue;
        }
        ASSERT_TRUE(zqtest::runUntil([&] { return deletes().size() == before + 1; }));
        // The form value "z" names the thread to delete, and it must be the id noted before the
        // list moved.
        EXPECT_EQ(deletes().back().formValue("z"), *target->tID);
        EXPECT_EQ(deletes().back().formValue("zqs"), kToken);
        // The row leaves the list only once the delete is answered, so this waits too.
        ASSERT_TRUE(zqtest::runUntil([&] { return !shownThreads(*page).contains(*target->tID); }));
    }
}

// The sheet's steps on a thread the reader did not write, by button: the
// ban page opens on the bus with the thread's names; top and good go to the
// service and their answers show what was done, or "操作失败!".
TEST_F(GoodAreaPageTest, TheSheetsBanTopAndGoodStepsAndTheirAnswers) {
    loginAsManager();
    // Filled by the handler below through a reference, so it has to outlive the page's last ban
    // message.
    std::vector<std::shared_ptr<ZQCManagerMessageDataConfig>> banPages;
    // Registered before the page opens. The handler stands where the ban page would be: it records
    // the message's configuration and returns no response.
    MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCManagerMessageDataConfig::kOpenCommand,
        [&banPages](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            banPages.push_back(message->dataConfig.objectAs<ZQCManagerMessageDataConfig>());
            return nullptr;
        }));
    auto page = open();
    ASSERT_TRUE(page);
    const auto list = page->frsGoodModel()->frsList();
    ASSERT_TRUE(list && list->count() > 2);
    const auto thread = (*list)[1].objectAs<ZQCFrsDataItem>();
    // The id and author are dereferenced without further checks later on, so they are required
    // here.
    ASSERT_TRUE(thread && thread->tID && thread->authorInfo);
    ASSERT_TRUE(thread->tIsGood && thread->tIsGood->boolValue()) << "every thread here is good";

    // One step on the sheet: the button index to tap, the service path it must call, whether the
    // service refuses, and the toast and "ntn" value expected.
    struct Case {
        const char* name;
        long button;
        const char* path;
        bool refused;
        const char* hud;
        const char* ntn;
    };
    const Case kCases[] = {
        {"top", 2, peer::ManagerCommands::kTopPath, false, "置顶成功", "set"},
        {"top refused", 2, peer::ManagerCommands::kTopPath, true, "操作失败!", "set"},
        {"out of the good area", 3, peer::ManagerCommands::kGoodPath, false, "取消加精成功", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(settled(*page));
        // The thread is looked up by id in each round because onBarManager() takes a row number,
        // and the step before may have changed the order.
        auto [shown, row] = page->frsGoodModel()->threadWithId(*thread->tID);
        ASSERT_TRUE(shown);
        const size_t sent = server_.requestsTo(c.path).size();
        // The refusal carries its own message, but the page is expected to show "操作失败!" in its
        // place. The script covers this one request.
        if (c.refused)
            server_.script(c.path, peer::ScriptedReply::reply(peer::Response::json(
                                       R"({"error_code": "3250003", "error_msg": "您没有权限进行此操作"})")));
        // Clears the toast of the round before, so the wait for the text below can be met only by
        // this round's answer.
        ZQCProgressHUD::dismiss();
        // The sample page names no viewer's rights: the reader is made the
        // chief manager the peer knows them as.
        page->frsGoodModel()->managerSetting()->isBigManager = true;
        page->onBarManager(row);
        auto sheet = visibleAlert(ZQCFRSGoodAreaViewController::kManagerSheetTitle);
        ASSERT_TRUE(sheet);
        sheet->tapButton(c.button);
        // Waits for exactly one more request on this path than before the tap. Both top cases
        // share a path, so an absolute count would not do.
        ASSERT_TRUE(zqtest::runUntil([&] { return server_.requestsTo(c.path).size() == sent + 1; }));
        const auto request = server_.requestsTo(c.path).back();
        EXPECT_EQ(request.formValue("z"), *thread->tID);
        EXPECT_EQ(request.formValue("ntn"), c.ntn);
        // One side is made a std::string so that the characters are compared and not two pointers.
        if (c.path == std::string(peer::ManagerCommands::kGoodPath)) {
            EXPECT_EQ(request.formValue("cid").value_or(""), "") << "taken out of the good area, no class";
        }
        // The toast comes with the answer, later than the request, so it needs a wait of its own.
        ASSERT_TRUE(zqtest::runUntil([&] { return ZQCProgressHUD::current().text == c.hud; }));
        EXPECT_EQ(ZQCProgressHUD::current().kind,
                  c.refused ? ZQCProgressHUD::Kind::Error : ZQCProgressHUD::Kind::Success);
    }

    // Found again although the last case took it out of the good area: the open list still holds
    // the thread.
    auto [shown, row] = page->frsGoodModel()->threadWithId(*thread->tID);
    ASSERT_TRUE(shown);
    page->onBarManager(row);
    auto sheet = visibleAlert(ZQCFRSGoodAreaViewController::kManagerSheetTitle);
    ASSERT_TRUE(sheet);
    sheet->tapButton(1); // "封禁"
    // The ban step goes out on the message bus, so the recorded message is awaited and no service
    // path is checked.
    ASSERT_TRUE(zqtest::runUntil([&] { return !banPages.empty(); }));
    ASSERT_TRUE(banPages.front() && banPages.front()->info);
    const auto& info = *banPages.front()->info;
    // The value under "userId" is the author's shown name, not a numeric id.
    EXPECT_EQ(info.get("userId").stringOr(), shown->authorInfo->uNameShow.value_or(""));
    EXPECT_EQ(info.get("forumName").stringOr(), SampleForum::kForumName);
    EXPECT_EQ(info.get("forumId").stringOr(), std::to_string(SampleForum::kForumId));
    EXPECT_EQ(info.get("tId").stringOr(), *shown->tID);
    EXPECT_EQ(info.get("pId").stringOr(), shown->firstPostId.value_or(""));
    EXPECT_EQ(banPages.front()->managerType, 0) << "the forum's owner bans as a chief manager";
}

TEST_F(GoodAreaPageTest, WithoutMorePagesThereIsNoFooterAndTheEndFetchesNothing) {
    auto page = open();
    ASSERT_TRUE(page);
    // The rest of the test rests on this: with a further page there would be a footer and a reason
    // to fetch.
    ASSERT_FALSE(page->frsGoodModel()->hasMore()) << "the sample good area fits one page";
    EXPECT_FALSE(page->tableView()->tableFooterView());
    const size_t asked = pageRequests();
    auto& table = *page->tableView();
    table.layoutIfNeeded();
    // Layout runs first so that the content size is current. The offset is the lowest possible
    // one: content 1000 high in bounds of 480 gives 520, while content of 300 gives 0 and not
    // -180.
    table.setContentOffset(ui::Point{0, std::max(0.0, table.contentSize().height - table.bounds().height())});
    // The scroll handler is called by hand, with the table already at its end.
    page->didScroll(table);
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    EXPECT_EQ(pageRequests(), asked);
}

// A row's clip: the kit resolves the clip's page under the HUD and the clip
// plays over the page; one the kit cannot resolve says so, and without a
// network nothing is asked.
TEST_F(GoodAreaPageTest, ARowsClipPlaysAsOnTheForumPage) {
    ZQCXiaoYingManager::sharedInstance()->resetForTesting();
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(true);
    media::MediaDevices::resetForTesting();
    // The mode is set after the reset and before the page opens, so playback later in the test
    // runs on the test pipeline.
    media::MediaDevices::sharedInstance()->setMode(media::MediaDevices::Mode::TestPipeline);
    auto page = open();
    ASSERT_TRUE(page);
    auto row = firstThreadRow(*page);
    ASSERT_TRUE(row);
    const auto content = row->cellContentView();
    ASSERT_EQ(content->fromViewController(), page) << "the row plays its clips through the page";
    // Counts by path prefix because each clip has its own path under it.
    const auto clipRequests = [&] {
        size_t count = 0;
        for (const auto& request : server_.requests())
            count += request.path.starts_with(SampleForum::kClipPrefix) ? 1 : 0;
        return count;
    };
    auto clip = std::make_shared<ZQCFrsMediaItem>();
    auto& manager = *ZQCXiaoYingManager::sharedInstance();

    // An address under the clip prefix that the kit cannot resolve: the spinner shows at once, the
    // error follows, and no player is made.
    clip->vsrc = server_.baseUrl() + SampleForum::kClipPrefix + "v/1";
    content->zqcXiaoYingVideoViewDidClickPlay(*content->xiaoYingVideoView(), base::Value(clip));
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    ASSERT_TRUE(zqtest::runUntil([&] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "视频解析错误，请稍后再试");
    EXPECT_FALSE(manager.playerViewController());

    ZQCProgressHUD::dismiss();
    const size_t asked = clipRequests();
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // Lets work queued by the network change run before the click.
    base::RunLoop::main().runUntilIdle();
    const auto clipThread = forum_->threadIds()[2];
    // This address can be resolved, so the missing network is the only reason left for nothing
    // being asked.
    clip->vsrc = SampleForum::clipPageUrl(server_.baseUrl() + "/pic/", clipThread);
    content->zqcXiaoYingVideoViewDidClickPlay(*content->xiaoYingVideoView(), base::Value(clip));
    EXPECT_EQ(clipRequests(), asked) << "nothing is asked without a network";
    EXPECT_NE(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    EXPECT_FALSE(manager.playerViewController());

    // The same clip is played again with the network back, and this time it has to reach the
    // player.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    base::RunLoop::main().runUntilIdle();
    content->zqcXiaoYingVideoViewDidClickPlay(*content->xiaoYingVideoView(), base::Value(clip));
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    ASSERT_TRUE(zqtest::runUntil([&] { return manager.playerViewController() != nullptr; }));
    EXPECT_NE(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    // The player gets the resolved media address, built from the thread's id, and not the page
    // address that was put into vsrc.
    EXPECT_EQ(manager.playerViewController()->moviePlayer()->contentURL(),
              server_.baseUrl() + SampleForum::kClipPrefix + "clip/" + std::to_string(clipThread) + ".ogv");
}

} // namespace
