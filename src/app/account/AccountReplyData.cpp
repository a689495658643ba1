/*
 * Turns the replies of the login, user name and name check requests into their result objects. The
 * three initWithReply methods share errorFrom and suggestionsFrom, so error codes and suggested
 * names are read alike everywhere. They accept incomplete replies: a missing part leaves its field
 * empty or at its default, and a result always carries an error object, whose code 0 means no
 * error was reported.
 */
#include "app/account/CheckUnameData.h"
#include "app/account/LoginData.h"
#include "app/account/UnameData.h"

#include "platform/base/StringNumbers.h"

namespace {

constexpr const char* kLoginFailedText = "登录失败，请稍后再试";

// "error_code" may come as a number or as numeric text; anything else is 0.
std::shared_ptr<ErrorInfo> errorFrom(const base::Dictionary& reply) {
    auto error = std::make_shared<ErrorInfo>();
    base::Value code = reply.get("error_code");
    if (auto number = code.number())
        error->errorCode = number->int32Value();
    else if (const std::string* text = code.string())
        error->errorCode = base::integerValue(*text);
    // Only a text counts as a message. Without one errorContent stays unset, which initWithReply
    // of LoginData tests for.
    base::Value message = reply.get("error_msg");
    if (const std::string* text = message.string())
        error->errorContent = *text;
    return error;
}

// A new list when the reply has "suggnames" (an empty one for an empty
// array); none without them.
std::shared_ptr<base::Array> suggestionsFrom(const base::Dictionary& reply) {
    auto names = reply.lookup("suggnames").array();
    if (!names)
        return nullptr;
    auto list = base::Array::create();
    for (const base::Value& name : *names)
        list->add(name);
    return list;
}

} // namespace

std::shared_ptr<LoginData> LoginData::initWithReply(const base::Dictionary& reply) {
    auto data = std::make_shared<LoginData>();
    data->anti = reply.lookup("anti").dictionary();
    data->user = reply.lookup("user").dictionary();
    data->suggestList = suggestionsFrom(reply);
    data->error = errorFrom(reply);
    // Needs errorFrom to have run. A reply with "error_code" "5" and no "error_msg", or an empty
    // one, gets the fallback text; code 0 never does.
    if (data->error->errorCode != 0 && (!data->error->errorContent || data->error->errorContent->empty()))
        data->error->errorContent = kLoginFailedText;
    // Read like "error_code", as a number or numeric text; a reply without it keeps the default 0
    // of retime.
    const base::Value retry = reply.get("retrytime");
    if (auto number = retry.number())
        data->retime = number->int32Value();
    else if (const std::string* text = retry.string())
        data->retime = base::integerValue(*text);
    return data;
}

std::shared_ptr<UnameData> UnameData::initWithReply(const base::Dictionary& reply) {
    auto data = std::make_shared<UnameData>();
    data->suggestList = suggestionsFrom(reply);
    data->antiDict = reply.lookup("anti").dictionary();
    data->userDict = reply.lookup("user").dictionary();
    data->error = errorFrom(reply);
    return data;
}

// Unlike a login, a failed check without a server message keeps errorContent unset.
std::shared_ptr<CheckUnameData> CheckUnameData::initWithReply(const base::Dictionary& reply) {
    auto data = std::make_shared<CheckUnameData>();
    data->suggestList = suggestionsFrom(reply);
    data->error = errorFrom(reply);
    return data;
}
