/*
 * Builds the friend bar once and afterwards changes only its texts, the top line's position and
 * which control is visible. create() constructs the view and then runs setupSubviews(), which ends
 * in friendStatusDefault(), so a new bar shows a complete state before a record arrives.
 * updateFriendStatus() chooses one of three states from the record; the button and the waiting
 * mark share the right-hand side, and each state shows exactly one of them. Taps travel through
 * tapOperate() to a weakly held delegate.
 */
#include "app/chat/ZQCFriendStatusView.h"

#include "app/items/ZQCNewFriendItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

double friendBarWidth() {
    return static_cast<double>(Resolutions::currentDeviceResolutionWidth());
}

std::shared_ptr<ui::Label> friendBarLabel(const ui::Rect& frame, double fontSize, const char* colourKey) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZQCResColor::contColorForKey(colourKey));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// The cap insets keep the picture's edges unstretched when it fills the 70 by 30 button.
std::shared_ptr<const ui::Image> friendBarButtonImage(const char* key) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), {5, 2, 5, 2});
}

} // namespace

std::shared_ptr<ZQCFriendStatusView> ZQCFriendStatusView::create() {
    auto view = std::shared_ptr<ZQCFriendStatusView>(new ZQCFriendStatusView());
    view->setupSubviews();
    return view;
}

ZQCFriendStatusView::ZQCFriendStatusView() : ui::View({0, 0, friendBarWidth(), kHeight}) {
}

void ZQCFriendStatusView::setupSubviews() {
    const double width = friendBarWidth();
    setBackgroundColor(ZQCResColor::colorForKey("F", ZQCResColor::ColorType::BackgroundLine, 0.95));

    // Ends where the button begins: on a 320 wide bar it runs from 15 to 242, and the button
    // starts at 320 - 78 = 242.
    askLabel_ = friendBarLabel({15, 8, width - 93, 16}, 14, "F");
    addSubview(askLabel_);
    descLabel_ = friendBarLabel({15, askLabel_->frame().maxY() + 4, width - 103, 14}, 12, "D");
    addSubview(descLabel_);

    operateBtn_ = ui::Button::create(ui::ButtonType::Custom, {width - 78, 8, 70, 30});
    operateBtn_->setBackgroundImage(friendBarButtonImage("btn_input_add_n"), ui::ControlState::Normal);
    operateBtn_->setBackgroundImage(friendBarButtonImage("btn_input_add_s"), ui::ControlState::Highlighted);
    operateBtn_->setTitleColor(ZQCResColor::contColorForKey("I"), ui::ControlState::Normal);
    operateBtn_->titleLabel()->setFont(ui::Font::systemFont(13));
    // The button belongs to the bar, so the bar outlives its action.
    operateBtn_->addTarget([this](ui::Control&, const ui::Event&) { tapOperate(); }, ui::ControlEvent::TouchUpInside);
    addSubview(operateBtn_);

    waitingLabel_ = friendBarLabel({width - 85, 8, 70, 30}, 14, "D");
    waitingLabel_->setText("等待中");
    waitingLabel_->setTextAlignment(ui::TextAlignment::Right);
    waitingLabel_->setHidden(true);
    addSubview(waitingLabel_);

    const double line = ui::Screen::main().hairline();
    auto bottomLine = ui::View::create({0, kHeight - line, width, line});
    bottomLine->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    addSubview(bottomLine);

    // Needs all four labels and controls above, since the state methods use them without a null
    // check.
    friendStatusDefault();
}

void ZQCFriendStatusView::setAskText(const std::string& text, double top) {
    askLabel_->setText(text);
    auto frame = askLabel_->frame();
    frame.origin.y = top;
    askLabel_->setFrame(frame);
}

void ZQCFriendStatusView::updateFriendStatus(const std::shared_ptr<base::Object>& record) {
    auto item = std::dynamic_pointer_cast<ZQCNewFriendItem>(record);
    // Any object that is not a ZQCNewFriendItem, or null, gives an empty status and so the default
    // state. The branches below may use item unchecked because a non-empty status proves it
    // exists.
    const std::string status = item ? item->userStatus.value_or("") : "";
    if (status == "1") {
        setAskText("他申请添加你为好友", 8);
        descLabel_->setText(item->userMessage.value_or(""));
        operateBtn_->setHidden(false);
        operateBtn_->setTitle("通过验证", ui::ControlState::Normal);
        waitingLabel_->setHidden(true);
    } else if (status == "3") {
        // The only line in this state, so it is centred: 15 plus half its height of 16 is 23, half
        // of the bar's 46.
        setAskText("正在等待对方通过你的好友申请", 15);
        descLabel_->setText("");
        operateBtn_->setHidden(true);
        waitingLabel_->setHidden(false);
    } else {
        friendStatusDefault();
    }
}

void ZQCFriendStatusView::friendStatusDefault() {
    setAskText("是否加为好友", 8);
    descLabel_->setText("加为好友开启语音等更多功能");
    operateBtn_->setHidden(false);
    operateBtn_->setTitle("加为好友", ui::ControlState::Normal);
    waitingLabel_->setHidden(true);
}

void ZQCFriendStatusView::tapOperate() {
    // Without a living delegate the tap does nothing.
    if (auto delegate = delegate_.lock())
        delegate->friendOperate();
}
