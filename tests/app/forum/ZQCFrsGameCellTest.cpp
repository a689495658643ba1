/*
 * Drives the game card cell of a forum page: which games get a page, when the card is hidden, and
 * what paging and taps do. Binding a forum filters its games, keeps the first three usable ones
 * and, for more than one, adds a page repeating the first so that paging can wrap round. The game
 * centre switch, the statistics log and the openable schemes belong to shared objects, so their
 * state has to be set or cleared around the tests.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forum/ZQCFrsGameCell.h"

#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/games/ZQCGameCenterDownloadButton.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// An empty `id` or `link` leaves the field unset, while an empty name is stored as an empty
// string.
std::shared_ptr<ZQCGameCenterGameInfoMessageItem> game(const char* id, const char* name, const char* type,
                                                       const char* link = "https://game.example.com/play") {
    auto item = std::make_shared<ZQCGameCenterGameInfoMessageItem>();
    if (*id)
        item->gameId = id;
    item->gameName = name;
    item->gameType = type;
    if (*link)
        item->gameLink = link;
    item->schemaUrl = "forumgame://start";
    return item;
}

std::shared_ptr<ZQCFrsBarInfo> forumWithGames(std::vector<std::shared_ptr<ZQCGameCenterGameInfoMessageItem>> games) {
    auto forum = std::make_shared<ZQCFrsBarInfo>();
    forum->gameCardArray = base::Array::create();
    for (auto& item : games)
        forum->gameCardArray->add(base::Value(std::move(item)));
    return forum;
}

class ZQCFrsGameCellTest : public zqtest::CellTest {
protected:
    // Cleared on both sides of a test: entries left by another test would show up in logged(), and
    // an openable scheme changes button titles.
    ZQCFrsGameCellTest() { resetGameState(); }
    ~ZQCFrsGameCellTest() override { resetGameState(); }
    static void resetGameState() {
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ui::Application::shared().setOpenableSchemes({});
    }
    static void gameCentre(bool open) {
        ZQCGameCenterDoorCacheManager::sharedInstance()->saveConfiguration(
            base::Dictionary::create({{ZQCGameCenterDoorCacheManager::kHasGameCenterKey, open}}));
    }
    // Pages stay in the array when fewer games are bound, so hidden ones are skipped to get what
    // can be swiped through.
    std::vector<std::string> shownPages() const {
        std::vector<std::string> names;
        for (const auto& page : cell_->itemViewArray()) {
            if (!page->isHidden())
                names.push_back(page->gameNameLabel()->text());
        }
        return names;
    }
    // Events come first and plain records after them, whatever order they were logged in. front()
    // relies on an event having at least one extra parameter; in the expected lists its value is
    // the game's id.
    static std::vector<std::string> logged() {
        std::vector<std::string> keys;
        const auto& stats = *ZQCNewStatisticLogService::sharedInstance();
        for (const auto& event : stats.events())
            keys.push_back(event.key + ":" + event.extraParams.front().second);
        for (const auto& record : stats.records())
            keys.push_back(record.text);
        return keys;
    }

    std::shared_ptr<ZQCFrsGameCell> cell_ = std::static_pointer_cast<ZQCFrsGameCell>(
        ZQCFrsGameCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "GameCell")));
};

TEST_F(ZQCFrsGameCellTest, ValidGamesPageWithARepeatOfTheFirst) {
    gameCentre(true);
    // Three ways to be unusable: no id, type 2 without a link, and an empty name. Type 1 gets by
    // without a link, as the paging test shows.
    auto invalidOnly = forumWithGames({game("", "无号", "1"), game("2", "网页", "2", ""), game("3", "", "1")});
    EXPECT_EQ(ZQCFrsGameCell::tableViewRowHeightForObject(nullptr, invalidOnly.get()), 0);
    cell_->setObject(invalidOnly);
    EXPECT_TRUE(cell_->contentView()->isHidden());
    EXPECT_TRUE(logged().empty());

    auto five = forumWithGames({game("", "坏", "1"), game("1", "一", "2"), game("", "坏", "2"), game("2", "二", "2"),
                                game("3", "三", "2"), game("4", "四", "2"), game("5", "五", "2")});
    EXPECT_EQ(ZQCFrsGameCell::tableViewRowHeightForObject(nullptr, five.get()), 135);
    // Seven games, five of them usable, three kept. The fourth page repeats the first, so the
    // content is four frames wide while effectCount() stays 3, and the repeat is not logged as
    // another show.
    cell_->setObject(five);
    EXPECT_EQ(cell_->effectCount(), 3);
    EXPECT_EQ(shownPages(), (std::vector<std::string>{"一", "二", "三", "一"}));
    EXPECT_EQ(cell_->scrollView()->contentSize().width, 4 * cell_->scrollView()->frame().width());
    EXPECT_FALSE(cell_->pageControl()->isHidden());
    EXPECT_FALSE(cell_->contentView()->isHidden());
    EXPECT_EQ(logged(), (std::vector<std::string>{"game_show:1", "game_show:2", "game_show:3",
                                                  "frs_ourgame_card_0_show", "frs_ourgame_show"}));

    // The same cell with one game: one page, no dots, one page wide.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    cell_->setObject(forumWithGames({game("9", "九", "2")}));
    EXPECT_EQ(shownPages(), (std::vector<std::string>{"九"}));
    EXPECT_TRUE(cell_->pageControl()->isHidden());
    EXPECT_EQ(cell_->scrollView()->contentSize().width, cell_->scrollView()->frame().width());
    EXPECT_EQ(cell_->itemViewArray().size(), 4u) << "pages are kept for reuse";

    // Hidden in the good area and without the game centre; the shown games
    // are still counted.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    cell_->setIsGood(true);
    cell_->setObject(five);
    EXPECT_TRUE(cell_->contentView()->isHidden());
    // Three entries, against five when the same games were bound to a visible card.
    EXPECT_EQ(logged().size(), 3u);
    gameCentre(false);
    EXPECT_EQ(ZQCFrsGameCell::tableViewRowHeightForObject(nullptr, five.get()), 0);
}

TEST_F(ZQCFrsGameCellTest, ButtonsPagingAndTaps) {
    gameCentre(true);
    // A type 1 game with a start scheme: its button offers a download until "forumgame" can be
    // opened. The type 2 game beside it offers the start at once.
    auto installed = game("1", "一", "1", "");
    cell_->setObject(forumWithGames({installed, game("2", "二", "2")}));
    const auto& pages = cell_->itemViewArray();
    EXPECT_EQ(pages[0]->funcButton()->currentTitle(), "下载") << "not installed";
    EXPECT_EQ(pages[1]->funcButton()->currentTitle(), "开始");
    ui::Application::shared().setOpenableSchemes({"forumgame"});
    cell_->setObject(forumWithGames({installed, game("2", "二", "2")}));
    EXPECT_EQ(pages[0]->funcButton()->currentTitle(), "开始");

    // Resting on the repeat of the first game goes back to the first; resting
    // on the first goes to just short of its repeat.
    const double width = cell_->scrollView()->frame().width();
    // Two games make three pages, with the repeat at 2 × width. Stopping there jumps to 0;
    // stopping at 0 jumps to 2 × width - 1, one point off the position that the first call has
    // just sent back.
    cell_->scrollView()->setContentOffset({2 * width, 0});
    cell_->didEndDecelerating(*cell_->scrollView());
    EXPECT_EQ(cell_->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(cell_->pageControl()->currentPage(), 0);
    cell_->didEndDecelerating(*cell_->scrollView());
    EXPECT_EQ(cell_->scrollView()->contentOffset().x, 2 * width - 1);

    std::vector<std::string> heard;
    pages[1]->tapGestureHandle();
    EXPECT_TRUE(heard.empty());
    cell_->setPlayGameBlock([&](const auto& g) { heard.push_back("play " + g->gameName.value_or("")); });
    cell_->setGameDetailBlock([&](const auto& g) { heard.push_back("detail " + g->gameName.value_or("")); });
    cell_->setMoreGameBlock([&] { heard.push_back("more"); });
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    pages[0]->funcButtonPressed();
    // Page 2 repeats the first game, so the detail callback gets 一, but the log entry carries the
    // page's own number, 2.
    pages[2]->tapGestureHandle();
    cell_->moreButtonPressed();
    EXPECT_EQ(heard, (std::vector<std::string>{"play 一", "detail 一", "more"}));
    EXPECT_EQ(logged(), (std::vector<std::string>{"frs_ourgame_card_2"}));
}

} // namespace
