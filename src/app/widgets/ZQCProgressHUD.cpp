#include "app/widgets/ZQCProgressHUD.h"

namespace {
ZQCProgressHUD::Status& status() {
    static auto* s = new ZQCProgressHUD::Status();
    return *s;
}
} // namespace

void ZQCProgressHUD::show() { status() = {Kind::Spinner, {}, {}}; }

void ZQCProgressHUD::dismiss() { status() = {}; }

void ZQCProgressHUD::showErrorWithStatus(const std::string& text) {
    if (!text.empty())
        status() = {Kind::Error, text, {}};
}

void ZQCProgressHUD::showAttentionWithStatus(const std::string& text) { status() = {Kind::Attention, text, {}}; }

void ZQCProgressHUD::showSuccessWithStatus(const std::string& text) { status() = {Kind::Success, text, {}}; }

void ZQCProgressHUD::showImage(const std::string& imageKey, const std::string& text) {
    status() = {Kind::Image, text, imageKey};
}

const ZQCProgressHUD::Status& ZQCProgressHUD::current() { return status(); }
