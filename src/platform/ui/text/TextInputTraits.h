#pragma once

namespace ui {

// What the keyboard offers while a text input has the focus. The values
// follow the platform's numbering, which stored settings may carry.
enum class KeyboardType {
    Default,
    AsciiCapable,
    NumbersAndPunctuation,
    Url,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
    Twitter,
    WebSearch,
};

// The label of the return key.
enum class ReturnKeyType {
    Default,
    Go,
    Google,
    Join,
    Next,
    Route,
    Search,
    Send,
    Yahoo,
    Done,
    EmergencyCall,
};

enum class TextAutocapitalization { None, Words, Sentences, AllCharacters };

enum class TextAutocorrection { Default, No, Yes };

// The keyboard settings a text field and a text view share.
struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    TextAutocapitalization autocapitalization = TextAutocapitalization::Sentences;
    TextAutocorrection autocorrection = TextAutocorrection::Default;
    // The return key stays disabled while the text is empty.
    bool enablesReturnKeyAutomatically = false;
    // The text is never shown nor described; the keyboard learns nothing from it.
    bool secureTextEntry = false;

    bool operator==(const TextInputTraits&) const = default;
};

} // namespace ui
