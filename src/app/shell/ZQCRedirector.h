#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// Opens in-application links ("kind:target") from a screen, through that
// screen's navigation controller.
class ZQCRedirector {
public:
    // "pb:<thread id>" opens the thread page, "opfeature:<address>" a web
    // page (http:// is put in front of an address without "http"), and a
    // plain http or https link a web page. A link without ":" or of another
    // kind opens nothing.
    static void parseLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link);
};
