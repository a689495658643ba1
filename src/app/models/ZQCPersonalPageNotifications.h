#pragma once

// Posted by the host personal page when the header photo has changed.
inline constexpr const char* kZQCSetHeaderPhotoNotification = "ZQCSetHeaderPhotoNotification";
