// The private screen's two-line title: the peer's name over where the peer
// was last seen, which the screen asks for with the user's own position on
// every appearance of an ordinary chat.
#include "app/chat/ZQCIMUserChatViewController.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCLBSInfoIDL.h"
#include "app/services/ZQCLocator.h"
#include "app/services/ZQCLocatorMessage.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "mxp/core/MXPExtensionNotification.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/text/Label.h"

namespace {

// The two lines stack inside the 44-point view: the title from 8 to 26, a gap of 2, then the
// location from 28 to 40. With an empty location line the title runs from 14 to 32 instead, near
// the middle.
constexpr double kTitleSideRoom = 140;
constexpr double kTitleViewHeight = 44;
constexpr double kTitleTopWithLocation = 8;
constexpr double kTitleTopAlone = 14;
constexpr double kTitleHeight = 18;
constexpr double kLocationGap = 2;
constexpr double kLocationHeight = 12;
constexpr double kIconRoom = 22;

void moveTop(ui::View& view, double top) {
    auto frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

} // namespace

// A missing title leaves the bar as it is. Otherwise the labels are built anew, so it is lbsInfo_,
// not the old label, that carries the last known place over to the new title.
void ZQCIMUserChatViewController::setupNavTitle(const std::optional<std::string>& title) {
    if (!title)
        return;
    if (!showsLocation()) {
        // Without the labels updateTitlePosition and updateLBS return at once, so a later location
        // answer can't touch the title the chat screen sets here.
        titleLabel_.reset();
        lbsLabel_.reset();
        ZQCIMChatViewController::setupNavTitle(title);
        return;
    }
    const double width = screenWidth() - kTitleSideRoom;
    auto titleView = ui::View::create({0, 0, width, kTitleViewHeight});
    titleView->setBackgroundColor(ui::Color::clear());
    titleLabel_ = ui::Label::create({0, kTitleTopWithLocation, width, kTitleHeight});
    titleLabel_->setFont(ui::Font::boldSystemFont(16));
    titleLabel_->setText(*title);
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("G"));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleView->addSubview(titleLabel_);
    lbsLabel_ = ui::Label::create({0, titleLabel_->frame().maxY() + kLocationGap, width, kLocationHeight});
    lbsLabel_->setTextAlignment(ui::TextAlignment::Center);
    lbsLabel_->setFont(ui::Font::systemFont(10));
    lbsLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    lbsLabel_->setBackgroundColor(ui::Color::clear());
    titleView->addSubview(lbsLabel_);
    ZQCCategory::setTitleView(*this, titleView);
    // Both calls need the two labels, so they come last. They don't disturb each other:
    // updateTitlePosition changes only x, updateLBS only the title's y and the location text.
    updateTitlePosition();
    updateLBS();
}

void ZQCIMUserChatViewController::updateTitlePosition() {
    if (enterIMChatType() == kEnterStranger || !titleLabel_ || !lbsLabel_)
        return;
    const std::string peer = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    const bool icons = !ZQCNewMessageManager::getInstance()->isPrivateLetterReminderOpen(peer) ||
                       ZQCIMSettings::sharedInstance()->isEarPhoneMode();
    // The bar's icons push the centred lines aside.
    const double x = icons ? kIconRoom : 0;
    // x is set, not added to, so repeated calls never shift the lines twice. The width stays the
    // same, so the centre of the text moves right by the same 22 points.
    for (const auto& label : {titleLabel_, lbsLabel_}) {
        auto frame = label->frame();
        frame.origin.x = x;
        label->setFrame(frame);
    }
}

void ZQCIMUserChatViewController::updateLBS() {
    if (!titleLabel_ || !lbsLabel_)
        return;
    std::string line;
    // A hidden peer shows only the hidden word, even if a distance came along. Otherwise both
    // parts are needed: "0.5km" and "3 min" give "0.5km | 3 min", while one alone leaves the line
    // empty.
    if (lbsInfo_) {
        const bool hidden = lbsInfo_->isHide && base::boolValue(*lbsInfo_->isHide);
        const std::string distance = lbsInfo_->distance.value_or("");
        const std::string when = ZQCLBSInfoIDL::convertLBSDateIntervalToStringWith(lbsInfo_->updateTimestamp);
        if (hidden)
            line = kHiddenLocation;
        else if (!distance.empty() && !when.empty())
            line = base::format("%@ | %@", distance, when);
    }
    // Set on every call, because a later answer can fill an empty line or empty a full one.
    moveTop(*titleLabel_, line.empty() ? kTitleTopAlone : kTitleTopWithLocation);
    lbsLabel_->setText(line);
}

// Asking where the peer is.

void ZQCIMUserChatViewController::requestPeerLocation() {
    // Without the permission no request starts, and the line keeps what it shows.
    if (ZQCLocator::loadLocationPermission() != ZQCLocator::kPermissionAllowed)
        return;
    // Ends an earlier request first, so the screen has at most one observer registered.
    stopObservingLocator();
    // The token stands for the observer: the notification centre gets a weak pointer to it, and
    // its presence tells stopObservingLocator that a request is out. The number inside is not
    // read.
    locatorObserver_ = std::make_shared<int>(0);
    // Registered before the locator is asked, so an event posted during that call is not missed.
    MXPExtension::safeAddObserver(base::NotificationCenter::defaultCenter(), std::weak_ptr<void>(locatorObserver_),
                                  ZQCLocator::kEventNotification, nullptr,
                                  [weak = base::weakFrom(*this)](const base::Notification& notification) {
                                      if (auto self = weak.lock())
                                          self->locatorEventHandler(notification);
                                  });
    ZQCLocator::sharedInstance()->accessLocatorFromObject(this);
}

void ZQCIMUserChatViewController::stopObservingLocator() {
    if (!locatorObserver_)
        return;
    MXPExtension::safeRemoveObserver(base::NotificationCenter::defaultCenter(), locatorObserver_);
    locatorObserver_.reset();
    // A screen that leaves before its fix keeps no position service running.
    ZQCLocator::sharedInstance()->leaveLocatorFromObject(this);
}

void ZQCIMUserChatViewController::locatorEventHandler(const base::Notification& notification) {
    // The first event ends the request, whether it brought a position or not. Without a position
    // the line is redrawn from the lbsInfo_ already held.
    if (auto message = notification.objectAs<ZQCLocatorMessage>()) {
        if (message->eventType == ZQCLocatorMessage::kLocated)
            handleLocatingSuccess(message->location.latitude, message->location.longitude);
        else
            updateLBS();
    }
    stopObservingLocator();
}

void ZQCIMUserChatViewController::handleLocatingSuccess(double latitude, double longitude) {
    if (latitude == 0 || longitude == 0 || !chatInfo_ || !chatInfo_->chatObjId)
        return;
    // "%f" writes six decimals, so 39.9 goes out as "39.900000". The answer comes back to
    // handleMessage under the same command, where lbsInfo_ is replaced and the line redrawn.
    auto input = base::Dictionary::create({{"lat", base::format("%f", latitude)},
                                           {"lng", base::format("%f", longitude)},
                                           {"toUid", *chatInfo_->chatObjId}});
    ZQCMessageCenter::sharedInstance()->sendMessage(kLocationCommand, 0, base::Value(input),
                                                    std::weak_ptr<ZQCIMUserChatViewController>(base::weakFrom(*this)));
}
