#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

// Changes the logged-in user's header photo and the order of the photo wall.
class ZQCPersonalPhotoSetModel : public ZQCBaseModel {
public:
    static const std::shared_ptr<ZQCPersonalPhotoSetModel>& sharedInstance();
    // A new shared model, talking to the forum server set now.
    static void resetForTesting();

    // The photo at the address becomes the portrait.
    void setHeaderPhoto(const std::optional<std::string>& url);
    // The photo wall in the new order (photo addresses); an empty list
    // clears the wall.
    void setPhotoOrder(const std::shared_ptr<base::Array>& photos);

protected:
    ZQCPersonalPhotoSetModel() = default;

private:
};
