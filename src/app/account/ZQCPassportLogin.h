#pragma once

#include "paqi/model/PAQILoginModel.h"

#include "platform/base/Value.h"

#include <cstddef>
#include <optional>

// How the account road reads a passport login: it becomes the stored account
// only with its uid, user name, ticket (NXUSS) and pass token all non-empty.
namespace ZQCPassportLogin {

// A shared login record is a few short texts; anything longer is refused.
inline constexpr size_t kMaxRecordBytes = 16 * 1024;

bool isComplete(const PAQILoginModel& model);
bool hasUid(const PAQILoginModel& model);
bool hasUname(const PAQILoginModel& model);
bool hasTicketAndPtoken(const PAQILoginModel& model);

// The record the account-sharing store keeps: a JSON object with the texts
// "uid", "uname", "nxuss" and "ptoken". Values of another kind read as
// missing; anything that is no JSON object reads as nothing.
std::optional<PAQILoginModel> fromRecord(const base::Data& bytes);

} // namespace ZQCPassportLogin
