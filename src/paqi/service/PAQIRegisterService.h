#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/net/HttpClient.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// Asks the service whether the upward registration SMS with a given text
// has arrived and registered (and logged in) its account. The body is signed
// over its encoded text: "appid=..&sms=..&tpl=..&sig=..".
//
// Only a JSON object whose "errno" is 0 completes; any other answer reaches
// the error block (a body that is no JSON object as {"errno": -100, ...}),
// so a missing number or a page from a captive portal is never taken for a
// registration.
class PAQIRegisterService final : public base::SharedRoot {
public:
    using AnswerBlock = std::function<void(std::shared_ptr<base::Dictionary> answer)>;
    static constexpr double kTimeout = 30;

    static std::shared_ptr<PAQIRegisterService> create();
    ~PAQIRegisterService();

    void registerAtOnceWithSMSContent(const std::string& sms, AnswerBlock onCompletion, AnswerBlock onError);
    // Cancels every request; no block of theirs is called.
    void cancelRequest();
    void cancelAllRequest() { cancelRequest(); }
    size_t requestCount() const { return requests_.size(); }

    // The body the service checks, signature included.
    static std::string bodyForSMS(const std::string& sms);

private:
    PAQIRegisterService() = default;
    struct Blocks {
        AnswerBlock onCompletion;
        AnswerBlock onError;
    };
    void finished(uint64_t id, base::Result<net::HttpResponse> reply);

    uint64_t nextId_ = 0;
    std::map<uint64_t, Blocks> requests_;
    std::map<uint64_t, net::HttpHandle> handles_;
};
