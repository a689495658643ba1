/*
 * Builds the placeholder of an empty groups list: a picture, two centred lines and a button, each
 * placed from the bottom of the one above. Building sets no wording, so one of the two wording
 * methods has to follow; they reuse the same views and may be called again in either order. A
 * press of the button goes to a weakly held delegate, through the same call whatever the button
 * says.
 */
#include "app/groups/ZQCNOGroupListDataView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kPictureWidth = 189;
constexpr double kPictureHeight = 180;

// Centres on the screen, not on this view, so the result is right for a view that spans the
// screen: a width of 256 on a screen 320 wide gives 32.
double centredLeft(double width) {
    return (static_cast<double>(ZQCScreenWidth()) - width) / 2;
}

std::shared_ptr<ui::Label> centredLabel(double top, double width, double height, double fontSize, const char* color) {
    auto label = ui::Label::create({centredLeft(width), top, width, height});
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZQCResColor::contColorForKey(color));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

void moveTop(ui::View& view, double top) {
    auto frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

} // namespace

std::shared_ptr<ZQCNOGroupListDataView> ZQCNOGroupListDataView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCNOGroupListDataView>(new ZQCNOGroupListDataView(frame));
    view->buildSubviews();
    return view;
}

void ZQCNOGroupListDataView::buildSubviews() {
    setBackgroundColor(ui::Color::clear());
    // Everything below hangs on this value. With 34 the picture ends at 214, the first line covers
    // 224 to 236, the second 242 to 258 and the button starts at 274; with 50 all of it sits 16
    // lower.
    const double pictureTop = Hardware::isIphone6PlusNormal() ? 50 : 34;
    picture_ = ui::ImageView::create({centredLeft(kPictureWidth), pictureTop, kPictureWidth, kPictureHeight});
    picture_->setTag(kPictureTag);
    picture_->setImage(ZQCSkinImage::imageForKey("pic_emotion03"));
    addSubview(picture_);

    firstLabel_ = centredLabel(picture_->frame().maxY() + 10, 256, 12, 12, "D");
    firstLabel_->setTag(kFirstLabelTag);
    addSubview(firstLabel_);
    secondLabel_ = centredLabel(firstLabel_->frame().maxY() + 6, 280, 16, 16, "B");
    secondLabel_->setTag(kSecondLabelTag);
    addSubview(secondLabel_);

    button_ = ui::Button::create(ui::ButtonType::Custom, {centredLeft(266), secondLabel_->frame().maxY() + 16, 266, 43});
    button_->setTag(kButtonTag);
    // Caps that fit our 12-point button artwork (its rounded corners), as the
    // empty-state prompt stretches it.
    const ui::EdgeInsets caps{5, 5, 5, 5};
    button_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_share_blue_n"), caps));
    button_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_share_blue_s"), caps),
        ui::ControlState::Highlighted);
    button_->titleLabel()->setFont(ui::Font::systemFont(18));
    button_->setTitleColor(ZQCResColor::contColorForKey("I"));
    // The view owns the button and the button keeps this handler, so a strong pointer here would
    // keep the view alive for good.
    std::weak_ptr<ZQCNOGroupListDataView> weak = base::weakFrom(*this);
    button_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->pressed();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(button_);
}

// Does nothing when the delegate has gone. The call carries no hint of the wording shown, so the
// delegate must know by itself whether to create a group or to log in.
void ZQCNOGroupListDataView::pressed() {
    if (auto delegate = createGroupDelegate_.lock())
        delegate->delegateCreateGroup();
}

void ZQCNOGroupListDataView::setNodaViewWith(int32_t groupType, bool isForumOwner) {
    // Undoes what setVisitorsEmotionView changed, so the view can go from the login prompt back to
    // a groups wording.
    picture_->setImage(ZQCSkinImage::imageForKey("pic_emotion03"));
    firstLabel_->setHidden(false);
    button_->setTitle("创建群组");
    if (groupType == 1 || groupType == 2) {
        firstLabel_->setText("本吧还没有群组");
        secondLabel_->setText("马上创建本吧第一个群组");
        secondLabel_->setHidden(false);
        button_->setHidden(false);
    } else if (groupType == 3 && isForumOwner) {
        firstLabel_->setText("快速建立官方群组，吧内沟通更方便");
        secondLabel_->setHidden(true);
        button_->setHidden(false);
        button_->setTitle("创建官方群组");
    } else if (groupType == 3) {
        firstLabel_->setText("本吧还没有官方群组");
        secondLabel_->setText("快号召吧主建群，吧内沟通更方便");
        secondLabel_->setHidden(false);
        button_->setHidden(true);
    }
    // The button follows the lowest visible line, so hiding the second one leaves no hole. With
    // the picture at 34, the forum owner's button starts at 236 + 20 = 256 and the others' at 258
    // + 20 = 278.
    const auto& above = secondLabel_->isHidden() ? firstLabel_ : secondLabel_;
    moveTop(*button_, above->frame().maxY() + 20);
}

void ZQCNOGroupListDataView::setVisitorsEmotionView() {
    picture_->setImage(ZQCSkinImage::imageForKey("pic_emotion05"));
    firstLabel_->setText("");
    firstLabel_->setHidden(true);
    secondLabel_->setText("您还没有登录");
    secondLabel_->setHidden(false);
    button_->setTitle("登录查看更多");
    button_->setHidden(false);
}

// The labels hold colours looked up when they were set, so they have to be looked up again; the
// picture and the button are not touched here.
void ZQCNOGroupListDataView::reSetBackgroundColor() {
    firstLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    secondLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
}
