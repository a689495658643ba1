/*
 * Posts a report form through the base model and keeps the parsed answer, which is cleared at each
 * submit so an old outcome is not read as the new one.
 */
#include "app/composer/ZQCAccusationModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCAccusationIDL.h"

std::shared_ptr<ZQCAccusationModel> ZQCAccusationModel::create() {
    return std::shared_ptr<ZQCAccusationModel>(new ZQCAccusationModel());
}

ZQCAccusationModel::ZQCAccusationModel() {
    setAddress(std::string(kPath));
    setRequestCMD(kCommand);
    setParseDataClassType(&ZQCAccusationIDL::staticClassInfo());
}

void ZQCAccusationModel::submitReportData(const std::shared_ptr<base::Dictionary>& form) {
    // Copied so the caller's form stays unchanged; a null form still sends the two entries added
    // here.
    auto params = form ? form->copy() : base::Dictionary::create();
    params->set("vcode_tag", "11");
    params->set("zqs", ZQCAccountSettings::sharedSettings()->getUserZQS().value_or(""));
    setParams(std::move(params));
    accusationIDL_.reset();
    // The call object cancels a report still on the wire.
    loadInnerWithShotConnection();
}

void ZQCAccusationModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // An item of another type leaves the answer null.
    accusationIDL_ = std::dynamic_pointer_cast<ZQCAccusationIDL>(item);
}
