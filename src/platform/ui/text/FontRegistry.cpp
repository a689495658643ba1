/*
 * Adds font files to the process's fontconfig configuration and looks fonts up there by name.
 * Registration checks the file, adds it and then raises a counter that tells caches to refresh.
 * Lookup tries one kind of name after another and answers with the family of the first font that
 * matches, so installed and registered fonts are found by the same path.
 */
#include "platform/ui/text/FontRegistry.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <system_error>

namespace ui {

namespace {

// Raised only after a successful registration; atomic, so it can be read while another thread
// registers a font.
std::atomic<uint64_t> registrations{0};

const FcChar8* fcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

// The fontconfig objects must go back through their own destroy functions; these deleters let
// unique_ptr do that on each early return.
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

// Family names compare as fontconfig compares them: without case or spaces.
std::string folded(std::string_view name) {
    std::string key;
    for (char c : name) {
        // The cast to unsigned char matters for UTF-8 bytes above 127, which as negative values
        // would be undefined input for tolower. "DejaVu Sans" folds to "dejavusans".
        if (c != ' ')
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return key;
}

// The family of the first font whose `property` equals `name`: of its
// families, the one that is `name` when there is one.
std::optional<std::string> familyWith(const char* property, const std::string& name) {
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), property, fcText(name.c_str()));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts || fonts->nfont == 0)
        return std::nullopt;
    std::optional<std::string> first;
    FcChar8* family = nullptr;
    // One font can list several family names. The strings belong to the pattern, so each is copied
    // before the font set is destroyed.
    for (int i = 0; FcPatternGetString(fonts->fonts[0], FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        std::string candidate(reinterpret_cast<const char*>(family));
        if (folded(candidate) == folded(name))
            return candidate;
        // After a match by full or PostScript name, no family may equal the name, and the first
        // one listed is the answer.
        if (!first)
            first = std::move(candidate);
    }
    return first;
}

} // namespace

base::Result<void> FontRegistry::registerFontFile(const std::filesystem::path& path) {
    std::error_code error;
    // With an error code the check does not throw; a directory or an unreadable path also ends as
    // kNotFound.
    if (!std::filesystem::is_regular_file(path, error))
        return base::Error::make(base::Error::kNotFound, "no font file at " + path.string());
    if (!FcInit())
        return base::Error::make(base::Error::kIo, "the font configuration cannot be loaded");
    std::unique_ptr<FcFontSet, FontSetDeleter> faces(FcFontSetCreate());
    int count = 0;
    // The index -1 asks for every face in the file. This happens before the file is added, so one
    // without fonts leaves the configuration unchanged.
    FcFreeTypeQueryAll(fcText(path.c_str()), static_cast<unsigned>(-1), nullptr, &count, faces.get());
    if (faces->nfont == 0)
        return base::Error::make(base::Error::kUnsupported, "not a font file: " + path.string());
    if (!FcConfigAppFontAddFile(nullptr, fcText(path.c_str())))
        return base::Error::make(base::Error::kIo, "the font file cannot be added: " + path.string());
    ++registrations;
    return {};
}

bool FontRegistry::isRegistered(std::string_view name) {
    return familyName(name).has_value();
}

std::optional<std::string> FontRegistry::familyName(std::string_view name) {
    if (name.empty() || !FcInit())
        return std::nullopt;
    std::string key(name);
    // The order decides ties: a name that is one font's family and another's full name gives the
    // family match.
    for (const char* property : {FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
        if (auto family = familyWith(property, key))
            return family;
    }
    return std::nullopt;
}

uint64_t FontRegistry::generation() {
    return registrations.load();
}

} // namespace ui
