#pragma once

#include "app/reply/ZQCColorPanelDelegate.h"
#include "app/reply/ZQCEmoticonPanelDelegate.h"

#include "platform/base/Utf16.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCColorPanel;
class ZQCEmoticonPanel;
class ZQCTailItem;
class ZQCTailListIDL;
class ZQCTailModel;
namespace base {
class Notification;
} // namespace base
namespace ui {
class Button;
class Label;
class NavigationController;
class TextView;
} // namespace ui

// The dialog in which the user writes a new tail or changes one: the text
// (at most 50 characters, a known emoticon counting as one, at most ten
// emoticons), its colour from the offered ones, and OK, which adds or
// updates the tail. The opener sets navigation, tailIDL, needUpdate and
// tailItem, calls setupTailText() and setupTailFontAndTextColor(), adds the
// editor to the key window and holds it until "ZQCTailChangedNotification"
// without object says it closed.
class ZQCEditTailView : public ui::View,
                        public ui::TextViewDelegate,
                        public ZQCEmoticonPanelDelegate,
                        public ZQCColorPanelDelegate {
public:
    static constexpr int32_t kMaxCount = 50;
    static constexpr int32_t kMaxEmoticons = 10;

    static std::shared_ptr<ZQCEditTailView> create();
    // Made, set up for `tail` and shown on the key window, as the openers do.
    static std::shared_ptr<ZQCEditTailView> show(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 std::shared_ptr<ZQCTailListIDL> tailIDL, bool needUpdate,
                                                 std::shared_ptr<ZQCTailItem> tail);
    static bool isShownOnKeyWindow();
    ~ZQCEditTailView() override;

    // Back on the key window with the keyboard, when another page covered it.
    void showAgain();

    bool needUpdate() const { return needUpdate_; }
    void setNeedUpdate(bool update) { needUpdate_ = update; }
    const std::shared_ptr<ZQCTailItem>& tailItem() const { return tailItem_; }
    void setTailItem(std::shared_ptr<ZQCTailItem> tail) { tailItem_ = std::move(tail); }
    const std::shared_ptr<ZQCTailListIDL>& tailIDL() const { return tailIDL_; }
    void setTailIDL(std::shared_ptr<ZQCTailListIDL> list) { tailIDL_ = std::move(list); }
    void setNavigation(const std::shared_ptr<ui::NavigationController>& navigation) { navigation_ = navigation; }

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::View>& tailView() const { return tailView_; }
    const std::shared_ptr<ui::Label>& limitLabel() const { return limitLabel_; }
    const std::shared_ptr<ui::View>& toolbar() const { return toolbar_; }
    const std::shared_ptr<ui::Button>& emojiButton() const { return emojiButton_; }
    const std::shared_ptr<ui::Button>& textColorButton() const { return textColorButton_; }
    const std::shared_ptr<ZQCEmoticonPanel>& emojiPanel() const { return emojiPanel_; }
    const std::shared_ptr<ZQCColorPanel>& colorPanel() const { return colorPanel_; }
    int32_t selectedTextColorIndex() const { return selectedTextColorIndex_; }
    const std::optional<std::string>& selectedFontName() const { return selectedFontName_; }
    const std::optional<std::string>& selectedTextColor() const { return selectedTextColor_; }
    const std::shared_ptr<ZQCTailModel>& tailModel() const { return tailModel_; }

    void setupTailText();
    void setupTailFontAndTextColor();

    // Buttons.
    void dismiss();
    void addOrUpdateTail();
    void selectEmoji();
    void selectedColorPanel();
    bool removeEmojiPanel();

    // The counted length: a markup the emoticon table knows counts as one,
    // anything else in UTF-16 units. Refreshes the counter.
    int32_t checkTailLimit(const std::string& text);
    // Inserts an emoticon's markup at the caret.
    void insertContentWithString(const std::string& markup);

    // ZQCEmoticonPanelDelegate
    void selectEmoticonWithSymbol(const std::string& symbol) override;
    void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) override;
    void deleteEmoticon() override;
    // ZQCColorPanelDelegate
    void changeTextColor(const std::string& color) override;
    std::string getSelectedColor() override { return selectedTextColor_.value_or(""); }
    // ui::TextViewDelegate
    bool shouldChangeText(ui::TextView& view, base::Utf16Range range, const std::string& replacement) override;

protected:
    ZQCEditTailView();

private:
    void setupSubViews();
    void setupToolbar();
    void setupModel();
    void observe();
    void onRequestSuccess();
    void onRequestFail();
    void textViewEditChanged();
    void deleteLastChar();
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide();
    void becomeActive();
    void keyboardBecomeFirstResponder();
    void moveToolbarAbovePanel();
    void setText(const std::string& text, size_t caret);

    bool needUpdate_ = false;
    std::shared_ptr<ZQCTailItem> tailItem_;
    std::shared_ptr<ZQCTailListIDL> tailIDL_;
    std::weak_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::View> tailView_;
    std::shared_ptr<ui::Label> limitLabel_;
    std::shared_ptr<ui::View> toolbar_;
    std::shared_ptr<ui::Button> emojiButton_;
    std::shared_ptr<ui::Button> textColorButton_;
    base::Utf16Range contCurrRange_;
    base::Utf16Range currentRange_;
    std::shared_ptr<ZQCEmoticonPanel> emojiPanel_;
    int32_t selectedTextColorIndex_ = 0;
    std::optional<std::string> selectedFontName_;
    std::optional<std::string> selectedTextColor_;
    std::shared_ptr<ZQCTailModel> tailModel_;
    std::shared_ptr<ZQCColorPanel> colorPanel_;
};
