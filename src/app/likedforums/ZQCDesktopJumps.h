#pragma once

// The jumps the link router posts for addresses other applications open,
// answered by the liked-forums screen while it exists (a jump posted while
// no screen exists is lost). The object names what to open: the forum name
// or thread id as text, a dictionary with "groupId" and "groupName", or the
// user id as text.
namespace ZQCDesktopJumps {

inline constexpr const char* kJumpBarFromDesktopNotice = "kJumpBarFromDesktopNotice";
inline constexpr const char* kJumpPbFromDesktopNotice = "kJumpPbFromDesktopNotice";
inline constexpr const char* kJumpGroupDetailFromDesktopNotice = "kJumpGroupDetailFromDesktopNotice";
inline constexpr const char* kJumpPersonalCenterNotice = "kJumpPersonalCenterNotice";

} // namespace ZQCDesktopJumps
