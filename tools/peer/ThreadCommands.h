#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace base {
class Dictionary;
}

namespace peer {

class MediaUploads;
class PictureHost;
class Server;

// New threads ("/c/c/thread/add") and a forum's thread prefixes
// ("/c/f/forum/getprefix") as the service takes them. A thread comes from an
// account with a session ticket and its token ("zqs"), names its forum
// ("fid") and carries a title, text or a voice clip; accepted threads are
// kept (their pictures served like posted replies') and answered with the
// new "tid" and "pid". Refusals use PostCommands' numbers; an account that
// must type a verification code is asked for it the same way.
class ThreadCommands {
public:
    static constexpr const char* kAddPath = "/c/c/thread/add";
    static constexpr const char* kPrefixPath = "/c/f/forum/getprefix";
    // The forum page's ask for a thread just posted, to show it at once.
    static constexpr const char* kMyPostPath = "/c/f/frs/getmypost";
    // Ids of posted threads and their first posts start here.
    static constexpr int64_t kFirstThreadId = 800000000000;
    // Every forum offers these prefixes (template mode).
    static constexpr const char* kPrefixText = "【#type#】";
    static constexpr const char* kPrefixTypes = "风光 人像 街拍 器材";
    static constexpr const char* kSucceededText = "发贴成功";
    // A video's cover made a picture of the forum ("/c/c/img/transferUrl2Pid":
    // "urls[]", addresses joined by "&", and the forum "kw"): each address
    // gets a new id from kFirstCoverPid on and the address coverUrl() of that
    // id, where a test may serve the picture.
    static constexpr const char* kTransferPath = "/c/c/img/transferUrl2Pid";
    static constexpr int64_t kFirstCoverPid = 700000001;
    static std::string coverName(int64_t pid) { return "forum/" + std::to_string(pid); }

    struct Thread {
        int64_t id = 0;
        int64_t postId = 0;
        std::string fid;
        std::string forumName;
        std::string uid;
        std::string title;
        std::string content;
        std::string voiceMD5;
        int voiceSeconds = 0;
        bool hasPlace = false;
        int64_t time = 0;
    };

    static std::shared_ptr<ThreadCommands> install(Server& server, std::string signSuffix, const MediaUploads& media,
                                                   PictureHost& pictures);

    // Newest first.
    std::vector<Thread> threads() const;
    // The thread as a row of the forum page's thread list.
    static std::shared_ptr<base::Dictionary> record(const Thread& thread);
    // From now on, `uid` must type the verification code with each thread.
    void requireCode(const std::string& uid);
    bool needsCode(const std::string& uid) const;

private:
    Thread add(Thread thread);

    mutable std::mutex mutex_;
    std::vector<Thread> threads_;
    std::set<std::string> coded_;
    int64_t nextCoverPid_ = kFirstCoverPid;
};

} // namespace peer
