#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The share data of the last game page that spoke over the script bridge,
// one for the process: each bridge message replaces it and the destruction
// of any web page screen clears it. The share kit reports successful
// outside shares here for the statistics. Main thread only.
class ZQCH5GameModel : public MXPSingleton<ZQCH5GameModel> {
public:
    // The bridge message: "zqjsbridge://message#<percent-encoded JSON object>".
    static constexpr const char* kBridgeMessageHost = "message";

    const std::shared_ptr<base::Dictionary>& h5GameShareData() const { return h5GameShareData_; }
    // Null stores an empty dictionary.
    void setH5GameShareData(std::shared_ptr<base::Dictionary> data);
    void clearData();
    // A share data key as text (numbers as their integer text).
    std::optional<std::string> stringOf(std::string_view key) const;

    // The share data object a bridge address carries: its fragment decoded and
    // read as JSON. An empty dictionary when the fragment is missing, does not
    // decode or parse, or is not a JSON object.
    static std::shared_ptr<base::Dictionary> shareDataOfBridgeMessage(std::string_view address);

    void statWeiXinFriendShareOk() const;
    void statWeiXinShareOk() const;
    void statSinaBlogShareOk() const;
    void statTencetBlogShareOk() const;
    void statRenRenShareOk() const;

    void resetForTesting() { clearData(); }

private:
    friend class MXPSingleton<ZQCH5GameModel>;
    ZQCH5GameModel();

    // Logs `key` only for a game of a positive id and a positive share type.
    void logShareOk(const std::string& key) const;

    std::shared_ptr<base::Dictionary> h5GameShareData_;
};
