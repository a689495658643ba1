#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One picture or video of a forum-page thread.
class ZQCFrsMediaItem : public ZQCIMBaseMessageItem {
public:
    // "3" picture, "5" video; other kinds become plain elements.
    std::optional<std::string> type;
    std::optional<std::string> small_pic;
    std::optional<std::string> big_pic;
    std::optional<std::string> water_pic;
    // Cover picture and addresses of a video.
    std::optional<std::string> vpic;
    std::optional<std::string> vsrc;
    std::optional<std::string> vhsrc;
    std::optional<std::string> src_pic;
    // A caption no reply fills; elements carry it as the empty text.
    std::optional<std::string> text;
    // "12" marks a clip made with the video kit.
    std::optional<std::string> subType;
    std::optional<std::string> width;
    std::optional<std::string> height;
    std::optional<std::string> duringTime;
    std::optional<std::string> videoSize;

    BASE_MAPPING_RULES({
        {"type", "type"},
        {"small_pic", "small_pic"},
        {"big_pic", "big_pic"},
        {"water_pic", "water_pic"},
        {"vpic", "vpic"},
        {"vsrc", "vsrc"},
        {"vhsrc", "vhsrc"},
        {"src_pic", "src_pic"},
        {"width", "width"},
        {"height", "height"},
        {"duringTime", "during_time"},
        {"videoSize", "bsize"},
        {"subType", "e_type"},
    })
    BASE_OBJECT(ZQCFrsMediaItem, ZQCIMBaseMessageItem, type, small_pic, big_pic, water_pic, vpic, vsrc, vhsrc, src_pic,
                text, subType, width, height, duringTime, videoSize)
};
