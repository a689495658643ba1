#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>

// How one picture load is made and kept. The defaults are those of a load
// without options: memory and disk, no resize, decoded for drawing.
struct ZQCWebImageLoadOptions {
    enum Cache : int64_t { kCacheNone = 0, kCacheMemoryAndDisk = 2, kCacheMemoryOnly = 8 };
    enum Resize : int64_t { kResizeNone = 0, kResizeKeep = 1, kResizeScale = 2, kResizeAndEncode = 4 };
    enum Decode : int64_t { kDecodeNone = 0, kDecodeKeep = 1, kDecodeToBitmapBytes = 2, kDecodeForDrawing = 4 };

    static constexpr const char* kUserInfoKey = "kZQCWebImageUserInfo";
    static constexpr const char* kCacheOptionsKey = "kZQCWebImageCacheOptions";
    static constexpr const char* kResizeOptionKey = "kZQCWebImageResizeOption";
    static constexpr const char* kResizeSizeKey = "kZQCWebImageResizeSize";
    static constexpr const char* kDecodeOptionKey = "kZQCWebImageDecodeOption";
    static constexpr const char* kProgressOptionKey = "kZQCWebImageProgressOption";
    static constexpr const char* kRunloopModeOptionKey = "kZQCWebImageDownloadRunloopModeOption";
    // A stretch request inside the user info: four numbers (top, left,
    // bottom, right) and the width in points they were given for.
    static constexpr const char* kStretchInsetsKey = "UIEdgeInsets";
    static constexpr const char* kStretchStandardWidthKey = "imgStandardWidth";

    base::Value userInfo;
    int64_t cache = kCacheMemoryAndDisk;
    int64_t resize = kResizeKeep;
    std::optional<ui::Size> resizeSize;
    int64_t decode = kDecodeForDrawing;
    bool progressive = false;
    bool lowPriority = false;
    // False for a load without options: its defaults do not replace the
    // options another caller of the address gave.
    bool given = true;

    // The options of a dictionary: without one, the defaults; with one, each
    // of cache, resize and decode that it lacks is 0 (so a dictionary
    // without a cache option keeps nothing). The size is "{w, h}" text.
    static ZQCWebImageLoadOptions fromDictionary(const std::shared_ptr<base::Dictionary>& options);
    // The options dictionary of a stretched load: the insets and the width
    // they were given for, as the stretch request of the user info.
    static std::shared_ptr<base::Dictionary> stretchOptions(const ui::EdgeInsets& insets, int32_t standardWidth);
};
