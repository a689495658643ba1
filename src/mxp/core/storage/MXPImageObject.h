#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/ui/image/Image.h"

#include <memory>
#include <string>

// A picture carried as a value, so storage and caches can hold images beside
// texts, data and collections. Pictures are kept as image bytes, never
// archived.
class MXPImageObject final : public base::Object {
public:
    MXPImageObject() = default;
    explicit MXPImageObject(std::shared_ptr<const ui::Image> image) : image_(std::move(image)) {}

    const std::shared_ptr<const ui::Image>& image() const { return image_; }

    bool isEqual(const base::Object& other) const override;
    std::string description() const override;

    BASE_OBJECT(MXPImageObject, base::Object)

private:
    std::shared_ptr<const ui::Image> image_;
};
