#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SyncData;

// What the common parameters of a forum-API request are made from: the
// settings, the device, the network and the account as they are when the
// request is built.
struct ZQCRequestFacts {
    std::optional<std::string> clientId;
    std::optional<std::string> osVersion;
    // Device family ("iPad") and readable model.
    std::optional<std::string> brand;
    std::optional<std::string> brandType;
    std::optional<std::string> channelId;
    // The "net_type" value; nothing without a network.
    std::optional<std::string> netType;
    std::optional<std::string> macAddress;
    std::optional<std::string> uniqueId;
    std::optional<std::string> defaultGuid;
    // The logged-in account's session ticket.
    std::optional<std::string> loginTicket;
    bool keepAlive = false;
    bool smallFlow = false;
    // Milliseconds since 1970-01-01 UTC.
    double unixMillis = 0;

    // Read from the services that own each fact.
    static ZQCRequestFacts gather();
    // The synchronised keep-alive switch of the network status (1 Wi-Fi,
    // 2 mobile); off without a network.
    static bool keepAliveFor(int32_t netStatus, const SyncData* syncData);
};
