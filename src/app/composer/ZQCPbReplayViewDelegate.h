#pragma once

#include <string>

class ZQCPbReplyView;

// What the reply box tells the page it stands on. Held weakly; every message
// is optional and does nothing here.
class ZQCPbReplayViewDelegate {
public:
    virtual ~ZQCPbReplayViewDelegate() = default;

    // A reply inside a floor was posted (reply style 1).
    virtual void onReplyFloorSuccess(ZQCPbReplyView& /*view*/, const std::string& /*text*/) {}
    // A reply to the thread was posted (reply style 0).
    virtual void onReplyThreadSuccess() {}
    virtual void onReplyFailure(const std::string& /*text*/) {}
    // A voice clip is being recorded, and no longer.
    virtual void hasRecording() {}
    virtual void hasRecorded() {}
    // Whether the voice button may start; yes unless the page says no.
    virtual bool zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView& /*view*/) { return true; }
};
