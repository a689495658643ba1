#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCPostPrefixItem;
class ZQCPrefixSelectionView;
class ZQCThreadPrefixWheel;

namespace ui {
class Button;
class PickerView;
} // namespace ui

// Hears the prefix panel's choice. Held weakly.
class ZQCPrefixSelectionViewDelegate {
public:
    virtual ~ZQCPrefixSelectionViewDelegate() = default;
    virtual void prefixSelectionViewSelectedText(ZQCPrefixSelectionView& view, const std::string& text) = 0;
};

// The share page's prefix panel: a bar with "完成" over an endless wheel of
// the forum's prefixes.
class ZQCPrefixSelectionView : public ui::View {
public:
    static constexpr double kBarHeight = 38;

    static std::shared_ptr<ZQCPrefixSelectionView> create(const ui::Rect& frame);
    ~ZQCPrefixSelectionView() override;

    void setDelegate(std::weak_ptr<ZQCPrefixSelectionViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Builds the list; with fewer than two entries answers false and
    // changes nothing else, otherwise the first entry is the choice.
    bool bindData(const std::shared_ptr<ZQCPostPrefixItem>& item);
    void showInView(const std::shared_ptr<ui::View>& host);
    void hide() { setHidden(true); }
    bool isHide() const { return isHidden(); }
    // A choice exists and it is not "（无前缀）".
    bool isEffect() const;
    bool isHasData() const { return !prefixArray_.empty(); }
    // The bar's done button: the wheel's entry becomes the choice.
    void finishPickPrefix();

    const std::optional<std::string>& currentSelectText() const { return currentSelectText_; }
    int64_t currentSelectIndex() const { return currentSelectIndex_; }
    const std::vector<std::string>& prefixArray() const { return prefixArray_; }
    const std::shared_ptr<ui::PickerView>& prefixPicker() const { return prefixPicker_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }

protected:
    explicit ZQCPrefixSelectionView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void layoutUI();

    std::weak_ptr<ZQCPrefixSelectionViewDelegate> delegate_;
    std::optional<std::string> currentSelectText_;
    int64_t currentSelectIndex_ = 0;
    std::vector<std::string> prefixArray_;
    std::shared_ptr<ZQCPostPrefixItem> prefixItem_;
    std::shared_ptr<ui::PickerView> prefixPicker_;
    std::shared_ptr<ZQCThreadPrefixWheel> wheel_;
    std::shared_ptr<ui::View> prefixPickerBar_;
    std::shared_ptr<ui::Button> doneButton_;
};
