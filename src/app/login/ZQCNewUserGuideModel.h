#pragma once

#include "app/items/ZQCNewUserGuideItem.h"
#include "app/request/ZQCBaseModel.h"

#include <memory>

// The interest tags of the new-user guide ("/c/s/gettaglist"). The request
// layer's error toast is off; a failed load says "请检查你的网络设置"
// itself. The last parsed answer stays until another replaces it.
class ZQCNewUserGuideModel final : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/s/gettaglist";
    static constexpr const char* kNetErrorText = "请检查你的网络设置";

    static std::shared_ptr<ZQCNewUserGuideModel> create();

    const std::shared_ptr<ZQCNewUserGuideItem>& userGuidItem() const { return userGuidItem_; }
    // "offset" 0, "limit" 10 and "user_type" 1 (new user) or 2.
    void getNewUserGuideLable(bool isNewUser);

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    void onNetError() override;

private:
    ZQCNewUserGuideModel();

    std::shared_ptr<ZQCNewUserGuideItem> userGuidItem_;
};
