/*
 * Sends the two bubble requests and sorts their parsed answers by item type into a list page or a
 * choice. The base model does the loading; this class supplies paths, parameters and the item
 * class to parse into. tempBubbleCode_ ties a choice to its answer, while requestedCode reads the
 * code back from the request's parameters so a caller can compare the two. To replace a running
 * request, call cancelRequests before the new one.
 */
#include "app/themes/ZQCBubbleModel.h"

#include "app/items/ZQCBubbleItems.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/StringNumbers.h"

namespace {

// The phone's pixel size; a pad sends none.
void addBubbleScreenSize(base::Dictionary& params) {
    // Both keys are set on a pad as well, with the value 0; fractions are cut off.
    const auto size = Hardware::isIpad() ? ui::Size{0, 0} : Resolutions::resolutionIphoneOnly();
    params.set("scr_w", static_cast<int64_t>(size.width));
    params.set("scr_h", static_cast<int64_t>(size.height));
}

} // namespace

std::shared_ptr<base::Dictionary> ZQCBubbleModel::getRequestParamsWithPage(int64_t page) const {
    auto params = base::Dictionary::create({{"pn", std::to_string(page)}, {"rn", std::to_string(kPageSize)}});
    addBubbleScreenSize(*params);
    return params;
}

void ZQCBubbleModel::getBubbleList(int64_t page) {
    if (isLoading())
        return;
    loadInner(kListPath, getRequestParamsWithPage(page), &ZQCBubbleListItemData::staticClassInfo());
}

void ZQCBubbleModel::setBubble(const std::string& code) {
    if (isLoading())
        return;
    // Stored only after the loading check, so a dropped call cannot change the code stamped on the
    // running request's answer.
    tempBubbleCode_ = code;
    // The code's integer value: "007" asks for 7.
    auto params = base::Dictionary::create({{"bcode", std::to_string(base::integerValue(code))}});
    addBubbleScreenSize(*params);
    loadInner(kSetPath, std::move(params), &ZQCBubbleItemSetData::staticClassInfo());
}

void ZQCBubbleModel::cancelRequests() {
    // Taken out before cancel and put back after it, so the handler is kept whatever cancel does
    // to it.
    auto completion = completionBlock();
    cancel();
    setCompletionBlock(std::move(completion));
}

std::optional<std::string> ZQCBubbleModel::requestedCode() const {
    if (!params())
        return std::nullopt;
    // A list request has no "bcode" parameter, so it yields nullopt here.
    const auto code = params()->get("bcode");
    if (const auto* text = code.string())
        return *text;
    return std::nullopt;
}

void ZQCBubbleModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    if (auto page = std::dynamic_pointer_cast<ZQCBubbleListItemData>(item)) {
        if (!bubbleData_)
            bubbleData_ = std::make_shared<ZQCBubbleListItemData>();
        // The fields are copied into one lasting object, so holders of bubbleData() see the new
        // page. The list is replaced, not appended to: only the latest page is kept here.
        bubbleData_->errorCode = page->errorCode;
        bubbleData_->errMsg = page->errMsg;
        bubbleData_->bubbleInfoList = page->bubbleInfoList;
    } else if (auto chosen = std::dynamic_pointer_cast<ZQCBubbleItemSetData>(item)) {
        chosen->bubbleCode = tempBubbleCode_;
        setBubbleData_ = std::move(chosen);
    }
}
