#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <string>

// Tickets, tokens and passwords of the application at rest: each group of
// secrets is one keychain item (files of mode 0600 in a 0700 folder), never a
// user default or a database row.
namespace ZQCSecretStore {

// The secrets kept under `account`; empty when none are stored.
std::shared_ptr<base::Dictionary> load(const std::string& account);
// Replaces what `account` holds; text values only. An empty dictionary
// removes the item.
void save(const std::string& account, const base::Dictionary& secrets);
void remove(const std::string& account);

} // namespace ZQCSecretStore
