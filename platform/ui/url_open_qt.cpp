#include "platform/ui/url_open_qt.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/url_open.h"

namespace zv {

void Install_Desktop_Url_Opener() {
  Set_Url_Opener([](const std::string& url) {
    // The URL arrives encoded already; strict parsing refuses anything that is not.
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && QDesktopServices::openUrl(parsed);
  });
}

}  // namespace zv
