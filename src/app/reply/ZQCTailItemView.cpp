/*
 * Shows one tail as a tappable row with a check mark, and reports taps without changing its own
 * state. setupUI() lays out the buttons and the mark; the rich text view is made at the first bind
 * with a tail. A tap on either button reaches checkButtonPressed(), which hands the wanted state
 * to the owner's block, and the owner answers with selectIt() or unSelectIt(). The background
 * button's tag carries the state between these methods.
 */
#include "app/reply/ZQCTailItemView.h"

#include "app/items/ZQCTailItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

namespace {

// The key ending in _s is the unticked picture here and the one ending in _n the ticked one.
constexpr const char* kCheckOff = "icon_tail_edit_selector_s";
constexpr const char* kCheckOn = "icon_tail_edit_selector_n";

double tailRowWidth() {
    return static_cast<double>(ZQCScreenWidth()) - 20;
}

std::shared_ptr<const ui::Image> tailRowImage(const char* key, const ui::EdgeInsets& caps) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage(caps) : nullptr;
}

} // namespace

std::shared_ptr<ZQCTailItemView> ZQCTailItemView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCTailItemView>(new ZQCTailItemView(frame));
    view->setupUI();
    return view;
}

void ZQCTailItemView::setupUI() {
    const double width = tailRowWidth();
    checkImageView_ = ui::ImageView::create(ui::Rect{12, 16, 22, 22});
    checkImageView_->setImage(ZQCSkinImage::imageForKey(kCheckOff));
    bgButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect{0, 0, width, kRowHeight});
    bgButton_->setTag(0);
    bgButton_->setBackgroundImage(tailRowImage("btn_tail_edit_n", {27, 50, 27, 2}), ui::ControlState::Normal);
    bgButton_->setBackgroundImage(tailRowImage("btn_tail_edit_s", {2, 2, 2, 2}), ui::ControlState::Highlighted);
    auto weak = base::weakFrom(*this);
    auto pressed = [weak](ui::Control&, const ui::Event&) {
        if (auto self = weak.lock())
            self->checkButtonPressed();
    };
    bgButton_->addTarget(pressed, ui::ControlEvent::TouchUpInside);
    bgButton_->addSubview(checkImageView_);
    addSubview(bgButton_);
    // Lies over the text and shares the background button's handler, so a tap on the text acts
    // like one on the row.
    richTextButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect{45, 0, width - 55, kRowHeight});
    richTextButton_->addTarget(pressed, ui::ControlEvent::TouchUpInside);
    addSubview(richTextButton_);
}

void ZQCTailItemView::bindDataWithTailItem(const std::shared_ptr<ZQCTailItem>& tail, bool isMember, bool isFirstTail) {
    tailItem_ = tail;
    // Without a tail the stored one is cleared, but the views keep what they showed.
    if (!tail)
        return;
    const double width = tailRowWidth();
    if (!richTextView_) {
        richTextView_ = ZQRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
        richTextView_->setFrame(ui::Rect{50, 8, width - 55, 47});
        richTextView_->setClipsToBounds(true);
        richTextView_->setBackgroundColor(ui::Color::clear());
        richTextView_->setUserInteractionEnabled(false);
        addSubview(richTextView_);
        // Added again after the text view, so that the button stays on top and goes on receiving
        // the taps.
        richTextButton_->removeFromSuperview();
        addSubview(richTextButton_);
    }
    if (isMember) {
        if (tail->checked() || isFirstTail)
            selectIt();
    } else {
        // For a non-member the row is display only: no taps, no mark, and the text moves left from
        // 50 to 5 into the space the mark had.
        bgButton_->setEnabled(false);
        richTextButton_->setEnabled(false);
        checkImageView_->removeFromSuperview();
        richTextView_->setFrame(ui::Rect{5, 8, 290, 47});
    }
    const auto& vo = tail->iRichTextVO;
    richTextView_->setRichTextVO(vo);
    richTextView_->drawRichTextContent();
    const double height = vo ? vo->richTextHight : 0;
    // A text up to 51 high is centred in the 55-point row, so 30 gives a y of 12.5. A taller one
    // keeps the 47-point frame set above and is clipped to it.
    if (height <= 51) {
        auto frame = richTextView_->frame();
        frame.origin.y = (kRowHeight - height) / 2;
        frame.size.height = height;
        richTextView_->setFrame(frame);
    }
}

void ZQCTailItemView::checkButtonPressed() {
    // Tag 0 means unselected, so the block gets true, a request to select. The tag does not change
    // here.
    if (tailItemViewBlock_)
        tailItemViewBlock_(bgButton_->tag() == 0);
}

void ZQCTailItemView::selectIt() {
    // Tag and picture have to change together: isSelected() and the next tap read the tag, while
    // the user sees the picture.
    bgButton_->setTag(1);
    checkImageView_->setImage(ZQCSkinImage::imageForKey(kCheckOn));
}

void ZQCTailItemView::unSelectIt() {
    bgButton_->setTag(0);
    checkImageView_->setImage(ZQCSkinImage::imageForKey(kCheckOff));
}

bool ZQCTailItemView::isSelected() const {
    return bgButton_->tag() == 1;
}
