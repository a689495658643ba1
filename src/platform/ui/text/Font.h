#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace ui {

// A font's vertical metrics in points. Ascent and descent are both positive
// distances from the baseline (descent downwards).
struct FontMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;

    double lineHeight() const { return ascent + descent + leading; }
    bool operator==(const FontMetrics&) const = default;
};

enum class FontWeight { Regular, Bold };

// A font as a value: family, size in points and weight. Metrics come from
// the current text engine (TextEngine::current()).
//
// The system font is the family kSystemFamilyName; the real-font engine sets
// it in DejaVu Sans for Latin text with WenQuanYi Micro Hei for Chinese (see
// PangoTextEngine).
class Font {
public:
    static constexpr std::string_view kSystemFamilyName = "System";
    // Text that names no font is set in the system font of this size.
    static constexpr double kDefaultSize = 12;

    Font() : Font(std::string(kSystemFamilyName), kDefaultSize, FontWeight::Regular) {}

    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    // The font of a family (or a full or PostScript name) the current engine
    // knows, or nothing; an empty name is never known.
    static std::optional<Font> named(std::string_view name, double size);

    const std::string& familyName() const { return familyName_; }
    double pointSize() const { return pointSize_; }
    FontWeight weight() const { return weight_; }
    bool isBold() const { return weight_ == FontWeight::Bold; }
    bool isSystemFont() const { return familyName_ == kSystemFamilyName; }
    Font withSize(double size) const { return Font(familyName_, size, weight_); }

    FontMetrics metrics() const;
    double ascender() const { return metrics().ascent; }
    // Positive: the distance below the baseline.
    double descender() const { return metrics().descent; }
    double leading() const { return metrics().leading; }
    double lineHeight() const { return metrics().lineHeight(); }

    bool operator==(const Font&) const = default;

private:
    Font(std::string familyName, double pointSize, FontWeight weight)
        : familyName_(std::move(familyName)), pointSize_(pointSize), weight_(weight) {}

    std::string familyName_;
    double pointSize_;
    FontWeight weight_;
};

std::ostream& operator<<(std::ostream& out, const Font& font);

} // namespace ui
