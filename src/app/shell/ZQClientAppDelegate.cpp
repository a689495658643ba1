#include "app/shell/ZQClientAppDelegate.h"

ZQClientAppDelegate& ZQClientAppDelegate::getAppDelegate() {
    static auto* delegate = new ZQClientAppDelegate();
    return *delegate;
}
