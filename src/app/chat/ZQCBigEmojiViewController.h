#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/widgets/ZQCImageView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPMessageManager;
class ZQNetImageView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One big emoticon on its own page ("表情播放") with a bottom bar naming its
// pack and "详情", which opens the pack's page. An address is loaded from the
// network (an installed pack's file first); any other text is a local
// animated file, read only when it is a file the pack's map lists.
class ZQCBigEmojiViewController final : public ZQCSlideBackViewController, public ZQCImageViewDelegate {
public:
    static constexpr int64_t kOpenCommand = 3000041;
    static constexpr const char* kTitle = "表情播放";
    static constexpr const char* kFailureFormat = "下载大表情:%s失败";
    static constexpr double kSide = 120;

    // The open command 3000041.
    static void registerTasks(MXPMessageManager& bus);
    static std::shared_ptr<ZQCBigEmojiViewController> create();
    ~ZQCBigEmojiViewController() override;

    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const std::optional<std::string>& icon() const { return icon_; }
    void setIcon(std::optional<std::string> icon) { icon_ = std::move(icon); }
    const std::optional<std::string>& packName() const { return packName_; }
    void setPackName(std::optional<std::string> name) { packName_ = std::move(name); }
    const std::optional<std::string>& pid() const { return pid_; }
    void setPid(std::optional<std::string> pid) { pid_ = std::move(pid); }
    // 0 a thread's floor, 1 a private chat, 2 a group chat, 3 an official
    // forum's chat.
    int64_t bigEmojiSource() const { return bigEmojiSource_; }
    void setBigEmojiSource(int64_t source) { bigEmojiSource_ = source; }

    const std::shared_ptr<ZQNetImageView>& bigEmojiDisPlayImageView() const { return bigEmojiDisPlayImageView_; }
    // The animated view of a local file, when one shows.
    const std::shared_ptr<ui::View>& localEmojiView() const { return localEmojiView_; }
    const std::shared_ptr<ui::Button>& detailButton() const { return detailButton_; }
    const std::shared_ptr<ui::Label>& packNameLabel() const { return packNameLabel_; }

    // The statistic "详情" logs for a source; nothing for other sources.
    static std::optional<std::string> detailStatistic(int64_t source);
    // Whether `path` is a file of the installed pack `pid`'s list.
    static bool isListedPackFile(const std::optional<std::string>& pid, const std::string& path);

    void viewDidLoad() override;
    void buttonClick();
    void imageDownLoadError(const std::optional<base::Error>& error) override;

private:
    ZQCBigEmojiViewController() = default;

    std::optional<std::string> path_;
    std::optional<std::string> icon_;
    std::optional<std::string> packName_;
    std::optional<std::string> pid_;
    int64_t bigEmojiSource_ = 0;
    std::shared_ptr<ZQNetImageView> bigEmojiDisPlayImageView_;
    std::shared_ptr<ui::View> localEmojiView_;
    std::shared_ptr<ui::Button> detailButton_;
    std::shared_ptr<ui::Label> packNameLabel_;
};
