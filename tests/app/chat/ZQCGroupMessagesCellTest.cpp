/*
 * Tests the table cell that wraps a group bubble: its time stamp, reuse identifiers, long press
 * menu, mention rule and share source tail. Cells are built and bound the way cellFor does it, or
 * taken from a table through cellForRow. Menu tests press at a point in the bubble and read the
 * result from the shared MenuController, while the others call the cell's actions directly and
 * watch notifications or a stubbed link opener. The menu, pasteboard, openers and settings are
 * shared by the whole process, so the tests reset or restore what they touch.
 */
#include "app/chat/ChatBubbleFixture.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/chat/ZQCIMChatNotifications.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/richtext/ZQRichTextView.h"
#include "support/NotificationRecorder.h"

#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::ChatBubbleTest;
namespace notes = ZQCIMChatNotifications;

// Holds the cell builder and the press and menu helpers, and brings the shared menu and pasteboard
// to a known state before each test.
class GroupMessagesCellTest : public ChatBubbleTest {
protected:
    GroupMessagesCellTest() {
        // Reset on construction as well as on destruction, so a menu left over from tests outside
        // this class cannot satisfy a visibility check.
        ui::MenuController::resetForTesting();
        ui::Pasteboard::resetForTesting();
    }
    ~GroupMessagesCellTest() override {
        ui::MenuController::resetForTesting();
        // The opener installed below writes to a local vector by reference, so it must not remain
        // registered after the test.
        ZQCIMChatOpeners::setLinkOpener(nullptr);
    }

    // A cell of the item's row in the window, bound as the chat table binds
    // it.
    std::shared_ptr<ZQCGroupMessagesCell> cellFor(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                  const std::string& time = "12:30") {
        const int32_t style = item->style;
        // Identifier, cell and row height all depend on the item's kind, style and time flag. A
        // test must set canDisplayTime before calling this, since changing it later leaves the
        // built cell as it was.
        auto identifier = ZQCGroupMessagesCell::identifierForKind(item->mediaType, style, item->canDisplayTime);
        auto cell = ZQCGroupMessagesCell::initWithBubbleHasTimestamp(item->canDisplayTime, identifier.value_or(""),
                                                                     item->mediaType);
        const double height = ZQCGroupMessagesCell::rowHeight(item.get(), style);
        cell->setFrame({0, 100, ZQCGroupBubbleView::layoutWidth(), height});
        show(cell);
        // Only a cell created with a time stamp has the label, so the text is set under the same
        // flag that was passed to the initializer.
        if (item->canDisplayTime)
            cell->setTimestamp(time);
        cell->setData(item);
        return cell;
    }

    // A press held on the bubble at a point of its own coordinates.
    void longPress(const std::shared_ptr<ZQCGroupMessagesCell>& cell, ui::Point inBubble) {
        // The touch helper takes the point outside the bubble's coordinates, so it is converted
        // first. That lets callers use frames of the bubble's subviews directly.
        touches_.longPress(cell->bubbleView()->convertPointToView(inBubble, nullptr), 0.5);
        time_.runUntilIdle();
    }

    // The titles come from the shared controller and say nothing about whether the menu is
    // visible, which has to be checked separately.
    static std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        for (const auto& item : ui::MenuController::shared().menuItems())
            titles.push_back(item.title);
        return titles;
    }
};

TEST_F(GroupMessagesCellTest, TimeStampIsCentredAboveTheBubble) {
    auto item = prepared(R"([{"type":"0","text":"你好"}])");
    item->canDisplayTime = true;
    auto cell = cellFor(item, "12:30");
    ASSERT_TRUE(cell->timestampLabel());
    EXPECT_EQ(cell->timestampLabel()->text(), "12:30");
    // Five characters of half an em at 12 points, and 10.
    EXPECT_EQ(cell->timestampView()->frame(), ui::Rect((768 - 40) / 2.0, 4, 40, 20));
    EXPECT_EQ(cell->timestampLabel()->center().y, 14);
    // The time stamp pushes the bubble down by 34 points, from 4 to 38.
    EXPECT_EQ(cell->bubbleView()->frame().y(), 38);

    auto plain = prepared(R"([{"type":"0","text":"你好"}])");
    auto untimed = cellFor(plain);
    EXPECT_EQ(untimed->timestampLabel(), nullptr) << "only cells made with a time stamp have one";
    EXPECT_EQ(untimed->bubbleView()->frame().y(), 4);
}

TEST_F(GroupMessagesCellTest, AForbiddenRefreshSkipsOneBindingOnly) {
    auto first = prepared(R"([{"type":"0","text":"一"}])");
    auto cell = cellFor(first);
    auto second = prepared(R"([{"type":"0","text":"二"}])", zqtest::kBubblePeer, "1", "101");
    cell->setIsForbiddenRefresh(true);
    // This bind is dropped and clears the flag as it goes. The cell keeps the first message until
    // the same call is made again.
    cell->setData(second);
    EXPECT_EQ(cell->cellData(), first);
    EXPECT_FALSE(cell->isForbiddenRefresh());
    cell->setData(second);
    EXPECT_EQ(cell->cellData(), second);
    EXPECT_EQ(cell->bubbleView()->contentItem(), second);
}

TEST_F(GroupMessagesCellTest, TableReusesCellsOfTheSameKindStyleAndTimeFlagOnly) {
    auto table = ui::TableView::create({0, 0, 768, 600});
    auto activity = raw(ZQCIMMsgItem::kMediaGroupActivity, "{}");
    auto topic = raw(ZQCIMMsgItem::kMediaRoomTopic, "{}");
    auto first = ZQCGroupMessagesCell::cellForRow(*table, activity, 0, "", {});
    auto second = ZQCGroupMessagesCell::cellForRow(*table, topic, 0, "", {});
    // The identifier joins a name for the kind, the style and the time flag, here 0 and 0. Kinds
    // with different bubbles need different names, or the table could hand a cell to the wrong
    // kind.
    EXPECT_EQ(first->reuseIdentifier(), "GroupActivitiesCell_0_0");
    EXPECT_EQ(second->reuseIdentifier(), "RoomChatTopic_0_0");
    EXPECT_EQ(first->bubbleView()->mediaType(), ZQCIMMsgItem::kMediaGroupActivity);
    EXPECT_EQ(second->bubbleView()->mediaType(), ZQCIMMsgItem::kMediaRoomTopic);

    auto blank = ZQCGroupMessagesCell::cellForRow(*table, raw(ZQCIMMsgItem::kMediaQRCodeShare, "[]"), 0, "", {});
    // Code that walks over the rows must therefore expect a cell without a bubble.
    EXPECT_EQ(blank->bubbleView(), nullptr) << "a kind without a bubble gets a blank row";
}

TEST_F(GroupMessagesCellTest, MenuOffersWhatTheMessageAllows) {
    auto text = prepared(R"([{"type":"0","text":"你好世界你好世界"}])");
    auto cell = cellFor(text);
    // The frame is in the bubble's coordinates, which is what longPress expects. The press goes to
    // the middle of the text because the empty part of the bubble gives no menu.
    const ui::Rect rich = cell->bubbleView()->richTextView()->frame();
    longPress(cell, {rich.midX(), rich.midY()});
    ASSERT_TRUE(ui::MenuController::shared().isMenuVisible());
    // The whole list is compared, so order matters and an extra entry fails as well.
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"拷贝", "@TA", "删除"}));
    EXPECT_TRUE(cell->canPerformMenuAction(ZQCGroupMessagesCell::kCopyAction));
    EXPECT_TRUE(cell->canPerformMenuAction(ZQCGroupMessagesCell::kAtAction));
    EXPECT_FALSE(cell->canPerformMenuAction(ZQCGroupMessagesCell::kTranslateAction));
    EXPECT_FALSE(cell->canPerformMenuAction(ZQCGroupMessagesCell::kSwitchEarPhoneAction)) << "a pad";
    EXPECT_NE(cell->bubbleView()->bubbleImageView()->image(), ZQCGroupBubbleView::bubbleImageForStyle(0, 0))
        << "highlighted while the menu shows";
    cell->copy();
    EXPECT_EQ(ui::Pasteboard::general().string(), "你好世界你好世界");
    // Hiding the menu has to bring back the plain bubble picture; otherwise the row would stay
    // highlighted.
    ui::MenuController::shared().setMenuVisible(false, false);
    EXPECT_EQ(cell->bubbleView()->bubbleImageView()->image(), ZQCGroupBubbleView::bubbleImageForStyle(0, 0));

    // Beside the text, inside the bubble's empty part: no menu.
    ui::MenuController::resetForTesting();
    // The point lies 2 points beyond the lower right corner of the text. The reset before it
    // matters, since a menu left from the first press would spoil the check.
    longPress(cell, {rich.maxX() + 2, rich.maxY() + 2});
    EXPECT_FALSE(ui::MenuController::shared().isMenuVisible());

    // Anywhere on a picture.
    auto picture = prepared(R"([{"type":"3","src":"https://pic.example.com/s.jpg","bsize":"800,600"}])");
    auto pictureCell = cellFor(picture);
    const ui::Rect frame =
        pictureCell->bubbleView()->imageView() ? pictureCell->bubbleView()->buttonForClick()->frame() : ui::Rect{};
    // Three points inside the corner is enough for a picture, where the middle is not required.
    // The menu has no copy entry, as there is no text to take.
    longPress(pictureCell, {frame.x() + 3, frame.y() + 3});
    EXPECT_TRUE(ui::MenuController::shared().isMenuVisible());
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"@TA", "删除"}));
}

TEST_F(GroupMessagesCellTest, VoiceClipsUpTo55SecondsOfferTranslation) {
    // Both sides of the limit are tested: 55 is still offered and 56 is not.
    for (const auto& [seconds, offered] : {std::pair{"55", true}, std::pair{"56", false}}) {
        // Without this reset the titles of the 55 second clip could still be in the controller
        // when the 56 second clip is checked.
        ui::MenuController::resetForTesting();
        auto clip = prepared(R"([{"type":"10","voice_md5":"0123456789abcdef0123456789abcdef","during_time":")" +
                             std::string(seconds) + R"("}])");
        auto cell = cellFor(clip);
        const ui::Rect rich = cell->bubbleView()->richTextView()->frame();
        longPress(cell, {rich.midX(), rich.midY()});
        const auto titles = menuTitles();
        // Searches for the one entry instead of comparing the full list, so changes to other voice
        // menu entries do not affect this test.
        EXPECT_EQ(std::find(titles.begin(), titles.end(), "转文字") != titles.end(), offered) << seconds;
    }
}

TEST_F(GroupMessagesCellTest, MentionIsRefusedForOwnAndSpecialSenders) {
    auto theirs = cellFor(prepared(R"([{"type":"0","text":"你好"}])"));
    EXPECT_TRUE(theirs->canAt());
    auto mine = cellFor(prepared(R"([{"type":"0","text":"你好"}])", zqtest::kBubbleMe));
    EXPECT_FALSE(mine->canAt());
    for (int32_t type : {1, 3, 4}) {
        auto item = prepared(R"([{"type":"0","text":"你好"}])");
        // The type is set before the cell is bound. Each of the three types is refused on its own,
        // though the message comes from another user with an id.
        item->msgUserType = type;
        EXPECT_FALSE(cellFor(item)->canAt()) << type;
    }
    auto anonymous = prepared(R"([{"type":"0","text":"你好"}])");
    // A mention needs a user id to refer to, so a sender without one is refused even when the type
    // is ordinary.
    anonymous->userInfo->userId.reset();
    EXPECT_FALSE(cellFor(anonymous)->canAt());
}

TEST_F(GroupMessagesCellTest, MenuActionsPostTheMessage) {
    zqtest::NotificationRecorder posts(
        {notes::kPhotoViewLongPress, notes::kTranslateOrShowBigView, notes::kDeleteItem});
    auto item = prepared(R"([{"type":"0","text":"你好"}])");
    auto cell = cellFor(item);
    // The mention is posted as kPhotoViewLongPress, so an observer of that name receives menu
    // mentions too.
    cell->performMenuAction(ZQCGroupMessagesCell::kAtAction);
    cell->performMenuAction(ZQCGroupMessagesCell::kTranslateAction);
    cell->performMenuAction(ZQCGroupMessagesCell::kDeleteAction);
    const std::vector<std::string> expected = {notes::kPhotoViewLongPress, notes::kTranslateOrShowBigView,
                                               notes::kDeleteItem};
    ASSERT_EQ(posts.names(), expected);
    for (const auto& post : posts.posts())
        EXPECT_EQ(post.objectAs<ZQCIMMsgItem>(), item);

    const bool earPhone = ZQCIMSettings::sharedInstance()->isEarPhoneMode();
    cell->performMenuAction(ZQCGroupMessagesCell::kSwitchEarPhoneAction);
    EXPECT_NE(ZQCIMSettings::sharedInstance()->isEarPhoneMode(), earPhone);
    // The settings object is shared, so the second switch puts the mode back for the tests that
    // follow.
    cell->performMenuAction(ZQCGroupMessagesCell::kSwitchEarPhoneAction);
}

TEST_F(GroupMessagesCellTest, ShareSourceTailSitsUnderThePictureAndOpensOnlyAllowedLinks) {
    std::vector<std::string> opened;
    ZQCIMChatOpeners::setLinkOpener(
        [&](const std::shared_ptr<ui::ViewController>&, const std::string& link) { opened.push_back(link); });
    auto screen = ui::ViewController::create();
    // Source and link are spliced into the JSON unescaped, so neither may contain a quote or a
    // backslash.
    auto picture = [](const std::string& source, const std::string& url) {
        return prepared(R"([{"type":"3","src":"https://pic.example.com/s.jpg","bsize":"800,600","shareSource":")" +
                        source + R"(","shareSourceUrl":")" + url + R"("}])");
    };
    // Twenty characters are used to make the label reach its width limit; a short source would not
    // test the limit.
    auto item = picture("一二三四五六七八九十一二三四五六七八九十", "pb:123");
    auto cell = cellFor(item);
    cell->setDelegate(screen);
    const auto& tail = cell->shareBackGround();
    ASSERT_EQ(tail->superview(), cell->contentView());
    const ui::Rect bubble = cell->bubbleView()->bubbleImageView()->frame();
    EXPECT_EQ(cell->shareLabel()->frame().width(), bubble.width() - 40) << "never wider than the bubble minus 40";
    EXPECT_EQ(tail->frame().x(), bubble.x() + 10);
    EXPECT_EQ(tail->frame().y(), cell->contentView()->frame().height() - 42);

    item->canDisplayTime = true;
    // The flag was changed after the first cell had been built and checked, so a second cell is
    // needed to see the timed offset of 46 instead of 42.
    auto timed = cellFor(item);
    EXPECT_EQ(timed->shareBackGround()->frame().y(), timed->contentView()->frame().height() - 46)
        << "4 higher under a time stamp";

    cell->tailClick();
    // The form after the prefix counts as well as the prefix: pb:123 opens but pb:12a does not,
    // and the game link needs a value after the equals sign.
    const std::pair<const char*, bool> kLinks[] = {
        {"frs:测试", true},
        {"game:detail:ZQCGameID=77", true},
        {"pb:12a", false},
        {"opfeature:http://evil.example.com", false},
        {"web:http://evil.example.com", false},
        {"game:detail:ZQCGameID=", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& [link, allowed] : kLinks) {
        auto other = cellFor(picture("来源", link));
        other->setDelegate(screen);
        other->tailClick();
        // A refused link leaves the previous one at the end of the list. As all links differ,
        // comparing the last entry tells whether this tap opened anything.
        EXPECT_EQ(!opened.empty() && opened.back() == link, allowed) << link;
    }
    EXPECT_EQ(opened.front(), "pb:123");

    auto plain = cellFor(prepared(R"([{"type":"3","src":"https://pic.example.com/s.jpg","bsize":"800,600"}])"));
    EXPECT_EQ(plain->shareBackGround()->superview(), nullptr) << "no source, no tail";
    const size_t before = opened.size();
    // The link has the same form as pb:123, which opened above, so the missing delegate is the
    // only reason for the tap to do nothing.
    auto noScreen = cellFor(picture("来源", "pb:5"));
    noScreen->tailClick();
    EXPECT_EQ(opened.size(), before) << "a cell without its screen opens nothing";
}

} // namespace
