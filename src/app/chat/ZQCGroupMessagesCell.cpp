/*
 * Builds one row of the chat table for a fixed media kind and binds messages to it. setUp makes
 * the views once: the optional time stamp, the bubble and the tail, which stays detached until a
 * message needs it. setData then keeps the item, passes it to the bubble and lets bindTail place
 * the tail; that order matters, as the tail is positioned from the bubble's frame and style. A
 * kind without a bubble leaves bubbleView_ null, so the methods that use it check first or run
 * only once it is known to exist. A tap on the tail reads its link from the item bound last.
 */
#include "app/chat/ZQCGroupMessagesCell.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr std::string_view kCellGameTailPrefix = "game:detail:ZQCGameID=";

std::shared_ptr<const ui::Image> cellTimeBackground() {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_chat_time"), {5, 2, 5, 2});
}

} // namespace

// Construction takes two steps because setUp calls self(), which needs the shared pointer that
// owns the cell; inside the constructor there is none yet. The constructor is protected, so
// std::make_shared couldn't reach it.
std::shared_ptr<ZQCGroupMessagesCell>
ZQCGroupMessagesCell::initWithBubbleHasTimestamp(bool hasTimestamp, const std::string& reuseIdentifier,
                                                 int32_t mediaType) {
    std::shared_ptr<ZQCGroupMessagesCell> cell(new ZQCGroupMessagesCell(reuseIdentifier, mediaType));
    cell->setUp(hasTimestamp);
    return cell;
}

ZQCGroupMessagesCell::ZQCGroupMessagesCell(const std::string& reuseIdentifier, int32_t mediaType)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), type_(mediaType) {
}

ZQCGroupMessagesCell::~ZQCGroupMessagesCell() = default;

void ZQCGroupMessagesCell::setUp(bool hasTimestamp) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setAccessoryType(ui::TableViewCellAccessoryType::None);
    const auto& content = contentView();
    content->setBackgroundColor(ui::Color::clear());
    isForbiddenRefresh_ = false;
    // A kind without a bubble is a blank row.
    if (!identifierForKind(type_, 0, hasTimestamp))
        return;

    // The bubble starts at 4 in a plain row and at kTimestampHeight, 38, under a time stamp.
    double bubbleTop = 4;
    double timeHeight = 0;
    if (hasTimestamp) {
        bubbleTop = kTimestampHeight;
        timestampView_ = ui::ImageView::create(cellTimeBackground());
        timestampView_->setFrame({0, 0, 0, 20});
        timestampLabel_ = ui::Label::create({0, 0, content->frame().width(), 30});
        timestampLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        timestampLabel_->setBackgroundColor(ui::Color::clear());
        timestampLabel_->setTextAlignment(ui::TextAlignment::Center);
        timestampLabel_->setTextColor(ZQCResColor::contColorForKey("G"));
        timestampLabel_->setFont(ui::Font::systemFont(12));
        content->addSubview(timestampView_);
        content->addSubview(timestampLabel_);
        timeHeight = timestampLabel_->frame().height();
    }

    // A new cell's content view can be shorter than the time label: 20 less 30 would be negative,
    // so the height stops at 0. The flexible mask lets the bubble grow with the row afterwards.
    bubbleView_ = ZQCGroupBubbleView::create(
        {0, bubbleTop, content->frame().width(), std::max(content->frame().height() - timeHeight, 0.0)}, type_);
    bubbleView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    content->addSubview(bubbleView_);
    // The bubble is added after the time views but has to lie behind them.
    content->sendSubviewToBack(bubbleView_);

    setUpTail();

    // The recognizer hangs on a view this cell owns, so its closure holds the cell weakly to avoid
    // a cycle.
    const std::weak_ptr<ZQCGroupMessagesCell> weak = self();
    auto press = ui::LongPressGestureRecognizer::create(weak, [weak](ui::LongPressGestureRecognizer& recognizer) {
        if (auto cell = weak.lock())
            cell->handleLongPress(recognizer);
    });
    press->setMinimumPressDuration(0.3);
    // As the delegate, the cell can turn away presses that begin inside a ZQCImageView, through
    // gestureRecognizerShouldReceiveTouch.
    press->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
    bubbleView_->addGestureRecognizer(press);
}

// Makes the tail's views without adding them to the row; bindTail attaches them only for a message
// with a share source. The label starts at 20 to clear the 16-point icon and its 2-point margins,
// and its width of 10 is replaced at binding.
void ZQCGroupMessagesCell::setUpTail() {
    shareBackGround_ = ui::ImageView::create(cellTimeBackground());
    shareBackGround_->setUserInteractionEnabled(true);
    const std::weak_ptr<ZQCGroupMessagesCell> weak = self();
    shareBackGround_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto cell = weak.lock())
            cell->tailClick();
    }));
    shareLabel_ = ui::Label::create({20, 2, 10, 16});
    shareLabel_->setBackgroundColor(ui::Color::clear());
    shareLabel_->setTextColor(ui::Color::white(1));
    shareLabel_->setFont(ui::Font::systemFont(12));
    shareBackGround_->addSubview(shareLabel_);
    shareIcon_ = ZQCImageView::create({2, 2, 16, 16}, 9);
    shareBackGround_->addSubview(shareIcon_);
}

// Does nothing in a cell made without a time stamp. The background is the text width plus 10,
// centred on the layout width: a text of 60 in a layout of 320 gives a background from 125 to 195.
void ZQCGroupMessagesCell::setTimestamp(const std::string& text) {
    if (!timestampView_ || !timestampLabel_)
        return;
    const double width = ui::TextEngine::current()->sizeOfText(text, ui::Font::systemFont(12)).width + 10;
    timestampView_->setFrame({0, 4, width, 20});
    timestampView_->setCenter({ZQCGroupBubbleView::layoutWidth() / 2, timestampView_->center().y});
    timestampLabel_->setText(text);
    // The label keeps its own width and centres its text, so only its height on the row is matched
    // to the background's middle, at 14.
    timestampLabel_->setCenter({timestampLabel_->center().x, timestampView_->center().y});
}

void ZQCGroupMessagesCell::setData(const std::shared_ptr<ZQCIMMsgItem>& item) {
    // The flag covers a single call and clears itself. The skipped item isn't stored either, so
    // cellData_ and the bubble both stay with the previous message.
    if (isForbiddenRefresh_) {
        isForbiddenRefresh_ = false;
        return;
    }
    cellData_ = item;
    if (!bubbleView_)
        return;
    bubbleView_->setData(item);
    // Must follow the bubble's setData, because the tail is placed from the bubble's new frame and
    // style.
    bindTail(item.get());
}

// This and the five methods after it pass straight to the bubble and do nothing in a blank row.
void ZQCGroupMessagesCell::showResendButton() {
    if (bubbleView_)
        bubbleView_->showResendButton();
}

void ZQCGroupMessagesCell::hiddenResendButton() {
    if (bubbleView_)
        bubbleView_->hiddenResendButton();
}

void ZQCGroupMessagesCell::showIndicatorView() {
    if (bubbleView_)
        bubbleView_->showIndicatorView();
}

void ZQCGroupMessagesCell::hiddenIndicatorView() {
    if (bubbleView_)
        bubbleView_->hiddenIndicatorView();
}

void ZQCGroupMessagesCell::showDelivery() {
    if (bubbleView_)
        bubbleView_->showDelivery();
}

void ZQCGroupMessagesCell::showRead() {
    if (bubbleView_)
        bubbleView_->showRead();
}

void ZQCGroupMessagesCell::bindTail(const ZQCIMMsgItem* item) {
    if (!shareBackGround_)
        return;
    // Taken off first, so a reused cell shows no old tail when one of the returns below is
    // reached.
    shareBackGround_->removeFromSuperview();
    if (!item || (item->mediaType != ZQCIMMsgItem::kMediaPicture && item->mediaType != ZQCIMMsgItem::kMediaShare))
        return;
    const auto share = ZQCGroupBubbleView::getShareContent(item);
    if (!share || share->shareSource.empty())
        return;
    const auto& content = contentView();
    // Measured up from the bottom of the row. In a content height of 200, a picture's tail starts
    // at 158, or at 154 when the item shows its time; a forum share's starts at 170 or 166.
    double top = content->frame().height() - (item->mediaType == ZQCIMMsgItem::kMediaPicture ? 42 : 30);
    if (item->canDisplayTime)
        top -= 4;
    const ui::Rect bubble = bubbleView_->bubbleImageView() ? bubbleView_->bubbleImageView()->frame() : ui::Rect{};
    // A style other than 0 or 1 keeps the left edge the tail already had.
    double left = shareBackGround_->frame().x();
    if (bubbleView_->style() == 0)
        left = bubble.x() + 10;
    else if (bubbleView_->style() == 1)
        left = bubble.x() + 5;
    // With the right and top margins flexible, the tail keeps its distance from the left and
    // bottom edges when the row is resized.
    shareBackGround_->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin);
    shareIcon_->setImageWithURL(share->shareSourceIcon);
    const double textWidth =
        ui::TextEngine::current()->sizeOfText(share->shareSource, shareLabel_->font(), {0, 20}).width;
    // A long source name is cut to the bubble's width less 40. In a bubble of 120 a text of 100
    // gets 80, and the tail becomes 105 wide. The lower bound covers a missing bubble image, whose
    // empty frame would give -40.
    const double labelWidth = std::max(std::min(textWidth, bubble.width() - 40), 0.0);
    shareLabel_->setFrame({20, 2, labelWidth, 16});
    shareLabel_->setText(share->shareSource);
    shareBackGround_->setFrame({left, top, labelWidth + 25, 20});
    content->addSubview(shareBackGround_);
}

void ZQCGroupMessagesCell::tailClick() {
    const auto share = ZQCGroupBubbleView::getShareContent(cellData_.get());
    const std::string link = share ? share->shareSourceUrl : std::string();
    // The screen is held weakly and may be gone by now; locking it here keeps it alive until the
    // link has been handed over. Without a link or a screen nothing is logged or opened.
    auto from = delegate();
    if (link.empty() || !from)
        return;
    if (link.starts_with(kCellGameTailPrefix)) {
        // The id is whatever follows the last occurrence of the prefix, so
        // "game:detail:ZQCGameID=42" logs "42". This branch only records the tap; the link is
        // passed on below whether or not it matched.
        const std::string gameId = link.substr(link.rfind(kCellGameTailPrefix) + kCellGameTailPrefix.size());
        if (!gameId.empty())
            ZQCNewStatisticLogService::sharedInstance()->logStatEvent("game_ck_tail", 100, {{"dev_id", gameId}});
    }
    // Whoever sent the picture wrote the link: only the allowed kinds open.
    ZQCIMChatOpeners::openUserLink(from, link);
}
