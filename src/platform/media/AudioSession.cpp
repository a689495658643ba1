/*
 * Changes the scripted state of the session and tells others about it: the permission answer goes
 * out through the main loop, proximity and interruption changes as notifications. State is updated
 * before a post, so an observer that asks the session sees the new values.
 */
#include "platform/media/AudioSession.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

namespace media {

void AudioSession::requestRecordPermission(std::function<void(bool granted)> answer) {
    if (permission_ == Permission::Undetermined)
        permission_ = answerWhenAsked_ ? Permission::Granted : Permission::Denied;
    // Fixed at the time of the request, so a permission set before the next turn doesn't alter
    // this answer.
    const bool granted = permission_ == Permission::Granted;
    base::RunLoop::main().dispatch([answer = std::move(answer), granted] {
        if (answer)
            answer(granted);
    });
}

void AudioSession::setProximityMonitoringEnabled(bool enabled) {
    const bool before = proximityState();
    proximityMonitoring_ = enabled;
    // With the device away from the ear, switching monitoring leaves the state false and posts
    // nothing.
    if (proximityState() != before)
        base::NotificationCenter::defaultCenter().post(kProximityStateDidChangeNotification);
}

void AudioSession::setNearEar(bool near) {
    const bool before = proximityState();
    near_ = near;
    if (proximityState() != before)
        base::NotificationCenter::defaultCenter().post(kProximityStateDidChangeNotification);
}

} // namespace media

namespace media {

void AudioSession::beginInterruption() {
    active_ = false;
    base::NotificationCenter::defaultCenter().post(kInterruptionNotification, nullptr,
                                                   base::Dictionary::create({{kInterruptionTypeKey, "began"}}));
}

// Leaves active_ as it is: after beginInterruption() the session stays inactive until
// setActive(true).
void AudioSession::endInterruption(bool shouldResume) {
    base::NotificationCenter::defaultCenter().post(
        kInterruptionNotification, nullptr,
        base::Dictionary::create({{kInterruptionTypeKey, "ended"}, {kShouldResumeKey, shouldResume}}));
}

} // namespace media
