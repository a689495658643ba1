#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <optional>
#include <string>

// A login as the passport hands it over: user id, user name, session ticket
// (NXUSS) and pass token. A model is complete when all four are non-empty.
struct PAQILoginModel {
    // A shared login record is a few short texts; anything longer is refused.
    static constexpr size_t kMaxRecordBytes = 16 * 1024;

    std::optional<std::string> uid;
    std::optional<std::string> uname;
    std::optional<std::string> nxuss;
    std::optional<std::string> ptoken;

    bool isComplete() const;
    bool hasUid() const { return uid && !uid->empty(); }
    bool hasUname() const { return uname && !uname->empty(); }
    bool hasTicketAndPtoken() const { return nxuss && !nxuss->empty() && ptoken && !ptoken->empty(); }

    // The record the account-sharing store keeps: a JSON object with the
    // texts "uid", "uname", "nxuss" and "ptoken". Values of another kind read
    // as missing; anything that is no JSON object reads as nothing.
    static std::optional<PAQILoginModel> fromRecord(const base::Data& bytes);
};
