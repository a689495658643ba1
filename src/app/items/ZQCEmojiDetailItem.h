#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// An emoticon pack's detail ("/c/e/faces/getfacelist"): its pictures in pack
// order, its texts and whether it can be downloaded now. The pictures'
// addresses and the flags come as the service sends them; readers check
// them before use.
class ZQCEmojiDetailItem : public ZQCBaseItem {
public:
    // Addresses of the still and of the animated picture of each emoticon.
    std::shared_ptr<base::Array> face_list;
    std::shared_ptr<base::Array> dynamicFaceList;
    std::optional<std::string> tagUrl;
    std::shared_ptr<base::Array> facesNameList;
    std::optional<std::string> pdesc;
    std::optional<std::string> size_height;
    std::optional<std::string> size_width;
    std::optional<std::string> pack_url;
    // A true flag as text: the pack may be downloaded now.
    std::optional<std::string> can_download;
    // 1 offered, 2 withdrawn, anything else not yet offered.
    std::optional<std::string> buy_status;
    std::optional<std::string> price;
    std::optional<std::string> icon_url;
    std::optional<std::string> recmd_url;
    std::optional<std::string> cover_url;
    std::optional<std::string> banner_url;
    std::optional<std::string> pname;
    std::optional<std::string> pid;

    BASE_MAPPING_RULES({
        {"face_list", "faces_list/face_list"},
        {"dynamicFaceList", "faces_list/face_dynamic_list"},
        {"tagUrl", "faces_list/tag_url"},
        {"facesNameList", "face_name_list"},
        {"pdesc", "faces_list/pdesc"},
        {"size_height", "faces_list/size_height"},
        {"size_width", "faces_list/size_width"},
        {"pack_url", "faces_list/pack_url"},
        {"can_download", "faces_list/can_download"},
        {"buy_status", "faces_list/buy_status"},
        {"price", "faces_list/price"},
        {"icon_url", "faces_list/icon_url"},
        {"recmd_url", "faces_list/recmd_url"},
        {"cover_url", "faces_list/cover_url"},
        {"banner_url", "faces_list/banner_url"},
        {"pname", "faces_list/pname"},
        {"pid", "faces_list/pid"},
    })
    BASE_OBJECT(ZQCEmojiDetailItem, ZQCBaseItem, face_list, dynamicFaceList, tagUrl, facesNameList, pdesc, size_height,
                size_width, pack_url, can_download, buy_status, price, icon_url, recmd_url, cover_url, banner_url,
                pname, pid)
};
