#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

// Turns picture addresses into picture ids of a forum
// ("/c/c/img/transferUrl2Pid"), as when a recorded clip's cover goes into a
// post.
class ZQCPictureModel : public ZQCBaseModel {
public:
    static std::shared_ptr<ZQCPictureModel> create();

    // The pictures of the last reply (ZQCPictureItem: url, pid).
    std::shared_ptr<base::Array> pictures;

    // Addresses in order, joined by "&"; nothing for a missing, empty or
    // non-list value or a missing or empty forum name.
    void transferPicturesToPid(const base::Value& urls, const std::optional<std::string>& forumName);

protected:
    ZQCPictureModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
};
