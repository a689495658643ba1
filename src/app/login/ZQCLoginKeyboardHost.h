#pragma once

// Whether the login screens may hold the keyboard: the application delegate
// answers it; screens find it as the platform application's delegate.
class ZQCLoginKeyboardHost {
public:
    virtual ~ZQCLoginKeyboardHost() = default;
    virtual bool isShowLoginKeyboard() const = 0;
};
