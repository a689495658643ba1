#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The switches and values the server hands out in the settings sync reply.
// One live record, held by the settings holder; everything but the sync
// reply handling only reads it.
class SyncData {
public:
    std::optional<std::string> client_id;
    std::optional<std::string> userBigPhotoHost;
    std::optional<std::string> userSmallPhotoHost;
    bool keepAliveWifi = false;
    bool keepAliveNonWifi = false;
};
