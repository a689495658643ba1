#pragma once

#include "app/request/ZQCBaseModel.h"

#include <functional>
#include <memory>

// Fetches the statistics switches ("/c/s/logsync", no parameters of its
// own) for the statistics log service.
class ZQCNewStatisticSwitchModel final : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "c/s/logsync";

    // Gives the statistics log service a source that fetches with a model
    // of its own each time, against the server the settings name then.
    static void install();

    // `done` hears the reply, or nothing when the fetch failed.
    void requestFromServer(std::function<void(std::shared_ptr<base::Dictionary> reply)> done);

private:
    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;

    std::shared_ptr<base::Dictionary> reply_;
};
