#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;
class TabBar;

// One tab of a tab bar: title, pictures and a badge. A bar showing the item
// follows its changes.
class TabBarItem {
public:
    static std::shared_ptr<TabBarItem> create(std::string title = {}, std::shared_ptr<const Image> image = nullptr,
                                              long tag = 0);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    // Shown while the tab is selected; the plain image when there is none.
    const std::shared_ptr<const Image>& selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
    void setSelectedImage(std::shared_ptr<const Image> image);
    // Nothing hides the badge; an empty text shows an empty badge.
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    TabBarItem(const TabBarItem&) = delete;
    TabBarItem& operator=(const TabBarItem&) = delete;

protected:
    TabBarItem() = default;

private:
    friend class TabBar;

    void changed();

    std::string title_;
    std::shared_ptr<const Image> image_;
    std::shared_ptr<const Image> selectedImage_;
    std::optional<std::string> badgeValue_;
    long tag_ = 0;
    bool enabled_ = true;
    std::weak_ptr<TabBar> bar_;
};

} // namespace ui
