#pragma once

#include "app/request/ZQCBaseModel.h"
#include "platform/base/Singleton.h"

#include <memory>
#include <optional>
#include <string>

// Changes the logged-in user's header photo and the order of the photo wall.
// resetForTesting() makes the next shared model talk to the forum server set
// then.
class ZQCPersonalPhotoSetModel : public ZQCBaseModel, public base::Singleton<ZQCPersonalPhotoSetModel> {
public:
    // The photo at the address becomes the portrait.
    void setHeaderPhoto(const std::optional<std::string>& url);
    // The photo wall in the new order (photo addresses); an empty list
    // clears the wall.
    void setPhotoOrder(const std::shared_ptr<base::Array>& photos);

protected:
    ZQCPersonalPhotoSetModel() = default;

private:
    friend class base::Singleton<ZQCPersonalPhotoSetModel>;
};
