#include "app/thread/ZQCPBModel.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"

ZQCPBModel::ZQCPBModel() {
    setAddress(std::string(kPath));
    setRequestCMD(kCommand);
    setParseDataClassType(&ZQCPBListItem::staticClassInfo());
    setShowToastOnInternetNotAccessible(false);
    pbBigImageUrls_ = base::Array::create();
}

ZQCPBModel::~ZQCPBModel() = default;

std::shared_ptr<ZQCPBModel> ZQCPBModel::create() {
    return std::shared_ptr<ZQCPBModel>(new ZQCPBModel());
}

void ZQCPBModel::setPBCompletionBlock(PBCompletionBlock block) {
    pbCompletionBlock_ = std::move(block);
}

bool ZQCPBModel::hasNext() const {
    return false;
}
bool ZQCPBModel::hasPrev() const {
    return false;
}
int64_t ZQCPBModel::pbDatacount() const {
    return 0;
}
std::string ZQCPBModel::convertTimeToYYMMDDHHMMFromat(const std::string& /*seconds*/) {
    return {};
}
void ZQCPBModel::loadInner() {
}
void ZQCPBModel::handleDataCore(const std::shared_ptr<ZQCPBListItem>& /*answer*/) {
}
void ZQCPBModel::processForVisitorMode() {
}
void ZQCPBModel::reloadSignatureVO() {
}
void ZQCPBModel::caculateSignaturVO(ZQCPBCellItem& /*floor*/) {
}
double ZQCPBModel::getHeightWithRichTextVO(ZQRichTextVO& /*vo*/, bool /*isFloor*/) const {
    return 0;
}
void ZQCPBModel::cachePBListItem(const std::shared_ptr<ZQCPBListItem>& /*answer*/) {
}
void ZQCPBModel::pbReplayWithPostID(const std::string& /*postID*/) {
}
void ZQCPBModel::pbReplayGetLastPage() {
}
void ZQCPBModel::addPbAppendedImageWithItem(const ZQCPBCellItem& /*floor*/, bool /*isPre*/) {
}
void ZQCPBModel::addPBImageUrlWithImageArray(const std::vector<std::shared_ptr<base::Dictionary>>& /*images*/,
                                             bool /*isPre*/, bool /*isAppend*/) {
}
std::shared_ptr<base::Dictionary> ZQCPBModel::getRequestParamsWithPage(int64_t /*page*/, int32_t /*isBackWards*/) {
    return base::Dictionary::create();
}
void ZQCPBModel::gotoFirstPage() {
}
void ZQCPBModel::gotoPage(uint64_t /*page*/) {
}
void ZQCPBModel::mergeNextPage() {
}
void ZQCPBModel::mergePrevPage() {
}
void ZQCPBModel::gotoNextPage() {
}
void ZQCPBModel::preLoadData() {
}
void ZQCPBModel::gotoPrevPage() {
}
void ZQCPBModel::pbModelReturnAndMergData(const std::shared_ptr<ZQCPBListItem>& /*answer*/) {
}
void ZQCPBModel::pbModelInsertReturnData(const std::shared_ptr<ZQCPBListItem>& /*answer*/, bool /*isLast*/,
                                         bool /*isMerg*/) {
}
void ZQCPBModel::setStoredIDWithIsDescend(bool /*isDescend*/) {
}
void ZQCPBModel::canclePBRequest() {
}
std::string ZQCPBModel::cacheKey() const {
    return {};
}
bool ZQCPBModel::getFromCache() {
    return false;
}
void ZQCPBModel::removeCache() {
}
void ZQCPBModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& /*item*/) {
}
void ZQCPBModel::onNetError() {
}
