#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the game centre, the game detail page and the user's game list read a
// game record.
class ZQCGameRules {
public:
    enum class Action { None, Start, Download, StartWebGame };
    // An application game (1) starts when the system can open its schema
    // address and is downloaded otherwise; a web game (2) starts in the
    // games' web view; any other type has no action.
    static Action action(int64_t gameType, bool canOpenSchemaUrl);
    // The detail page's download stays disabled for an App Store address
    // of "0" or one the system cannot open.
    static bool canDownloadOnDetailPage(std::string_view appleId, bool canOpenAppleId);
    // mark 1: coming soon (no button, no player count, no detail page).
    static bool isComingSoon(int64_t mark);
    // mark 2: new until the user first acts on the entry.
    static bool isNew(int64_t mark);
    // The detail page's package size "<bundle_id>M", for games that are not
    // web games and a size that is not empty, "0" or negative.
    static std::optional<std::string> detailPackageSize(int64_t gameType, std::string_view bundleId);
    // The user's game list's size, with one decimal ("12.5M").
    static std::string listPackageSize(std::string_view bundleId);
};
