#include "platform/engine/application.h"

#include "platform/engine/log.h"

#include <algorithm>

namespace sp {
namespace {

// The address as it may appear in a log line: control characters escaped, long ones cut.
std::string printable(const std::string& url) {
  constexpr std::size_t kShownChars = 200;
  std::string shown;
  for (char c : url.substr(0, kShownChars)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      shown += fmt::format("\\x{:02x}", byte);
    else
      shown += c;
  }
  if (url.size() > kShownChars) shown += "…";
  return shown;
}

}  // namespace

bool isWebAddress(const std::string& url) {
  const bool webScheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  // A line break or other control character could smuggle a second address or command into
  // whatever hands the address on.
  const bool controlFree = std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  return webScheme && controlFree;
}

void Application::runQuittingHandlers() {
  // A handler may add another; run by index over a stable copy.
  const auto handlers = quittingHandlers_;
  for (const auto& handler : handlers) handler();
}

void Application::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    logError(
        "Refused to open \"{}\": only http and https addresses without control characters are "
        "opened",
        printable(url));
    return;
  }
  logInfo("Open address: {}", url);
  openedUrls_.push_back(url);
}

}  // namespace sp
