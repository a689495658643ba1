#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>

class ZQCEmojiDetailItem;

// An emoticon pack's detail ("/c/e/faces/getfacelist", "pid"), shown with
// the HUD's spinner while it loads.
class ZQCEmojiDetailModel final : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/e/faces/getfacelist";

    static std::shared_ptr<ZQCEmojiDetailModel> create() { return std::make_shared<ZQCEmojiDetailModel>(); }

    void requestEmojiData(std::shared_ptr<base::Dictionary> params);
    const std::shared_ptr<ZQCEmojiDetailItem>& item() const { return item_; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCEmojiDetailItem> item_;
};
