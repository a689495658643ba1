/*
 * Chooses which member hint a row offers and tells the tips manager where to draw it. prepare()
 * decides from the account's member value, the floor's content and the tips already shown;
 * placeSignatureTip() later repeats the choice of key once the signature has a position. The two
 * calls are tied together by the cell id held in the tips manager. Keys end in the user id, so
 * each account has its own record of shown tips.
 */
#include "app/thread/ZQCPBMemberTips.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/themes/ZQCFontManager.h"
#include "app/uifoundation/ZQCTipsManager.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/view/View.h"

namespace ZQCPBMemberTips {

namespace {

ui::Point anchorAbove(const ui::View& view) {
    // The frame is in the superview's coordinates, so the point is too: a view at y 100 gives 64.
    const auto origin = view.frame().origin;
    return {origin.x, origin.y - kAnchorRise};
}

// The signature's font is one this device cannot draw.
bool lacksSignatureFont(const ZQCPBCellItem& item) {
    return !ZQCFontManager::hasRegisteredFontInSystem(item.signatureItem ? item.signatureItem->fontKeyName
                                                                         : std::nullopt);
}

void place(const std::string& key, const std::string& cellID, const ui::View* view) {
    if (view)
        ZQCTipsManager::sharedInstance()->updatePointInCell(key, anchorAbove(*view), cellID);
}

} // namespace

std::string tipKey(const char* word) {
    return word + ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

void prepare(const ZQCPBCellItem& item, const std::string& cellID, const ui::View* signature, const ui::View* bubble) {
    const auto member = ZQCAccountSettings::sharedSettings()->getUserMemberInfo();
    if (!member)
        return;
    auto& tips = *ZQCTipsManager::sharedInstance();
    const int64_t level = base::integerValue(*member);
    const bool hasSignature = item.iSignatureRichTextVO != nullptr;
    const std::string fontKey = tipKey(kFontTip);
    // Levels 1 and 2 can be offered the font tip only; the return below keeps them from the tail
    // and bubble tips.
    if (level == 1 || level == 2) {
        if (hasSignature && !tips.isTipShown(fontKey) && lacksSignatureFont(item)) {
            tips.prepareCellTip(fontKey, kFontLevel, cellID);
            place(fontKey, cellID, signature);
        }
        return;
    }
    if (hasSignature) {
        const std::string tailKey = tipKey(kTailTip);
        // The tail tip goes first, and the font tip gets its turn only after the tail tip has been
        // shown, so a call prepares one signature tip at most.
        if (!tips.isTipShown(tailKey)) {
            tips.prepareCellTip(tailKey, kTailLevel, cellID);
            place(tailKey, cellID, signature);
        } else if (!tips.isTipShown(fontKey) && lacksSignatureFont(item)) {
            tips.prepareCellTip(fontKey, kFontLevel, cellID);
            place(fontKey, cellID, signature);
        }
    }
    const std::string bubbleKey = tipKey(kBubbleTip);
    // Independent of the signature branch: a floor with both features can prepare two tips in one
    // call, with the levels passed along to rank them.
    if (item.isHavingBubbleImg() && !tips.isTipShown(bubbleKey)) {
        tips.prepareCellTip(bubbleKey, kBubbleLevel, cellID);
        place(bubbleKey, cellID, bubble);
    }
}

void placeSignatureTip(const std::string& cellID, const ui::View& signature) {
    auto& tips = *ZQCTipsManager::sharedInstance();
    // Nothing queued for this row: no reason to read the shown tips.
    if (tips.cellTipID() != cellID)
        return;
    const std::string fontKey = tipKey(kFontTip);
    if (ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin()) {
        if (!tips.isTipShown(fontKey))
            place(fontKey, cellID, &signature);
        return;
    }
    // Same order as in prepare(), tail before font, so that the position goes to the key chosen
    // there.
    const std::string tailKey = tipKey(kTailTip);
    if (!tips.isTipShown(tailKey))
        place(tailKey, cellID, &signature);
    else if (!tips.isTipShown(fontKey))
        place(fontKey, cellID, &signature);
}

} // namespace ZQCPBMemberTips
