#pragma once

#include <optional>
#include <string>

// The shared progress HUD: a spinner, or a toast with an error or attention
// picture and a text. Main thread only.
class ZQCProgressHUD {
public:
    enum class Kind { Hidden, Spinner, Error, Attention, Success, Image };
    struct Status {
        Kind kind = Kind::Hidden;
        std::string text;
        // The picture key of an image toast.
        std::string imageKey;
    };

    static void show();
    static void dismiss();
    // Nothing for an empty text.
    static void showErrorWithStatus(const std::string& text);
    static void showAttentionWithStatus(const std::string& text);
    static void showSuccessWithStatus(const std::string& text);
    // A toast with a picture of the skin (named by its key) and a text.
    static void showImage(const std::string& imageKey, const std::string& text);

    // What the HUD shows now.
    static const Status& current();
};
