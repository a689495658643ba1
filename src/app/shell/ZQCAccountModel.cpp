/*
 * Sends the account calls and turns each outcome into one callback. Every call clears answer_,
 * sets a completion block and only then starts loading; handleUnParsedData stores the reply, which
 * the block reads together with the base model's error. Since an instance has a single answer_,
 * overlapping calls on it would share that state.
 */
#include "app/shell/ZQCAccountModel.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/mvc/MXPServerAPIError.h"

#include "platform/base/StringNumbers.h"

std::shared_ptr<ZQCAccountModel> ZQCAccountModel::create() {
    auto model = std::shared_ptr<ZQCAccountModel>(new ZQCAccountModel());
    model->setShowToastOnError(false);
    model->setShowToastOnInternetNotAccessible(false);
    return model;
}

void ZQCAccountModel::loginWithNxuss(const std::optional<std::string>& text,
                                     std::function<void(int64_t errorCode)> done) {
    if (!text || text->empty())
        return;
    // A leftover answer must go first: errorCodeOfLastLoad reports 0 for any stored answer without
    // an error, so a load that brought no reply would pass as a success.
    answer_.reset();
    // The model keeps the block, so capturing the model strongly would make the two own each
    // other. If the model is gone by completion, done isn't called.
    std::weak_ptr<ZQCAccountModel> weak = base::sharedFrom(*this);
    setCompletionBlock([weak, done = std::move(done)] {
        if (auto self = weak.lock())
            done(self->errorCodeOfLastLoad());
    });
    loadInner("c/s/login", base::Dictionary::create({{"nxusstoken", *text}}));
}

void ZQCAccountModel::fetchZqs(const std::string& nxuss,
                               std::function<void(const std::optional<std::string>& zqs, bool finished)> done) {
    answer_.reset();
    std::weak_ptr<ZQCAccountModel> weak = base::sharedFrom(*this);
    setCompletionBlock([weak, done = std::move(done)] {
        auto self = weak.lock();
        if (!self)
            return;
        // Any failure, refused or unanswered, gives no token and false.
        if (self->errorCodeOfLastLoad() != 0) {
            done(std::nullopt, false);
            return;
        }
        // A missing or empty token in a good reply becomes nothing, yet still counts as finished,
        // so callers must check both values.
        auto zqs = MXPExtension::stringAtPath(self->answer_, "zqs");
        done(zqs && !zqs->empty() ? zqs : std::nullopt, true);
    });
    loadInner("c/s/zqs", base::Dictionary::create({{"NXUSS", nxuss}}));
}

// Data needs only a static initWithReply. Absent values stop the call without an answer to done,
// but an empty name or ticket is still sent.
template <typename Data>
void ZQCAccountModel::sendUserName(const char* path, const std::optional<std::string>& name,
                                   const std::optional<std::string>& nxuss,
                                   std::function<void(std::shared_ptr<Data>)> done) {
    if (!name || !nxuss)
        return;
    answer_.reset();
    std::weak_ptr<ZQCAccountModel> weak = base::sharedFrom(*this);
    setCompletionBlock([weak, done = std::move(done)] {
        auto self = weak.lock();
        if (!self)
            return;
        auto answer = self->lastAnswer();
        done(answer ? Data::initWithReply(*answer) : nullptr);
    });
    loadInner(path, base::Dictionary::create({{"un", *name}, {"NXUSS", *nxuss}}));
}

void ZQCAccountModel::checkUserNameAvailable(const std::optional<std::string>& name,
                                             const std::optional<std::string>& nxuss,
                                             std::function<void(std::shared_ptr<CheckUnameData>)> done) {
    sendUserName<CheckUnameData>("c/s/detectuname", name, nxuss, std::move(done));
}

void ZQCAccountModel::fillUpUserName(const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                                     std::function<void(std::shared_ptr<UnameData>)> done) {
    sendUserName<UnameData>("c/s/filluname", name, nxuss, std::move(done));
}

// Lets the user-name calls read a refusal like a normal reply, with its error number inside.
// Failures other than a server error give null, which reaches done as a null pointer.
std::shared_ptr<base::Dictionary> ZQCAccountModel::lastAnswer() const {
    if (answer_)
        return answer_;
    // A refused call keeps the server's answer with its number and message.
    const auto& failure = error();
    if (!failure || failure->domain() != MXPServerAPIError::kDomain ||
        failure->code() != MXPServerAPIError::kServerError)
        return nullptr;
    return serverApi()->parsedData().dictionary();
}

void ZQCAccountModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) {
    answer_ = data;
}

// Without an error, a stored answer gives 0 and a missing one -1. A server error carrying
// "1990006" gives 1990006; one without a number, or an error of another kind, gives -1.
int64_t ZQCAccountModel::errorCodeOfLastLoad() const {
    const auto& failure = error();
    if (!failure)
        return answer_ ? 0 : kNoAnswer;
    if (failure->domain() != MXPServerAPIError::kDomain || failure->code() != MXPServerAPIError::kServerError)
        return kNoAnswer;
    const auto number = MXPExtension::stringAtPath(failure->userInfo(), MXPServerAPIError::kErrnoKey);
    return number ? base::longLongValue(*number) : kNoAnswer;
}
