/*
 * Drives three small views through their public calls and simulated touches: the signature block,
 * the news line and the tail button. Expected frames are worked out from the input sizes and the
 * icon, so each number pins one layout rule. Taps are followed to where they end: a delegate for
 * the signature and the tail, a notification for the news line, the pasteboard for the copy menu.
 * Screen, pasteboard and menu are shared by the whole process, so the fixture resets them around
 * each test.
 */
#include "app/cells/ZQCPBNewsInfoView.h"
#include "app/cells/ZQCPBRorAvaTailView.h"
#include "app/cells/ZQCPBSignatureView.h"

#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/items/ZQRichTextVO.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include "support/NotificationRecorder.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

namespace {

// The sizes are set by hand, so no text is measured and the expected frames follow from plain
// numbers. A height of -1 stands for a text that has not been measured.
std::shared_ptr<ZQRichTextVO> measuredSignature(double width, double height, std::string copy) {
    auto vo = std::make_shared<ZQRichTextVO>();
    vo->richTextWidth = width;
    vo->richTextHight = height;
    vo->richTextCopyString = std::move(copy);
    vo->attributedString = ui::AttributedString("签名");
    return vo;
}

// One object serves both delegate interfaces. It keeps the tail items themselves, so a test can
// compare identity and not just count calls.
class TapCounter final : public ZQCPBSignatureViewDelgate, public ZQCPBRorAvaTailViewDelegate {
public:
    void signatureViewTap() override { ++signatureTaps; }
    void roravaTailViewTapDelegate(const std::shared_ptr<ZQCPBTailInfoItem>& item) override { tails.push_back(item); }
    int signatureTaps = 0;
    std::vector<std::shared_ptr<ZQCPBTailInfoItem>> tails;
};

class PBSubviewsTest : public zqtest::UiTest {
protected:
    // Reset before and after: the first guards against state left by other tests, the second keeps
    // this test's screen profile, copied text or open menu from reaching the next one.
    PBSubviewsTest() { resetShared(); }
    ~PBSubviewsTest() override { resetShared(); }
    static void resetShared() {
        ui::Screen::resetForTesting();
        ui::Pasteboard::resetForTesting();
        ui::MenuController::resetForTesting();
    }
    // Moves the view without changing its size, then forces a layout, because the touches that
    // follow are aimed at window positions.
    void show(const std::shared_ptr<ui::View>& view, ui::Point at) {
        ui::Rect frame = view->frame();
        frame.origin = at;
        view->setFrame(frame);
        window_->addSubview(view);
        window_->layoutIfNeeded();
    }
};

TEST_F(PBSubviewsTest, SignatureHeightAndLayout) {
    // The icon size is read from the skin, so the expectations below still hold if the picture is
    // replaced by one of another size.
    const ui::Size icon = ZQCSkinImage::imageForKey(ZQCPBSignatureView::kTailIconName)->size();
    // No value at all means no block: the height is 0, not the icon and its gap of 9.
    EXPECT_EQ(ZQCPBSignatureView::signatureHeight(nullptr), 0);
    EXPECT_EQ(ZQCPBSignatureView::signatureHeight(measuredSignature(300, 40, "")), icon.height + 9 + 40);
    // A value not measured yet counts no height of its own.
    EXPECT_EQ(ZQCPBSignatureView::signatureHeight(measuredSignature(300, -1, "")), icon.height + 9);

    auto vo = measuredSignature(300, 40, "签名");
    auto view = ZQCPBSignatureView::createWithIdentifier("post-7", vo);
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 300, icon.height + 9 + 40}));
    EXPECT_EQ(view->tailInfoImageView()->frame(), (ui::Rect{19, 0, icon.width, icon.height}));
    // Both separator lines share this height, 2 points below the middle of the icon.
    const double lineY = icon.height / 2 + 2;
    EXPECT_EQ(view->frontSeparateLineView()->frame(), (ui::Rect{0, lineY, 15, 0.3}));
    // The back line starts 4 points after the icon and runs to the right edge. With an icon 40
    // wide it would start at 63 and be 237 wide, ending at 300.
    EXPECT_EQ(view->backSeparateLineView()->frame(),
              (ui::Rect{19 + icon.width + 4, lineY, 300 - 4 - (19 + icon.width), 0.3}));
    const auto& text = view->signatureRichTextView();
    EXPECT_EQ(text->frame(), (ui::Rect{0, icon.height + 9, 300, 40}));
    // The text view must hold the very object passed in, not an equal one.
    EXPECT_EQ(text->richTextVO(), vo);
    EXPECT_EQ(text->identifier(), "post-7");
    EXPECT_EQ(text->voiceViewType(), 2);
}

TEST_F(PBSubviewsTest, SignatureTapGoesToTheDelegate) {
    auto view = ZQCPBSignatureView::createWithIdentifier("p", measuredSignature(300, 40, ""));
    auto delegate = std::make_shared<TapCounter>();
    view->setDelegate(delegate);
    show(view, {0, 100});
    // The view's top is at 100, so this touch lands 20 points below it.
    touches_.tap({150, 120});
    time_.advance(1);
    EXPECT_EQ(delegate->signatureTaps, 1);
    // The test gives up its reference and taps again. There is no counter left to read, so this
    // part only requires the tap to run to its end.
    delegate.reset();
    touches_.tap({150, 120});
    time_.advance(1);
}

TEST_F(PBSubviewsTest, LongPressCopiesTheSignature) {
    auto view = ZQCPBSignatureView::createWithIdentifier("p", measuredSignature(300, 40, "我的签名"));
    show(view, {0, 100});
    touches_.longPress({150, 120}, 0.5);
    auto& menu = ui::MenuController::shared();
    ASSERT_TRUE(menu.isMenuVisible());
    // The menu points at the whole view, in the view's own coordinates and not those of the
    // window.
    EXPECT_EQ(menu.targetRect(), view->bounds());
    ASSERT_EQ(menu.visibleItems().size(), 1u);
    // Choosing the item must both write the text and give up the focus.
    EXPECT_TRUE(menu.tapItem(0));
    EXPECT_EQ(ui::Pasteboard::general().string(), "我的签名");
    EXPECT_FALSE(view->isFirstResponder());

    // An empty signature copies nothing, and still lets go of the focus.
    ui::Pasteboard::general().setString("before");
    // The pasteboard now holds a marker text. Finding it unchanged shows that the empty signature
    // did not overwrite it with an empty string.
    auto empty = ZQCPBSignatureView::createWithIdentifier("p", measuredSignature(300, 40, ""));
    show(empty, {0, 300});
    touches_.longPress({150, 320}, 0.5);
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_TRUE(menu.tapItem(0));
    EXPECT_EQ(ui::Pasteboard::general().string(), "before");
    EXPECT_FALSE(empty->isFirstResponder());
}

TEST_F(PBSubviewsTest, CopyOnAPhoneOnlyWhileFocused) {
    // The profile is set before the view is created, and the fixture's destructor resets it.
    ui::Screen::setMainProfile({"phone", {375, 667}, 2, ui::UserInterfaceIdiom::Phone, "iPhone7,2", "N61AP", "9.3"});
    auto view = ZQCPBSignatureView::createWithIdentifier("p", measuredSignature(300, 40, "x"));
    show(view, {0, 100});
    // The same question is asked before and after taking the focus, so the answer can only have
    // changed because of the focus. Focus alone does not allow other actions, as the paste check
    // shows.
    EXPECT_FALSE(view->canPerformMenuAction("copy:"));
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(view->canPerformMenuAction("copy:"));
    EXPECT_FALSE(view->canPerformMenuAction("paste:"));
}

TEST_F(PBSubviewsTest, NewsLineBindsAndPostsItsItem) {
    auto view = ZQCPBNewsInfoView::create({0, 0, 320, 41});
    EXPECT_EQ(view->imageView()->frame(), (ui::Rect{10, 7, 27, 27}));
    // The picture ends at 37 and the text starts 5 points later. Its width of 268 takes it to 310,
    // which leaves 10 free on the right of 320.
    EXPECT_EQ(view->summaryLabel()->frame(), (ui::Rect{42, 0, 268, 41}));
    const double pixel = ui::Screen::main().hairline();
    // The line is one hairline high and lies inside the 41 points. It starts at the left margin
    // but runs to the right edge, 10 + 310 = 320.
    EXPECT_EQ(view->bottomLine()->frame(), (ui::Rect{10, 41 - pixel, 310, pixel}));

    zqtest::NotificationRecorder posts({ZQCPBNewsInfoView::kDidSelectNotification});
    // A click with no item bound still posts, with empty user info. An observer must therefore
    // expect the item key to be absent.
    view->onClick();
    ASSERT_EQ(posts.posts().size(), 1u);
    EXPECT_EQ(posts.posts()[0].userInfo()->count(), 0u);

    auto empty = std::make_shared<ZQCPBNewsInfoItem>();
    empty->summary = "";
    view->bindData(empty);
    EXPECT_EQ(view->summaryLabel()->text(), ZQCPBNewsInfoView::kDefaultSummary);
    // An item of another type and a null are both ignored: the item bound before them stays.
    view->bindData(std::make_shared<ZQCPBTailInfoItem>());
    view->bindData(nullptr);
    EXPECT_EQ(view->newsInfoItem(), empty);

    auto news = std::make_shared<ZQCPBNewsInfoItem>();
    news->summary = "今日要闻";
    news->newsLink = "http://news.example.com/1";
    view->bindData(news);
    EXPECT_EQ(view->summaryLabel()->text(), "今日要闻");
    show(view, {0, 200});
    touches_.tap({100, 220});
    time_.advance(1);
    // The recorder has been listening since the first click, so a total of two also shows that the
    // bindings in between posted nothing.
    ASSERT_EQ(posts.posts().size(), 2u);
    // The sender is the view. The item travels in the user info under its key.
    EXPECT_EQ(posts.posts()[1].object().get(), view.get());
    EXPECT_EQ(posts.posts()[1].userInfo()->lookup(ZQCPBNewsInfoView::kItemKey).object().get(), news.get());
}

TEST_F(PBSubviewsTest, HugTailReachesBeyondItsViewAndNeedsItemAndDelegate) {
    auto view = ZQCPBRorAvaTailView::create({0, 0, 100, 16});
    // The button is 5 points taller than the view at the top and at the bottom, 16 + 5 + 5 = 26,
    // so it starts at -5.
    EXPECT_EQ(view->roravaButton()->frame(), (ui::Rect{0, -5, 100, 26}));
    auto delegate = std::make_shared<TapCounter>();
    // The first call has neither item nor delegate, the second a delegate but no item. Neither may
    // report anything.
    view->tapHandle();
    view->setDeleagate(delegate);
    view->tapHandle();
    EXPECT_TRUE(delegate->tails.empty());

    auto tail = std::make_shared<ZQCPBTailInfoItem>();
    tail->content = "抱抱";
    view->setPBRorAvaTailItem(tail);
    // Null does not clear the tail: both the item and the button's title stay as they were.
    view->setPBRorAvaTailItem(nullptr);
    EXPECT_EQ(view->roravaTailItem(), tail);
    EXPECT_EQ(view->roravaButton()->currentTitle(), "抱抱");
    // Here the event goes through the button instead of a direct handler call, which also proves
    // that the button is wired to the handler.
    view->roravaButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(delegate->tails.size(), 1u);
    EXPECT_EQ(delegate->tails[0], tail);
}

} // namespace
