/*
 * Lets the user choose where a new group is located, following the location service and storing
 * the choice in the flow's shared parameters. viewDidLoad() takes the service from those
 * parameters, becomes its delegate and copies its state; later changes arrive in
 * zqcLBSServiceDidChangeToState(), which refreshes the place and redraws. state_ decides what is
 * shown and whether anything is written, while placeInfo_ carries the zones and the chosen one.
 * Edits return through savePosition(), and updateParams() does the writing, after an edit and
 * again before the next step.
 */
#include "app/groups/ZQCGroupLocationSetViewController.h"

#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupPlaceEditViewController.h"
#include "app/groups/ZQCLocationView.h"

#include "app/items/ZQCQueryGroupPlaceItem.h"
#include "app/services/ZQCLBSService.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kSloganHeight = 16;
constexpr double kStripGap = 18;

} // namespace

std::shared_ptr<ZQCGroupLocationSetViewController> ZQCGroupLocationSetViewController::create() {
    return std::shared_ptr<ZQCGroupLocationSetViewController>(new ZQCGroupLocationSetViewController());
}

ZQCGroupLocationSetViewController::~ZQCGroupLocationSetViewController() {
    if (alert_)
        alert_->setDelegate({});
}

void ZQCGroupLocationSetViewController::viewDidLoad() {
    ZQCCreateGroupFlowBaseViewController::viewDidLoad();
    // This has to come before layoutPage(), which hands state_ and placeInfo_ to the new location
    // view. Without a service the page is still laid out, with no place.
    if (paramDic() && paramDic()->lbsService) {
        lbsService_ = paramDic()->lbsService;
        lbsService_->setDelegate(base::weakFrom(*this));
        state_ = lbsService_->state();
        prepare();
    }
    layoutPage();
    setTitle("选择群地点(1/4)");
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ui::kApplicationWillEnterForegroundNotification, nullptr,
        [this](const base::Notification&) { willEnterForeground(); });
}

// Uses paramDic() unchecked, so it may be called only when the parameters exist.
void ZQCGroupLocationSetViewController::prepare() {
    // Comes first because it selects the first zone by default; the zone chosen earlier must be
    // put over that default, not under it.
    refreshFromService();
    const auto& fields = *paramDic()->fields;
    const std::string* position = fields.lookup("position").string();
    const std::string* business = fields.lookup("business").string();
    // Coming forward again brings back the zone chosen before, while the
    // device is still where it was.
    if (position && business && placeInfo_ && placeInfo_->position == *position)
        placeInfo_->currentBusinessZone = *business;
    const auto flag = fields.lookup("flag").number();
    // Bit 0 means hidden: a flag of 5 hides the position, while 4 or a missing flag does not.
    hidePosition_ = flag && (flag->int64Value() & 1);
    if (auto button = rightItemButton())
        button->setSelected(state_ == ZQCLBSService::kPlaceReady);
}

void ZQCGroupLocationSetViewController::refreshFromService() {
    // Until the service has a place, the page keeps the information it already holds.
    if (!lbsService_ || lbsService_->state() != ZQCLBSService::kPlaceReady)
        return;
    locationInfo_ = lbsService_->location();
    placeInfo_ = lbsService_->placeInfo();
    // Fills in a zone only where none is set, so an existing choice survives. Zones "A" and "B"
    // give "A"; an empty list, or a first entry that is no string, leaves no zone at all.
    if (placeInfo_ && placeInfo_->currentBusinessZone.value_or("").empty()) {
        const auto& zones = placeInfo_->business;
        const std::string* first = zones && !zones->empty() ? (*zones)[0].string() : nullptr;
        placeInfo_->currentBusinessZone = first ? std::optional(*first) : std::nullopt;
    }
    // Still null on the first call from prepare(); layoutPage() then passes placeInfo_ to the view
    // on creation.
    if (locationView_)
        locationView_->setPlaceInfo(placeInfo_);
}

void ZQCGroupLocationSetViewController::layoutPage() {
    const double width = view()->bounds().width();
    auto head = ZQCSkinImage::imageForKey("pic_found_place");
    // Without the skin image the size is zero and the slogan moves up to the top of the page.
    const ui::Size size = head ? head->size() : ui::Size{};
    headImageView_ = ui::ImageView::create(head);
    headImageView_->setFrame({std::floor((width - size.width) / 2), 0, size.width, size.height});
    view()->addSubview(headImageView_);

    sloganLabel_ = ui::Label::create({0, headImageView_->frame().maxY(), width, kSloganHeight});
    sloganLabel_->setFont(ui::Font::systemFont(12));
    sloganLabel_->setTextAlignment(ui::TextAlignment::Center);
    sloganLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    sloganLabel_->setBackgroundColor(ui::Color::clear());
    sloganLabel_->setText("选个地点，让大家知道群在何方！");
    view()->addSubview(sloganLabel_);

    const ui::Rect strip{0, sloganLabel_->frame().maxY() + kStripGap, width, ZQCLocationView::kHeight};
    locationView_ = ZQCLocationView::create(strip, state_, placeInfo_, true);
    view()->addSubview(locationView_);
    // A clear button of the same frame, added above the strip so that it takes the strip's taps.
    btnEditPlace_ = ui::Button::create(ui::ButtonType::Custom, strip);
    btnEditPlace_->setBackgroundColor(ui::Color::clear());
    btnEditPlace_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { locationViewTapped(); },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnEditPlace_);
    showState();
}

void ZQCGroupLocationSetViewController::showState() {
    if (locationView_)
        locationView_->layoutSubViewsWithLBSState(state_);
    // A tap has a purpose only when there is a place to edit or a query that can be repeated; in
    // the other states the button is hidden and no tap reaches locationViewTapped().
    if (btnEditPlace_)
        btnEditPlace_->setHidden(!(state_ == ZQCLBSService::kPlaceReady || ZQCLBSService::canRetry(state_)));
    if (auto button = rightItemButton())
        button->setSelected(state_ == ZQCLBSService::kPlaceReady);
}

void ZQCGroupLocationSetViewController::zqcLBSServiceDidChangeToState(ZQCLBSService&, int32_t state) {
    // A repeated report of the same state causes no new layout.
    if (state == state_)
        return;
    state_ = state;
    // The place must be fresh before showState() lays out the strip for the new state.
    refreshFromService();
    showState();
}

void ZQCGroupLocationSetViewController::locationViewTapped() {
    if (state_ == ZQCLBSService::kPlaceReady) {
        ZQCNewStatisticLogService::sharedInstance()->logStat("create_g_loca_edit", 2);
        // The editor starts from the current zone and hide choice. Its callback holds the page
        // weakly, so a save that arrives after the page has gone is dropped.
        auto editor = ZQCGroupPlaceEditViewController::create(
            placeInfo_, placeInfo_ ? placeInfo_->currentBusinessZone : std::nullopt, hidePosition_,
            [weak = base::weakFrom(*this)](const std::string& position, const std::optional<std::string>& zone,
                                           bool hide) {
                if (auto self = weak.lock())
                    self->savePosition(position, zone, hide);
            },
            ZQCGroupPlaceEditViewController::kModeCreate);
        if (auto navigation = navigationController())
            navigation->pushViewController(editor, true);
        return;
    }
    if (!lbsService_)
        return;
    // The service is asked directly here, since its state tells apart the cases: both kinds of
    // failure start a new query, while a refused location only brings up the alert.
    const int32_t serviceState = lbsService_->state();
    if (serviceState == ZQCLBSService::kPlaceQueryFailed || serviceState == ZQCLBSService::kLocationFailed) {
        lbsService_->retryPlaceInfoQuery();
    } else if (serviceState == ZQCLBSService::kLocationRefused) {
        alert_ = MXPAlertView::create(kRefusedAlertTitle, kRefusedAlertMessage, nullptr, "好");
        alert_->show();
    }
}

void ZQCGroupLocationSetViewController::willEnterForeground() {
    // Repeats the query without a tap when the application comes back, as long as the service's
    // state allows a retry. Its outcome reaches the page through the delegate method.
    if (lbsService_ && ZQCLBSService::canRetry(lbsService_->state()))
        lbsService_->retryPlaceInfoQuery();
}

void ZQCGroupLocationSetViewController::savePosition(const std::string& position,
                                                     const std::optional<std::string>& businessZone, bool hide) {
    positon_ = position;
    if (placeInfo_)
        placeInfo_->currentBusinessZone = businessZone;
    hidePosition_ = hide;
    // Has to follow the assignments above, because it reads the zone and the hide choice from
    // these fields.
    updateParams();
    showState();
}

void ZQCGroupLocationSetViewController::updateParams() {
    // Before a place is ready nothing is written, and values from an earlier visit stay in the
    // parameters.
    if (state_ != ZQCLBSService::kPlaceReady || !paramDic())
        return;
    auto& fields = *paramDic()->fields;
    // A missing value removes the key, so that an older position or zone is not left standing
    // beside the new place. prepare() restores a zone only when both keys are there.
    auto setOrRemove = [&fields](const char* key, const std::optional<std::string>& value) {
        if (value)
            fields.set(key, *value);
        else
            fields.remove(key);
    };
    if (locationInfo_) {
        // "%f" writes six decimals, so a latitude of 39.9 is stored as the string "39.900000".
        fields.set("lat", base::format("%f", locationInfo_->latitude));
        fields.set("lng", base::format("%f", locationInfo_->longitude));
    }
    setOrRemove("position", placeInfo_ ? placeInfo_->position : std::nullopt);
    setOrRemove("business", placeInfo_ ? placeInfo_->currentBusinessZone : std::nullopt);
    const auto flag = fields.lookup("flag").number();
    // Hiding sets bit 0 and keeps the rest, so 4 becomes 5. Showing writes a plain 0, whatever the
    // flag held before.
    fields.set("flag", hidePosition_ ? (flag ? flag->int64Value() : 0) | 1 : int64_t{0});
}

void ZQCGroupLocationSetViewController::navRightItemButtonClick(ui::Button&) {
    // The next step receives these same parameters, so they are written before it is pushed. For a
    // user who never opened the editor, this is where the found place and its default zone are
    // first stored.
    updateParams();
    ZQCCreateGroupFlowController::pushNextStep(ZQCCreateGroupFlowController::kStepNameSet, paramDic(),
                                               navigationController(), finishFlowBlock());
}
