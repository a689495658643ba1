// The post bubble's expiry tip: the alert for an expired bubble, the
// floating tip for one that ends within two days.
#include "app/themes/ZQCBubbleTipView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int32_t kStatType = 2;

// The integer value of a text, as the platform reads one: leading digits
// after an optional sign; 0 for anything else.
long long integerValue(const std::string& text) {
    // from_chars leaves the value untouched when it finds no number or one out of range, so both
    // cases give 0. "12abc" gives 12.
    long long value = 0;
    const char* begin = text.data();
    while (begin != text.data() + text.size() && *begin == ' ')
        ++begin;
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

std::shared_ptr<ui::Label> tipLabel(const std::string& text, ui::Point origin, const ui::Color& color) {
    auto label = ui::Label::create({origin.x, origin.y, 100, 14});
    label->setText(text);
    label->setFont(ui::Font::boldSystemFont(13));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    // The 100 by 14 frame is only a start; fitting it to the text makes maxX the place where the
    // next label of the row begins.
    label->sizeToFit();
    return label;
}

} // namespace

std::shared_ptr<ZQCBubbleTipView> ZQCBubbleTipView::create(const ui::Rect& frame) {
    // The view must be owned by a shared_ptr, because its handlers take weak references to it and
    // the expiry alert is given a shared one.
    return std::shared_ptr<ZQCBubbleTipView>(new ZQCBubbleTipView(frame));
}

ZQCBubbleTipView::ZQCBubbleTipView(const ui::Rect& frame) : ui::View(frame) {
}

int32_t ZQCBubbleTipView::convertTimeDiffToDay(int32_t seconds) {
    if (seconds < 1)
        return -1;
    const auto now = base::Date::now();
    const int days = base::Calendar::current()->daysBetween(now, now.addingSeconds(seconds));
    // Everything beyond the tip's range is folded into 3: five days left gives 3, and 0 seconds
    // has already given -1 above.
    return days > 3 ? 3 : days;
}

std::string ZQCBubbleTipView::dayStamp(base::Date date) {
    const auto day = base::Calendar::current()->components(date);
    return std::to_string(day.year) + std::to_string(day.month) + std::to_string(day.day);
}

// Sorts the end time into expired, near and far, and builds the floating tip only for near. A
// missing, empty, unreadable or non-positive end time counts as no bubble to warn about; this
// covers the "-1" that the bubble list stores after a choice.
bool ZQCBubbleTipView::showTipViewWithType(int32_t type, const std::optional<std::string>& endTime) {
    // Reset on each call, so a true value speaks of the latest check only.
    willPreviewBubble_ = false;
    if (!endTime || endTime->empty())
        return false;
    const long long end = integerValue(*endTime);
    if (end <= 0)
        return false;
    const double left = static_cast<double>(end) - base::Date::now().unixSeconds();
    // The fraction is cut off first, so half a second left becomes 0 and counts as expired.
    const int32_t day = convertTimeDiffToDay(static_cast<int32_t>(std::trunc(left)));
    if (day < 0) {
        // The service is told too: no bubble from now on.
        const auto& list = ZQCBubbleListView::sharedInstance();
        list->setIsUsingBubble(false);
        // The code "0" passes the list's rights check, so this goes straight on to sending the
        // reset and moving the mark.
        list->prepareForSetBubble(std::string(ZQCBubbleListView::kNoBubble));
        willPreviewBubble_ = true;
        // The view is the alert's delegate, so the pressed button arrives in
        // alertViewClickedButtonAtIndex.
        auto alert = MXPAlertView::create(kExpiredTitle, kExpiredMessage,
                                          std::static_pointer_cast<ZQCBubbleTipView>(sharedView()), "我知道了",
                                          {base::Value("立即开通")});
        alert->show();
        // False although an alert is up: no floating tip was built, so the host has nothing to
        // place.
        return false;
    }
    if (day > 2)
        return false;
    tipType_ = type;
    // The key carries the user's id, so each account on the device has its own once-a-day limit.
    // Without an id the bare prefix is the key.
    const std::string key =
        std::string(kTipDateKeyPrefix) + ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
    const std::string today = dayStamp(base::Date::now());
    auto& defaults = base::UserDefaults::standard();
    // The stamp is written only after the tip has been built, and any stamp other than today's
    // lets the tip through. The expired alert returns earlier and is not held back by it.
    if (defaults.string(key) == today)
        return false;
    static constexpr const char* kDays[] = {"今天", " 1 天后", " 2 天后"};
    // The returns above leave day at 0, 1 or 2, which keeps the index inside the table. The label
    // must be made before setupUI, which otherwise puts an empty one in the row.
    setupDayLabelWithText(kDays[day]);
    setupUI();
    (void)defaults.setObject(key, base::Value(today));
    return true;
}

void ZQCBubbleTipView::setupDayLabelWithText(const std::string& text) {
    // The origin is provisional; setupUI moves the label behind the first text.
    tipDayLabel_ = tipLabel(text, {0, 0}, ZQCResColor::contColorForKey("G"));
}

// Builds the tip in its own coordinates from 0, 0: a body 273 by 34, and below it a pointer 18 by
// 8 starting at y 34. The host moves both parts to its bubble button later.
void ZQCBubbleTipView::setupUI() {
    setAlpha(0.9);
    tipViewBubble_ = ui::View::create({0, 0, 273, 34});
    auto body = ui::ImageView::create(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_pop_float_above"), {3, 3, 0, 0}));
    body->setFrame(tipViewBubble_->bounds());
    tipViewBubble_->addSubview(body);

    const auto content = ZQCResColor::contColorForKey("G");
    auto first = tipLabel("气泡将在", {8, 8}, content);
    tipViewBubble_->addSubview(first);
    if (!tipDayLabel_)
        setupDayLabelWithText("");
    FMExtension::setOrigin(*tipDayLabel_, {first->frame().maxX(), first->frame().y()});
    tipViewBubble_->addSubview(tipDayLabel_);
    std::shared_ptr<ui::Label> previous = tipDayLabel_;
    const std::pair<const char*, ui::Color> rest[] = {
        {"到期，", content}, {"开通会员", ZQCResColor::linkTipColorForKey("D")}, {"即可使用", content}};
    // Lays the texts out as one line: each label starts where the one before ends. The x of 7 is
    // overwritten at once; only the y of 8 remains.
    for (const auto& [text, color] : rest) {
        auto label = tipLabel(text, {7, 8}, color);
        FMExtension::setOrigin(*label, {previous->frame().maxX(), label->frame().y()});
        tipViewBubble_->addSubview(label);
        previous = label;
    }
    auto arrow = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_pop_float_arrow"));
    FMExtension::setOrigin(*arrow, {previous->frame().maxX() + 7, previous->frame().y() + 1});
    tipViewBubble_->addSubview(arrow);
    // The view owns the recognizers through its subviews, so a strong capture would form a cycle
    // and keep the tip alive.
    auto weak = base::weakFrom(*this);
    tipViewBubble_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapOnTipView();
    }));

    tipViewTriangle_ = ui::View::create({0, tipViewBubble_->frame().maxY(), 18, 8});
    auto pointer = ui::ImageView::create(ZQCSkinImage::imageForKey("btn_pop_float_below"));
    pointer->setFrame(tipViewTriangle_->bounds());
    tipViewTriangle_->addSubview(pointer);

    addSubview(tipViewBubble_);
    addSubview(tipViewTriangle_);
    setUserInteractionEnabled(true);
    // This recognizer covers the whole view, so a tap beside the body dismisses the tip without
    // opening the store.
    addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->removeTipView();
    }));
}

void ZQCBubbleTipView::openMemberStore(const std::string& statType) {
    // The father is held weakly; once it is gone the store is requested with a null navigation
    // controller.
    auto father = fatherController();
    auto config = ZQCMemberStoreMessageDataConfig::buildWithNavigationController(
        father ? father->navigationController() : nullptr, statType, std::string(), 0);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCMemberStoreMessageDataConfig::kOpenCommand, base::Value(config)));
}

void ZQCBubbleTipView::tapOnTipView() {
    // "expiring" marks a visit from the floating tip, "remind" one from the expired alert.
    openMemberStore("expiring");
    removeTipView();
}

// Fades the tip out over half a second and then hides it. The view stays in its superview, and
// setupUI restores the alpha but not the hidden flag, so showing it again is up to the host.
void ZQCBubbleTipView::removeTipView() {
    auto weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(
        0.5, [this] { setAlpha(0); },
        [weak](bool) {
            // The completion runs after the fade, when the view may already be gone, hence the
            // weak reference.
            if (auto self = weak.lock())
                self->setHidden(true);
        });
}

void ZQCBubbleTipView::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Declining is only logged; any other button opens the store.
    if (buttonIndex == alert.cancelButtonIndex())
        ZQCNewStatisticLogService::sharedInstance()->logStat("remind_expired", kStatType);
    else
        openMemberStore("remind");
}
