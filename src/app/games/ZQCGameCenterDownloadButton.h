#pragma once

#include "platform/ui/controls/Button.h"

#include <cstdint>
#include <memory>

// The start or download button of a game row: type 1 "开始" for a game that
// can start (installed, or played on the web), type 0 "下载" for one to
// fetch first. Any other type is kept without a change of look.
class ZQCGameCenterDownloadButton final : public ui::Button {
public:
    static constexpr int64_t kDownloadType = 0;
    static constexpr int64_t kStartType = 1;

    static std::shared_ptr<ZQCGameCenterDownloadButton> create(const ui::Rect& frame);

    int64_t downloadButtonType() const { return downloadButtonType_; }
    void setDownloadButtonType(int64_t type);

private:
    explicit ZQCGameCenterDownloadButton(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}

    int64_t downloadButtonType_ = -1;
};
