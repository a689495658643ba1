/*
 * Checks the inputs of each account call, starts it, and turns its outcome into an event for the
 * delegate. Missing inputs mostly end in refuse(), which answers before the request method
 * returns; otherwise send() cancels a running call and loads the new one with the item class for
 * its answer. A success comes back through handleParsedData() and a failure through onNetError().
 * Both go on to deliver(), which picks the event from the item's class.
 */
#include "app/login/ZQCAccountModel.h"

#include "app/items/ZQCCheckUNameAvailableRspItem.h"
#include "app/items/ZQCFillUNameRespItem.h"
#include "app/items/ZQCLoginRespItem.h"
#include "app/items/ZQCRegisterRespItem.h"
#include "app/items/ZQCReqSMSRespItem.h"
#include "app/services/ZQCApnsPushManager.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/mvc/MXPServerAPIError.h"

namespace {

bool given(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// An absent or empty value leaves its key out of the request altogether, so the server never gets
// a blank field from here.
void setWhenGiven(base::Dictionary& params, const char* key, const std::optional<std::string>& text) {
    if (given(text))
        params.set(key, *text);
}

} // namespace

std::shared_ptr<ZQCAccountModel> ZQCAccountModel::create() {
    auto model = std::shared_ptr<ZQCAccountModel>(new ZQCAccountModel());
    // onNetError() decides itself which failures show a toast, so both of the base model's own
    // toasts are switched off before the model is handed out.
    model->setShowToastOnError(false);
    model->setShowToastOnInternetNotAccessible(false);
    return model;
}

void ZQCAccountModel::send(const char* path, std::shared_ptr<base::Dictionary> params,
                           const base::ClassInfo* resultClass) {
    // A new call replaces one still running.
    if (isLoading())
        serverApi()->cancel();
    loadInner(path, std::move(params), resultClass);
}

void ZQCAccountModel::refuse() {
    // Nothing of an earlier call may go out with a later one.
    setParams(nullptr);
    // A null item becomes kNoAnswerEvent in eventTypeOf(). The delegate is called inside the
    // request method, so a caller must have set it and be ready for the event before asking.
    deliver(nullptr);
}

void ZQCAccountModel::loginWithInfo(const ZQCLoginInfoEntity& info) {
    if (!given(info.userName) || !given(info.password))
        return refuse();
    // The account type is a number and goes out as decimal text: 1 is sent as "1".
    auto params = base::Dictionary::create(
        {{"un", *info.userName}, {"passwd", *info.password}, {"isphone", std::to_string(info.accountType)}});
    setWhenGiven(*params, "vcode_md5", info.vCodeMD5String);
    setWhenGiven(*params, "vcode", info.verifyCode);
    setWhenGiven(*params, "token", ZQCApnsPushManager::sharedZQCApnsPushManager()->apnsToken());
    send("/c/s/login", params, &ZQCLoginRespItem::staticClassInfo());
}

void ZQCAccountModel::loginWithNxuss(const std::optional<std::string>& text) {
    if (!given(text))
        return refuse();
    send("/c/s/login", base::Dictionary::create({{"nxusstoken", *text}}), &ZQCLoginRespItem::staticClassInfo());
}

void ZQCAccountModel::registerWithInfo(const ZQCRegInfoEntity& info) {
    if (!given(info.userName) || !given(info.password) || !given(info.phoneNumber))
        return refuse();
    // Only these three are required here. The SMS code and the picture code fields are added when
    // present, and their absence does not stop the request.
    auto params =
        base::Dictionary::create({{"un", *info.userName}, {"passwd", *info.password}, {"phonenum", *info.phoneNumber}});
    setWhenGiven(*params, "smscode", info.SMSCode);
    setWhenGiven(*params, "vcode_md5", info.vCodeMD5String);
    setWhenGiven(*params, "vcode", info.verifyCode);
    send("/c/s/regreal", params, &ZQCRegisterRespItem::staticClassInfo());
}

void ZQCAccountModel::requestSMSCodeWithPhoneNumber(const std::optional<std::string>& phoneNumber) {
    if (!given(phoneNumber))
        return refuse();
    send("/c/s/getsmscode", base::Dictionary::create({{"phonenum", *phoneNumber}}),
         &ZQCReqSMSRespItem::staticClassInfo());
}

void ZQCAccountModel::checkUserNameAvailable(const std::optional<std::string>& name,
                                             const std::optional<std::string>& nxuss) {
    if (!given(name) || !given(nxuss))
        return refuse();
    send("/c/s/detectuname", base::Dictionary::create({{"un", *name}, {"NXUSS", *nxuss}}),
         &ZQCCheckUNameAvailableRspItem::staticClassInfo());
}

void ZQCAccountModel::fillUpUserName(const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                                     const std::optional<std::string>&) {
    if (!given(name) || !given(nxuss))
        return refuse();
    send("/c/s/filluname", base::Dictionary::create({{"un", *name}, {"NXUSS", *nxuss}}),
         &ZQCFillUNameRespItem::staticClassInfo());
}

void ZQCAccountModel::transformUidToOauthId(const std::optional<std::string>& uid) {
    if (!given(uid)) {
        // Only the old parameters are dropped here; no event is made, since this call's caller
        // reads the answer in its completion block.
        setParams(nullptr);
        return;
    }
    send("/c/s/uidTransform",
         base::Dictionary::create({{"uid", *uid}, {"method", "uidEncode"}, {"_client_version", kClientVersion}}),
         nullptr);
}

std::optional<int32_t> ZQCAccountModel::eventTypeOf(const std::shared_ptr<ZQCBaseItem>& item) {
    if (!item)
        return ZQCAccountReqEventDelegate::kNoAnswerEvent;
    // The exact class: a fill answer is no registration answer here.
    const base::ClassInfo* cls = &item->classInfo();
    if (cls == &ZQCLoginRespItem::staticClassInfo())
        return ZQCAccountReqEventDelegate::kLoginEvent;
    if (cls == &ZQCRegisterRespItem::staticClassInfo())
        return ZQCAccountReqEventDelegate::kRegisterEvent;
    if (cls == &ZQCReqSMSRespItem::staticClassInfo())
        return ZQCAccountReqEventDelegate::kReqSMSEvent;
    if (cls == &ZQCCheckUNameAvailableRspItem::staticClassInfo())
        return ZQCAccountReqEventDelegate::kCheckUNameEvent;
    if (cls == &ZQCFillUNameRespItem::staticClassInfo())
        return ZQCAccountReqEventDelegate::kFillUNameEvent;
    return std::nullopt;
}

// The lock keeps the delegate alive for the whole callback. An item whose class eventTypeOf() does
// not know is dropped without an event, while a null item does make one.
void ZQCAccountModel::deliver(const std::shared_ptr<ZQCBaseItem>& item) {
    auto delegate = reqEvntDelegate();
    if (!delegate)
        return;
    if (auto type = eventTypeOf(item))
        delegate->onAccountReqEvent(*type, item);
}

void ZQCAccountModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    deliver(item);
}

void ZQCAccountModel::onNetError() {
    const auto& failure = error();
    // A missing error, or one from another domain, counts as a network failure. The code is copied
    // before deliver(), so a delegate that starts a new call from its event cannot change the
    // toast test at the end.
    const int64_t code =
        failure && failure->domain() == MXPServerAPIError::kDomain ? failure->code() : MXPServerAPIError::kNetwork;
    const base::ClassInfo* cls = parseDataClassType();
    auto answer = serverApi()->parsedData().dictionary();
    // An item needs three things: a code other than kNetwork, a result class and a parsed
    // dictionary. A call sent with no class, like the uid transform, therefore reports a failure
    // as kNoAnswerEvent.
    if (code != MXPServerAPIError::kNetwork && cls && answer) {
        // The server's refusal reaches the delegate inside the item.
        auto item = std::dynamic_pointer_cast<ZQCBaseItem>(cls->create());
        // If the class does not create a ZQCBaseItem, the item stays null and the delegate hears
        // kNoAnswerEvent.
        if (item)
            item->setData(base::Value(answer).copy());
        deliver(item);
    } else {
        deliver(nullptr);
    }
    if (code == MXPServerAPIError::kNetwork || code == MXPServerAPIError::kUnusableReply)
        ZQCProgressHUD::showAttentionWithStatus(kNetworkToast);
}
