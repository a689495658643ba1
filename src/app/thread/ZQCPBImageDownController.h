#pragma once

#include <memory>

class ZQCPBViewController;

// Loads the pictures and big emoticons of the thread page's floors ahead of
// the reader. Holds its page weakly. Main thread.
class ZQCPBImageDownController {
public:
    static std::shared_ptr<ZQCPBImageDownController> create(std::weak_ptr<ZQCPBViewController> pbViewController);
    virtual ~ZQCPBImageDownController() = default;

    std::shared_ptr<ZQCPBViewController> pbViewController() const { return pbViewController_.lock(); }

    void startPreLoadImageAndLoadCurrImage();
    void startLoadCurrentScreenBigEmoji();

protected:
    explicit ZQCPBImageDownController(std::weak_ptr<ZQCPBViewController> pbViewController)
        : pbViewController_(std::move(pbViewController)) {}

private:
    std::weak_ptr<ZQCPBViewController> pbViewController_;
};
