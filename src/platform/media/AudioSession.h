#pragma once

#include "platform/base/Singleton.h"

#include <functional>
#include <string>

namespace media {

// The process's audio session, a scriptable stand-in for the device: the
// category and whether it is active, the route that follows from them, the
// user's record permission, and the proximity sensor. Tests set what the
// user or the device would do. Main thread only.
class AudioSession : public base::Singleton<AudioSession> {
public:
    enum class Category { Ambient, Record, Playback, PlayAndRecord };
    enum class Route { Speaker, Receiver };
    enum class Permission { Undetermined, Granted, Denied };

    // Posted with no object when another use of the audio (a call, an alarm)
    // takes the device and when it gives it back; the user info holds
    // kInterruptionTypeKey ("began" or "ended") and, when it ended,
    // kShouldResumeKey.
    static constexpr const char* kInterruptionNotification = "AVAudioSessionInterruptionNotification";
    static constexpr const char* kInterruptionTypeKey = "type";
    static constexpr const char* kShouldResumeKey = "shouldResume";
    // Posted with no object when the proximity state changes while
    // monitoring is on.
    static constexpr const char* kProximityStateDidChangeNotification = "UIDeviceProximityStateDidChangeNotification";

    Category category() const { return category_; }
    void setCategory(Category category) { category_ = category; }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    // Playback and record go through the loudspeaker; play-and-record through
    // the ear-piece.
    Route route() const { return category_ == Category::PlayAndRecord ? Route::Receiver : Route::Speaker; }

    // Asks the user once; the answer arrives on the next turn of the main
    // loop. While undetermined the answer is what the user is scripted to say.
    void requestRecordPermission(std::function<void(bool granted)> answer);
    Permission recordPermission() const { return permission_; }
    void setRecordPermission(Permission permission) { permission_ = permission; }
    void setAnswerWhenAsked(bool grants) { answerWhenAsked_ = grants; }

    // Another use of the audio takes the device, and gives it back.
    void beginInterruption();
    void endInterruption(bool shouldResume);

    // A phone call holds the audio device.
    bool isCallActive() const { return callActive_; }
    void setCallActive(bool active) { callActive_ = active; }

    bool isProximityMonitoringEnabled() const { return proximityMonitoring_; }
    void setProximityMonitoringEnabled(bool enabled);
    // Near the ear; only reported while monitoring is on.
    bool proximityState() const { return proximityMonitoring_ && near_; }
    // The device moved to or from the ear.
    void setNearEar(bool near);

private:
    friend class base::Singleton<AudioSession>;
    AudioSession() = default;

    Category category_ = Category::Ambient;
    bool active_ = false;
    Permission permission_ = Permission::Undetermined;
    bool answerWhenAsked_ = true;
    bool callActive_ = false;
    bool proximityMonitoring_ = false;
    bool near_ = false;
};

} // namespace media
