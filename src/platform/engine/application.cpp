#include "platform/engine/application.h"

#include "platform/engine/log.h"

namespace sp {

bool isWebAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void Application::runQuittingHandlers() {
  // A handler may add another; run by index over a stable copy.
  const auto handlers = quittingHandlers_;
  for (const auto& handler : handlers) handler();
}

void Application::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    logError("Refused to open \"{}\": only http and https addresses are opened", url);
    return;
  }
  logInfo("Open address: {}", url);
  openedUrls_.push_back(url);
}

}  // namespace sp
