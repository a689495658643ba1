/*
 * Drives the search from position to place through setState, which records each step and tells the
 * delegate. beginLocating either uses a position the locator already has or waits for its
 * notification; both ways meet in handleLocatingSuccess, which starts the place query. The answer
 * arrives in handleMessage and ends in kPlaceReady or kPlaceQueryFailed. The position stays in
 * location_, which lets a retry repeat the query alone.
 */
#include "app/services/ZQCLBSService.h"

#include "app/imtransport/ZQCMessageCenter.h"
#include "app/services/ZQCLocator.h"
#include "app/services/ZQCLocatorMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"

std::shared_ptr<ZQCLBSService> ZQCLBSService::create(const std::shared_ptr<ZQCLocator>& locator) {
    return std::shared_ptr<ZQCLBSService>(new ZQCLBSService(locator));
}

std::shared_ptr<ZQCLBSService> ZQCLBSService::create() {
    return create(ZQCLocator::sharedInstance());
}

ZQCLBSService::~ZQCLBSService() {
    // The centre drops the observer of a service that is gone by itself.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    if (auto locator = locator_.lock())
        locator->leaveLocatorFromObject(this);
}

void ZQCLBSService::queryCurrentPlaceInfo() {
    beginLocating();
}

void ZQCLBSService::retryPlaceInfoQuery() {
    switch (state_) {
    case kPlaceQueryFailed:
        beginQueryingPlaceInfo();
        break;
    case kLocationRefused:
    case kLocationFailed:
        beginLocating();
        break;
    default:
        break;
    }
}

void ZQCLBSService::beginLocating() {
    auto& center = base::NotificationCenter::defaultCenter();
    // Each start registers anew, so the earlier registration has to go first; otherwise one
    // locator event would be handled twice after a restart.
    center.removeObserver(base::weakFrom(*this));
    auto locator = locator_.lock();
    if (!locator)
        return;
    // Observing begins before the locator is accessed, so that an event posted during that call is
    // already heard.
    center.addObserver(base::weakFrom(*this), ZQCLocator::kEventNotification, nullptr,
                       [this](const base::Notification& notification) { locatorEventHandler(notification); });
    setState(kLocating);
    // With a position at hand the state goes from kLocating to kQueryingPlace within this same
    // call.
    if (locator->locationAvailable()) {
        location_ = locator->location();
        handleLocatingSuccess();
        return;
    }
    locator->accessLocatorFromObject(this);
}

void ZQCLBSService::locatorEventHandler(const base::Notification& notification) {
    auto message = notification.objectAs<ZQCLocatorMessage>();
    if (!message)
        return;
    switch (message->eventType) {
    case ZQCLocatorMessage::kLocated:
        location_ = message->location;
        handleLocatingSuccess();
        break;
    case ZQCLocatorMessage::kRefused:
        // Stays a visitor: the next access while idle locates again.
        setState(kLocationRefused);
        break;
    default:
        setState(kLocationFailed);
        break;
    }
}

void ZQCLBSService::handleLocatingSuccess() {
    if (auto locator = locator_.lock())
        locator->leaveLocatorFromObject(this);
    beginQueryingPlaceInfo();
}

void ZQCLBSService::beginQueryingPlaceInfo() {
    setState(kQueryingPlace);
    auto input = base::Dictionary::create();
    // "%f" writes six decimals, so a latitude of 39.9 is sent as "39.900000".
    input->set("lat", base::format("%f", location_.latitude));
    input->set("lng", base::format("%f", location_.longitude));
    // The answer comes to handleMessage(); a send the connection refuses
    // fails the query at once, and a retry sends it again.
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kQueryPlaceCommand, 0, base::Value(input),
                                                         base::weakFrom(*this)))
        setState(kPlaceQueryFailed);
}

void ZQCLBSService::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || message->messageType != kQueryPlaceCommand)
        return;
    // A refused query may still carry an empty item: it is a failure to
    // retry, never a place without a name.
    auto place = message->error ? nullptr : std::dynamic_pointer_cast<ZQCQueryGroupPlaceItem>(message->rspItem);
    if (place) {
        // Stored before the state changes, because the delegate may read placeInfo() during its
        // call. A failed query leaves the earlier place here, so placeInfoReady() tells whether it
        // is current.
        placeInfo_ = std::move(place);
        setState(kPlaceReady);
    } else {
        setState(kPlaceQueryFailed);
    }
}

// A repeated state, such as kLocating set again by a second start, is not reported. Both fields
// are updated before the delegate is called, so it sees the new state and may start a retry from
// inside the call.
void ZQCLBSService::setState(int32_t state) {
    placeInfoReady_ = state == kPlaceReady;
    if (state == state_)
        return;
    state_ = state;
    if (auto delegate = delegate_.lock())
        delegate->zqcLBSServiceDidChangeToState(*this, state);
}
