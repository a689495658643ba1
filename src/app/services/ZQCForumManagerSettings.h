#pragma once

#include "platform/base/Notification.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCServerAPI;

// Hears the outcome of each manager command.
class ZQCForumManagerDelegate {
public:
    virtual ~ZQCForumManagerDelegate() = default;
    // The event's name is the command's, its object the row acted on
    // (base::Number), its user information the reply as it came (null after
    // a failure). Deciding success or failure is the delegate's work.
    virtual void onBackEvent(const base::Notification& /*event*/) {}
};

// What the current user may do as a manager of one forum or thread, and the
// managers' commands: top, good, delete thread or post, ban. Tracks one
// command at a time: a new command cancels the tracked one, which then never
// reports, except that a thread deletion leaves the tracked call to finish
// and report. Destroying the settings cancels the tracked call silently.
// Main thread only.
class ZQCForumManagerSettings : public base::SharedRoot {
public:
    using Text = std::optional<std::string>;

    static constexpr const char* kCommitTop = "kBaManagerCommitTop";
    static constexpr const char* kUnCommitTop = "kBaManagerUnCommitTop";
    static constexpr const char* kCommitGood = "kBaManagerCommitGood";
    static constexpr const char* kUnCommitGood = "kBaManagerUnCommitGood";
    static constexpr const char* kDeleteThread = "kBaManagerDeleteThread";
    static constexpr const char* kDeletePost = "kBaManagerDeletePost";
    static constexpr const char* kCommitPrison = "kBaManagerCommitPrison";
    // The set flag of the top and good commands; any other text unsets.
    static constexpr const char* kSet = "set";

    static std::shared_ptr<ZQCForumManagerSettings> create();
    ZQCForumManagerSettings(const ZQCForumManagerSettings&) = delete;
    ZQCForumManagerSettings& operator=(const ZQCForumManagerSettings&) = delete;

    void resetManagerState();
    // Manager type 1 chief, 2 assistant, other none; the owner id is the
    // thread's owner. The forum name is not consulted.
    void initManagerStatus(int type, const Text& uid, const Text& forum);
    void setManagerStatus(int type, const Text& uid, const Text& forum);

    void commitTop(const Text& word, const Text& tid, const Text& fid, const Text& zqs, const Text& ntn);
    void commitGood(const Text& word, const Text& tid, const Text& fid, const Text& zqs, const Text& cid,
                    const Text& ntn);
    void deleteThread(const Text& fid, const Text& word, const Text& tid, const Text& zqs);
    void deletePost(const Text& fid, const Text& word, const Text& tid, const Text& pid, const Text& zqs, int src,
                    int isfloor);
    void deletePost(const Text& fid, const Text& word, const Text& tid, const Text& pid, const Text& zqs, int src,
                    int isfloor, int vipdel);
    void commitPrison(const Text& ntn, int day, const Text& un, const Text& zqs, const Text& word, const Text& fid,
                      const Text& tid);

    void handleEventCompletionWithName(const std::string& name, const ZQCServerAPI& request);
    void handleEventCompletionWithName(const std::string& name, const ZQCServerAPI& request, const Text& set);

    bool isBigManager = false;
    bool isSmallManager = false;
    bool isFloorManager = false;
    bool isManager = false;
    int64_t curManagerRow = -1;

    const std::shared_ptr<ZQCServerAPI>& serverHandler() const { return serverHandler_; }
    std::shared_ptr<ZQCForumManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCForumManagerDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    ZQCForumManagerSettings() = default;

    // Sends a command as the new tracked call. `cancelsTracked` ends the
    // tracked call first; otherwise it keeps itself alive until it reports.
    // Top and good commands pass their set flag for the event name.
    void send(const char* path, const std::shared_ptr<base::Dictionary>& params, std::string event, bool cancelsTracked,
              std::optional<Text> setFlag = std::nullopt);

    std::shared_ptr<ZQCServerAPI> serverHandler_;
    // Where the tracked call's completion looks for a reference to its call;
    // filled only when the call is let go unfinished.
    std::shared_ptr<std::shared_ptr<ZQCServerAPI>> serverHandlerKeepAlive_;
    std::weak_ptr<ZQCForumManagerDelegate> delegate_;
};
