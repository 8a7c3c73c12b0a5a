#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// Records the player's answer to the privacy policy, starts the ad and analytics SDKs with it and
// shows or hides the privacy panel. It accepts the policy when it starts, unless the player has
// declined it explicitly before.
class PrivacyPolicy : public Component {
 public:
  static constexpr const char* kConsentSetKey = "ConsentSet";

  Handle<GameObject> privacyPanel;
  std::string privacyLink;      // the privacy policy page (an endpoint setting of the build)
  std::string analyticsObject;  // object template of the analytics SDK's controller

  PrivacyPolicy();

  void acceptPolicy();
  void declinePolicy();
  void togglePrivacyPanel(bool show);
  void visitWebsite();

  void onStart() override;
  static void describe(TypeBuilder<PrivacyPolicy>& t);

 private:
  void startSdks(bool consent);
  void showPanel(bool shown);
};

}  // namespace sp
