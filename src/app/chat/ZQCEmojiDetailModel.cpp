/*
 * Loads one pack's detail: a new request clears the previous item before it starts, so item()
 * stays null until an answer of the right type is parsed.
 */
#include "app/chat/ZQCEmojiDetailModel.h"

#include "app/items/ZQCEmojiDetailItem.h"
#include "app/widgets/ZQCProgressHUD.h"

void ZQCEmojiDetailModel::requestEmojiData(std::shared_ptr<base::Dictionary> params) {
    ZQCProgressHUD::show();
    item_.reset();
    loadInner(kPath, params ? std::move(params) : base::Dictionary::create(), &ZQCEmojiDetailItem::staticClassInfo());
}

void ZQCEmojiDetailModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    item_ = std::dynamic_pointer_cast<ZQCEmojiDetailItem>(item);
}
