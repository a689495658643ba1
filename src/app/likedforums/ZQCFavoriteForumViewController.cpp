#include "app/likedforums/ZQCFavoriteForumViewController.h"

std::shared_ptr<ZQCFavoriteForumViewController> ZQCFavoriteForumViewController::create() {
    return std::shared_ptr<ZQCFavoriteForumViewController>(new ZQCFavoriteForumViewController());
}
