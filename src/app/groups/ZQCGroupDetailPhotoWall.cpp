/*
 * Lays out a group's photos in rows of four, with an add tile after the last one for managers, and
 * animates adding, removing and reordering. showPhotos builds the wall; changePhoto and
 * updateGroupTitleImage then alter it in place. Tags identify the tiles and give their positions,
 * while rects_ holds the frames they move between, so both must change together. Taps go to a
 * weakly held delegate, and height changes during editing are sent out as a notification.
 */
#include "app/groups/ZQCGroupDetailPhotoWall.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/Resizing.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kWallTileSide = 74;
constexpr double kWallPitch = 79;
constexpr double kWallFirstRowTop = 10;
constexpr double kWallSecondRowTop = 89;
constexpr uint64_t kWallPictureType = 8;
constexpr const char* kWallHintWithPhotos = "长按可编辑图片";
constexpr const char* kWallHintWithout = "点击+号添加照片";

double wallWindowWidth() {
    return static_cast<double>(getZQCWindowWidth());
}

} // namespace

std::shared_ptr<ZQCGroupDetailPhotoWall> ZQCGroupDetailPhotoWall::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCGroupDetailPhotoWall>(new ZQCGroupDetailPhotoWall(frame));
}

ZQCGroupDetailPhotoWall::ZQCGroupDetailPhotoWall(const ui::Rect& frame) : ui::View(frame) {
    // On a window 320 wide this gives 5, so the four columns start at 5, 84, 163 and 242.
    startX_ = (wallWindowWidth() - 310) / 2;
    setClipsToBounds(true);
}

// Index 5, for example, is the second column of the second row: startX_ + 79, 89. Indexes from 4
// on share the second row's top.
ui::Rect ZQCGroupDetailPhotoWall::slotFrame(long index) const {
    return {startX_ + kWallPitch * static_cast<double>(index % 4), index < 4 ? kWallFirstRowTop : kWallSecondRowTop,
            kWallTileSide, kWallTileSide};
}

void ZQCGroupDetailPhotoWall::showPhotos(const std::vector<std::string>& photos, bool isManager) {
    photos_.insert(photos_.end(), photos.begin(), photos.end());
    // Removes the tiles, the add tile and the hint of an earlier layout by their tags; views with
    // lower tags stay. The loop runs over a copy because removal changes the list.
    for (const auto& view : std::vector(subviews())) {
        if (view->tag() > 99)
            view->removeFromSuperview();
    }
    // A manager with three photos gets four slots, the last being the add tile. Once the photos
    // fill the maximum, no slot is left for it, which changePhoto has to allow for.
    const size_t slots = std::min(photos.size() + (isManager ? 1 : 0), kMaxSlots);
    for (size_t i = 0; i < slots; ++i) {
        if (i == 4)
            startY_ += kWallPitch;
        makeSlot(static_cast<long>(i), slotFrame(static_cast<long>(i)), i < photos_.size());
    }
    cellHeight_ = slots > 4 ? 188 : 107;
    if (!isManager)
        return;
    // Placed from the height before the extra 20 is added: at 103 with one row, leaving a height
    // of 127, and at 184 with two, leaving 208.
    auto hint = ui::Label::create({0, cellHeight_ - 4, wallWindowWidth(), 14});
    hint->setBackgroundColor(ui::Color::clear());
    hint->setTextColor(ZQCResColor::contColorForKey("D"));
    hint->setTextAlignment(ui::TextAlignment::Center);
    hint->setFont(ui::Font::boldSystemFont(12));
    hint->setTag(kHintTag);
    hint->setText(photos.empty() ? kWallHintWithout : kWallHintWithPhotos);
    addSubview(hint);
    cellHeight_ += 20;
}

void ZQCGroupDetailPhotoWall::makeSlot(long index, const ui::Rect& frame, bool isTile) {
    if (isTile) {
        auto tile = ZQCImageView::create(frame, kWallPictureType);
        tile->setTag(kTileTagBase + index);
        tile->setBackgroundColor(ui::Color::clear());
        // The picture may arrive after the tile has gone, so the callback holds it weakly and does
        // nothing in that case.
        std::weak_ptr<ZQCImageView> weakTile = tile;
        tile->setImageWithURL(photos_[static_cast<size_t>(index)], nullptr,
                              [weakTile](std::shared_ptr<const ui::Image> image, bool, ZQCImageData::Bytes, bool) {
                                  auto shown = weakTile.lock();
                                  if (shown && image)
                                      shown->setImage(Resizing::scaleAndCropToSize(image, {150, 150}));
                              });
        addTileGestures(tile);
        addSubview(tile);
    } else {
        auto add = ui::Button::create(ui::ButtonType::Custom, frame);
        add->setBackgroundImage(MXPExtension::safeResizableImageWithCapInsets(
            ZQCSkinImage::imageForKey("group_information_add_n"), {5, 5, 5, 5}));
        add->setBackgroundImage(MXPExtension::safeResizableImageWithCapInsets(
                                    ZQCSkinImage::imageForKey("group_information_add_s"), {5, 5, 5, 5}),
                                ui::ControlState::Highlighted);
        add->setTag(kAddTileTag);
        // The wall holds the button and the button holds this handler, so a strong pointer here
        // would keep the wall alive for good. sharedView() also needs the wall to be owned
        // already, hence create().
        std::weak_ptr<ZQCGroupDetailPhotoWall> weak = std::static_pointer_cast<ZQCGroupDetailPhotoWall>(sharedView());
        add->addTarget(
            [weak](ui::Control& sender, const ui::Event&) {
                auto wall = weak.lock();
                if (!wall)
                    return;
                if (auto delegate = wall->delegate_.lock())
                    delegate->photoWallAddPhoto(*wall, sender.tag());
            },
            ui::ControlEvent::TouchUpInside);
        addSubview(add);
    }
    addRect(frame);
}

// A frame already listed is not added again, so laying out the same slots twice does not lengthen
// the list.
void ZQCGroupDetailPhotoWall::addRect(const ui::Rect& frame) {
    if (std::find(rects_.begin(), rects_.end(), frame) == rects_.end())
        rects_.push_back(frame);
}

void ZQCGroupDetailPhotoWall::addTileGestures(const std::shared_ptr<ui::View>& tile) {
    tile->setUserInteractionEnabled(true);
    std::weak_ptr<ZQCGroupDetailPhotoWall> weak = std::static_pointer_cast<ZQCGroupDetailPhotoWall>(sharedView());
    std::weak_ptr<ui::View> weakTile = tile;
    tile->addGestureRecognizer(ui::TapGestureRecognizer::create([weak, weakTile](ui::TapGestureRecognizer&) {
        auto wall = weak.lock();
        auto shown = weakTile.lock();
        if (!wall || !shown)
            return;
        // The position is read from the tag at the moment of the tap, because removing or
        // reordering photos renumbers the tiles.
        if (auto delegate = wall->delegate_.lock())
            delegate->photoWallOnPhotoView(*wall, shown->tag() - kTileTagBase, shown);
    }));
    tile->addGestureRecognizer(
        ui::LongPressGestureRecognizer::create([weak, weakTile](ui::LongPressGestureRecognizer& press) {
            auto wall = weak.lock();
            auto shown = weakTile.lock();
            // A long press passes through several states; reacting to its beginning reports it
            // once.
            if (!wall || !shown || press.state() != ui::GestureRecognizerState::Began)
                return;
            if (auto delegate = wall->delegate_.lock())
                delegate->photoWallOnPhotoEdit(*wall, shown->tag() - kTileTagBase);
        }));
}

// cellHeight_ must be set before this call. Clearing the flag lets the next change report a height
// again.
void ZQCGroupDetailPhotoWall::postHeight() {
    auto info = base::Dictionary::create({{"height", cellHeight_}});
    base::NotificationCenter::defaultCenter().post(kUpdatePhotoWallNotification, nullptr, info);
    isUpdateHeight_ = false;
}

void ZQCGroupDetailPhotoWall::moveHint(double top) {
    if (auto hint = viewWithTag(kHintTag)) {
        auto frame = hint->frame();
        frame.origin.y = top;
        hint->setFrame(frame);
    }
}

// Type 2 removes the photo at index; other types add the image in the add tile's place. During
// editing rects_ has one frame per photo plus one for the add tile. On a full wall built without
// an add tile, makeSlot supplies both the tile and its extra frame.
void ZQCGroupDetailPhotoWall::changePhoto(const std::shared_ptr<const ui::Image>& image, int type, long index) {
    auto add = viewWithTag(kAddTileTag);
    if (!add) {
        // The wall was full: the add tile comes back off-screen.
        makeSlot(0, {wallWindowWidth(), kWallSecondRowTop, 0, 0}, false);
        add = viewWithTag(kAddTileTag);
    }
    if (auto hint = std::dynamic_pointer_cast<ui::Label>(viewWithTag(kHintTag)))
        hint->setText(kWallHintWithPhotos);
    std::weak_ptr<ZQCGroupDetailPhotoWall> weak = std::static_pointer_cast<ZQCGroupDetailPhotoWall>(sharedView());
    if (type == 2) {
        // One photo fewer means one frame fewer. A full wall of eight has nine frames by now, so
        // eight remain: seven photos and the add tile.
        if (!rects_.empty())
            rects_.pop_back();
        // Up to four frames fit in one row, so the wall shrinks. The height is sent out after the
        // tiles have moved.
        if (rects_.size() <= 4 && !isUpdateHeight_) {
            isUpdateHeight_ = true;
            cellHeight_ = 130;
        }
        add->setHidden(false);
        auto gone = viewWithTag(kTileTagBase + index);
        ui::ViewAnimation::animate(
            0.2,
            [gone] {
                if (gone)
                    gone->setAlpha(0);
            },
            [weak, gone, index](bool) {
                auto wall = weak.lock();
                if (!wall)
                    return;
                // Has to go before the renumbering below, or two views would carry the same tag
                // and viewWithTag could find the wrong one.
                if (gone)
                    gone->removeFromSuperview();
                ui::ViewAnimation::animate(
                    0.3,
                    [wall, index] {
                        const long last = static_cast<long>(wall->rects_.size()) - 1;
                        // Each later tile moves one place forward and the add tile takes the last
                        // frame. Removing index 1 of five photos leaves five frames: tiles 2, 3
                        // and 4 become 1, 2 and 3, and the add tile goes to frame 4.
                        for (long i = index; i <= last; ++i) {
                            auto next =
                                i == last ? wall->viewWithTag(kAddTileTag) : wall->viewWithTag(kTileTagBase + i + 1);
                            if (!next)
                                continue;
                            if (i != last)
                                next->setTag(kTileTagBase + i);
                            next->setFrame(wall->rects_[static_cast<size_t>(i)]);
                        }
                    },
                    [weak](bool) {
                        auto wall = weak.lock();
                        if (wall && wall->isUpdateHeight_) {
                            wall->postHeight();
                            wall->moveHint(107);
                        }
                    });
            });
        return;
    }
    // Added: the new tile takes the add tile's place, which moves on.
    auto tile = ui::ImageView::create(add->frame());
    tile->setImage(image);
    tile->setBackgroundColor(ui::Color::clear());
    // Taken before the new frame is appended: with three photos and the add tile there are four
    // frames, so the new tile gets position 3.
    tile->setTag(kTileTagBase + static_cast<long>(rects_.size()) - 1);
    addTileGestures(tile);
    addSubview(tile);
    // Describes the slot after index, so index 3 already leads to the second row.
    startY_ = index < 3 ? kWallFirstRowTop : kWallSecondRowTop;
    const ui::Rect next{startX_ + kWallPitch * static_cast<double>((index + 1) % 4), startY_, kWallTileSide,
                        kWallTileSide};
    // Appended directly, not through addRect: after index 7 the computed frame equals that of slot
    // 4, and dropping it as a duplicate would leave the list one short for the next removal.
    rects_.push_back(next);
    if (rects_.size() > 4 && !isUpdateHeight_) {
        isUpdateHeight_ = true;
        cellHeight_ = 211;
    }
    if (isUpdateHeight_) {
        postHeight();
        moveHint(188);
    }
    add->setHidden(false);
    // Index 7 fills the eighth place, so the add tile is hidden where it stands until a removal
    // shows it again.
    if (index > 6) {
        add->setHidden(true);
        return;
    }
    ui::ViewAnimation::animate(0.2, [add, next] { add->setFrame(next); });
}

// Swaps the chosen tile with the first one. Tags and frames are exchanged together, so later taps
// report the new positions, and rects_ can stay as it is because the same places remain in use.
// Index 0 or an unknown index changes nothing.
void ZQCGroupDetailPhotoWall::updateGroupTitleImage(long index) {
    auto head = viewWithTag(kTileTagBase);
    auto chosen = viewWithTag(kTileTagBase + index);
    if (!head || !chosen || head == chosen)
        return;
    head->setTag(kTileTagBase + index);
    chosen->setTag(kTileTagBase);
    const auto headFrame = head->frame();
    const auto chosenFrame = chosen->frame();
    ui::ViewAnimation::animate(0.4, [head, chosen, headFrame, chosenFrame] {
        head->setFrame(chosenFrame);
        chosen->setFrame(headFrame);
    });
}
