/*
 * Builds the pieces of a thread page by hand, stacks them down one white column, shoots a single
 * picture and then checks the state of the reply floor. Text is parsed and measured for a width
 * first, the result goes into an item, the item goes into a view, and each view below the header
 * starts at the bottom edge of the one above. The header and the cell share one host, which
 * reports a thread page and a single list item. Settings and rich text state outlive a test, so
 * the fixture resets them at both ends.
 */
#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/RichTextTestSupport.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBTopView.h"
#include "app/thread/ZQCToLoadMoreCell.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/text/Font.h"

#include <gtest/gtest.h>

namespace {

class SnapshotHost final : public ZQCPBCellHost {
public:
    std::shared_ptr<ui::ViewController> screen;
    // One item is made with the host, so pbListItem() hands out the same non-null object on each
    // call until a test puts another in its place.
    std::shared_ptr<ZQCPBListItem> answer = std::make_shared<ZQCPBListItem>();
    std::shared_ptr<ui::ViewController> hostViewController() const override { return screen; }
    bool isThreadPage() const override { return true; }
    std::shared_ptr<ZQCPBListItem> pbListItem() const override { return answer; }
};

// Pictures of a thread's first floor, a floor with replies inside it, its
// open action panel and the load-earlier row, with real fonts, written to
// build/<preset>/snapshots/thread for people to look at.
class ThreadCellsSnapshotTest : public zqtest::SnapshotTest<zqtest::CellTest> {
protected:
    // The base fixture is complete before this body runs, so navigation_ already has a top
    // controller to lend to the host. host_ comes from its member initializer, which also runs
    // first.
    ThreadCellsSnapshotTest() : SnapshotTest("thread") {
        ZQCSyncSettings::resetForTesting();
        zqtest::installTestEmoticons();
        host_->screen = navigation_->topViewController();
        host_->answer->forumOwnerType = "2";
    }
    // Clears the settings and the emoticons installed by the constructor, so that the next test in
    // the process starts without them.
    ~ThreadCellsSnapshotTest() override {
        ZQCSyncSettings::resetForTesting();
        zqtest::resetRichTextState();
    }

    // Parses the elements and then measures the result in place; both steps use the one shared
    // parser. The width must be the one the text gets on screen, or the measured height won't fit
    // the picture: the header passes w - 30 and a floor w - 70, which on a 768 point screen gives
    // 738 and 698.
    static std::shared_ptr<ZQRichTextVO> laidOut(std::initializer_list<base::Value> elements, double width,
                                                 double fontSize) {
        auto parser = ZQRichTextDataParser::sharedZQRichTextDataParser();
        auto vo = parser->richTextVOWithArray(zqtest::elements(elements), width, 0, 28, true);
        parser->richTextHightWithVO(*vo, ui::Font::systemFont(fontSize));
        return vo;
    }
    static std::shared_ptr<ZQCFloorItem> reply(const std::string& name, const std::string& text) {
        auto item = std::make_shared<ZQCFloorItem>();
        item->authorInfo = std::make_shared<ZQCUserItem>();
        item->authorInfo->uID = "77";
        item->authorInfo->uNameShow = name;
        item->iReplayTime = "3分钟前";
        // The id comes from the name, as in "r-小明", so two replies by the same name would share an
        // id.
        item->iFloorId = "r-" + name;
        const double width = static_cast<double>(getZQCScreenWidth()) - 70;
        // The name is an element of its own carrying the uid, and the colon opens the second
        // element; together they read "小明 : 同问，用的什么镜头？".
        item->iRichTextVO = laidOut({zqtest::element({{"type", 4}, {"text", name + " "}, {"uid", "77"}}),
                                     zqtest::element({{"type", 0}, {"text", ": " + text}})},
                                    width, ZQCPBCell::kReplyFontSize);
        return item;
    }
    static std::shared_ptr<ZQCPBTopViewItem> author(const std::string& floor, const std::string& name) {
        auto item = std::make_shared<ZQCPBTopViewItem>();
        item->nameShow = name;
        item->time = "12:30";
        item->iUserLevel = "7";
        item->iFloorNum = floor;
        // The flag follows from the floor number alone: author("1", ...) is the owner and
        // author("5", ...) is not.
        item->isFloorOwner = floor == "1";
        return item;
    }

    std::shared_ptr<SnapshotHost> host_ = std::make_shared<SnapshotHost>();
};

TEST_F(ThreadCellsSnapshotTest, FirstFloorFloorWithRepliesAndLoadEarlierRow) {
    const double w = static_cast<double>(getZQCScreenWidth());
    auto background = ui::View::create({0, 0, w, 1024});
    background->setBackgroundColor(ui::Color::opaqueWhite());
    show(background);

    auto first = std::make_shared<ZQCPBCellItem>();
    first->iPostID = "p1";
    first->iFloorNum = "1";
    first->postTitle = "周末去海边拍日落，分享几张照片";
    first->isFinePost = true;
    first->topViewItem = author("1", "海边的风");
    first->iRichTextVO = laidOut({zqtest::element({{"type", 0},
                                                   {"text", "傍晚六点的光线最柔和，云层也刚好。下次一起去吗？"
                                                            "Sunset at the pier, bring a tripod."}})},
                                 w - 30, ZQCPBCell::contentFontSize());
    first->locationItem = std::make_shared<ZQCLocationItem>();
    first->locationItem->name = "海滨公园";
    first->locationItem->lat = "22.5";
    first->locationItem->lng = "114.1";
    // The test gives the header no frame. Its bottom edge decides where the load-earlier row
    // starts, so the header is filled before that row is placed.
    auto top = ZQCPBTopView::create();
    top->setPbViewController(host_);
    top->setPBTableViewItem(first);
    top->setBackgroundColor(ui::Color::opaqueWhite());
    show(top);

    auto loadEarlier = ZQCToLoadMoreCell::createWithZQCStyle(0);
    loadEarlier->setFrame({0, top->frame().maxY(), w, ZQCToLoadMoreCell::kRowHeight});
    show(loadEarlier);

    auto floor = std::make_shared<ZQCPBCellItem>();
    floor->iPostID = "p5";
    floor->iFloorNum = "5";
    floor->topViewItem = author("5", "路过的摄影师");
    floor->iRichTextVO = laidOut({zqtest::element({{"type", 0}, {"text", "构图很棒！第二张的剪影特别有感觉 "}}),
                                  zqtest::element({{"type", 2}, {"text", "smile"}, {"c", "微笑"}})},
                                 w - 70, ZQCPBCell::contentFontSize());
    // Three replies are supplied while the count below says six. The checks at the end expect two
    // of them laid out and the more button showing.
    floor->replyFloorArray =
        base::Array::create({base::Value(reply("小明", "同问，用的什么镜头？")),
                             base::Value(reply("阿花", "下次带上我")), base::Value(reply("老王", "日落时间记下了"))});
    floor->iReplayNum = "6";
    floor->isDisPlayFloor = true;
    // The height is worked out from the item alone, before a cell exists, so the text, the replies
    // and the flags must all be set by now.
    const double rowHeight = ZQCPBCell::calculateCellHeight(*floor);
    auto cell = ZQCPBCell::create();
    cell->setPbViewController(host_);
    cell->setIndexPath(ui::IndexPath(0, 1));
    cell->setFrame({0, loadEarlier->frame().maxY(), w, rowHeight});
    // No table lays this cell out, so its content view is given the row's size by hand.
    cell->contentView()->setFrame({0, 0, w, rowHeight});
    cell->setPBTableViewItem(floor);
    show(cell);
    // Opens the action panel before the shot, so the picture shows it open; the last check
    // confirms it stayed that way.
    cell->topCellView()->clickFavoriateAndCommentBtn();

    shoot("thread_floors");
    EXPECT_EQ(cell->floorsToDisplay().size(), 2u);
    ASSERT_TRUE(cell->moreButtonView());
    EXPECT_FALSE(cell->moreButtonView()->isHidden());
    // Ties the two layouts together: the button the cell placed must end within the height
    // calculated beforehand from the item.
    EXPECT_LE(cell->moreButtonView()->frame().maxY(), rowHeight);
    EXPECT_TRUE(cell->topCellView()->btnExpanded());
}

} // namespace
