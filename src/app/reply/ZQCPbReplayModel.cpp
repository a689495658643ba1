/*
 * Turns the content of one reply into form fields, posts them and keeps the answer. Each public
 * post method picks a form and goes through send(), which drops the call during a load, clears the
 * last error and hands the fields from buildForm() to the base class. The answer comes back
 * through the protected overrides, which fill the item, the error and the verification-code values
 * that the owner reads afterwards.
 */
#include "app/reply/ZQCPbReplayModel.h"

#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPbReplyItem.h"
#include "app/request/ZQCCommonParameters.h"
#include "app/services/ZQCRichMediaManager.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/mvc/MXPServerAPIError.h"

namespace {

// An empty string still counts as a value and is sent; a missing one drops the field.
void setReplyField(base::Dictionary& form, const char* key, const std::optional<std::string>& value) {
    if (value)
        form.set(key, *value);
}

bool isFilledText(const std::optional<std::string>& value) {
    return value && !value->empty();
}

} // namespace

std::shared_ptr<ZQCPbReplayModel> ZQCPbReplayModel::create() {
    return std::shared_ptr<ZQCPbReplayModel>(new ZQCPbReplayModel());
}

ZQCPbReplayModel::ZQCPbReplayModel() {
    setAddress(std::string(kPath));
    setParseDataClassType(&ZQCPbReplyItem::staticClassInfo());
}

std::shared_ptr<ZQCLocationItem> ZQCPbReplayModel::currentPlace() {
    const auto& manager = ZQCRichMediaManager::sharedInstance();
    if (!manager->isLocated())
        return nullptr;
    return manager->currentLocationItem();
}

std::shared_ptr<base::Dictionary> ZQCPbReplayModel::buildForm(Form form, const ZQCPbReplyContent& content,
                                                              int32_t replyFrom,
                                                              const std::shared_ptr<ZQCLocationItem>& place) {
    auto fields = base::Dictionary::create();
    auto& f = *fields;
    f.set("anonymous", "0");
    setReplyField(f, "floor_num", content.floorNum);
    // Pictures follow the text directly; without text neither goes.
    if (content.content)
        f.set("content", *content.content + content.picStr.value_or(""));
    setReplyField(f, "fid", content.barId);
    setReplyField(f, "tid", content.threadId);
    setReplyField(f, "kw", content.barName);
    setReplyField(f, "quote_id", content.quote);
    // A Repost form carries the repost id just as Full does; the two differ in st_type further
    // down.
    if (form != Form::Tail)
        setReplyField(f, "repostid", content.repost);
    setReplyField(f, "vcode", content.vCode);
    setReplyField(f, "vcode_md5", content.vcMd5);
    if (content.vcMd5) {
        // Signed by the request signer with the configured suffix; neither
        // the suffix nor the signed text is kept or logged.
        setReplyField(f, "vcode_sign", ZQCCommonParameters::signText(*content.vcMd5));
    }
    setReplyField(f, "floor", content.reply);
    f.set("vcode_tag", "11");
    setReplyField(f, "zqs", content.zqs);
    f.set("new_vcode", "1");
    setReplyField(f, "voice_md5", content.voiceMD5);
    setReplyField(f, "during_time", content.voiceDuration);
    if (form == Form::Tail) {
        // Fixed for a tail post, whatever content.isAddition holds.
        f.set("is_addition", "0");
        setReplyField(f, "tail_type", content.tailType);
        setReplyField(f, "tail_content", content.tailContent);
    } else {
        setReplyField(f, "is_addition", content.isAddition);
    }
    // One missing or empty value among the three drops the whole place: is_location becomes "1"
    // and sn is left out too.
    const bool withPlace = place && isFilledText(place->name) && isFilledText(place->lat) && isFilledText(place->lng);
    f.set("is_location", withPlace ? "2" : "1");
    if (withPlace) {
        setReplyField(f, "name", place->name);
        setReplyField(f, "lat", place->lat);
        setReplyField(f, "lng", place->lng);
        setReplyField(f, "sn", place->sn);
    }
    // A missing isAddition compares unequal to "1", so it adds no st_type.
    if (form == Form::Full && content.isAddition == "1")
        f.set("st_type", "conadd");
    f.set("st_param", replyFrom != 0 ? "frs" : "pb");
    return fields;
}

void ZQCPbReplayModel::postPBContentAndFloorIsAddition(const ZQCPbReplyContent& content) {
    send(Form::Full, content);
}

void ZQCPbReplayModel::postPBContentAndFloor(const ZQCPbReplyContent& content) {
    // The caller's content is const, so the override goes into a copy. With "0" there, buildForm()
    // adds no st_type.
    auto full = content;
    full.isAddition = "0";
    send(Form::Full, full);
}

void ZQCPbReplayModel::postPBContentAndFloorWithTail(const ZQCPbReplyContent& content) {
    send(Form::Tail, content);
}

void ZQCPbReplayModel::send(Form form, const ZQCPbReplyContent& content) {
    // A send while one is in flight is ignored; the first answer stands.
    if (isLoading())
        return;
    // Only the error pair is cleared here; the item and the verification-code values stay until an
    // answer or a failure replaces them.
    errorCode_.reset();
    errorMsg_.reset();
    loadInner(kPath, buildForm(form, content, replyFrom_, currentPlace()), &ZQCPbReplyItem::staticClassInfo());
}

void ZQCPbReplayModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // An item of another type gives null here.
    pbReplyItem_ = std::dynamic_pointer_cast<ZQCPbReplyItem>(item);
}

void ZQCPbReplayModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) {
    if (!data)
        return;
    errorCode_ = MXPExtension::stringAtPath(data, "error_code");
    errorMsg_ = MXPExtension::stringAtPath(data, "error_msg");
    vCodeUrl_ = MXPExtension::stringAtPath(data, "info/vcode_pic_url");
    vCodeMD5_ = MXPExtension::stringAtPath(data, "info/vcode_md5");
}

void ZQCPbReplayModel::onNetError() {
    // Dropped first, so that after a network failure the owner finds null and not the item of an
    // earlier post.
    pbReplyItem_.reset();
    const auto& api = serverApi();
    if (!api)
        return;
    const auto& failure = api->error();
    if (failure && failure->domain() == MXPServerAPIError::kDomain && failure->code() == MXPServerAPIError::kNetwork)
        return;
    // For any other failure the server may have answered, so the item is rebuilt from that answer
    // and its error can be read.
    if (const auto answer = api->parsedData().dictionary())
        pbReplyItem_ = ZQCBaseItem::initWithData<ZQCPbReplyItem>(base::Value(answer));
}
