/*
 * Builds a bar of three equal columns, each a button over a caption, and routes their taps. The
 * first two taps go to blocks set by the owner, while the third switches the skin here and then
 * redraws its own caption and pictures. The unread badge is filled while the bar is being built
 * and is not refreshed by this code afterwards.
 */
#include "app/forumheader/ZQCFrsSideBarBottomView.h"

#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCBadgeView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t kBottomTextColour = 0x9bafcc;
constexpr double kBottomButtonSide = 40;
constexpr double kBottomButtonTop = 16;

} // namespace

std::shared_ptr<ZQCFrsSideBarBottomView> ZQCFrsSideBarBottomView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsSideBarBottomView>(new ZQCFrsSideBarBottomView(frame));
    // Runs once a shared pointer owns the view, because setupUI takes a weak pointer to it for the
    // button actions.
    view->setupUI();
    return view;
}

void ZQCFrsSideBarBottomView::setupUI() {
    const double width = frame().width();
    setBackgroundColor(ui::Color::hex(0x000112, 0.9));
    topLine_ = ui::View::create({0, 0, width, ui::Screen::main().hairline()});
    topLine_->setBackgroundColor(ui::Color::white(1, 0.15));
    addSubview(topLine_);
    const double column = width / 3;
    std::weak_ptr<ZQCFrsSideBarBottomView> weak = base::weakFrom(*this);
    // Builds one column and hands the button and label back through the references. The lambda
    // captures locals by reference, which is fine as it is only called inside setupUI; the tap
    // action, which outlives it, copies the weak pointer and the method pointer instead.
    auto makeColumn = [&](int index, const char* normal, const char* highlighted, const char* title,
                          void (ZQCFrsSideBarBottomView::*action)(), std::shared_ptr<ui::Button>& button,
                          std::shared_ptr<ui::Label>& label) {
        // Centres the button in its column: with a bar 300 wide a column is 100, so button 1
        // starts at 100 + (100 - 40) / 2 = 130.
        button = ui::Button::create(ui::ButtonType::Custom, {index * column + (column - kBottomButtonSide) / 2,
                                                             kBottomButtonTop, kBottomButtonSide, kBottomButtonSide});
        // The two picture names come as a pair; the night column passes null for both and gets its
        // pictures from layoutNightButtonContent.
        if (normal) {
            button->setImage(ZQCSkinImage::imageForKey(normal));
            button->setImage(ZQCSkinImage::imageForKey(highlighted), ui::ControlState::Highlighted);
        }
        button->addTarget(
            weak,
            [weak, action](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    ((*self).*action)();
            },
            ui::ControlEvent::TouchUpInside);
        label = ui::Label::create({index * column, button->frame().maxY() + 7, column, 12});
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::hex(kBottomTextColour, 0.7));
        label->setFont(ui::Font::systemFont(12));
        label->setBackgroundColor(ui::Color::clear());
        label->setText(title);
        addSubview(button);
        addSubview(label);
    };
    makeColumn(0, "icon_frs_side_mail_n", "icon_frs_side_mail_s", "我的消息", &ZQCFrsSideBarBottomView::messageButtonPressed,
               messageButton_, messageLabel_);
    makeColumn(1, "icon_frs_side_add_n", "icon_frs_side_add_s", "添加到桌面",
               &ZQCFrsSideBarBottomView::desktopButtonPressed, desktopButton_, desktopLabel_);
    makeColumn(2, nullptr, nullptr, "", &ZQCFrsSideBarBottomView::nightModeButtonPressed, nightModeButton_,
               nightModeLabel_);
    // Needs the third column's button and label, so it has to follow the makeColumn call that
    // creates them.
    layoutNightButtonContent();

    badgeView_ = ZQCBadgeView::create();
    badgeView_->setMaxNumber(99);
    badgeView_->setMaxReplaceString("99+");
    badgeView_->setHidden(true);
    // Counted once, when the bar is made; each count is at least none.
    const auto& counts = ZQCNewMessageManager::getInstance();
    // Clamping each count apart keeps a negative one from eating into the others: -1, 3 and 2 give
    // 5, not 4.
    const int64_t unread = std::max<int64_t>(0, counts->atmeNum()) + std::max<int64_t>(0, counts->replymeNum()) +
                           std::max<int64_t>(0, counts->chatNumWithoutNews());
    if (unread > 0) {
        badgeView_->setUseReplaceImage(false);
        // The sum is 64 bits wide, so it is capped before the cast and a huge count cannot wrap to
        // a negative number.
        badgeView_->displayRedNum(static_cast<int32_t>(std::min<int64_t>(unread, std::numeric_limits<int32_t>::max())));
        // Read after the number is set, so the size in force then is kept and only the origin
        // moves. In a bar 300 wide the message button ends at 70, which puts the badge at x 57,
        // over its upper right corner.
        auto badge = badgeView_->frame();
        badge.origin = {messageButton_->frame().maxX() - 13, 14};
        badgeView_->setFrame(badge);
    }
    // Added last, so it lies above the button it overlaps.
    addSubview(badgeView_);
}

void ZQCFrsSideBarBottomView::messageButtonPressed() {
    // Calling an empty std::function would throw, so a tap without a block does nothing.
    if (messageBlock)
        messageBlock();
}

void ZQCFrsSideBarBottomView::desktopButtonPressed() {
    if (desktopBlock)
        desktopBlock();
}

void ZQCFrsSideBarBottomView::nightModeButtonPressed() {
    // Any skin other than the default counts as night, so a tap from it leads back to the default
    // one.
    const bool day = ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kDefaultBundleName;
    std::weak_ptr<ZQCFrsSideBarBottomView> weak = base::weakFrom(*this);
    ZQCResManager::sharedInstance()->changeStyle(day ? ZQCResManager::kNightBundleName : ZQCResManager::kDefaultBundleName,
                                                 [weak](bool, const std::optional<base::Error>&) {
                                                     // The bar may be gone when the change completes,
                                                     // hence the weak pointer. The result and error are
                                                     // ignored because the layout reads the skin name
                                                     // afresh and so shows the skin really in force, even
                                                     // after a failed change.
                                                     if (auto self = weak.lock())
                                                         self->layoutNightButtonContent();
                                                 });
}

// Caption and pictures stand for the mode a tap leads to, not the current one. Both button states
// are set each time, so a press does not show the picture of the previous mode.
void ZQCFrsSideBarBottomView::layoutNightButtonContent() {
    const bool day = ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kDefaultBundleName;
    nightModeLabel_->setText(day ? "夜间模式" : "日间模式");
    nightModeButton_->setImage(ZQCSkinImage::imageForKey(day ? "icon_frs_side_night_n" : "icon_frs_side_nighting_n"));
    nightModeButton_->setImage(ZQCSkinImage::imageForKey(day ? "icon_frs_side_night_s" : "icon_frs_side_nighting_s"),
                               ui::ControlState::Highlighted);
}
