#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"

namespace sp {

template <class T>
class TypeBuilder;

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* toText(ConsentStatus status);  // "UNKNOWN", "REQUIRED", "NOT_REQUIRED", "OBTAINED"

// The consent SDK's controller, placed in a scene. Gathering consent refreshes the consent
// information and, where required, has the player answer the consent form (simulated: the player
// answers it); the answer is remembered in the data folder, so a later process can request ads
// from its first frame. Completions arrive at a frame boundary with an error text or none.
class ConsentController : public Component {
 public:
  static constexpr const char* kConsentFile = "ad_consent.json";
  using Completion = std::function<void(std::optional<std::string> error)>;

  bool CanRequestAds() const;
  ConsentStatus status() const { return status_; }
  void GatherConsent(Completion done);
  void ShowPrivacyOptionsForm(Completion done);
  int gatherRequests() const { return gatherRequests_; }

  void onCreated() override;
  static void describe(TypeBuilder<ConsentController>& t);

 private:
  std::filesystem::path consentFile() const;
  void remember(ConsentStatus status);

  ConsentStatus status_ = ConsentStatus::Unknown;
  int gatherRequests_ = 0;
};

}  // namespace sp
