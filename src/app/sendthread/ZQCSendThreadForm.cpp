/*
 * Turns the composer's content and an optional place into the flat dictionary posted for a new
 * thread. Missing basic values go out as empty strings, while the keys for the hug text, the place
 * and st_type appear only when they apply.
 */
#include "app/sendthread/ZQCSendThreadForm.h"

#include "app/items/ZQCLocationItem.h"

namespace ZQCSendThreadForm {

namespace {

bool isFilledField(const std::optional<std::string>& value) {
    return value && !value->empty();
}

} // namespace

std::shared_ptr<base::Dictionary> build(const ZQCSendThreadContent& content,
                                        const std::shared_ptr<ZQCLocationItem>& place) {
    auto form = base::Dictionary::create();
    auto& f = *form;
    f.set("anonymous", "0");
    f.set("title", content.title);
    f.set("content", content.content);
    f.set("fid", content.fid.value_or(""));
    f.set("kw", content.forumName.value_or(""));
    f.set("zqs", content.zqs.value_or(""));
    f.set("vcode_tag", "11");
    f.set("new_vcode", "1");
    f.set("voice_md5", content.voiceMD5.value_or(""));
    f.set("during_time", content.voiceDuration.value_or(""));
    // Tested as given, without trimming, so a title of blanks still counts as a title here.
    const bool noTitle = content.title.empty();
    f.set("is_ntitle", noTitle ? "1" : "0");
    if (isFilledField(content.hugText)) {
        f.set("tail_type", "1");
        f.set("tail_content", *content.hugText);
    }
    const bool withPlace =
        place && isFilledField(place->name) && isFilledField(place->lat) && isFilledField(place->lng);
    // A place lacking its name, latitude or longitude is dropped whole: "1" is sent and none of
    // its fields follow.
    f.set("is_location", withPlace ? "2" : "1");
    if (withPlace) {
        f.set("name", *place->name);
        f.set("lat", *place->lat);
        f.set("lng", *place->lng);
        if (place->sn)
            f.set("sn", *place->sn);
    }
    if (noTitle)
        f.set("st_type", "notitle");
    return form;
}

} // namespace ZQCSendThreadForm
