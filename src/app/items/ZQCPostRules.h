#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Dictionary;
}

// How the thread page reads a floor's records: the kind of a content
// element, the bubble picture's format, the tail, the signature's style, the
// native-app links of a link or video, and the picture facts. Pure functions
// of the records' values.
class ZQCPostRules {
public:
    // The kinds of post content elements, by their `type` values.
    enum class ContentKind {
        Text = 0,
        Link = 1,
        Emoticon = 2,
        Picture = 3,
        Mention = 4,
        Video = 5,
        ColouredText = 7,
        Phone = 9,
        Voice = 10,
        BigEmoticon = 11,
        Clip = 12,
    };
    // The kind an element is laid out as: a video of e_type 12 is a clip
    // while clips may be shown; any other value (6, 8, 13 and above,
    // negative) is left out.
    static std::optional<ContentKind> contentKind(int64_t type, int64_t eType, bool clipsAllowed);

    // The stretchable bubble behind a floor's content, in points.
    struct Bubble {
        double top = 0;
        double bottom = 0;
        double left = 0;
        double right = 0;
        double minHeight = 0;
        double bottomInset = 0;
        double leftInset = 0;
        bool operator==(const Bubble&) const = default;
    };
    // A bubble needs both a picture and a format of numbers joined by "_"
    // (pixels at scale 2, halved): top, bottom, left and right caps, the
    // minimum height, a bottom and a left inset. A list shorter than seven is
    // valid only under that exact text in `resizeTable` (short form → full
    // form), which gives the sixth and seventh numbers.
    static std::optional<Bubble> bubble(std::string_view pictureUrl, std::string_view format,
                                        const base::Dictionary* resizeTable);

    // A tail shows when hug pictures are allowed and any of its fields is set:
    // a tail type other than 0, or a text that is not empty.
    static bool showsTail(bool hugPicturesAllowed, const std::optional<std::string>& tailType,
                          const std::optional<std::string>& iconUrl, const std::optional<std::string>& iconLink,
                          const std::optional<std::string>& content);

    // A signature draws in its own font and colour only when both are set
    // (alpha 0.6 under the night skin, else 1); otherwise in the system font
    // and the skin's colour "E".
    struct SignatureStyle {
        bool ownFont = false;
        double alpha = 1.0;
        bool operator==(const SignatureStyle&) const = default;
    };
    static SignatureStyle signatureStyle(std::string_view fontName, std::string_view fontColor, bool nightSkin);

    // A link or video opens its native app when is_native_app is 1 and both
    // of the app's addresses are given; otherwise its own address.
    static bool opensNativeApp(int64_t isNativeApp, std::string_view jumpAddress, std::string_view downloadAddress);

    // A picture size "width,height" in pixels, or nothing.
    struct PixelSize {
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const PixelSize&) const = default;
    };
    static std::optional<PixelSize> pictureSize(std::string_view size);
    // The thread page's picture browser leaves out pictures of kind "1" and
    // those under 80 pixels either way.
    static bool inPictureBrowser(std::string_view imageType, std::string_view size);
    // An emoticon's copy text: "#(name)".
    static std::string emoticonCopyText(std::string_view name);
    // The pack id of a big emoticon: the second "_" part of its animated
    // picture's last path component.
    static std::optional<std::string> bigEmoticonPackId(std::string_view dynamicUrl);
    // A phone number element of phonetype "1" is a mobile number.
    static bool isMobileNumber(std::string_view phoneType);
};
