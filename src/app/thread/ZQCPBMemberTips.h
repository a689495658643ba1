#pragma once

#include <string>

class ZQCPBCellItem;

namespace ui {
class View;
}

// The one-time hints a floor offers about the member features it shows: the
// signature tail (non-members), the signature's own font (when this device
// lacks it) and the post bubble (non-members). Rows compete for one tip in
// the tips manager; each tip is shown 36 points above the view it is about.
namespace ZQCPBMemberTips {

inline constexpr const char* kTailTip = "smallTailTipForNonMember";
inline constexpr const char* kFontTip = "smallTailFontTipForNonMember";
inline constexpr const char* kBubbleTip = "bubbleTipForNonMember";
inline constexpr int kTailLevel = 3;
inline constexpr int kFontLevel = 2;
inline constexpr int kBubbleLevel = 1;
inline constexpr double kAnchorRise = 36;

// A tip's key for the signed-in user: its word followed by the user id.
std::string tipKey(const char* word);

// Queues the tips the floor offers, when the account's member value is
// known. The bubble's tip is placed at once; the signature's too when
// `signature` is given, else by placeSignatureTip() once laid out.
void prepare(const ZQCPBCellItem& item, const std::string& cellID, const ui::View* signature, const ui::View* bubble);
// Places the queued signature tip of the row above the laid-out line.
void placeSignatureTip(const std::string& cellID, const ui::View& signature);

} // namespace ZQCPBMemberTips
