/*
 * Builds a centred panel over a screen-sized view and turns the user's choice into one delegate
 * call. create() fills in the fields and then calls loadAlertView(), which lays out either the
 * delete question or the ban form with its day buttons. A day button only records its number
 * through dateSelect(); OK, cancel and a touch on the covering view go to close(), which takes the
 * view down and passes on the type, the chosen days and the caller's data.
 */
#include "app/widgets/PbAlertView.h"

#include "app/themes/ZQCSkinImage.h"
#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <cmath>

namespace {

constexpr ui::Color kAlertTitleColour = ui::Color::rgb255(40, 116, 255);
constexpr ui::Color kAlertButtonText = ui::Color::rgb255(35, 35, 35);

// Both bottom buttons are 143 wide, placed at 0 and 145 in a panel of 288, which leaves a gap of 2
// between them: 0 to 143, then 145 to 288.
std::shared_ptr<ui::Button> alertBottomButton(const std::string& title, double x, double y) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {x, y, 143, 44});
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(18));
    button->setTitleColor(kAlertButtonText);
    button->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(ui::Color::rgb255(221, 221, 221));
    return button;
}

} // namespace

std::shared_ptr<PbAlertView> PbAlertView::create(int32_t type, std::weak_ptr<PbAlertViewDelegate> delegate,
                                                 std::shared_ptr<base::Dictionary> data, bool fromFloor,
                                                 bool isDeletePB) {
    auto view = std::shared_ptr<PbAlertView>(new PbAlertView(ui::Screen::main().bounds()));
    view->alertType_ = type;
    view->deleage_ = std::move(delegate);
    view->dataModel_ = std::move(data);
    view->fromFloor_ = fromFloor;
    view->isDeletePB_ = isDeletePB;
    // Read before loadAlertView(), which uses this flag and the fields above to decide on the
    // panel, its wording and the number of day buttons.
    view->isSmallManager_ = MXPExtension::boolAtPath(view->dataModel_, "small_manager");
    view->loadAlertView();
    return view;
}

// Needs alertView_ to exist, since the label is added to it. The label is sized to its text first,
// because centring uses the fitted width: a text 33 wide starts at floor((288 - 33) / 2) = 127,
// while one that is not centred starts at 20.
std::shared_ptr<ui::Label> PbAlertView::addLabel(const std::string& text, double y, bool centred) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(kAlertTitleColour);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    label->sizeToFit();
    auto frame = label->frame();
    frame.origin = {centred ? std::floor((kPanelWidth - frame.size.width) / 2) : 20, y};
    label->setFrame(frame);
    alertView_->addSubview(label);
    return label;
}

void PbAlertView::loadAlertView() {
    // With another type no panel or buttons are built and alertView_ stays null, which is why
    // setThemeString() and close() test it.
    if (alertType_ != kDeleteType && alertType_ != kBanType)
        return;
    // The heights follow from the button row, which is 44 high: it starts at 100 in the delete
    // panel and ends at 144 of 145, and starts at 240 in the ban panel and ends at 284 of 285. A
    // change to one number needs the other changed too.
    double height = alertType_ == kDeleteType ? 145 : 285;
    auto screen = bounds().size;
    alertView_ = ui::View::create(
        {std::floor((screen.width - kPanelWidth) / 2), std::floor((screen.height - height) / 2), kPanelWidth, height});
    alertView_->setBackgroundColor(ui::Color::opaqueWhite());
    alertView_->layer().setBorderWidth(1);
    alertView_->layer().setBorderColor(ui::Color::rgb255(223, 223, 223));
    alertView_->layer().setCornerRadius(6);
    // Without clipping, the square corners of the bottom buttons would stick out over the panel's
    // rounded ones.
    alertView_->setClipsToBounds(true);
    alertView_->setOpaque(false);
    addSubview(alertView_);

    double buttonsY;
    std::string okTitle;
    if (alertType_ == kDeleteType) {
        auto title = addLabel("提示", 16, true);
        // isDeletePB_ is tested first and so wins over fromFloor_; with neither set the question
        // is about a floor of the thread.
        const char* question = isDeletePB_ ? "你是否确定删除此贴？" : fromFloor_ ? "你是否确定删除此回复？" : "你是否确定删除此楼？";
        // The title's top of 16 plus its height plus a gap of 18: a title 20 high puts the
        // question at 54. The tag is how setThemeString() finds this label again.
        addLabel(question, title->frame().size.height + 16 + 18, false)->setTag(kQuestionTag);
        buttonsY = 100;
        okTitle = "确定";
    } else {
        auto title = addLabel("封禁操作", 15, true);
        // Without data the name is left empty and the form is still built.
        auto name = addLabel("用户名：" + (dataModel_ ? dataModel_->get("name").stringOr() : std::string()),
                             title->frame().size.height + 15 + 18, false);
        auto length = addLabel("封禁时长", name->frame().maxY() + 12, false);
        double y = length->frame().maxY() + 15;
        auto normal = ZQCSkinImage::imageForKey("btn_normal");
        auto hover = ZQCSkinImage::imageForKey("btn_hover");
        for (int days : {1, 3, 10}) {
            // A small manager gets the one-day button alone, as the loop ends when it reaches 3.
            if (days > 1 && isSmallManager_)
                break;
            auto button = ui::Button::create(ui::ButtonType::Custom, {40, y, 216, 30});
            button->setTitle(std::to_string(days) + "天");
            // The tag carries the number of days, which dateSelect() copies into selectTag_ and
            // the delegate receives as the ban length.
            button->setTag(days);
            button->titleLabel()->setFont(ui::Font::systemFont(16));
            button->setTitleColor(ui::Color::rgb255(91, 91, 91));
            button->setTitleColor(ui::Color::opaqueWhite(), ui::ControlState::Highlighted);
            button->setTitleColor(ui::Color::opaqueWhite(), ui::ControlState::Selected);
            // The insets keep 4 points at the left and right ends unstretched, so the ends hold
            // their shape while the middle fills the button's width of 216. A picture the skin
            // does not supply is left out.
            if (normal)
                button->setBackgroundImage(normal->resizableImage({0, 4, 0, 4}));
            if (hover) {
                button->setBackgroundImage(hover->resizableImage({0, 4, 0, 4}), ui::ControlState::Highlighted);
                button->setBackgroundImage(hover->resizableImage({0, 4, 0, 4}), ui::ControlState::Selected);
            }
            // Held weakly because the button stores this handler; a shared pointer to itself in
            // there would keep it alive for good.
            std::weak_ptr<ui::Button> weakButton = button;
            button->addTarget(base::weakFrom(*this), [this, weakButton](ui::Control&, const ui::Event&) {
                dateSelect(weakButton.lock());
            }, ui::ControlEvent::TouchUpInside);
            alertView_->addSubview(button);
            dateButtons_.push_back(button);
            // The buttons are 30 high, so a step of 40 leaves 10 between them.
            y += 40;
        }
        buttonsY = 240;
        okTitle = "封ID";
    }
    okBtn_ = alertBottomButton(okTitle, 145, buttonsY);
    okBtn_->addTarget(base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { okBtnPressed(); },
                      ui::ControlEvent::TouchUpInside);
    cancleBtn_ = alertBottomButton("取消", 0, buttonsY);
    cancleBtn_->addTarget(base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { cancleBtnPressed(); },
                          ui::ControlEvent::TouchUpInside);
    alertView_->addSubview(okBtn_);
    alertView_->addSubview(cancleBtn_);
}

void PbAlertView::setThemeString(const std::string& text) {
    if (!alertView_)
        return;
    if (auto label = std::dynamic_pointer_cast<ui::Label>(alertView_->viewWithTag(kQuestionTag))) {
        label->setText(text);
        label->sizeToFit();
    }
}

// Selects the given button and clears the others, so at most one length is chosen. A null button
// leaves the earlier choice as it was.
void PbAlertView::dateSelect(const std::shared_ptr<ui::Button>& button) {
    if (!button)
        return;
    for (const auto& each : dateButtons_)
        each->setSelected(each == button);
    selectTag_ = static_cast<int32_t>(button->tag());
}

// Reports the dialog's own type, so the delegate can tell a confirmed delete from a confirmed ban.
// A ban confirmed before a length was chosen goes out with 0 days.
void PbAlertView::okBtnPressed() {
    close(alertType_);
}

void PbAlertView::cancleBtnPressed() {
    close(kCancelType);
}

// A touch that arrives at this view, such as one beside the panel, counts as a cancel.
void PbAlertView::touchesBegan(const ui::Touches&, const ui::Event&) {
    close(kCancelType);
}

void PbAlertView::close(int32_t type) {
    // Leaving the superview may drop the last reference to this view, and its members are still
    // read below, so it is held until the end of the call.
    auto protector = base::sharedFrom(*this);
    if (alertView_)
        alertView_->removeFromSuperview();
    // The covering view goes too: left behind it would swallow every later
    // touch as another cancel.
    removeFromSuperview();
    if (auto delegate = deleage_.lock())
        delegate->okBtnClick(type, selectTag_, dataModel_);
}
