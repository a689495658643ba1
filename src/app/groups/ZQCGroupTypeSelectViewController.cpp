/*
 * Lets the user pick one of two group types, each a button with a tip below it, and pushes the
 * location step of the creation flow. The permission item is taken from the shared parameters
 * before layout, because it decides which buttons are enabled. A tap writes the chosen type into
 * those same parameters, which the next step then receives. Without parameters the page still
 * appears, but a tap leads nowhere.
 */
#include "app/groups/ZQCGroupTypeSelectViewController.h"

#include "app/groups/ZQCCreateGroupFlowController.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kGuideTop = 24;
constexpr double kButtonWidth = 290;
constexpr double kButtonHeight = 40;
constexpr double kFirstButtonGap = 32;
constexpr double kSecondButtonGap = 20;
constexpr double kTipGap = 8;
constexpr double kTipHeight = 14;
constexpr ui::EdgeInsets kTypeButtonCaps{17, 7, 18, 8};

struct TypeChoice {
    long tag;
    const char* title;
    int groupType;
    const char* statKey;
};

// The order matters: layoutPage matches entry i with allowed[i] and tipTexts[i]. A third type
// needs an entry in both of those arrays, a higher loop bound, and room in buttons_ and tips_.
constexpr TypeChoice kChoices[] = {
    {ZQCGroupTypeSelectViewController::kForumGroupTag, "吧友群", ZQCCreateGroupFlowController::kGroupTypeForum,
     "create_g_common"},
    {ZQCGroupTypeSelectViewController::kOfficialGroupTag, "官方群", ZQCCreateGroupFlowController::kGroupTypeOfficial,
     "create_g_official"},
};

// Gives null when the skin lacks the image, so the button is then set up without that background.
std::shared_ptr<const ui::Image> stretched(const char* key) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage(kTypeButtonCaps) : nullptr;
}

} // namespace

std::shared_ptr<ZQCGroupTypeSelectViewController> ZQCGroupTypeSelectViewController::create() {
    return std::shared_ptr<ZQCGroupTypeSelectViewController>(new ZQCGroupTypeSelectViewController());
}

void ZQCGroupTypeSelectViewController::viewDidLoad() {
    ZQCCreateGroupFlowBaseViewController::viewDidLoad();
    // Has to run before layoutPage, which reads the permissions only once, while it builds the
    // buttons.
    if (paramDic())
        imGroupPermItem_ = paramDic()->imGroupPermItem;
    layoutPage();
    setTitle("创建群组");
    // A group made from here starts with its place hidden.
    if (paramDic()) {
        auto& fields = *paramDic()->fields;
        const auto number = fields.lookup("flag").number();
        const int64_t flag = number ? number->int64Value() : 0;
        // Sets the lowest bit and keeps the others: a missing flag becomes 1, 4 becomes 5, and 5
        // stays 5.
        fields.set("flag", flag | 1);
    }
}

void ZQCGroupTypeSelectViewController::layoutPage() {
    const double width = view()->bounds().width();
    auto guideImage = ZQCSkinImage::imageForKey("bg_group_guide");
    // A missing guide image counts as a default size, so the buttons below can still be placed.
    const ui::Size guideSize = guideImage ? guideImage->size() : ui::Size{};
    auto guide = ui::ImageView::create(guideImage);
    guide->setFrame({std::floor((width - guideSize.width) / 2), kGuideTop, guideSize.width, guideSize.height});
    view()->addSubview(guide);

    const auto& perm = imGroupPermItem_;
    // Without a permission item, or with a permission text missing, the answer is false and the
    // button is disabled.
    const bool allowed[] = {perm && base::boolValue(perm->canCreateNormalGroup.value_or("")),
                            perm && base::boolValue(perm->canCreateOfficalGroup.value_or(""))};
    const std::optional<std::string> tipTexts[] = {perm ? perm->createNormalGroupTip : std::nullopt,
                                                   perm ? perm->createOfficalGroupTip : std::nullopt};
    // Running top edge of the next button. With a guide 100 high, the first button starts at 24 +
    // 100 + 32 = 156 and its tip at 156 + 40 + 8 = 204; the second button starts at 204 + 14 + 20
    // = 238.
    double top = guide->frame().maxY() + kFirstButtonGap;
    for (size_t i = 0; i < 2; ++i) {
        const auto& choice = kChoices[i];
        // Rounding down keeps the left edge on a whole point: a width of 375 gives 42 instead of
        // 42.5.
        auto button = ui::Button::create(ui::ButtonType::Custom,
                                         {std::floor((width - kButtonWidth) / 2), top, kButtonWidth, kButtonHeight});
        button->setTag(choice.tag);
        button->setBackgroundImage(stretched("btn_information_attention_sl_n"));
        button->setBackgroundImage(stretched("btn_information_attention_sl_s"), ui::ControlState::Highlighted);
        button->setBackgroundImage(ZQCSkinImage::imageForKey("button_disabled"), ui::ControlState::Disabled);
        button->setTitle(std::string(choice.title));
        button->setTitleColor(ui::Color::opaqueWhite());
        button->titleLabel()->setFont(ui::Font::systemFont(16));
        button->setEnabled(allowed[i]);
        // The page holds its buttons, so the target is given as a weak reference and the lambda
        // captures a plain this; a strong one would make page and button keep each other alive.
        button->addTarget(
            base::weakFrom(*this), [this, tag = choice.tag](ui::Control&, const ui::Event&) { typeButtonTapped(tag); },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(button);
        buttons_[i] = button;

        // The label keeps its height even without a text, so a missing tip does not move the next
        // button up.
        auto tip = ui::Label::create({0, button->frame().maxY() + kTipGap, width, kTipHeight});
        tip->setFont(ui::Font::systemFont(12));
        tip->setTextAlignment(ui::TextAlignment::Center);
        tip->setTextColor(ZQCResColor::contColorForKey("C"));
        tip->setBackgroundColor(ui::Color::clear());
        if (tipTexts[i])
            tip->setText(*tipTexts[i]);
        view()->addSubview(tip);
        tips_[i] = tip;
        top = tip->frame().maxY() + kSecondButtonGap;
    }
}

void ZQCGroupTypeSelectViewController::typeButtonTapped(long tag) {
    // A tag that matches no entry falls through the loop and does nothing.
    for (const auto& choice : kChoices) {
        if (choice.tag != tag)
            continue;
        // Logged before the parameters are checked, so a tap is counted even when no step follows.
        ZQCNewStatisticLogService::sharedInstance()->logStat(choice.statKey, 2);
        if (!paramDic())
            return;
        // Must be set before the push, since the next step is handed these parameters. Coming back
        // and choosing the other type sets the same key again.
        paramDic()->fields->set("groupType", int64_t{choice.groupType});
        ZQCCreateGroupFlowController::pushNextStep(ZQCCreateGroupFlowController::kStepLocationSet, paramDic(),
                                                   navigationController(), finishFlowBlock());
        return;
    }
}
