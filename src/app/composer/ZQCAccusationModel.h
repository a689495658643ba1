#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>

class ZQCAccusationIDL;

// Sends a post report ("c/c/post/complaintpost", command 303113) as a form
// over HTTP; the answer maps onto ZQCAccusationIDL. The screen's completion
// block decides what the outcome means.
class ZQCAccusationModel : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "c/c/post/complaintpost";
    static constexpr int64_t kCommand = 303113;

    static std::shared_ptr<ZQCAccusationModel> create();

    void load() override {}
    // The form plus "vcode_tag" "11" and the account's anti-forgery token
    // ("" without one). A report still running is replaced by this one.
    void submitReportData(const std::shared_ptr<base::Dictionary>& form);

    const std::shared_ptr<ZQCAccusationIDL>& accusationIDL() const { return accusationIDL_; }

protected:
    ZQCAccusationModel();
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCAccusationIDL> accusationIDL_;
};
