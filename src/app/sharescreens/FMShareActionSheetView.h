#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class Button;
}

// What the share panel tells its controller.
class FMShareActionSheetViewDelegate {
public:
    virtual ~FMShareActionSheetViewDelegate() = default;
    virtual void onShareType(int32_t shareType) = 0;
    virtual void onPaste() = 0;
    virtual void clickCancel() = 0;
    virtual void onSaveImage() {}
};

// The panel of the share sheet: a grid of share targets, the copy-link or
// save-picture button of some sources, and cancel. Which targets show and
// the panel's height depend on the source that opened it (0 the thread
// page's more menu, 1 a group card, 2 a game result, 3 the QR code page, 4
// a game page, 5 a web page, 7 the daily selection). Main thread.
class FMShareActionSheetView final : public ui::View {
public:
    static constexpr long kCopyButtonTag = 500;
    static constexpr long kCancelButtonTag = 501;
    static constexpr int32_t kCopyShareType = 8;
    // The frame height the sheet is built with, whatever the source.
    static constexpr double kBuiltHeight = 368;
    static constexpr const char* kCopyTitle = "复制贴子地址";
    static constexpr const char* kSaveTitle = "保存游戏结果到相册";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kCopiedText = "复制成功";

    static std::shared_ptr<FMShareActionSheetView> create(const ui::Rect& frame, int32_t sourceType);
    // The height the panel shows at for a source type.
    static double panelHeight(int32_t sourceType);

    int32_t shareActionSheetViewSourceType() const { return sourceType_; }
    void setShareDelegate(std::weak_ptr<FMShareActionSheetViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The target buttons shown, in grid order; each one's tag is its type.
    const std::vector<std::shared_ptr<ui::Button>>& targetButtons() const { return targetButtons_; }
    const std::shared_ptr<ui::Button>& extraButton() const { return extraButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

    // Places the panel at the bottom of the window at its height.
    void show();

private:
    FMShareActionSheetView(const ui::Rect& frame, int32_t sourceType);
    void build();
    void buildTargets(double width);
    double buildButtons(double top, double width);
    void tapTarget(int32_t shareType);
    void tapCopy();

    int32_t sourceType_;
    std::weak_ptr<FMShareActionSheetViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Button>> targetButtons_;
    std::shared_ptr<ui::Button> extraButton_;
    std::shared_ptr<ui::Button> cancelButton_;
    double captionsBottom_ = 0;
};
