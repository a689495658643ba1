#include "app/items/ZQCFrsDataItem.h"

#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItemHelper.h"

#include "mxp/core/MXPExtensionString.h"
#include "platform/base/Archive.h"
#include "platform/base/StringNumbers.h"

namespace {

constexpr int64_t kThreadDroppedElementType = 6;
constexpr int64_t kThreadPictureType = 3;
constexpr int64_t kThreadVideoType = 5;
constexpr const char* kThreadClipSubType = "12";
constexpr size_t kThreadElementCapacity = 10;

int64_t threadElementType(const std::optional<std::string>& type) {
    return type ? base::integerValue(*type) : 0;
}

bool isPlayableThreadVideoUrl(const std::optional<std::string>& url) {
    return url && !url->empty() && !url->ends_with(".swf");
}

bool threadFlagSet(const std::optional<base::Number>& flag) {
    return flag && flag->boolValue();
}

ZQCFrsDataItem::ClipSwitch& threadClipSwitch() {
    static ZQCFrsDataItem::ClipSwitch canShow;
    return canShow;
}

} // namespace

void ZQCFrsDataItem::handleDataAfterParse() {
    if (pContent && !pContent->empty()) {
        auto elements = base::Array::create();
        elements->reserve(kThreadElementCapacity);
        for (const auto& value : *pContent) {
            auto abstract = value.objectAs<ZQCFrsAbstractItem>();
            if (!abstract)
                continue;
            auto content = std::make_shared<Content>();
            content->type = threadElementType(abstract->type);
            if (content->type == kThreadDroppedElementType)
                continue;
            content->text = abstract->text;
            elements->add(base::Value(content));
        }
        pContentArray = elements;
    }
    if (pMedia && !pMedia->empty()) {
        const bool clipsShown = threadClipSwitch() && threadClipSwitch()();
        auto elements = base::Array::create();
        elements->reserve(kThreadElementCapacity);
        for (const auto& value : *pMedia) {
            auto media = value.objectAs<ZQCFrsMediaItem>();
            if (!media)
                continue;
            auto content = std::make_shared<Content>();
            content->type = threadElementType(media->type);
            if (content->type == kThreadDroppedElementType)
                continue;
            content->text = MXPExtension::unescapeHTML(base::Value(media->text.value_or("")));
            if (content->type == kThreadPictureType) {
                content->src = media->big_pic;
                content->bigImageUrl = media->src_pic;
            } else if (content->type == kThreadVideoType) {
                if (clipsShown && media->subType == kThreadClipSubType) {
                    xiaoYingItem = media;
                    continue;
                }
                content->src = media->vpic;
                content->url = media->vsrc;
                if (!isPlayableThreadVideoUrl(content->url))
                    continue;
            }
            elements->add(base::Value(content));
        }
        pMediaArray = elements;
    }
    isNotFrsData = false;
}

void ZQCFrsDataItem::setCanShowXiaoYing(ClipSwitch canShow) {
    threadClipSwitch() = std::move(canShow);
}

void ZQCFrsDataItem::setUserInfoMap(std::shared_ptr<base::Dictionary> map) {
    userInfoMap = std::move(map);
    if (favorInfo)
        favorInfo->setUserInfoMap(userInfoMap);
    shareUserInfoMap(postList, userInfoMap);
    if (!uIdAuthor || uIdAuthor->empty())
        return;
    authorInfo = userInfoMap ? userInfoMap->lookup(*uIdAuthor).objectAs<ZQCUserItem>() : nullptr;
    if (!zshowIcon || zshowIcon->empty())
        zshowIcon = authorInfo ? authorInfo->zshowIcon : nullptr;
    if (userMedals && !userMedals->empty())
        userMedals = authorInfo ? authorInfo->userIconInfoArray : nullptr;
}

void ZQCFrsDataItem::shareUserInfoMap(const std::shared_ptr<base::Array>& threads,
                                      const std::shared_ptr<base::Dictionary>& map) {
    if (!threads)
        return;
    for (const auto& value : *threads)
        if (auto thread = value.objectAs<ZQCFrsDataItem>())
            thread->setUserInfoMap(map);
}

void ZQCFrsDataItem::initWithCoder(const base::KeyedUnarchiver& coder) {
    ZQCIMBaseMessageItem::initWithCoder(coder);
    if (userInfoMap)
        setUserInfoMap(userInfoMap);
}

bool ZQCFrsDataItemHelper::isTop(const ZQCFrsDataItem& thread) {
    return threadFlagSet(thread.tIsTop) || threadFlagSet(thread.tIsMemberTop);
}

int ZQCFrsDataItemHelper::topType(const ZQCFrsDataItem& thread) {
    if (threadFlagSet(thread.tIsMemberTop))
        return 2;
    return threadFlagSet(thread.tIsTop) ? 1 : 0;
}

std::string ZQCFrsDataItemHelper::iconName(int topType) {
    return topType == 2 ? "icon_top_vip" : "icon_top";
}
