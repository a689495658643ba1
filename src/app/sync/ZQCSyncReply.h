#pragma once

#include "app/database/ConfigData.h"
#include "app/settings/SyncData.h"

#include "platform/base/Value.h"

#include <memory>
#include <string>

// Reading a settings sync reply into the synchronised record, and the
// services the reply configures on the way (video kit, CDN reporting, the
// IM reliability monitor). What the reply means for the local settings,
// the client id and the stored copy is the holder's business.
namespace ZQCSyncReply {

// The reply's error code; 0 for a reply that is to be handled.
int32_t errorCode(const std::shared_ptr<base::Dictionary>& reply);

// Fills `data` from a handled reply, key by key. Answers whether the launch
// advert needs downloading, judged against the local flags.
bool fillSyncData(const std::shared_ptr<base::Dictionary>& reply, SyncData& data, const ConfigData& local);

// Gives every field the reply left at 0 or nothing its default.
void applyDefaults(SyncData& data, const std::string& portraitPrefix);

} // namespace ZQCSyncReply
