#pragma once

#include "app/account/CheckUnameData.h"
#include "app/account/UnameData.h"
#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The account calls of the tab bar: the service's check of a login ticket,
// the anti-forgery token of a login, and the check and fill of a user name
// for an account without one. All are silent (no toast); each answers its
// block once per call it sent. Main thread only.
class ZQCAccountModel final : public ZQCBaseModel {
public:
    // The login check's answer for a ticket the service no longer accepts.
    static constexpr int64_t kTicketExpired = 1990006;
    // What the block hears when no answer came (network, unusable reply).
    static constexpr int64_t kNoAnswer = -1;

    static std::shared_ptr<ZQCAccountModel> create();

    // "/c/s/login" with "nxusstoken"; `done` gets 0 when the service took
    // it, else the service's error number or kNoAnswer. Nothing is sent (and
    // nothing answered) for nothing or an empty text.
    void loginWithNxuss(const std::optional<std::string>& text, std::function<void(int64_t errorCode)> done);
    // "/c/s/zqs" with the ticket as "NXUSS"; `done` gets the token (nothing
    // when the answer holds none) and whether the call finished.
    void fetchZqs(const std::string& nxuss,
                  std::function<void(const std::optional<std::string>& zqs, bool finished)> done);

    // "/c/s/detectuname" with "un" and "NXUSS": whether the name is free.
    // `done` gets the answer (its error code 0 when free, 36 with suggested
    // names when taken, else the server's number and message), or nothing
    // when no answer came. Nothing is sent without a name and a ticket.
    void checkUserNameAvailable(const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                                std::function<void(std::shared_ptr<CheckUnameData>)> done);
    // "/c/s/filluname" with "un" and "NXUSS": gives the account the name.
    // `done` gets the answer (error code 0 and the user's "id", "name" and
    // "NXUSS" when done), or nothing when no answer came.
    void fillUpUserName(const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                        std::function<void(std::shared_ptr<UnameData>)> done);

private:
    ZQCAccountModel() = default;

    // The answer of the last call, also of one the server refused.
    std::shared_ptr<base::Dictionary> lastAnswer() const;
    // Sends a user-name call and hands `done` its answer read as `Data`.
    template <typename Data>
    void sendUserName(const char* path, const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                      std::function<void(std::shared_ptr<Data>)> done);

    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;
    int64_t errorCodeOfLastLoad() const;

    std::shared_ptr<base::Dictionary> answer_;
};
