/*
 * Checks the view that shows one reply inside a floor: which manager button it offers, where the
 * time, the button and the author's icon stand, and where its taps go. reply() builds an item with
 * its rich text already parsed and measured, and setFloorCellData() lays the view out from it.
 * Most tests are tables run against one view_, so a case has to set whatever an earlier case may
 * have changed. The last fixture draws replies with a real text engine and writes a picture
 * instead of comparing positions.
 */
#include "app/richtext/RichTextTestSupport.h"

#include "app/thread/MZQCFloorContentViewDelegate.h"
#include "app/thread/ZQCFloorContentView.h"

#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/support/AppTestHome.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/base/FileManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"

#include "platform/ui/TextEngineScope.h"
#include "support/UiTestFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// This gives 698, which is both the width the replies are parsed for and the width of the view.
// The two must agree, or the measured last line would not match the one on screen.
constexpr double kTextWidth = 768 - 70;

class RecordingFloorDelegate : public MZQCFloorContentViewDelegate {
public:
    // The flag stands for a delegate that does or doesn't implement the click, and taps counts the
    // calls that arrive.
    explicit RecordingFloorDelegate(bool answers) : answers_(answers) {}
    bool answersClickFloorContentView() const override { return answers_; }
    void clickFloorContentView(ZQCFloorContentView&) override { ++taps; }
    int taps = 0;

private:
    bool answers_;
};

class ZQCFloorContentViewTest : public zqtest::UiTest {
protected:
    // The rich text state and the window size are shared by the whole process, so they are reset
    // before a test and again after it.
    ZQCFloorContentViewTest() {
        zqtest::resetRichTextState();
        resetZQCWindowSizeForTesting();
    }
    ~ZQCFloorContentViewTest() override {
        zqtest::resetRichTextState();
        resetZQCWindowSizeForTesting();
    }

    // A reply as the floor model prepares it: the name as a mention, the
    // icon's room for the thread's author, ": " and the text.
    static std::shared_ptr<ZQCFloorItem> reply(const std::string& text, bool byThreadAuthor = false,
                                               const std::string& name = "甲") {
        auto item = std::make_shared<ZQCFloorItem>();
        item->iFloorId = "501";
        item->authorInfo = std::make_shared<ZQCUserItem>();
        item->authorInfo->uID = "100";
        item->authorInfo->uNameShow = name;
        item->isFloorOwner = byThreadAuthor;
        item->iReplayTime = "12-01";
        std::vector<base::Value> parts{zqtest::element({{"type", "4"}, {"text", name}, {"uid", "100"}})};
        if (byThreadAuthor)
            parts.push_back(zqtest::element({{"type", "0"}, {"text", "         "}}));
        parts.push_back(zqtest::element({{"type", "7"}, {"text", ": "}}));
        parts.push_back(zqtest::element({{"type", "0"}, {"text", text}}));
        ZQCRichTextElements elements;
        for (auto& part : parts)
            elements.push_back({part, {}});
        const auto& facade = ZQRichTextDataParser::sharedZQRichTextDataParser();
        item->iRichTextVO = facade->richTextVOWithArray(elements, kTextWidth, 1e9, 34, false);
        // The text's height plus 12 is the height the view keeps when neither the time nor the
        // button needs a line of its own.
        item->cellHeight = facade->richTextHightWithVO(*item->iRichTextVO, ui::Font::systemFont(14)) + 12;
        return item;
    }

    std::shared_ptr<ZQCFloorContentView> view_ = ZQCFloorContentView::create({55, 0, kTextWidth, 40});
};

// Several rights can hold at once, and the table fixes their order. An author who is also a
// manager gets the gag button on another's reply. After that a manager gets the manage button,
// even on an own reply, and an own reply without manager rights gets the delete button. With none
// of these the button is hidden, which the table writes as a null image.
TEST_F(ZQCFloorContentViewTest, TheManagerButtonShowsTheFirstRightThatApplies) {
    struct Case {
        const char* name;
        bool isManager;
        bool isFloorOwner;
        bool mine;
        const char* normal;
        const char* highlighted;
    };
    const std::vector<Case> kCases = {
        {"a reader of another's reply", false, false, false, nullptr, nullptr},
        {"the thread's author, also a manager, on another's reply", true, true, false, "icon_pb_gag", nullptr},
        {"a manager", true, false, false, "icon_pb_manage_n", "icon_pb_manage_s"},
        {"a manager on an own reply", true, false, true, "icon_pb_manage_n", "icon_pb_manage_s"},
        {"the thread's author on an own reply", false, true, true, "icon_pb_delete_n", "icon_pb_delete_s"},
        {"an own reply in a forum the user does not manage", false, false, true, "icon_pb_delete_n",
         "icon_pb_delete_s"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = reply("你好");
        item->isCurrentUserAuthor = c.mine;
        // Both flags are set in every case and before the data, since view_ still holds those of
        // the case before.
        view_->setIsManager(c.isManager);
        view_->setIsFloorOwner(c.isFloorOwner);
        view_->setFloorCellData(item);
        const auto& button = *view_->floorManagerButton();
        EXPECT_EQ(button.isHidden(), c.normal == nullptr);
        if (!c.normal)
            continue;
        // The gag case has no highlighted name, so its pressed image is expected to be the normal
        // one.
        EXPECT_EQ(button.imageForState(ui::ControlState::Normal), ZQCSkinImage::imageForKey(c.normal));
        EXPECT_EQ(button.imageForState(ui::ControlState::Highlighted),
                  c.highlighted ? ZQCSkinImage::imageForKey(c.highlighted)
                                : button.imageForState(ui::ControlState::Normal))
            << "no pressed image of its own";
        EXPECT_EQ(view_->subviews().back(), view_->floorManagerButton()) << "in front";
    }
}

// Whole seconds count, so 9999 ms is 9 seconds. From 1 to 10 seconds the width grows by 8 a second
// from 60: 5 seconds give 60 + 4 × 8 = 92. After that it grows by 2 a second: 20 seconds give 132
// + 10 × 2 = 152. From 30 seconds on it stays at 172, and a clip under one second gets that full
// width too.
TEST_F(ZQCFloorContentViewTest, TheVoiceBubbleWidthFollowsTheClipsWholeSeconds) {
    struct Case {
        int64_t milliseconds;
        double width;
    };
    const std::vector<Case> kCases = {{0, 172},     {999, 172},   {1000, 60},    {5000, 92},
                                      {9999, 124},  {10000, 132}, {20000, 152},  {29999, 170},
                                      {30000, 172}, {45000, 172}, {300000, 172}, {300001, 172}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.milliseconds);
        EXPECT_EQ(ZQCFloorContentView::voiceBubbleWidth(c.milliseconds), c.width);
    }
}

// The time starts 12 after the last line, so a line of 100 puts it at 112. A line of 680 would end
// the time at 680 + 12 + 30 = 722, past the width of 698, so it moves to its own line at 0. A line
// of 650 ends it at 692, which fits, but the 22 for the button would reach 714, so the button
// alone goes below. For a voice clip the bubble's width replaces the line's width, and the 200 in
// the table has no effect.
TEST_F(ZQCFloorContentViewTest, TheTimeFollowsTheLastLineOrStartsALineOfItsOwn) {
    struct Case {
        const char* name;
        double lastLineWidth;
        std::optional<std::string> voiceMilliseconds;
        bool inFloorCell;
        double timeX;
        bool timeBelow;
        bool buttonBelow;
    };
    // The time "12-01" is 5 × 6 = 30 wide at 12 points; the manager button
    // needs 22 after it.
    const std::vector<Case> kCases = {
        {"room after the last line", 100, std::nullopt, false, 112, false, false},
        {"room after the last line in a floor cell", 100, std::nullopt, true, 112, false, false},
        {"a full last line", 680, std::nullopt, false, 0, true, false},
        {"a 5-second clip", 200, "5000", false, 12 + 92, false, false},
        {"a 20-second clip", 200, "20000", false, 12 + 152, false, false},
        {"a 45-second clip", 200, "45000", false, 12 + 172, false, false},
        {"a time ending within 22 of the edge", 650, std::nullopt, false, 662, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = reply("你好");
        // An own reply is a case where the manager button shows, so its place matters here.
        item->isCurrentUserAuthor = true;
        // These overwrite the values measured by the parser, so the case decides where the last
        // line ends, whatever the text "你好" really measures.
        item->iRichTextVO->lastLineWidth = c.lastLineWidth;
        item->iRichTextVO->lastLineYos = 20;
        item->iRichTextVO->lastLineVoiceTime = c.voiceMilliseconds;
        view_->setIsPBFloorCell(c.inFloorCell);
        view_->setFloorCellData(item);

        const auto text = view_->iRichTextView()->frame();
        // The text starts 4 lower in a floor cell. The time on the last line moves with it, from
        // 16 to 20, and so stays 8 below the text's top in both.
        EXPECT_EQ(text.y(), c.inFloorCell ? 12 : 8);
        EXPECT_EQ(text.width(), kTextWidth);
        EXPECT_EQ(text.height(), item->iRichTextVO->richTextHight);
        const auto time = view_->replyTime()->frame();
        EXPECT_EQ(view_->replyTime()->text(), "12-01");
        EXPECT_EQ(time.width(), 30);
        EXPECT_EQ(time.x(), c.timeX);
        const auto button = view_->floorManagerButton()->frame();
        if (c.timeBelow) {
            EXPECT_EQ(time.y(), text.maxY() + 4);
        } else {
            EXPECT_EQ(time.y(), c.inFloorCell ? 20 : 16);
        }
        if (c.buttonBelow) {
            // The button overlaps the text by 1 and the view ends 5 above the button's lower edge.
            // With a height of 36 the view ends 30 below the text.
            EXPECT_EQ(button.x(), -5);
            EXPECT_EQ(button.y(), text.maxY() - 1);
            EXPECT_EQ(view_->frame().height(), button.maxY() - 5);
        } else {
            // For the first case the time spans 112 to 142, so the button stands at x 143 and,
            // with the time at y 16, at y 5.
            EXPECT_EQ(button.x(), time.maxX() + 1);
            EXPECT_EQ(button.y(), time.y() - 11);
            // A time on its own line sets the height of the view; otherwise the height prepared
            // with the item is kept.
            EXPECT_EQ(view_->frame().height(), c.timeBelow ? time.maxY() : item->cellHeight);
        }
        EXPECT_EQ(button.size, (ui::Size{36, 36}));
    }
}

// The icon's top starts at 8. A floor cell adds 2 and an emoticon on the first line adds 4, so the
// two together give 14. Its x depends on the name alone: 28 for the two characters plus a gap of
// 2.
TEST_F(ZQCFloorContentViewTest, TheThreadAuthorsIconStandsInTheRoomAfterTheName) {
    struct Case {
        const char* name;
        bool inFloorCell;
        bool face;
        double top;
    };
    const std::vector<Case> kCases = {
        {"on the floor page", false, false, 8},
        {"in a floor cell", true, false, 10},
        {"with an emoticon on the first line", false, true, 12},
        {"in a floor cell with an emoticon", true, true, 14},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = reply("你好", true, "甲乙");
        item->iRichTextVO->firstLineHaveFace = c.face;
        view_->setIsPBFloorCell(c.inFloorCell);
        view_->setFloorCellData(item);
        ASSERT_TRUE(view_->floorOwnerIcon());
        EXPECT_FALSE(view_->floorOwnerIcon()->isHidden());
        // "甲乙" at 14 points is 28 wide.
        EXPECT_EQ(view_->floorOwnerIcon()->frame().origin, (ui::Point{28 + 2, c.top}));
    }
    const auto icon = view_->floorOwnerIcon();
    // This reply isn't by the thread's author. The icon made earlier has to be kept and hidden, or
    // a reused view would mark the wrong person.
    view_->setFloorCellData(reply("你好"));
    EXPECT_EQ(view_->floorOwnerIcon(), icon) << "made once";
    EXPECT_TRUE(icon->isHidden());
}

// Links and mentions arrive at one block, told apart by the kinds "url" and "at", while the
// manager button reports the reply's id to another. A tap on the reply's own area goes to the
// delegate instead, if that delegate says it answers.
TEST_F(ZQCFloorContentViewTest, TapsGoToTheOwnersBlocksAndDelegate) {
    std::vector<std::pair<std::string, std::string>> clicks;
    std::vector<std::string> managed;
    view_->setFloorClickBlock([&](const base::Value& value, const std::string& kind) {
        clicks.emplace_back(value.string() ? *value.string() : "?", kind);
    });
    view_->setFloorForumManagerReturn([&](const std::string& id) { managed.push_back(id); });
    auto item = reply("你好");
    view_->setFloorCellData(item);
    // The cast to the interface comes before the comparison, because a base class pointer may
    // differ from the view's own address.
    EXPECT_EQ(view_->iRichTextView()->iDelegate().get(), static_cast<MZQRichTextViewDelegate*>(view_.get()));
    EXPECT_EQ(view_->iRichTextView()->identifier(), "501");
    EXPECT_EQ(view_->iRichTextView()->voiceViewType(), 3);

    // The handlers are called directly, as the text view would call its delegate, so no link has
    // to be found and hit by touch.
    view_->clickUrl("http://www.example.com/a", nullptr);
    view_->clickAtObject(base::Value("100"));
    view_->managerClick();
    EXPECT_EQ(clicks,
              (std::vector<std::pair<std::string, std::string>>{{"http://www.example.com/a", "url"}, {"100", "at"}}));
    EXPECT_EQ(managed, std::vector<std::string>{"501"});

    // A tap on the reply itself, outside any link, goes to a delegate that
    // answers it.
    window_->addSubview(view_);
    auto silent = std::make_shared<RecordingFloorDelegate>(false);
    view_->setDelegate(silent);
    // At y 4 the point is above the text, which starts at 8 or 12, so the touch reaches the view
    // and not a link. The view must already be in the window for the conversion to give a window
    // position.
    const ui::Point inside = view_->convertPointToView({300, 4}, nullptr);
    touches_.tap(inside);
    EXPECT_EQ(silent->taps, 0);
    auto listening = std::make_shared<RecordingFloorDelegate>(true);
    view_->setDelegate(listening);
    touches_.tap(inside);
    EXPECT_EQ(listening->taps, 1);
}

// Pictures with real fonts, for people to look at.
class ZQCFloorContentViewSnapshotTest : public ZQCFloorContentViewTest {
protected:
    // Saves a picture next to the folder of the running test program: for build/tests/app it goes
    // to build/snapshots/thread. The path is read from /proc, so this works on Linux. A little
    // time and a layout pass come first, so that pending changes are in the picture.
    void shoot(const ui::View& view, const std::string& name) {
        const auto folder =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "thread";
        ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
        time_.advance(0.05);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshot(view, 2);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder / (name + ".png")).ok());
    }

    zqtest::AppTestHome home_;
    // This is built after the base fixture's view_, so the test makes its views and replies in its
    // own body, where the engine is already in place.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
};

// Stacks a short reply by the thread's author, a long one that wraps and a very short own one. The
// test fails if the picture can't be made or written; how it looks is left to the person who opens
// it.
TEST_F(ZQCFloorContentViewSnapshotTest, FloorReplies) {
    auto page = ui::View::create({0, 0, 768, 200});
    page->setBackgroundColor(ui::Color::opaqueWhite());
    window_->addSubview(page);
    double y = 10;
    const std::vector<std::shared_ptr<ZQCFloorItem>> items = {
        reply("楼主说得好，周末一起去拍日落吧", true),
        reply("这张照片的光线处理得真不错，能分享一下参数吗？我用的是五十毫米的定焦镜头，光圈开到一点八，快门速度一百二"
              "十五分之一秒，"
              "感光度四百，在傍晚的湖边拍了很多张，还是没有你这张的层次感。",
              false, "摄影爱好者"),
        reply("谢谢", false, "乙"),
    };
    items[2]->isCurrentUserAuthor = true;
    for (const auto& item : items) {
        auto view = ZQCFloorContentView::create({55, y, kTextWidth, 40});
        view->setIsFloorOwner(true);
        view->setFloorCellData(item);
        page->addSubview(view);
        // The view's height is known once its data is set, so the next reply can be placed only
        // after that. A gap of 10 separates them.
        y = view->frame().maxY() + 10;
    }
    auto frame = page->frame();
    // The page starts with a height of 200 and is now cut or stretched to where the last reply
    // ended, plus the same gap of 10.
    frame.size.height = y;
    page->setFrame(frame);
    shoot(*page, "floor-replies");
}

} // namespace
