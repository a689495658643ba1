#include "app/widgets/ZQCProgressHUD.h"

namespace {
ZQCProgressHUD::Status& status() {
    static auto* s = new ZQCProgressHUD::Status();
    return *s;
}
} // namespace

void ZQCProgressHUD::show() { status() = {Kind::Spinner, {}}; }

void ZQCProgressHUD::dismiss() { status() = {}; }

void ZQCProgressHUD::showErrorWithStatus(const std::string& text) {
    if (!text.empty())
        status() = {Kind::Error, text};
}

void ZQCProgressHUD::showAttentionWithStatus(const std::string& text) { status() = {Kind::Attention, text}; }

const ZQCProgressHUD::Status& ZQCProgressHUD::current() { return status(); }
