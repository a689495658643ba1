#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace peer {

class MediaUploads;
class PictureHost;
class PostedReplies;
struct Response;
class Server;

// The reply post ("/c/c/post/add") as the service takes it: a signed form
// from an account with a session ticket ("NXUSS") whose anti-forgery token
// ("zqs") is the one the token call gave that ticket. It names the thread
// ("tid") and carries text ("content") or a voice clip ("voice_md5"); a
// reply inside a floor names the floor ("quote_id"). Accepted posts join
// `posted` (pictures uploaded through `media` are served by `pictures`) and
// are answered with the new post's "pid", "msg" and "anti_stat". `media`
// and `pictures` outlive the server's routes.
//
// Refusals carry the service's numbers: no ticket kTicketRejectedCode, a
// wrong token kBadTokenCode, missing fields kMissingParamCode, an unknown
// thread kPostMissingCode; an account the thread's starter muted gets
// kMutedCode; an account that must type a verification code gets
// kNeedCodeCode with the code's picture and id under "info", and
// kWrongCodeCode for a wrong code (one whose "vcode_sign" is not the id
// signed with the request signature's suffix, or whose "vcode" is not
// kSampleCode).
class PostCommands {
public:
    static constexpr const char* kPostPath = "/c/c/post/add";
    static constexpr const char* kTicketRejectedCode = "1";
    static constexpr const char* kBadTokenCode = "220034";
    static constexpr const char* kMissingParamCode = "110001";
    static constexpr const char* kPostMissingCode = "4";
    static constexpr const char* kMutedCode = "230277";
    static constexpr const char* kNeedCodeCode = "5";
    static constexpr const char* kWrongCodeCode = "6";
    static constexpr const char* kSampleCode = "2468";
    static constexpr const char* kCodeId = "vcode-sample-1";
    // The picture tags the client appends: "#(pic,<id>,<width>,<height>)".
    // Posted pictures on the picture host, under the sample forum's folder;
    // their names in posts.
    static constexpr const char* kUploadFolder = "sample/upload/";
    static constexpr const char* kUploadPictures = "upload/";

    static std::shared_ptr<PostCommands> install(Server& server, std::string signSuffix,
                                                 std::shared_ptr<PostedReplies> posted, const MediaUploads& media,
                                                 PictureHost& pictures, std::function<bool(int64_t)> knowsThread);

    // From now on, posts of `uid` are refused as muted by the starter.
    void muteUser(const std::string& uid);
    // From now on, `uid` must type the verification code with each post.
    void requireCode(const std::string& uid);
    // Drops both, and any standing below.
    void liftRestrictions(const std::string& uid);

    // The account's standing the service reports with each accepted post
    // ("anti_stat"): blocked by the system (block_stat 2), its posts hidden or
    // needing codes, and whether it may ask to be restored.
    struct Standing {
        bool blocked = false;
        bool hidden = false;
        bool coded = false;
        bool chance = false;
    };
    void setStanding(const std::string& uid, Standing standing);
    Standing standingOf(const std::string& uid) const;

    // The pictures `content` names, served under the upload folder in list
    // and original size.
    static void servePostedPictures(const std::string& content, const MediaUploads& media, PictureHost& pictures);
    // A refusal that asks for the sample code (kNeedCodeCode, kWrongCodeCode).
    static Response codeReply(const char* code, const char* message);
    bool isMuted(const std::string& uid) const;
    bool needsCode(const std::string& uid) const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> muted_;
    std::set<std::string> coded_;
    std::map<std::string, Standing> standings_;
};

} // namespace peer
