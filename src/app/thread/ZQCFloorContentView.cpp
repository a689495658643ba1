/*
 * Shows one reply: its rich text, an icon after the name of a floor owner, the time, and a button
 * for moderation. setFloorCellData() works in a fixed order, because the time is placed by the
 * text's last line and the button by the time, and both can wrap to a new line and change the
 * view's height. It reads the manager, owner and cell-kind flags, so they have to be set before
 * it. Taps leave through the manager block, the click block for links and mentions, or the
 * delegate.
 */
#include "app/thread/ZQCFloorContentView.h"

#include "app/thread/MZQCFloorContentViewDelegate.h"

#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

namespace {

// The rows are this much narrower than the screen.
constexpr double kFloorContentInset = 70;
constexpr double kFloorContentNameFontSize = 14;
// The time's gap after the last line, and the room the manager button needs
// after the time before it wraps.
constexpr double kFloorContentTimeGap = 12;
constexpr double kFloorContentButtonRoom = 22;
// Voice clips longer than this are drawn at the widest bubble.
constexpr int64_t kFloorContentLongestVoice = 300000;

double floorContentWidth() {
    return static_cast<double>(getZQCScreenWidth()) - kFloorContentInset;
}

} // namespace

// layoutUI() asks for sharedView(), which needs a shared_ptr that already owns the view, so it is
// called here and not from the constructor.
std::shared_ptr<ZQCFloorContentView> ZQCFloorContentView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFloorContentView> view(new ZQCFloorContentView(frame));
    view->layoutUI();
    return view;
}

ZQCFloorContentView::ZQCFloorContentView(const ui::Rect& frame) : ui::View(frame) {
}

// The button and the text view may be held elsewhere and outlive this view, so their ways back to
// it are cut.
ZQCFloorContentView::~ZQCFloorContentView() {
    if (floorManagerButton_)
        floorManagerButton_->removeTarget(this);
    if (iRichTextView_)
        iRichTextView_->setIDelegate({});
    floorClickBlock_ = nullptr;
    floorForumManagerReturn_ = nullptr;
}

void ZQCFloorContentView::layoutUI() {
    setBackgroundColor(ui::Color::clear());

    replyTime_ = ui::Label::create();
    replyTime_->setFont(ui::Font::systemFont(kTimeFontSize));
    replyTime_->setTextColor(ZQCResColor::contColorForKey("D"));
    replyTime_->setBackgroundColor(ui::Color::clear());
    addSubview(replyTime_);

    // The position is just a start; placeManagerButton() moves the button whenever it is shown.
    floorManagerButton_ = ui::Button::create(ui::ButtonType::Custom, {265, 0, kManagerButtonSize, kManagerButtonSize});
    std::weak_ptr<ZQCFloorContentView> weak = std::static_pointer_cast<ZQCFloorContentView>(sharedView());
    floorManagerButton_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto self = weak.lock())
                self->managerClick();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(floorManagerButton_);
}

// Gives the room a voice clip takes before the time. 5000 ms is 5 seconds and gives 60 + 8 * 4 =
// 92; 15 seconds give 132 + 2 * 5 = 142; from 30 seconds on it stays at 172. A clip over the limit
// is set to 0 seconds, which matches neither range and so ends at 172 as well.
double ZQCFloorContentView::voiceBubbleWidth(int64_t milliseconds) {
    const int64_t seconds = milliseconds > kFloorContentLongestVoice ? 0 : milliseconds / 1000;
    if (seconds >= 1 && seconds <= 9)
        return 60 + 8 * static_cast<double>(seconds - 1);
    if (seconds >= 10 && seconds <= 29)
        return 132 + 2 * static_cast<double>(seconds - 10);
    return 172;
}

void ZQCFloorContentView::setFloorCellData(const std::shared_ptr<ZQCFloorItem>& reply) {
    // Each call brings a fresh text view, so the former one has to go first or the texts of a
    // reused row would pile up. A null reply stops after the swap, and managerClick() then does
    // nothing.
    if (iRichTextView_)
        iRichTextView_->removeFromSuperview();
    iRichTextView_ = ZQRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
    addSubview(iRichTextView_);
    floorItem_ = reply;
    if (!reply)
        return;

    const bool mine = reply->isCurrentUserAuthor;
    updateManagerButton(mine);

    const auto& vo = reply->iRichTextVO;
    // A negative text height is taken as zero, and so is that of a reply without rich text.
    iRichTextView_->setFrame(
        {0, isPBFloorCell_ ? 12.0 : 8.0, floorContentWidth(), vo ? std::max(0.0, vo->richTextHight) : 0});
    iRichTextView_->setBackgroundColor(ui::Color::clear());
    iRichTextView_->setIDelegate(std::static_pointer_cast<ZQCFloorContentView>(sharedView()));
    iRichTextView_->setVoiceViewType(3);
    iRichTextView_->setIdentifier(reply->iFloorId.value_or(""));
    iRichTextView_->setRichTextVO(vo);
    iRichTextView_->drawRichTextContent();

    placeOwnerIcon(*reply);

    // The height stored with the reply is the starting value. It has to be set before the time and
    // the button are placed, since either may replace it when it wraps.
    auto frame = this->frame();
    frame.size.height = reply->cellHeight;
    setFrame(frame);

    placeReplyTime(*reply);
    if (!floorManagerButton_->isHidden())
        placeManagerButton();
}

// The button shows for managers, for the floor owner and for the reply's own author. An author
// without manager rights gets the delete icon on his own reply; a manager gets the manage icon
// there.
void ZQCFloorContentView::updateManagerButton(bool mine) {
    const bool shown = isManager_ || isFloorOwner_ || mine;
    floorManagerButton_->setHidden(!shown);
    if (!shown)
        return;
    // The thread's author mutes other users, before any manager right.
    if (isFloorOwner_ && !mine) {
        floorManagerButton_->setImage(ZQCSkinImage::imageForKey("icon_pb_gag"));
        // Clears the highlighted image that an earlier reply may have left on a reused view.
        floorManagerButton_->setImage(nullptr, ui::ControlState::Highlighted);
    } else if (isManager_) {
        floorManagerButton_->setImage(ZQCSkinImage::imageForKey("icon_pb_manage_n"));
        floorManagerButton_->setImage(ZQCSkinImage::imageForKey("icon_pb_manage_s"), ui::ControlState::Highlighted);
    } else {
        floorManagerButton_->setImage(ZQCSkinImage::imageForKey("icon_pb_delete_n"));
        floorManagerButton_->setImage(ZQCSkinImage::imageForKey("icon_pb_delete_s"), ui::ControlState::Highlighted);
    }
    // setFloorCellData() has just added a new text view on top, which would otherwise cover the
    // button and take its taps.
    bringSubviewToFront(floorManagerButton_);
}

// The icon is made the first time it is needed and afterwards hidden or shown, as a reused view
// may go from an owner's reply to another's.
void ZQCFloorContentView::placeOwnerIcon(const ZQCFloorItem& reply) {
    if (!reply.isFloorOwner) {
        if (floorOwnerIcon_)
            floorOwnerIcon_->setHidden(true);
        return;
    }
    if (!floorOwnerIcon_) {
        auto image = ZQCSkinImage::imageForKey("icon_floor_host");
        floorOwnerIcon_ = ui::ImageView::create(image);
        const ui::Size size = image ? image->size() : ui::Size{};
        floorOwnerIcon_->setFrame({0, 0, size.width, size.height});
        addSubview(floorOwnerIcon_);
    }
    // In the blanks the floor model left after the author's name.
    const std::string name =
        reply.authorInfo && reply.authorInfo->uNameShow ? *reply.authorInfo->uNameShow : std::string();
    // One line of the name, however tall the font's line is.
    const double nameWidth =
        std::min(ui::TextEngine::current()->sizeOfText(name, ui::Font::systemFont(kFloorContentNameFontSize)).width,
                 static_cast<double>(getZQCScreenWidth()));
    // A face in the first line moves the icon down by 4, so it sits at 12 instead of 8, or at 14
    // instead of 10.
    double top = isPBFloorCell_ ? 10 : 8;
    if (reply.iRichTextVO && reply.iRichTextVO->firstLineHaveFace)
        top += 4;
    auto frame = floorOwnerIcon_->frame();
    frame.origin = {nameWidth + 2, top};
    floorOwnerIcon_->setFrame(frame);
    floorOwnerIcon_->setHidden(false);
}

void ZQCFloorContentView::placeReplyTime(const ZQCFloorItem& reply) {
    replyTime_->setText(reply.iReplayTime.value_or(""));
    replyTime_->sizeToFit();
    auto time = replyTime_->frame();
    const auto& vo = reply.iRichTextVO;
    time.origin.y = (vo ? vo->lastLineYos : 0) - (isPBFloorCell_ ? 0 : 4);

    const auto text = iRichTextView_->frame();
    // On a 375 wide screen the text is 305 wide. After a last line of 200 a time 60 wide starts at
    // 212, ends at 272 and stays; after one of 250 it would end at 322, so it moves to the left
    // edge, 4 below the text, and the view grows to hold it.
    double x = (vo ? vo->lastLineWidth : 0) + kFloorContentTimeGap;
    if (x + time.width() > text.width()) {
        // No room after the last line: the time starts a line of its own.
        time.origin.y = text.maxY() + 4;
        auto frame = this->frame();
        frame.size.height = time.maxY();
        setFrame(frame);
        x = 0;
    }
    double voice = 0;
    // If the last line holds a voice clip, the bubble's width replaces that of the text: for 5
    // seconds the time starts at 12 + 92 = 104.
    if (vo && vo->lastLineVoiceTime) {
        x = kFloorContentTimeGap;
        voice = voiceBubbleWidth(base::longLongValue(*vo->lastLineVoiceTime));
    }
    time.origin.x = x + voice;
    replyTime_->setFrame(time);
}

void ZQCFloorContentView::placeManagerButton() {
    const auto time = replyTime_->frame();
    const auto text = iRichTextView_->frame();
    auto button = floorManagerButton_->frame();
    // In a text 305 wide the button stays beside the time as long as the time ends at 283 or
    // before. Past that it goes to the left, under the text, and the view's height is set anew
    // from the button's lower edge.
    if (time.maxX() + kFloorContentButtonRoom > text.width()) {
        button.origin = {-5, text.maxY() - 1};
        floorManagerButton_->setFrame(button);
        auto frame = this->frame();
        frame.size.height = button.maxY() - 5;
        setFrame(frame);
        return;
    }
    button.origin = {time.maxX() + 1, time.y() - 11};
    floorManagerButton_->setFrame(button);
}

// A reply without an id is reported with an empty string. The floor page's block goes by the index
// it captured and ignores this argument.
void ZQCFloorContentView::managerClick() {
    if (floorForumManagerReturn_ && floorItem_)
        floorForumManagerReturn_(floorItem_->iFloorId.value_or(""));
}

// The strings "url" here and "at" below are the kinds that the page's click block tells apart, so
// they have to match it.
void ZQCFloorContentView::clickUrl(const std::string& url, const Record&) {
    if (floorClickBlock_)
        floorClickBlock_(base::Value(url), "url");
}

void ZQCFloorContentView::clickAtObject(const base::Value& uid) {
    if (floorClickBlock_)
        floorClickBlock_(uid, "at");
}

void ZQCFloorContentView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    // Keeps the view alive to the end of the call, even if the delegate's answer to the tap
    // removes it from its row.
    auto protector = sharedView();
    ui::View::touchesEnded(touches, event);
    auto delegate = delegate_.lock();
    if (delegate && delegate->answersClickFloorContentView())
        delegate->clickFloorContentView(*this);
}
