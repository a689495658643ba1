/*
 * Keeps the current user's manager roles and sends the moderation requests of a forum. The public
 * methods gather their parameters and hand them to send(), which tracks the latest call in
 * serverHandler_ and decides whether an earlier one is cancelled or may finish. When a call
 * completes, its result goes to the delegate as a named event together with curManagerRow. Both
 * the delegate and this object are held weakly by the completion path, so either may be gone by
 * then.
 */
#include "app/services/ZQCForumManagerSettings.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/request/ZQCServerAPI.h"
#include "app/settings/ZQCServerConfig.h"

#include "mxp/core/MXPExtensionCollections.h"

#include "platform/base/Number.h"
#include "platform/base/StringFormat.h"

namespace {

constexpr double kDefaultTimeout = -1;

// Stores the given values in order, leaving out the missing ones.
std::shared_ptr<base::Dictionary>
parameters(std::initializer_list<std::pair<const char*, ZQCForumManagerSettings::Text>> values) {
    auto params = base::Dictionary::create();
    for (const auto& [key, value] : values)
        MXPExtension::safeSetObject(params, value, key);
    return params;
}

// An empty id counts as no user, so isCurrentUser() can't match one empty id with another.
std::optional<std::string> currentUserId() {
    auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    return uid && !uid->empty() ? uid : std::nullopt;
}

bool isCurrentUser(const ZQCForumManagerSettings::Text& uid) {
    auto current = currentUserId();
    return uid && current && *uid == *current;
}

} // namespace

std::shared_ptr<ZQCForumManagerSettings> ZQCForumManagerSettings::create() {
    return std::shared_ptr<ZQCForumManagerSettings>(new ZQCForumManagerSettings());
}

// isManager is left alone here; initManagerStatus() clears it separately.
void ZQCForumManagerSettings::resetManagerState() {
    isBigManager = false;
    isFloorManager = false;
    isSmallManager = false;
    curManagerRow = -1;
}

// Sets only the general isManager flag for types 1 and 2. isBigManager and isSmallManager stay
// false until setManagerStatus() tells the two types apart.
void ZQCForumManagerSettings::initManagerStatus(int type, const Text& uid, const Text& /*forum*/) {
    // As a new object: nothing is known about the user yet.
    isManager = false;
    resetManagerState();
    if (!ZQCAccountSettings::checkLogin())
        return;
    // The type itself is kept by the caller; only whether there is one is
    // noted here.
    if (type != 0)
        isManager = type == 1 || type == 2;
    isFloorManager = isCurrentUser(uid);
}

// Unlike initManagerStatus(), this keeps curManagerRow, so a selected row survives a change of
// roles.
void ZQCForumManagerSettings::setManagerStatus(int type, const Text& uid, const Text& /*forum*/) {
    if (!ZQCAccountSettings::checkLogin()) {
        isBigManager = isSmallManager = isFloorManager = isManager = false;
        return;
    }
    if (type == 1 || type == 2) {
        isManager = true;
        // Logged in but without a user id, the user still counts as a manager for type 1 or 2,
        // while the specific roles are cleared.
        if (!currentUserId()) {
            isBigManager = isSmallManager = isFloorManager = false;
            return;
        }
        isSmallManager = type == 2;
        isBigManager = type == 1;
    } else {
        isBigManager = isSmallManager = isManager = false;
    }
    // Being floor manager depends on the id alone, so it can hold for a user whose type is neither
    // 1 nor 2.
    isFloorManager = isCurrentUser(uid);
}

void ZQCForumManagerSettings::commitTop(const Text& word, const Text& tid, const Text& fid, const Text& zqs,
                                        const Text& ntn) {
    // Every argument is required: the parameters end at the first missing.
    auto params = base::Dictionary::create();
    for (const auto& [key, value] : {std::pair{"word", word}, {"z", tid}, {"fid", fid}, {"zqs", zqs}, {"ntn", ntn}}) {
        if (!value)
            break;
        // If fid is missing, only "word" and "z" are sent, even when zqs and ntn are given.
        // commitGood() instead leaves out just the missing value and keeps those behind it.
        params->set(key, *value);
    }
    // ntn is both a parameter and the flag that later decides whether the event is named as set or
    // undone.
    send("/c/c/bawu/committop", params, kCommitTop, true, ntn);
}

void ZQCForumManagerSettings::commitGood(const Text& word, const Text& tid, const Text& fid, const Text& zqs,
                                         const Text& cid, const Text& ntn) {
    auto params = parameters({{"word", word}, {"z", tid}, {"fid", fid}, {"zqs", zqs}, {"cid", cid}, {"ntn", ntn}});
    send("/c/c/bawu/commitgood", params, kCommitGood, true, ntn);
}

void ZQCForumManagerSettings::deleteThread(const Text& fid, const Text& word, const Text& tid, const Text& zqs) {
    auto params = parameters({{"fid", fid}, {"z", tid}, {"word", word}, {"zqs", zqs}});
    // The false lets an earlier call that is already sent run to its end, so deleting several
    // threads in a row doesn't cancel the previous deletion.
    send("/c/c/bawu/delthread", params, kDeleteThread, false);
}

void ZQCForumManagerSettings::deletePost(const Text& fid, const Text& word, const Text& tid, const Text& pid,
                                         const Text& zqs, int src, int isfloor) {
    deletePost(fid, word, tid, pid, zqs, src, isfloor, 0);
}

void ZQCForumManagerSettings::deletePost(const Text& fid, const Text& word, const Text& tid, const Text& pid,
                                         const Text& zqs, int src, int isfloor, int vipdel) {
    auto params = parameters({{"fid", fid},
                              {"word", word},
                              {"z", tid},
                              {"pid", pid},
                              {"zqs", zqs},
                              {"src", base::format("%d", src)},
                              {"isfloor", base::format("%d", isfloor)}});
    // The key is added for the value 1 only; the shorter overload passes 0 and so sends no
    // "is_vipdel".
    if (vipdel == 1)
        params->set("is_vipdel", "1");
    send("/c/c/bawu/delpost", params, kDeletePost, true);
}

void ZQCForumManagerSettings::commitPrison(const Text& ntn, int day, const Text& un, const Text& zqs, const Text& word,
                                           const Text& fid, const Text& tid) {
    auto params = parameters({{"ntn", ntn},
                              {"un", un},
                              {"zqs", zqs},
                              {"word", word},
                              {"fid", fid},
                              {"day", base::format("%d", day)},
                              {"z", tid}});
    send("/c/c/bawu/commitprison", params, kCommitPrison, true);
}

void ZQCForumManagerSettings::send(const char* path, const std::shared_ptr<base::Dictionary>& params, std::string event,
                                   bool cancelsTracked, std::optional<Text> setFlag) {
    // The tracked call's completion shares this holder, so storing the call in it makes the call
    // keep itself alive after serverHandler_ moves on. The completion empties the holder again,
    // which ends that cycle. This must happen before serverHandler_ is replaced.
    if (!cancelsTracked && serverHandler_ && serverHandlerKeepAlive_ && serverHandler_->state() == MXPServerAPI::kSent)
        *serverHandlerKeepAlive_ = serverHandler_;
    // A call still tracked here is destroyed below, which cancels it silently.
    serverHandler_ = ZQCServerAPI::create(ZQCServerConfig::forumServer(), kDefaultTimeout);
    // Each call gets its own holder, empty at first, so a call owns itself only if a later send()
    // stores it there.
    serverHandlerKeepAlive_ = std::make_shared<std::shared_ptr<ZQCServerAPI>>();
    // The local reference keeps the call alive throughout accessAPI(), even if serverHandler_ is
    // replaced in the meantime.
    auto call = serverHandler_;
    call->accessAPI(path, params, nullptr,
                    [weak = base::weakFrom(*this), keepAlive = serverHandlerKeepAlive_, event = std::move(event),
                     setFlag = std::move(setFlag)](MXPServerAPI& done) {
                        // The call's last reference may be the one let go here.
                        auto released = std::move(*keepAlive);
                        // A call kept by its holder can outlive this object; its answer is then
                        // dropped.
                        auto self = weak.lock();
                        if (!self)
                            return;
                        const auto& request = static_cast<const ZQCServerAPI&>(done);
                        if (setFlag)
                            self->handleEventCompletionWithName(event, request, *setFlag);
                        else
                            self->handleEventCompletionWithName(event, request);
                    });
}

void ZQCForumManagerSettings::handleEventCompletionWithName(const std::string& name, const ZQCServerAPI& request) {
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    // The row is read when the answer arrives, not when the request was sent, so changing
    // curManagerRow in between changes the row the delegate receives.
    base::Notification event(name, std::make_shared<base::Number>(curManagerRow), request.parsedData().dictionary());
    delegate->onBackEvent(event);
}

void ZQCForumManagerSettings::handleEventCompletionWithName(const std::string& name, const ZQCServerAPI& request,
                                                            const Text& set) {
    // A missing flag differs from kSet and is therefore reported as undone.
    if (set == kSet)
        return handleEventCompletionWithName(name, request);
    // Any name but kCommitTop becomes kUnCommitGood, so only commitTop() and commitGood() may pass
    // a flag to send(); another request with one would be reported under the wrong name.
    handleEventCompletionWithName(name == kCommitTop ? kUnCommitTop : kUnCommitGood, request);
}
