#pragma once

#include <memory>

namespace ui {
class Image;
}

// Saves pictures to the device's photo album, telling the user when asked.
class ZQCImageSaveManager {
public:
    static constexpr const char* kSavedText = "图片已经保存";
    static constexpr const char* kFailedText = "保存失败,请到“设置”->“隐私”->“照片”,打开照片功能即可";

    static ZQCImageSaveManager& sharedInstance();
    // False when the album did not take the picture.
    bool saveImage(const std::shared_ptr<const ui::Image>& image, bool showToast);
};
