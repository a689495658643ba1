/*
 * Shows one font row with a picture, a button and a progress bar, and keeps the last two in step
 * with that font's download. The views are built once and setObject() refills them for each font.
 * A tap goes out through the tap callback with the row's item; the download itself runs elsewhere
 * and comes back as notifications named after the font's ID, which progressUpdate() turns into
 * button and bar states. observerOwner_ ties each subscription to the font shown at the time.
 */
#include "app/composer/ZQCFontDownloadTableViewCell.h"

#include "app/composer/ZQCFontDownloadTableViewItem.h"

#include "app/themes/ZQCFontDownloader.h"
#include "app/themes/ZQCFontInfo.h"
#include "app/themes/ZQCFontManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCFontDownloadTableViewItem>
ZQCFontDownloadTableViewItem::bindWithFontItem(std::shared_ptr<ZQCFontInfo> font) {
    if (!font)
        return nullptr;
    auto item = std::make_shared<ZQCFontDownloadTableViewItem>();
    item->fontItem = std::move(font);
    return item;
}

double ZQCFontDownloadTableViewCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object ? kRowHeight : 0;
}

// The int behind observerOwner_ carries no data; only its lifetime counts, as the token that
// notification handlers check.
ZQCFontDownloadTableViewCell::ZQCFontDownloadTableViewCell(const ZQCCellInit& init)
    : ZQCTableViewCell(init), observerOwner_(std::make_shared<int>(0)) {
}

void ZQCFontDownloadTableViewCell::extraSetup() {
    buildViews();
}

void ZQCFontDownloadTableViewCell::setupUI() {
    buildViews();
}

void ZQCFontDownloadTableViewCell::buildViews() {
    // Both setup hooks end up here, so the button doubles as the "already built" mark; without
    // this check a second call would stack a second set of views.
    if (downloadBtn_)
        return;
    const double width = static_cast<double>(getZQCScreenWidth());
    setCommonBackgroundColor();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    fontName_ = ui::ImageView::create();
    content.addSubview(fontName_);

    downloadBtn_ = ui::Button::create(ui::ButtonType::Custom, {width - 76, 10, 55, 25});
    downloadBtn_->titleLabel()->setFont(ui::Font::systemFont(13));
    downloadBtn_->setTitle("下载", ui::ControlState::Normal);
    downloadBtn_->setTitleColor(ZQCResColor::contColorForKey("F"), ui::ControlState::Normal);
    // The disabled title is the "downloaded" state: setEnabled(false) alone swaps both text and
    // colour.
    downloadBtn_->setTitle("已下载", ui::ControlState::Disabled);
    downloadBtn_->setTitleColor(ZQCResColor::contColorForKey("D"), ui::ControlState::Disabled);
    downloadBtn_->setBackgroundImage(ZQCSkinImage::imageForKey("mx_btn_fengsi_n"), ui::ControlState::Normal);
    // The button belongs to the cell, so the cell outlives its action.
    downloadBtn_->addTarget([this](ui::Control&, const ui::Event&) { download(); }, ui::ControlEvent::TouchUpInside);
    content.addSubview(downloadBtn_);

    progressView_ = ui::ProgressView::create();
    auto bar = progressView_->frame();
    bar.size.width = 50;
    progressView_->setFrame(bar);
    // Centred after the width is set, so the 50-point bar sits in the middle of the 55-point
    // button it replaces.
    progressView_->setCenter(downloadBtn_->center());
    progressView_->setProgressImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("bg_content_download_up"), {6, 5, 6, 5}));
    progressView_->setTrackImage(ZQCSkinImage::imageForKey("bg_content_download_down"));
    progressView_->setProgress(0);
    progressView_->setHidden(true);
    content.addSubview(progressView_);

    // The line fills the last point of the 45-point row, from 44 to 45.
    auto line = ui::View::create({16, 44, width - 32, 1});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    content.addSubview(line);
}

ZQCFontDownloadTableViewCell::~ZQCFontDownloadTableViewCell() = default;

void ZQCFontDownloadTableViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCFontDownloadTableViewItem>(object);
    if (!item || !item->fontItem || !downloadBtn_)
        return;
    const auto& font = *item->fontItem;
    // Centres the picture vertically: a 25-point thumb gets y = (45 - 25) / 2 = 10.
    fontName_->setFrame({16, (kRowHeight - font.fontThumbHeight) / 2, font.fontThumbWidth, font.fontThumbHeight});
    fontName_->setImage(ZQCSkinImage::imageForKey(font.fontThumbPath.value_or("")));
    downloadBtn_->setEnabled(!ZQCFontManager::hasFontDownloadedWithID(font.fontID));
    // A reused cell follows only its current font.
    observerOwner_ = std::make_shared<int>(0);
    // The old token is already replaced here, so a font without an ID also ends the previous
    // font's updates.
    if (!font.fontID)
        return;
    // The handler holds the token weakly; a strong copy would keep it alive, and neither reuse nor
    // the cell's end would stop the updates.
    std::weak_ptr<void> owner = observerOwner_;
    base::NotificationCenter::defaultCenter().addObserver(owner, ZQCFontDownloader::notificationName(*font.fontID),
                                                          nullptr,
                                                          [this, owner](const base::Notification& notification) {
                                                              // A live token means the cell still exists and still
                                                              // shows this font, so using `this` is valid.
                                                              if (owner.lock())
                                                                  progressUpdate(notification.userInfo());
                                                          });
}

// The item is null when the row's object is of another type, so the callback must check it.
void ZQCFontDownloadTableViewCell::download() {
    if (downloadOutletTap_)
        downloadOutletTap_(std::dynamic_pointer_cast<ZQCFontDownloadTableViewItem>(object()));
}

void ZQCFontDownloadTableViewCell::setFontDownloadStatus(DisplayState state) {
    downloadBtn_->setHidden(state == kDownloading);
    progressView_->setHidden(state != kDownloading);
}

void ZQCFontDownloadTableViewCell::progressUpdate(const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo)
        return;
    const auto status = userInfo->get("fontDownloadStatus").int64Value();
    double progress = userInfo->get("progress").doubleValue();
    if (status == ZQCFontDownloader::kFinished) {
        setFontDownloadStatus(kIdle);
        downloadBtn_->setEnabled(false);
        // Leaves before the bar is touched: it is hidden now and the button reads as downloaded.
        return;
    }
    if (status == ZQCFontDownloader::kFailed) {
        setFontDownloadStatus(kIdle);
        downloadBtn_->setEnabled(true);
        // A failed download empties the bar and enables the button, so that a retry starts from
        // zero.
        progress = 0;
    } else {
        // Every status other than finished and failed counts as still downloading.
        setFontDownloadStatus(kDownloading);
    }
    progressView_->setProgress(progress, true);
}
