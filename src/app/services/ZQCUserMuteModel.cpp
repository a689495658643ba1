/*
 * Runs three requests through one model: the check has a command and a parsed answer, while mute
 * and unmute share a plain form. Each records its kind before loading, and the answer handler
 * relies on that.
 */
#include "app/services/ZQCUserMuteModel.h"

namespace {

bool muteIdFilled(const std::optional<std::string>& id) {
    return id && !id->empty();
}

} // namespace

void ZQCUserMuteModel::userMuteCheck(const std::optional<std::string>& fromUserId,
                                     const std::optional<std::string>& toUserId, bool showToastOnError) {
    // Tested before any setting changes, because those settings still belong to the request in
    // flight.
    if (!muteIdFilled(fromUserId) || !muteIdFilled(toUserId) || isLoading())
        return;
    userMuteModelEnum_ = kCheck;
    setShowToastOnError(showToastOnError);
    setAddress(std::string(kCheckPath));
    setRequestCMD(kCheckCommand);
    setParseDataClassType(&ZQCUserMuteCheckIDL::staticClassInfo());
    setParams(base::Dictionary::create({{"user_id_f", *fromUserId}, {"user_id_t", *toUserId}}));
    loadWithLongConnection(kLongThenHttp);
}

void ZQCUserMuteModel::userMuteAdd(const std::optional<std::string>& userId) {
    if (muteIdFilled(userId))
        // The caller answers a refusal itself (the membership offer).
        sendForm(kAdd, kAddPath, *userId, false);
}

void ZQCUserMuteModel::userMuteDel(const std::optional<std::string>& userId) {
    if (muteIdFilled(userId))
        sendForm(kDelete, kDeletePath, *userId, true);
}

void ZQCUserMuteModel::sendForm(Request request, const char* path, const std::string& userId, bool showToastOnError) {
    if (isLoading())
        return;
    userMuteModelEnum_ = request;
    setShowToastOnError(showToastOnError);
    // Clears the command an earlier check left on this shared model.
    setRequestCMD(0);
    loadInner(path, base::Dictionary::create({{"mute_user", userId}}));
}

void ZQCUserMuteModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    if (userMuteModelEnum_ == kCheck)
        userMuteCheckIDL_ = std::dynamic_pointer_cast<ZQCUserMuteCheckIDL>(item);
}
