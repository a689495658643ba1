/*
 * Sends five tail commands through one shared path, send, which fills in the base model's request
 * and starts it. Answers come back through handleParsedData, which keeps the parsed list and the
 * parsed tail apart.
 */
#include "app/reply/ZQCTailModel.h"

#include "app/items/ZQCTailListIDL.h"

void ZQCTailModel::send(const char* path, std::shared_ptr<base::Dictionary> params, int64_t command,
                        const base::ClassInfo* answer, bool errorToast) {
    // Has to come before the setters: the request under way still owns the address, params and
    // command, and ZQCTailPanel reads params() and requestCMD() back when it completes.
    if (isLoading())
        return;
    setAddress(std::string(path));
    setParams(params ? std::move(params) : base::Dictionary::create());
    setRequestCMD(command);
    setParseDataClassType(answer);
    if (!errorToast)
        setShowToastOnError(false);
    loadWithLongConnection(kLongThenHttp);
}

void ZQCTailModel::getTailsWithParams(std::shared_ptr<base::Dictionary> params) {
    send(kGetTailsPath, std::move(params), kGetTailsCommand, &ZQCTailListIDL::staticClassInfo(), true);
}

void ZQCTailModel::addTailWithParams(std::shared_ptr<base::Dictionary> params) {
    send(kAddTailPath, std::move(params), kAddTailCommand, &ZQCTailItem::staticClassInfo(), false);
}

void ZQCTailModel::updateTailWithParams(std::shared_ptr<base::Dictionary> params) {
    send(kUpdateTailPath, std::move(params), kUpdateTailCommand, &ZQCTailItem::staticClassInfo(), false);
}

void ZQCTailModel::setTailWithParams(std::shared_ptr<base::Dictionary> params) {
    send(kSetTailPath, std::move(params), kSetTailCommand, nullptr, true);
}

void ZQCTailModel::deleteTailWithParams(std::shared_ptr<base::Dictionary> params) {
    send(kDeleteTailPath, std::move(params), kDeleteTailCommand, nullptr, true);
}

std::string ZQCTailModel::errorText(const char* key) const {
    // A missing error, user info or text gives an empty string, so callers need no null check.
    const auto& failure = error();
    if (!failure || !failure->userInfo())
        return {};
    const auto text = failure->userInfo()->lookup(key).string();
    return text ? *text : std::string();
}

void ZQCTailModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // Sorted by type, not by command; an item of another type, or null, leaves both earlier
    // answers in place.
    if (auto list = std::dynamic_pointer_cast<ZQCTailListIDL>(item))
        tailListIDL_ = std::move(list);
    else if (auto tail = std::dynamic_pointer_cast<ZQCTailItem>(item))
        tailItem_ = std::move(tail);
}
