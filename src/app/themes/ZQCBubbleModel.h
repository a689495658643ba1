#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

class ZQCBubbleItemSetData;
class ZQCBubbleListItemData;

// The bubble list's requests: a page of the offered bubbles
// ("/c/e/bu/getbubblelist", 50 a page) and a choice ("/c/e/bu/setbubble").
// One request at a time: a load asked for while one runs is dropped. Main
// thread.
class ZQCBubbleModel final : public ZQCBaseModel {
public:
    static constexpr const char* kListPath = "/c/e/bu/getbubblelist";
    static constexpr const char* kSetPath = "/c/e/bu/setbubble";
    static constexpr int64_t kPageSize = 50;

    static std::shared_ptr<ZQCBubbleModel> create() { return std::make_shared<ZQCBubbleModel>(); }

    void getBubbleList(int64_t page);
    std::shared_ptr<base::Dictionary> getRequestParamsWithPage(int64_t page) const;
    void setBubble(const std::string& code);
    // Cancels the request in flight; the completion stays for the next one.
    void cancelRequests();

    bool answersChoice() const { return address() == kSetPath; }
    // The code the answering choice request asked for.
    std::optional<std::string> requestedCode() const;

    const std::shared_ptr<ZQCBubbleListItemData>& bubbleData() const { return bubbleData_; }
    const std::shared_ptr<ZQCBubbleItemSetData>& setBubbleData() const { return setBubbleData_; }
    const std::optional<std::string>& tempBubbleCode() const { return tempBubbleCode_; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCBubbleListItemData> bubbleData_;
    std::shared_ptr<ZQCBubbleItemSetData> setBubbleData_;
    std::optional<std::string> tempBubbleCode_;
};
