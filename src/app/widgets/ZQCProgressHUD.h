#pragma once

#include <optional>
#include <string>

// The shared progress HUD: a spinner, or a toast with an error or attention
// picture and a text. Main thread only.
class ZQCProgressHUD {
public:
    enum class Kind { Hidden, Spinner, Error, Attention };
    struct Status {
        Kind kind = Kind::Hidden;
        std::string text;
    };

    static void show();
    static void dismiss();
    // Nothing for an empty text.
    static void showErrorWithStatus(const std::string& text);
    static void showAttentionWithStatus(const std::string& text);

    // What the HUD shows now.
    static const Status& current();
};
