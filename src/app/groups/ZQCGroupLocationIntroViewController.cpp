/*
 * Introduces the kind of group about to be created and leads on to the location step. The shared
 * parameters decide everything: a "forumId" among them selects the forum wording and picture, and
 * the group type selects which allowance the button shows. viewDidLoad() lays out the page first
 * and then marks a forum group's place as hidden in those same parameters, which the location step
 * reads.
 */
#include "app/groups/ZQCGroupLocationIntroViewController.h"

#include "app/groups/ZQCCreateGroupFlowController.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kSloganTop = 24;
constexpr double kPictureTop = 63;
constexpr ui::Size kPictureSize{288, 218};
// The picture ends at 63 + 218 = 281, which leaves 32 points above the button.
constexpr double kButtonTop = 313;
constexpr ui::Size kButtonSize{284, 40};
constexpr ui::EdgeInsets kIntroButtonCaps{17, 7, 18, 8};

const char* const kForumSlogan[] = {"吧友群,是与", "本吧吧友", "交流的不二之选"};
const char* const kPlaceSlogan[] = {"地点群，是与", "周边好友", "聊天玩乐的利器"};

// An absent number counts as an allowance of 0.
int64_t numberOf(const std::optional<base::Number>& number) {
    return number ? number->int64Value() : 0;
}

} // namespace

std::shared_ptr<ZQCGroupLocationIntroViewController> ZQCGroupLocationIntroViewController::create() {
    return std::shared_ptr<ZQCGroupLocationIntroViewController>(new ZQCGroupLocationIntroViewController());
}

bool ZQCGroupLocationIntroViewController::isCreatingForumGroup() const {
    // The presence of the key decides, not its value. Without parameters the page falls back to
    // the place group.
    return paramDic() && paramDic()->fields->contains("forumId");
}

int64_t ZQCGroupLocationIntroViewController::canCreateCount() const {
    if (!paramDic() || !paramDic()->imGroupPermItem)
        return 0;
    const auto type = paramDic()->fields->lookup("groupType").number();
    if (!type)
        return 0;
    const auto& perm = *paramDic()->imGroupPermItem;
    switch (type->int64Value()) {
    case ZQCCreateGroupFlowController::kGroupTypePersonal:
        return numberOf(perm.canCreatePersonalNum);
    case ZQCCreateGroupFlowController::kGroupTypeOfficial:
        return numberOf(perm.canCreateOfficialNum);
    // Types other than personal and official share the normal allowance, including values this
    // switch does not know.
    default:
        return numberOf(perm.canCreateNormalNum);
    }
}

void ZQCGroupLocationIntroViewController::viewDidLoad() {
    ZQCCreateGroupFlowBaseViewController::viewDidLoad();
    layoutPage();
    const bool forum = isCreatingForumGroup();
    setTitle(forum ? "创建吧友群" : "创建地点群");
    // A forum group's place starts hidden.
    if (forum && paramDic()) {
        auto& fields = *paramDic()->fields;
        const auto number = fields.lookup("flag").number();
        // Sets the lowest bit and keeps the others: a flag of 4 becomes 5, a missing one becomes
        // 1. ZQCGroupLocationSetViewController reads this bit as its initial choice to hide the
        // position.
        fields.set("flag", (number ? number->int64Value() : 0) | 1);
    }
}

void ZQCGroupLocationIntroViewController::layoutPage() {
    const double width = view()->bounds().width();
    const bool forum = isCreatingForumGroup();
    const char* const* parts = forum ? kForumSlogan : kPlaceSlogan;
    // The line is centred in two passes, since the first label's place depends on the width of all
    // three. On a width of 320 with parts of 80, 64 and 112, the line is 256 wide and the labels
    // start at 32, 112 and 176.
    double lineWidth = 0;
    for (size_t i = 0; i < 3; ++i) {
        auto label = ui::Label::create();
        label->setFont(ui::Font::systemFont(16));
        label->setBackgroundColor(ui::Color::clear());
        label->setText(parts[i]);
        // The middle part has its own colour, which is why the slogan is three labels and not one.
        label->setTextColor(i == 1 ? ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Other)
                                   : ZQCResColor::contColorForKey("B"));
        const ui::Size size = label->sizeThatFits({width, 100});
        label->setFrame({0, kSloganTop, std::ceil(size.width), std::ceil(size.height)});
        // Adds the same rounded width that the frame received, so the second pass can set the
        // labels edge to edge without gaps or overlaps.
        lineWidth += std::ceil(size.width);
        slogan_[i] = label;
    }
    double x = std::floor((width - lineWidth) / 2);
    for (const auto& label : slogan_) {
        auto frame = label->frame();
        frame.origin.x = x;
        label->setFrame(frame);
        x += frame.width();
        view()->addSubview(label);
    }

    pictureView_ = ui::ImageView::create(ZQCSkinImage::imageForKey(forum ? "pic_benba" : "pic_didian"));
    pictureView_->setFrame(
        {std::floor((width - kPictureSize.width) / 2), kPictureTop, kPictureSize.width, kPictureSize.height});
    view()->addSubview(pictureView_);

    createButton_ = ui::Button::create(ui::ButtonType::Custom, {std::floor((width - kButtonSize.width) / 2), kButtonTop,
                                                                kButtonSize.width, kButtonSize.height});
    for (const auto& [key, state] :
         {std::pair{"btn_jq_n", ui::ControlState::Normal}, std::pair{"btn_jq_s", ui::ControlState::Highlighted}}) {
        auto image = ZQCSkinImage::imageForKey(key);
        // A missing skin image clears the background for that state and leaves the button usable.
        createButton_->setBackgroundImage(image ? image->resizableImage(kIntroButtonCaps) : nullptr, state);
    }
    // The count is read once, at layout; a later change of the permissions does not reach this
    // title.
    createButton_->setTitle(base::format("当前可创建%ld个群组", static_cast<long>(canCreateCount())));
    createButton_->setTitleColor(ui::Color::opaqueWhite());
    createButton_->addTarget(
        base::weakFrom(*this),
        [this](ui::Control&, const ui::Event&) {
            // The parameters are fetched at the press, after viewDidLoad() has set the flag, so
            // the next step receives it.
            ZQCCreateGroupFlowController::pushNextStep(ZQCCreateGroupFlowController::kStepLocationSet, paramDic(),
                                                       navigationController(), finishFlowBlock());
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(createButton_);
}
