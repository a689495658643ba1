#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/themes/ZQCEmoticonPackInfo.h"

class ZQCEmoticonScrollView;

namespace base {
class Array;
class Notification;
} // namespace base

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace ui

// The emoticon keyboard that composers show in place of the system
// keyboard: the grid of one package over a strip of package tabs (the shop,
// the built-in package, in chats the fun emoticons, the downloaded packages,
// the packages the server recommends) with a delete key, or in chats a send
// button, at its right end. What the user picks goes to the grid's delegate.
class ZQCEmoticonPanel : public ui::View {
public:
    // Who owns the panel, and so which tabs work.
    enum PanelType : uint64_t {
        kComposer = 0,
        kThreadReply = 1,
        kFloorReply = 2, // animated packages refused
        kChat = 3,       // fun emoticons, a delete key on every built-in page, a send button
        kTail = 4,       // animated packages refused
    };
    static constexpr double kPanelHeight = 216;
    static constexpr double kStripHeight = 40;
    static constexpr double kTabWidth = 53;
    static constexpr double kDeleteWidth = 55;
    // Recommended tabs take tags below this one, so no other tab shares them.
    static constexpr long kRecommendedTagBase = -2;

    // Listens for package changes; builds nothing until setupUI().
    static std::shared_ptr<ZQCEmoticonPanel> create(const ui::Rect& frame);
    ~ZQCEmoticonPanel() override;

    uint64_t emoticonPanelType() const { return emoticonPanelType_; }
    void setEmoticonPanelType(uint64_t type) { emoticonPanelType_ = type; }
    // Each a dictionary with "pid" and "recmd_url"; unset, every build of
    // the strip takes the synchronised settings' list and keeps it.
    void setRecommendEmoticonPackages(std::shared_ptr<base::Array> packages) {
        recommendEmoticonPackages_ = std::move(packages);
    }
    void setEmoticonStoreTapBlock(std::function<void()> block) { emoticonStoreTapBlock_ = std::move(block); }
    // Runs with a recommended package's id as decimal text.
    void setEmoticonDetailBlock(std::function<void(const std::string&)> block) {
        emoticonDetailBlock_ = std::move(block);
    }

    void setupUI();
    const std::shared_ptr<ZQCEmoticonScrollView>& emoticonScrollView() const { return emoticonScrollView_; }
    // Makes the send button (hiding the delete key) on first use.
    void sendButtonEnable(bool enabled);
    void showSendButton();
    void hideSendButton();

    const std::shared_ptr<ui::ScrollView>& emoticonPackages() const { return emoticonPackages_; }
    const std::shared_ptr<ui::View>& deleteView() const { return deleteView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::ImageView>& photoCountIconView() const { return photoCountIconView_; }
    const std::shared_ptr<ui::Label>& photoCountIconLabel() const { return photoCountIconLabel_; }
    const std::vector<ZQCEmoticonPackInfo>& packageArray() const { return packageArray_; }
    // The tab of a tag: 0 built-in, -1 fun, 1... downloaded, recommended
    // from kRecommendedTagBase down.
    std::shared_ptr<ui::Button> tabWithTag(long tag) const;
    std::shared_ptr<ui::Button> recommendedTabForPackage(long pid) const;

protected:
    explicit ZQCEmoticonPanel(const ui::Rect& frame);

private:
    void reloadPackages();
    void addEmojiStore(long slot);
    std::shared_ptr<ui::Button> addTab(long slot, long tag, std::shared_ptr<const ui::Image> image, double imageWidth);
    void addEmojiPackageWithIndex(long slot, size_t index, const std::optional<std::string>& packId);
    void addRecommendEmoticonPackage(long slot, long pid, const std::string& url);
    void addEmptyView();
    void emojiStoreViewHandleTap();
    void loadEmojisByPackage(ui::Button& button);
    void loadFunEmojisByPackage();
    void gotoEmoticonDetail(ui::Button& button);
    void updateSelectedStatusByIndex(long tag);
    void onPackagesUpdated(const base::Notification& notification);
    void replaceGridViews();
    void refuseAnimatedPackage() const;
    bool refusesAnimatedPackages() const;
    void onSend();

    std::function<void()> emoticonStoreTapBlock_;
    std::function<void(const std::string&)> emoticonDetailBlock_;
    std::shared_ptr<ZQCEmoticonScrollView> emoticonScrollView_;
    uint64_t emoticonPanelType_ = kComposer;
    std::shared_ptr<base::Array> recommendEmoticonPackages_;
    std::shared_ptr<ui::ScrollView> emoticonPackages_;
    std::vector<ZQCEmoticonPackInfo> packageArray_;
    std::string packageImage_;
    std::shared_ptr<ui::View> deleteView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::ImageView> photoCountIconView_;
    std::shared_ptr<ui::Label> photoCountIconLabel_;
    // Recommended tabs' tags to their package ids.
    std::map<long, long> recommendedPackageIds_;
    bool built_ = false;
};
