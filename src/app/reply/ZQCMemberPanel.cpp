/*
 * Builds two buttons, each with a dot at its top right corner, and passes a tap on to the block
 * the owner has set. create() runs the set-up once a shared pointer exists, because the button
 * actions need a weak reference to the panel. The dots are siblings of the buttons, placed once
 * from the button frames.
 */
#include "app/reply/ZQCMemberPanel.h"

#include "app/composer/ZQCPanelButtons.h"

#include "app/themes/ZQCResColor.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

namespace {

// Its top 3 points above the button's, its right edge 3 points right of it.
void placeDot(ui::View& dot, const ui::Button& button) {
    auto frame = dot.frame();
    // For the bubble button at {15, 16, 65, 65}, maxX is 80, so the dot's right edge lands at 83
    // and its top at 13.
    frame.origin.x = button.frame().maxX() + 3 - frame.size.width;
    frame.origin.y = button.frame().origin.y - 3;
    dot.setFrame(frame);
}

} // namespace

std::shared_ptr<ZQCMemberPanel> ZQCMemberPanel::create(const ui::Rect& frame) {
    // The constructor is protected, which rules out std::make_shared here.
    auto panel = std::shared_ptr<ZQCMemberPanel>(new ZQCMemberPanel(frame));
    panel->setupUI();
    return panel;
}

void ZQCMemberPanel::setupUI() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    // The panel owns the buttons, so a strong capture in their actions would keep it alive in a
    // cycle.
    auto weak = base::weakFrom(*this);
    bubbleButton_ = ZQCPanelButtons::make(
        {{15, 16, 65, 65}, {18, 11, 32, 32}, "btn_pb_add_pao", {18, 45, 35, 11}, "气泡", "F"}, [weak] {
            if (auto self = weak.lock())
                self->selectBubble();
        });
    addSubview(bubbleButton_);
    tailButton_ = ZQCPanelButtons::make(
        {{90, 16, 65, 65}, {16, 10, 32, 32}, "btn_pb_add_tail", {0, 45, 65, 11}, "小尾巴", "F"}, [weak] {
            if (auto self = weak.lock())
                self->selectTail();
        });
    addSubview(tailButton_);
    // Each dot is added after its button so that it draws over it.
    dotImageForBubble_ = ZQCPanelButtons::makeDot();
    placeDot(*dotImageForBubble_, *bubbleButton_);
    addSubview(dotImageForBubble_);
    dotImageForTail_ = ZQCPanelButtons::makeDot();
    placeDot(*dotImageForTail_, *tailButton_);
    addSubview(dotImageForTail_);
}

void ZQCMemberPanel::selectBubble() {
    if (selectBubbleBlock_)
        selectBubbleBlock_();
}

void ZQCMemberPanel::selectTail() {
    if (selectTailBlock_)
        selectTailBlock_();
}
