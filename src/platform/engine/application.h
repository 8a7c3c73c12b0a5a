#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sp {

// The device around the game: quitting, opening addresses, network reachability.
class Application {
 public:
  // Handlers run first when the application quits, in the order they were added.
  void addQuittingHandler(std::function<void()> handler) {
    quittingHandlers_.push_back(std::move(handler));
  }
  void runQuittingHandlers();

  // Opens an address in the browser or store. Every request is logged; only http and https
  // addresses free of control characters are recorded and handed on (headless, nothing is
  // launched).
  void openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  bool internetReachable() const { return internetReachable_; }
  void setInternetReachable(bool reachable) { internetReachable_ = reachable; }

 private:
  std::vector<std::function<void()>> quittingHandlers_;
  std::vector<std::string> openedUrls_;
  bool internetReachable_ = true;
};

bool isWebAddress(const std::string& url);

}  // namespace sp
