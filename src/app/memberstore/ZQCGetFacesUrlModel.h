#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

class ZQCEmoticonUrlItem;

// Asks the address of an emoticon pack's archive ("c/e/faces/dpack") with
// "pid" and the phone's resolution ("scr_w", "scr_h"; 0 and 0 on a pad).
class ZQCGetFacesUrlModel final : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "c/e/faces/dpack";

    static std::shared_ptr<ZQCGetFacesUrlModel> create() { return std::make_shared<ZQCGetFacesUrlModel>(); }

    void loadFacesUrlData(const std::optional<std::string>& packId);
    const std::shared_ptr<ZQCEmoticonUrlItem>& facesUrlItem() const { return facesUrlItem_; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCEmoticonUrlItem> facesUrlItem_;
};
