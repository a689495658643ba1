/*
 * Checks how the comment preview under a thread lays out and words its floor lines, and what a tap
 * on a name or a picture opens. Helpers build floors and threads in memory, the fixture binds them
 * to a 768-point-wide preview, and the tests read back frames, texts and hidden flags. Binding
 * stores measured heights in the floor items themselves, so a thread that was bound once is no
 * longer untouched input. The tap tests also push a screen and hand it to the view first.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forum/ZQCFrsCellCommentView.h"
#include "app/forum/ZQCFrsCellFloorView.h"
#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/photos/ZQCIMPhotoView.h"
#include "app/photos/ZQCPhotoBrowserViewController.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"
#include "app/themes/ZQCResColor.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

std::shared_ptr<Content> commentPiece(const char* text) {
    auto piece = std::make_shared<Content>();
    piece->text = text;
    return piece;
}

// A floor by `name` (user id `uid` when given) whose content is `pieces`.
std::shared_ptr<ZQCFrsDataItem> commentFloor(const char* name, std::initializer_list<const char*> pieces,
                                             const char* uid = "42") {
    // Null and empty are different inputs here: a null `name` or `uid` leaves the author's field
    // untouched, while the author object and the content array exist in either case, even with no
    // pieces.
    auto floor = std::make_shared<ZQCFrsDataItem>();
    floor->authorInfo = std::make_shared<ZQCUserItem>();
    if (name)
        floor->authorInfo->uNameShow = name;
    if (uid)
        floor->authorInfo->uID = uid;
    floor->pContentArray = base::Array::create();
    for (const char* piece : pieces)
        floor->pContentArray->add(base::Value(commentPiece(piece)));
    return floor;
}

std::shared_ptr<ZQCFrsDataItem> commentThread(int64_t replies, size_t floors) {
    auto thread = std::make_shared<ZQCFrsDataItem>();
    thread->tReplyNum = base::Number(replies);
    thread->postList = base::Array::create();
    for (size_t i = 0; i < floors; ++i)
        thread->postList->add(base::Value(commentFloor("阿青", {"楼层内容"})));
    return thread;
}

// Fixed metrics: the 14-point text of one line is 14 high, so a floor line
// is 2.1 × 14 = 29.4 points and each takes 29.4 + 12.
constexpr double kOneLineFloor = 29.4;

// Holds one preview that stays alive through a test, so lines made for an earlier thread are still
// there when the next one is bound. The window, navigation, clock and record of sent commands used
// further down are inherited.
class FrsCellCommentViewTest : public zqtest::CellTest {
protected:
    std::shared_ptr<ZQCFrsCellCommentView> bound(const std::shared_ptr<ZQCFrsDataItem>& thread) {
        view_->bindData(thread);
        return view_;
    }
    // One flag per line view the preview holds, not per floor of the thread: after a thread of
    // three floors, binding a thread of one gives three flags, true, false, false.
    std::vector<bool> shownFloors() const {
        std::vector<bool> shown;
        for (const auto& line : view_->floorViews())
            shown.push_back(!line->isHidden());
        return shown;
    }
    bool moreShown() const { return view_->moreComment() && !view_->moreComment()->isHidden(); }

    std::shared_ptr<ZQCFrsCellCommentView> view_ = ZQCFrsCellCommentView::create({0, 0, 768, 300});
};

// Ties together the height asked for without a view, whether the more line shows, and its text.
// The same view runs through the cases, so the last one also proves that an earlier more line is
// hidden again.
TEST_F(FrsCellCommentViewTest, CountsFurtherRepliesUnderTheFloors) {
    struct Case {
        const char* name;
        int64_t replies;
        size_t floors;
        const char* more;
        double height;
    };
    // A floor line plus the 12-point gap after it, 41.4 points. With a 12-point gap on top, three
    // floors give 3 × 41.4 + 12 = 136.2; the more line adds 24, for 160.2.
    const double floor = kOneLineFloor + 12;
    // The count is replies minus floors held, 10 - 2 = 8. The cap looks at the replies and not at
    // the difference: 100000 - 3 = 99997 would still fit, yet the text is 99999+. Five replies
    // with six floors would give -1 and are held at 0, with the line still shown.
    const Case kCases[] = {
        {"three replies, three floors", 3, 3, nullptr, 3 * floor + 12},
        {"one further reply", 4, 3, "更多1条回复...", 3 * floor + 24 + 12},
        {"two floors of ten", 10, 2, "更多8条回复...", 2 * floor + 24 + 12},
        {"the largest count shown", 99999, 3, "更多99996条回复...", 3 * floor + 24 + 12},
        {"above it", 100000, 3, "更多99999+条回复...", 3 * floor + 24 + 12},
        {"far above it", 120000, 3, "更多99999+条回复...", 3 * floor + 24 + 12},
        {"more floors than replies never counts below zero", 5, 6, "更多0条回复...", 3 * floor + 24 + 12},
        {"replies without floors show nothing", 50, 0, nullptr, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto thread = commentThread(c.replies, c.floors);
        bound(thread);
        EXPECT_NEAR(ZQCFrsCellCommentView::calHeight(*thread), c.height, 1e-9);
        EXPECT_EQ(moreShown(), c.more != nullptr);
        if (c.more && view_->moreComment()) {
            EXPECT_EQ(view_->moreComment()->text(), c.more);
            // Under the last floor line shown.
            EXPECT_EQ(zqtest::roundedRect(view_->moreComment()->frame()),
                      zqtest::roundedRect({20, 12 + std::min<size_t>(c.floors, 3) * floor, 180, 14}));
        }
    }
}

TEST_F(FrsCellCommentViewTest, StacksTheFirstThreeFloorsAndHidesLinesNotNeeded) {
    auto thread = commentThread(20, 5);
    bound(thread);
    ASSERT_EQ(view_->floorViews().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zqtest::roundedRect(view_->floorViews()[i]->frame()),
                  zqtest::roundedRect({0, 12 + i * (kOneLineFloor + 12), 768, kOneLineFloor}));
        // All floors of this thread have the same author and text, so comparing pointers is what
        // shows that line i got floor i.
        EXPECT_EQ(view_->floorViews()[i]->item(), (*thread->postList)[i].objectAs<ZQCFrsDataItem>());
    }
    EXPECT_EQ(shownFloors(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(moreShown());

    // A reused preview keeps its lines and hides the ones a thread of fewer
    // floors leaves over, and the more line when there is nothing more.
    auto fewer = commentThread(1, 1);
    bound(fewer);
    EXPECT_EQ(view_->floorViews().size(), 3u);
    EXPECT_EQ(shownFloors(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(view_->floorViews()[0]->item(), (*fewer->postList)[0].objectAs<ZQCFrsDataItem>());
    EXPECT_FALSE(moreShown());

    bound(commentThread(0, 0));
    EXPECT_EQ(shownFloors(), (std::vector<bool>{false, false, false}));
}

TEST_F(FrsCellCommentViewTest, AGapInTheFloorsKeepsEachLineAtItsPlace) {
    auto thread = commentThread(9, 0);
    thread->postList->add(base::Value());
    thread->postList->add(base::Value(commentFloor("乙", {"二楼"})));
    bound(thread);
    ASSERT_EQ(view_->floorViews().size(), 2u);
    EXPECT_EQ(shownFloors(), (std::vector<bool>{false, true}));
    // The gap takes no room, so the second entry's line starts right under the top margin of 12
    // and not at 53.4.
    EXPECT_EQ(view_->floorViews()[1]->frame().y(), 12);
    EXPECT_NEAR(ZQCFrsCellCommentView::calHeight(*thread), kOneLineFloor + 12 + 24 + 12, 1e-9);
}

// Lengths are counted in UTF-16 units over name, colon and trimmed text, without the dots. The
// emoji takes two units. After "ab：" and 36 letters it would fill units 40 and 41, so the cut
// falls back to 39; after "a：" and 36 letters it fills 39 and 40 and is kept, and just the z is
// dropped.
TEST_F(FrsCellCommentViewTest, ALineIsNameColonAndTrimmedTextCutAtFortyUnits) {
    const std::string thirtySix(36, 'x');
    const std::string thirtySeven(37, 'x');
    struct Case {
        const char* name;
        std::shared_ptr<ZQCFrsDataItem> floor;
        std::string expected;
    };
    const Case kCases[] = {
        {"pieces trimmed and joined", commentFloor("阿青", {"  你好 ", "\n世界\t"}), "阿青：你好世界"},
        {"no content", commentFloor("阿青", {}), "阿青："},
        {"no name", commentFloor(nullptr, {"内容"}), "：内容"},
        // Name (2), colon (1) and text together.
        {"exactly forty shown whole", commentFloor("ab", {thirtySeven.c_str()}), "ab：" + thirtySeven},
        {"forty-one cut to forty", commentFloor("ab", {(thirtySeven + "y").c_str()}), "ab：" + thirtySeven + "..."},
        {"a pair at the cut stays whole", commentFloor("ab", {(thirtySix + "😀z").c_str()}), "ab：" + thirtySix + "..."},
        {"a pair just inside the cut", commentFloor("a", {(thirtySix + "😀z").c_str()}), "a：" + thirtySix + "😀..."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCFrsCellFloorView::getText(*c.floor), c.expected);
    }
}

// `cellHeight` is both result and cache: it starts at -1, for not measured yet, and a height
// already there is taken as it stands. Binding measures the second floor and stores 29.4 in the
// item, but leaves the 50 set by hand alone.
TEST_F(FrsCellCommentViewTest, AFloorHeightIsMeasuredOnceAndKeptInTheFloor) {
    auto thread = commentThread(2, 2);
    auto first = (*thread->postList)[0].objectAs<ZQCFrsDataItem>();
    auto second = (*thread->postList)[1].objectAs<ZQCFrsDataItem>();
    first->cellHeight = 50;
    EXPECT_EQ(second->cellHeight, -1);
    bound(thread);
    EXPECT_EQ(first->cellHeight, 50);
    EXPECT_NEAR(second->cellHeight, kOneLineFloor, 1e-9);
    EXPECT_EQ(view_->floorViews()[0]->frame().height(), 50);
    // The second line's top follows from the kept height of the first: 12 + 50 + 12 = 74.
    EXPECT_EQ(view_->floorViews()[1]->frame().y(), 12 + 50 + 12);

    // A longer text later does not change a height already kept.
    second->pContentArray->add(base::Value(commentPiece(std::string(200, 'w').c_str())));
    EXPECT_NEAR(ZQCFrsCellFloorView::calHeight(*second), kOneLineFloor, 1e-9);
    EXPECT_NEAR(ZQCFrsCellCommentView::calHeight(*thread), 50 + 12 + kOneLineFloor + 12 + 12, 1e-9);
}

TEST_F(FrsCellCommentViewTest, TheNameIsColouredAndLinkedToTheAuthorsId) {
    auto line = ZQCFrsCellFloorView::create({0, 0, 768, 40});
    line->bindData(commentFloor("阿青", {"你好"}, "1001"));
    const auto& label = line->label();
    ASSERT_TRUE(label && label->attributedText());
    EXPECT_EQ(label->text(), "阿青：你好");
    EXPECT_EQ(label->attributedText()->attributesAt(0).foregroundColor, ZQCResColor::linkTipColorForKey("C"));
    EXPECT_FALSE(label->attributedText()->attributesAt(2).foregroundColor);
    ASSERT_TRUE(label->attributedText()->attributesAt(0).paragraphStyle);
    EXPECT_EQ(label->attributedText()->attributesAt(0).paragraphStyle->lineSpacing, 3);
    ASSERT_EQ(label->customLinks().size(), 1u);
    EXPECT_EQ(label->customLinks()[0].url.absoluteString(), "1001");
    EXPECT_EQ(label->customLinks()[0].range, (base::Utf16Range{0, 2}));
    EXPECT_FALSE(label->detectsLinks());

    // Binding again replaces the links; an author without an id gets the
    // colour but no link.
    line->bindData(commentFloor("乙丙丁", {"x"}, nullptr));
    EXPECT_TRUE(label->customLinks().empty());
    // This name is three units long, so unit 2, which was the colon in the first binding, is now
    // the name's last character.
    EXPECT_EQ(label->attributedText()->attributesAt(2).foregroundColor, ZQCResColor::linkTipColorForKey("C"));
}

// The name carries a link whose address is a bare user id. The tap has to become an open command
// for the personal page, and no URL may reach the application; `sent_` and `openedURLs()` check
// the two halves.
TEST_F(FrsCellCommentViewTest, TappingTheNameOpensThePersonalPageInsteadOfFollowingTheLink) {
    ui::Application::shared().resetForTesting();
    recordCommand(ZQCPersonalMessageDataConfig::kOpenCommand);
    auto screen = ui::ViewController::create();
    push(screen);
    view_->setFromViewController(screen);
    show(view_);
    bound(commentThread(1, 1));
    const auto& line = view_->floorViews()[0];
    window_->layoutIfNeeded();
    // The label fills the line, its text in the middle.
    EXPECT_EQ(zqtest::roundedRect(line->label()->frame()), zqtest::roundedRect({20, 0, 728, kOneLineFloor}));
    auto text = line->label()->textOrigin();
    EXPECT_GT(text.y, 0);
    // Seven points right of and below the text origin is the middle of the first 14-point
    // character, which belongs to the name.
    touches_.tap(line->label()->convertPointToView({text.x + 7, text.y + 7}, nullptr));

    ASSERT_EQ(sent_.size(), 1u);
    auto config = std::dynamic_pointer_cast<ZQCPersonalMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->userID, "42");
    EXPECT_EQ(config->personalSourceType, 9);
    EXPECT_FALSE(config->message);
    EXPECT_FALSE(config->headerView);
    EXPECT_FALSE(config->superView);
    EXPECT_TRUE(config->isAnimation);
    EXPECT_EQ(config->navigationController.lock(), navigation_);
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    // Another link of the line would be followed as usual.
    auto url = base::Url::parse("https://example.com/");
    // Range {3, 2} starts behind the name and its colon, so the link may be followed and no second
    // command is sent.
    EXPECT_TRUE(line->shouldFollowLink(*line->label(), *url, {3, 2}));
    EXPECT_EQ(sent_.size(), 1u);
    ui::Application::shared().resetForTesting();
}

// The tapped picture is found by its tag: kImageTagBase + 1 stands for index 1. The recognizer has
// to be attached to that view, as imageTap() is given nothing but the recognizer.
TEST_F(FrsCellCommentViewTest, APictureTapOpensTheFloorsPicturesAtTheTappedOne) {
    auto screen = ui::ViewController::create();
    push(screen);
    auto line = ZQCFrsCellFloorView::create({0, 0, 768, 40});
    line->setFromViewController(screen);
    auto floor = commentFloor("阿青", {"图"});
    floor->pMediaArray = base::Array::create();
    for (const char* src : {"https://pic.example.com/a.jpg", "https://pic.example.com/b.jpg"}) {
        auto media = std::make_shared<Content>();
        media->src = src;
        floor->pMediaArray->add(base::Value(media));
    }
    line->bindData(floor);
    auto picture = ui::View::create({0, 0, 10, 10});
    picture->setTag(ZQCFrsCellFloorView::kImageTagBase + 1);
    auto tap = ui::TapGestureRecognizer::create();
    picture->addGestureRecognizer(tap);
    line->imageTap(*tap);
    time_.runUntilIdle();

    auto browser = std::dynamic_pointer_cast<ZQCPhotoBrowserViewController>(navigation_->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->imageUrls(),
              (std::vector<std::string>{"https://pic.example.com/a.jpg", "https://pic.example.com/b.jpg"}));
    EXPECT_EQ(browser->initialIndex(), 1);
    auto pager = std::dynamic_pointer_cast<ZQCIMPhotoView>(browser->photoBrowser());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->currentIndex(), 1);
    // Lets the screen's fade-in end.
    time_.advance(1);
}

} // namespace
