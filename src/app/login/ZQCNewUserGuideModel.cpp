/*
 * Requests the first ten interest tags through the base model's loader and keeps the answer for
 * the guide's screens to read.
 */
#include "app/login/ZQCNewUserGuideModel.h"

#include "app/widgets/ZQCProgressHUD.h"

std::shared_ptr<ZQCNewUserGuideModel> ZQCNewUserGuideModel::create() {
    return std::shared_ptr<ZQCNewUserGuideModel>(new ZQCNewUserGuideModel());
}

ZQCNewUserGuideModel::ZQCNewUserGuideModel() {
    setShowToastOnError(false);
    setParseDataClassType(&ZQCNewUserGuideItem::staticClassInfo());
}

void ZQCNewUserGuideModel::getNewUserGuideLable(bool isNewUser) {
    // All values go out as strings, the numbers too.
    auto params = base::Dictionary::create({{"offset", "0"}, {"limit", "10"}, {"user_type", isNewUser ? "1" : "2"}});
    loadInner(kPath, std::move(params), &ZQCNewUserGuideItem::staticClassInfo());
}

void ZQCNewUserGuideModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // An item of another type fails the cast and leaves the previously stored answer in place.
    if (auto guide = std::dynamic_pointer_cast<ZQCNewUserGuideItem>(item))
        userGuidItem_ = std::move(guide);
}

void ZQCNewUserGuideModel::onNetError() {
    ZQCProgressHUD::showErrorWithStatus(kNetErrorText);
}
