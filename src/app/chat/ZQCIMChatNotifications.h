#pragma once

// What the chat rows and bubbles report: they never act on a tap, they post
// one of these on the default centre and the visible chat screen answers.
// The object is the tapped message item (`ZQCIMMsgItem`) unless said.
namespace ZQCIMChatNotifications {

inline constexpr const char* kPhotoViewTap = "kIMChatPhotoViewTapNotification";
// Also the menu's "@TA".
inline constexpr const char* kPhotoViewLongPress = "kIMChatPhotoViewLongPressNotification";
// A double tap on a text bubble, or the menu's "转文字".
inline constexpr const char* kTranslateOrShowBigView = "kIMChatTranslateOrShowBigViewNotification";
inline constexpr const char* kEnterPhotoView = "kIMChatEnterPhotoViewNotification";
inline constexpr const char* kResendButtonClick = "kIMChatResendButtonClickNotification";
// The object is the link's address (`std::string`).
inline constexpr const char* kWebUrlTap = "kIMChatWebUrlTapNotification";
inline constexpr const char* kVoiceViewTap = "kIMChatVoiceViewTapNotification";
inline constexpr const char* kDeleteItem = "kIMChatDeleteItemNotification";
// A fun emoticon starts its roll: the screen stores it as played.
inline constexpr const char* kMsgItemUpdate = "kZQCIMMsgItemUpdateNotification";

} // namespace ZQCIMChatNotifications
