#pragma once

// The online session's test helpers: a logged-in account, answers as the
// message centre hands them over, and the requests a stand-in socket was
// handed, read back as the server reads them (the body decrypted when
// flagged, then the command's request message in its JSON form).
#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/request/ZQCMessageData.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"

#include "peer/ProtobufCommands.h"

#include "platform/base/Error.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace imtest {

// Makes `uid` the current account, with the ticket "ticket-<uid>".
inline void login(const std::string& uid) {
    auto account = std::make_shared<UserAccountData>();
    account->uID = uid;
    account->NXUSS = "ticket-" + uid;
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    ZQCIMSettings::sharedInstance()->reloadSettings();
}

// An answer of `cmd` carrying `item`, failed with `error` when above 0.
inline std::shared_ptr<ZQCMessageData> answer(int32_t cmd, std::shared_ptr<ZQCIMBaseMessageItem> item,
                                              int64_t error = 0) {
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = cmd;
    if (item)
        item->messageType = cmd;
    message->rspItem = std::move(item);
    if (error > 0)
        message->error = base::Error(ZQCIMManager::kErrorDomain, error, nullptr);
    return message;
}

// The "data" of the request in `packet`; empty when it does not read.
inline std::shared_ptr<base::Dictionary> requestData(const base::Data& packet) {
    auto header = ZQCMsgDecodeAndEncode::readHeader(packet);
    if (!header)
        return base::Dictionary::create();
    auto body = ZQCMsgDecodeAndEncode::getTaskDataNOHeaderWithData(packet);
    base::Data plain(body.begin(), body.end());
    if (header->encrypted && !plain.empty())
        plain = ZQCAESModel::sharedInstance()->AESCryptoDecryptWithCipher(plain).value_or(base::Data());
    auto json =
        peer::ProtobufCommands::requestJson(header->cmd, std::string(plain.begin(), plain.end())).value_or("{}");
    const base::Value parsed = base::Json::parse(json);
    auto request = parsed.dictionary();
    auto data = request ? request->lookup("data").dictionary() : nullptr;
    return data ? data : base::Dictionary::create();
}

// A request field as text, numbers in decimal; empty when absent.
inline std::string fieldText(const base::Dictionary& data, const char* key) {
    const base::Value& value = data.lookup(key);
    if (const auto* text = value.string())
        return *text;
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return {};
}

} // namespace imtest
