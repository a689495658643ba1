/*
 * Builds a bottom share panel: a grid of share targets, an optional copy or save button, and a
 * cancel button. The factory constructs the view and then builds it; the grid comes first because
 * it records where the lowest caption ends, and the buttons are stacked from there. The source
 * type decides which targets and buttons appear and how high the panel is, so those choices must
 * change together. Taps go to a weakly held delegate and do nothing once it is gone.
 */
#include "app/sharescreens/FMShareActionSheetView.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"

#include <array>
#include <optional>

namespace {

// The type is a target's identity: it becomes the button's tag, decides whether the target is
// hidden and is what the delegate receives. The order in the table only sets the position in the
// grid.
struct Target {
    int32_t type;
    const char* picture;
    const char* caption;
    // The tap's statistics event; none for the other micro-blog.
    const char* event;
    const char* qrEvent;
};

// The array size must match the rows: too many fail to compile, while too few leave zero-filled
// entries of type 0 with null strings. Two grid rows of four hold 8 targets; a ninth would need a
// higher grid and panel.
constexpr std::array<Target, 7> kTargets = {{
    {0, "icon_ba_friend", "Zequa好友", "pb_share_zqf", "my_qr_code_zqf"},
    {1, "icon_group_share", "Zequa群组", "pb_share_zqg", "my_qr_code_zqg"},
    {2, "icon_weixin_q", "微信朋友圈", "pb_share_wxf", "my_qr_code_wxf"},
    {3, "icon_weixin", "微信", "pb_share_wx", "my_qr_code_wx"},
    {4, "icon_sina", "新浪微博", "pb_share_sina", "my_qr_code_sina"},
    {5, "icon_qq_zone", "QQ空间", "pb_share_txw", "my_qr_code_renren"},
    {6, "icon_qq_weibo", "腾讯微博", nullptr, "my_qr_code_txw"},
}};

constexpr int32_t kClickStatType = 2;
constexpr int32_t kQRCodeSource = 3;
constexpr int32_t kGameResultSource = 2;
constexpr double kGridHeight = 206;
constexpr double kButtonSide = 53;
constexpr double kColumnPitch = 75;
constexpr double kRowPitch = 100;
constexpr double kFirstRowTop = 24;
constexpr double kColumns = 4;
// Follows from the column count, pitch and button side: 3 * 75 + 53 = 278.
constexpr double kGridWidth = 278;
constexpr double kCaptionGap = 10;
constexpr double kCaptionWidth = 77;
constexpr double kCaptionHeight = 15;
constexpr double kWideButtonInset = 21;
constexpr double kWideButtonHeight = 46;

// Of the seven targets, source 1 keeps five, in two rows, and source 2 keeps four, which exactly
// fill one row and allow its lower panel.
bool targetHidden(int32_t source, int32_t type) {
    if (source == 1)
        return type == 0 || type == 1;
    if (source == kGameResultSource)
        return type == 0 || type == 1 || type == 5;
    return false;
}

bool hasCopyButton(int32_t source) {
    return source == 0 || source == 7;
}

const Target* targetOf(int32_t type) {
    for (const auto& target : kTargets) {
        if (target.type == type)
            return &target;
    }
    return nullptr;
}

std::shared_ptr<const ui::Image> stretched(const char* key) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage({5, 5, 5, 5}) : nullptr;
}

std::shared_ptr<ui::Button> wideButton(const ui::Rect& frame, const char* title, const char* normal,
                                       const char* pressed, const ui::Color& titleColor) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(std::string(title));
    button->setTitleColor(titleColor);
    button->setBackgroundImage(stretched(normal));
    button->setBackgroundImage(stretched(pressed), ui::ControlState::Highlighted);
    return button;
}

} // namespace

std::shared_ptr<FMShareActionSheetView> FMShareActionSheetView::create(const ui::Rect& frame, int32_t sourceType) {
    // Building waits until a shared_ptr owns the view, because the tap handlers take their weak
    // pointers from sharedView().
    std::shared_ptr<FMShareActionSheetView> view(new FMShareActionSheetView(frame, sourceType));
    view->build();
    return view;
}

FMShareActionSheetView::FMShareActionSheetView(const ui::Rect& frame, int32_t sourceType)
    : ui::View(frame), sourceType_(sourceType) {
}

// Heights are fixed rather than measured, so they must follow changes to the rows or buttons. For
// source 0 the captions end at 202, the copy button spans 234.5 to 280.5 and cancel 290.5 to
// 336.5, inside 348. For source 2 cancel ends at 224, inside 248.
double FMShareActionSheetView::panelHeight(int32_t sourceType) {
    switch (sourceType) {
    case 1:
    case 3:
    case 4:
    case 5:
        return 298;
    case kGameResultSource:
        return 248;
    default:
        return 348;
    }
}

void FMShareActionSheetView::build() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    const double width = static_cast<double>(getZQCWindowWidth());
    buildTargets(width);
    buildButtons(captionsBottom_, width);
}

void FMShareActionSheetView::buildTargets(double width) {
    auto grid = ui::View::create({0, 0, width, kGridHeight});
    grid->setBackgroundColor(ui::Color::clear());
    addSubview(grid);
    const double left = (width - kGridWidth) / 2;
    std::weak_ptr<FMShareActionSheetView> weak = std::static_pointer_cast<FMShareActionSheetView>(sharedView());
    int shown = 0;
    for (const auto& target : kTargets) {
        if (targetHidden(sourceType_, target.type))
            continue;
        // The counter covers visible targets only, so hidden ones leave no gap. With source 0 the
        // seventh target has shown 6: column 2, row 1, so its button starts at left + 150 and 124
        // down.
        const double column = shown % static_cast<int>(kColumns);
        const double row = shown / static_cast<int>(kColumns);
        ++shown;
        const ui::Rect frame{left + column * kColumnPitch, kFirstRowTop + row * kRowPitch, kButtonSide, kButtonSide};
        auto button = ui::Button::create(ui::ButtonType::Custom, frame);
        button->setImage(ZQCSkinImage::imageForKey(target.picture));
        button->setTag(target.type);
        const int32_t type = target.type;
        // The button belongs to this view, so its handler holds the view weakly; a strong capture
        // would keep both alive. The lock keeps the view alive while tapTarget runs.
        button->addTarget(
            weak,
            [weak, type](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    self->tapTarget(type);
            },
            ui::ControlEvent::TouchUpInside);
        grid->addSubview(button);
        targetButtons_.push_back(button);

        auto caption = ui::Label::create(
            {frame.midX() - kCaptionWidth / 2, frame.maxY() + kCaptionGap, kCaptionWidth, kCaptionHeight});
        caption->setFont(ui::Font::systemFont(14));
        caption->setTextColor(ZQCResColor::contColorForKey("C"));
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setBackgroundColor(ui::Color::clear());
        caption->setText(target.caption);
        grid->addSubview(caption);
        // The last visible target is in the lowest row, so the final value is where the buttons
        // start from: 202 for two rows, 102 for one.
        captionsBottom_ = caption->frame().maxY();
    }
}

double FMShareActionSheetView::buildButtons(double top, double width) {
    std::weak_ptr<FMShareActionSheetView> weak = std::static_pointer_cast<FMShareActionSheetView>(sharedView());
    const double buttonWidth = width - 2 * kWideButtonInset;
    const ui::Color blueTitle = ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, 1, true);
    const ui::Color plainTitle = ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Content, 1, true);
    double bottom = top;
    if (hasCopyButton(sourceType_)) {
        extraButton_ = wideButton({kWideButtonInset, top + 32.5, buttonWidth, kWideButtonHeight}, kCopyTitle,
                                  "btn_share_blue_n", "btn_share_blue_s", blueTitle);
        extraButton_->setTag(kCopyButtonTag);
        extraButton_->addTarget(
            weak,
            [weak](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    self->tapCopy();
            },
            ui::ControlEvent::TouchUpInside);
        bottom = extraButton_->frame().maxY();
    } else if (sourceType_ == kGameResultSource) {
        extraButton_ = wideButton({kWideButtonInset, top + 10, buttonWidth, kWideButtonHeight}, kSaveTitle,
                                  "btn_share_cancel_n", "btn_share_cancel_s", plainTitle);
        extraButton_->addTarget(
            weak,
            [weak](ui::Control&, const ui::Event&) {
                auto self = weak.lock();
                if (auto delegate = self ? self->delegate_.lock() : nullptr)
                    delegate->onSaveImage();
            },
            ui::ControlEvent::TouchUpInside);
        // The extra 10 puts cancel 20 points below the save button, against 10 below the copy
        // button.
        bottom = extraButton_->frame().maxY() + 10;
    }
    if (extraButton_)
        addSubview(extraButton_);
    cancelButton_ = wideButton({kWideButtonInset, bottom + 10, buttonWidth, kWideButtonHeight}, kCancelTitle,
                               "btn_share_cancel_n", "btn_share_cancel_s", plainTitle);
    cancelButton_->setTag(kCancelButtonTag);
    cancelButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            auto self = weak.lock();
            if (auto delegate = self ? self->delegate_.lock() : nullptr)
                delegate->clickCancel();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(cancelButton_);
    return cancelButton_->frame().maxY();
}

void FMShareActionSheetView::show() {
    const double height = panelHeight(sourceType_);
    // Pins the panel to the window's bottom edge: in a window 568 high, source 2 puts the top at
    // 568 - 248 = 320.
    setFrame({0, static_cast<double>(getZQCWindowHeight()) - height, static_cast<double>(getZQCWindowWidth()), height});
}

void FMShareActionSheetView::tapTarget(int32_t shareType) {
    // The locked pointer keeps the delegate alive through the calls below, even if its other
    // owners let go of it meanwhile.
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    // A type missing from the table gives null: the delegate is still told, but nothing is logged.
    const Target* target = targetOf(shareType);
    auto log = ZQCNewStatisticLogService::sharedInstance();
    if (target && target->event)
        log->logStat(target->event, kClickStatType);
    delegate->onShareType(shareType);
    if (target && sourceType_ == kQRCodeSource)
        log->logStat(target->qrEvent, kClickStatType);
}

void FMShareActionSheetView::tapCopy() {
    // Copying does not pass through tapTarget, so it logs no statistics event here. clickCancel
    // comes last, after the delegate has handled the share type and the paste and the status is
    // shown.
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    delegate->onShareType(kCopyShareType);
    delegate->onPaste();
    ZQCProgressHUD::showSuccessWithStatus(kCopiedText);
    delegate->clickCancel();
}
