/*
 * Lets the user pick a business zone for a group and hide its place, then hands the choice to the
 * saving block. setMode fixes which table sections exist, and the table methods compare against
 * those section numbers. When no place is handed in, the screen runs its own location service,
 * shows a status strip in the nearby section and fills in the zones once the service reports the
 * place. Edits stay in the selected zone and the hide flag until saving, while the origin values
 * are kept to detect changes and to go back to the first zone.
 */
#include "app/groups/ZQCGroupPlaceEditViewController.h"

#include "app/groups/ZQCGroupLocationSetViewController.h"
#include "app/groups/ZQCLocationView.h"

#include "app/cells/ZQCBaseSettingCell.h"
#include "app/items/ZQCQueryGroupPlaceItem.h"
#include "app/services/ZQCLBSService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQC7StyleSwitch.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

namespace {

// Zone rows and the hide row have separate reuse ids because their accessories differ: a tick
// picture and a switch. cellForRow casts the accessory without a check and depends on this split.
constexpr const char* kHideCellId = "GroupPositionEdittingHidePlaceCell";
constexpr const char* kZoneCellId = "GroupPositionEdittingCell";
constexpr const char* kCurrentHeader = "当前地点";
constexpr const char* kNearbyHeader = "附近地点";
constexpr const char* kHideFooter = "地点隐藏后，群组将不能被附近好友发现";
constexpr double kCurrentHeaderHeight = 40;
constexpr double kNearbyHeaderHeight = 42;
constexpr double kHideHeaderHeight = 25;
constexpr double kHideFooterHeight = 42;
constexpr double kTickSize = 23;
// The index of "放弃" in the save question; any other index saves.
constexpr long kCancelIndex = 0;

std::shared_ptr<ui::Label> sectionLabel(const ui::Rect& frame, const char* text, ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(ZQCResColor::contColorForKey("F"));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<ZQCGroupPlaceEditViewController>
ZQCGroupPlaceEditViewController::create(std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo,
                                        std::optional<std::string> currBusinessZone, bool hideGroupPlace,
                                        SavingBlock savingBlock, int32_t mode) {
    auto screen = std::shared_ptr<ZQCGroupPlaceEditViewController>(new ZQCGroupPlaceEditViewController());
    screen->setMode(mode);
    screen->placeInfo_ = std::move(placeInfo);
    screen->savingBlock_ = std::move(savingBlock);
    screen->originBusinessZone_ = currBusinessZone;
    screen->originHideGroup_ = hideGroupPlace;
    // The selection starts equal to the origin pair, so going back without a change asks nothing.
    screen->businessZoneSelected_ = currBusinessZone;
    screen->hideGroupPosition_ = hideGroupPlace;
    if (screen->placeInfo_)
        screen->position_ = screen->placeInfo_->position.value_or("");
    // An edit of a group without a zone works as a create.
    if (base::trim(currBusinessZone.value_or("")).empty())
        screen->setMode(kModeCreate);
    // Without a place the nearby section has no zones to list, so the screen starts a query of its
    // own. A caller that passes a place gets no service, which is why later uses of lbsService_
    // test it first.
    if (!screen->placeInfo_) {
        screen->lbsService_ = ZQCLBSService::create();
        screen->lbsService_->setDelegate(base::weakFrom(*screen));
        screen->lbsService_->queryCurrentPlaceInfo();
        screen->locating_ = true;
        // Made after the query has been started, so the strip opens with the state the service has
        // by then.
        screen->locationView_ = ZQCLocationView::create({0, 0, double(getZQCWindowWidth()), ZQCLocationView::kHeight},
                                                        screen->lbsService_->state(), nullptr, false);
        screen->locationView_->positionAreaBgView()->setHidden(true);
    }
    return screen;
}

ZQCGroupPlaceEditViewController::~ZQCGroupPlaceEditViewController() {
    // An alert can outlive the screen. Without its delegate, a later click on it has no screen to
    // report to.
    if (alert_)
        alert_->setDelegate({});
}

// Sets the section numbers and the section count as one unit. Edit mode has current, nearby and
// hide as 0, 1 and 2; create mode has nearby and hide as 0 and 1. An unknown mode changes nothing.
void ZQCGroupPlaceEditViewController::setMode(int32_t mode) {
    if (mode == kModeEdit) {
        currentPlaceSection_ = 0;
        nearByPlacesSection_ = 1;
        hideGroupPlaceSection_ = 2;
        sections_ = 3;
    } else if (mode == kModeCreate) {
        // No real section is -1, so comparisons with the current section fail in create mode and
        // need no extra mode test.
        currentPlaceSection_ = -1;
        nearByPlacesSection_ = 0;
        hideGroupPlaceSection_ = 1;
        sections_ = 2;
    } else {
        return;
    }
    mode_ = mode;
    // Before the view is loaded the button is left to viewDidLoad, which calls createRightButton
    // itself.
    if (isViewLoaded())
        createRightButton();
}

void ZQCGroupPlaceEditViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    setTitle("编辑地点");
    createRightButton();
    // Back has to go through onBackButtonPressed, since it may save or ask first. The weak pointer
    // makes the handler do nothing once the screen is gone.
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->onBackButtonPressed();
    });
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    ZQCCategory::groupStyleTableView7Style(*tableView_);
    tableView_->setDataSource(base::weakFrom(*this));
    tableView_->setDelegate(base::weakFrom(*this));
    view()->addSubview(tableView_);
    base::NotificationCenter::defaultCenter().addObserverSafely(base::weakFrom(*this),
                                                                ui::kApplicationWillEnterForegroundNotification,
                                                                nullptr, [this](const base::Notification&) {
                                                                    // The user may come back from the system settings
                                                                    // after turning location on, so a query in a state
                                                                    // that allows it is tried again without a tap.
                                                                    if (lbsService_ && ZQCLBSService::canRetry(lbsService_->state()))
                                                                        lbsService_->retryPlaceInfoQuery();
                                                                });
    tableView_->reloadData();
}

void ZQCGroupPlaceEditViewController::createRightButton() {
    // Create mode saves on going back, so a button left from edit mode is removed.
    if (mode_ == kModeCreate) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    auto item = ZQCNavigationCustomItem::itemWithTitle("保存", ZQCNavigationItemTypeRight);
    item->customItemWithType(ZQCNavigationItemTypeRight, {51, 44});
    auto button = item->contentBarItem();
    button->setTitle(std::string("保存"));
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->setTitleColor(ui::Color::white(0.89));
    button->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { onSaveButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    item->setItemWithNavigationItem(*navigationItem());
}

// Rebuilt from placeInfo_ at each call, so it follows a place that arrives late and a change of
// mode. With zones A, B and C and B as the current one, edit mode lists A and C; create mode lists
// all three.
std::vector<std::string> ZQCGroupPlaceEditViewController::businessZones() const {
    std::vector<std::string> zones;
    if (!placeInfo_ || !placeInfo_->business)
        return zones;
    for (const auto& value : *placeInfo_->business) {
        // Entries that are not strings are left out, so row numbers count the filtered list and
        // not the raw array.
        const std::string* zone = value.string();
        if (!zone)
            continue;
        // The current zone has its own section in edit mode.
        if (mode_ == kModeEdit && originBusinessZone_ && *zone == *originBusinessZone_)
            continue;
        zones.push_back(*zone);
    }
    return zones;
}

// Uses the same filtered list as numberOfRows, which keeps rows and zones aligned. Nothing comes
// back for a row outside the list, and that includes the placeholder row of an empty one.
std::optional<std::string> ZQCGroupPlaceEditViewController::zoneAtRow(long row) const {
    const auto zones = businessZones();
    if (row < 0 || static_cast<size_t>(row) >= zones.size())
        return std::nullopt;
    return zones[static_cast<size_t>(row)];
}

long ZQCGroupPlaceEditViewController::numberOfSections(ui::TableView&) {
    return sections_;
}

long ZQCGroupPlaceEditViewController::numberOfRows(ui::TableView&, long section) {
    // The nearby section keeps at least one row: a zone, or the text that there is none. While
    // locating it falls through to the single row that holds the strip.
    if (section == nearByPlacesSection_ && !locating_) {
        const size_t count = businessZones().size();
        return count ? static_cast<long>(count) : 1;
    }
    return section < sections_ ? 1 : 0;
}

std::shared_ptr<ui::TableViewCell> ZQCGroupPlaceEditViewController::cellForRow(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    const bool hideRow = indexPath.section() == hideGroupPlaceSection_;
    const char* identifier = hideRow ? kHideCellId : kZoneCellId;
    auto cell = std::dynamic_pointer_cast<ZQCBaseSettingCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = std::static_pointer_cast<ZQCBaseSettingCell>(ZQCBaseSettingCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, identifier)));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ZQCResColor::bgLineColorForKey("G"));
        cell->textLabel()->setFont(ui::Font::systemFont(16));
        cell->textLabel()->setTextColor(ZQCResColor::contColorForKey("B"));
        cell->textLabel()->setBackgroundColor(ui::Color::clear());
        if (hideRow) {
            auto toggle = ZQC7StyleSwitch::create({0, 0, 51, 31});
            toggle->addSwitchTarget(
                base::weakFrom(*this),
                [this](ui::Control& control, const ui::Event&) {
                    // The switch writes to the flag alone; the caller learns of it when the saving
                    // block runs.
                    hideGroupPosition_ = static_cast<ui::Switch&>(control).isOn();
                },
                ui::ControlEvent::ValueChanged);
            cell->setAccessoryView(toggle);
        } else {
            auto tick = ui::ImageView::create();
            tick->setFrame({0, 0, kTickSize, kTickSize});
            cell->setAccessoryView(tick);
        }
    }
    // A reused row loses the strip it held.
    if (locationView_ && locationView_->superview() == cell->contentView())
        locationView_->removeFromSuperview();
    if (hideRow) {
        cell->textLabel()->setText("隐藏群地点");
        // Set at each fill, since a recycled or newly made switch does not know the current flag.
        std::static_pointer_cast<ZQC7StyleSwitch>(cell->accessoryView())->setOn(hideGroupPosition_);
        return cell;
    }
    std::string text;
    // The current section is tested before locating_, so its zone shows even while the place is
    // still being looked up.
    if (indexPath.section() == currentPlaceSection_) {
        text = originBusinessZone_.value_or("");
    } else if (locating_) {
        cell->contentView()->addSubview(locationView_);
    } else if (auto zone = zoneAtRow(indexPath.row())) {
        text = *zone;
    } else {
        // The zones may exist and yet all be filtered out: if the place offers just A and A is the
        // current zone, the row says there is no other place. With no zones at all it says there
        // is no place.
        const bool hasZones = placeInfo_ && placeInfo_->business && !placeInfo_->business->empty();
        text = hasZones ? kNoOtherPlaceText : kNoPlaceText;
    }
    cell->textLabel()->setText(text);
    // The cell shows its accessory itself as it lays out: the tick goes by
    // its picture.
    const bool ticked = businessZoneSelected_ && !text.empty() && text == *businessZoneSelected_;
    std::static_pointer_cast<ui::ImageView>(cell->accessoryView())
        ->setImage(ticked ? ZQCSkinImage::imageForKey("icon_checkmark_s") : nullptr);
    return cell;
}

double ZQCGroupPlaceEditViewController::heightForHeader(ui::TableView&, long section) {
    if (section == currentPlaceSection_)
        return kCurrentHeaderHeight;
    if (section == nearByPlacesSection_)
        return kNearbyHeaderHeight;
    return kHideHeaderHeight;
}

double ZQCGroupPlaceEditViewController::heightForFooter(ui::TableView&, long section) {
    return section == hideGroupPlaceSection_ ? kHideFooterHeight : 0;
}

std::shared_ptr<ui::View> ZQCGroupPlaceEditViewController::viewForHeader(ui::TableView& table, long section) {
    // Taken from heightForHeader so that the view and the space the table reserves for it agree.
    const double height = heightForHeader(table, section);
    auto header = ui::View::create({0, 0, table.bounds().width(), height});
    const char* text = section == currentPlaceSection_   ? kCurrentHeader
                       : section == nearByPlacesSection_ ? kNearbyHeader
                                                         : nullptr;
    // The hide section has no title, and its header is a bare spacer.
    if (text)
        header->addSubview(sectionLabel({10, 0, table.bounds().width() - 20, height}, text, ui::TextAlignment::Left));
    return header;
}

std::shared_ptr<ui::View> ZQCGroupPlaceEditViewController::viewForFooter(ui::TableView& table, long section) {
    if (section != hideGroupPlaceSection_)
        return nullptr;
    auto footer = ui::View::create({0, 0, table.bounds().width(), kHideFooterHeight});
    footer->addSubview(
        sectionLabel({0, 0, table.bounds().width(), kHideFooterHeight}, kHideFooter, ui::TextAlignment::Center));
    return footer;
}

void ZQCGroupPlaceEditViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section() == nearByPlacesSection_) {
        // While locating, the one nearby row is the strip, so a tap acts on the location service
        // and selects nothing.
        if (locating_) {
            showRefusedOrRetry();
            return;
        }
        auto zone = zoneAtRow(indexPath.row());
        // The placeholder row has no zone and a tap on it is ignored. Choosing the zone already
        // selected skips the reload.
        if (zone && zone != businessZoneSelected_) {
            businessZoneSelected_ = zone;
            table.reloadData();
        }
    } else if (indexPath.section() == currentPlaceSection_) {
        // A tap on the current zone takes back a choice made among the nearby ones.
        if (originBusinessZone_ != businessZoneSelected_) {
            businessZoneSelected_ = originBusinessZone_;
            table.reloadData();
        }
    }
}

// A failed locating or place query is started again, while a refused one gets an explanation, as
// the user has to change the system settings. In other states a tap does nothing.
void ZQCGroupPlaceEditViewController::showRefusedOrRetry() {
    if (!lbsService_)
        return;
    const int32_t state = lbsService_->state();
    if (state == ZQCLBSService::kPlaceQueryFailed || state == ZQCLBSService::kLocationFailed) {
        lbsService_->retryPlaceInfoQuery();
    } else if (state == ZQCLBSService::kLocationRefused) {
        // This alert has no delegate because its one button needs no answer.
        alert_ = MXPAlertView::create(ZQCGroupLocationSetViewController::kRefusedAlertTitle,
                                      ZQCGroupLocationSetViewController::kRefusedAlertMessage, nullptr, "好");
        alert_->show();
    }
}

// Runs for each state change of the screen's own service. A ready place replaces the strip with
// the zone rows; any other state just redraws the strip and leaves locating_ set, so that a tap
// can still retry.
void ZQCGroupPlaceEditViewController::zqcLBSServiceDidChangeToState(ZQCLBSService& service, int32_t state) {
    if (state == ZQCLBSService::kPlaceReady) {
        placeInfo_ = service.placeInfo();
        // The strip gets the place before it is laid out for the new state below.
        if (locationView_)
            locationView_->setPlaceInfo(placeInfo_);
        position_ = placeInfo_ ? placeInfo_->position.value_or("") : std::string();
        // The first zone is preselected only when no zone was handed in or chosen, so an existing
        // selection is kept. If the first entry is not a string, nothing is selected.
        if (!businessZoneSelected_ && placeInfo_ && placeInfo_->business && !placeInfo_->business->empty()) {
            if (const std::string* first = (*placeInfo_->business)[0].string())
                businessZoneSelected_ = *first;
        }
        locating_ = false;
    }
    if (locationView_)
        locationView_->layoutSubViewsWithLBSState(state);
    // The service starts in create, so a state may arrive before the view is loaded and there is a
    // table.
    if (tableView_)
        tableView_->reloadData();
}

void ZQCGroupPlaceEditViewController::onSaveButtonPressed() {
    // Passes the position text, the selected zone, which may be missing, and the hide flag. The
    // screen closes even when there is no block.
    if (savingBlock_)
        savingBlock_(position_, businessZoneSelected_, hideGroupPosition_);
    pop();
}

void ZQCGroupPlaceEditViewController::onBackButtonPressed() {
    // Create mode has no save button: going back is saving.
    if (mode_ == kModeCreate) {
        onSaveButtonPressed();
        return;
    }
    // Compares with the values the screen was opened with: choosing another zone and then the
    // first one again counts as no change and closes without a question.
    if (businessZoneSelected_ == originBusinessZone_ && hideGroupPosition_ == originHideGroup_) {
        pop();
        return;
    }
    alert_ = MXPAlertView::create("是否保存修改", "", base::sharedFrom(*this), "放弃", {base::Value("保存")});
    alert_->show();
}

void ZQCGroupPlaceEditViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // A click from an alert other than the one being tracked is ignored, so it cannot save or
    // close the screen.
    if (&alert != alert_.get())
        return;
    // Forgotten before the screen closes, which leaves the destructor no answered alert to detach.
    alert_.reset();
    if (buttonIndex == kCancelIndex)
        pop();
    else
        onSaveButtonPressed();
}

void ZQCGroupPlaceEditViewController::pop() {
    ZQCCategory::popNavigationControllerWithAnimate(*this);
}
