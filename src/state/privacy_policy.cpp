/*
 * Turns the player's stored or fresh answer into three effects: startSdks passes it to the ad
 * SDKs, the key-value store keeps it for the next run, and showPanel switches the panel. onStart
 * picks the path from the stored answer and otherwise goes through acceptPolicy, the same method
 * that is registered as an operation.
 */
#include "state/privacy_policy.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/sdk/secondary_ad_network.h"
#include "state/ad_startup.h"
#include "state/endpoint_settings.h"
#include "state/game_constants.h"

namespace sp {

PrivacyPolicy::PrivacyPolicy() : privacyLink(endpointSettings().privacyLink) {}

void PrivacyPolicy::onStart() {
  KeyValueStore& store = engine().store();
  // hasKey tells a missing key from a stored 0: only a stored 0 keeps the refusal, while a missing
  // key or a stored 1 goes on to acceptPolicy.
  if (store.hasKey(kConsentSetKey) && store.getInt(kConsentSetKey) == 0) {
    // The player declined explicitly: keep that answer rather than accepting in their name.
    startSdks(false);
    showPanel(false);
    GameConstants::policyPanelOn = true;
    return;
  }
  acceptPolicy();
}

void PrivacyPolicy::startSdks(bool consent) {
  // Read before initializeAdSdks, so that a flag raised during that call is not taken for an
  // earlier start.
  const bool startedBefore = GameConstants::firstTimeCheck;
  initializeAdSdks(consent);
  if (!startedBefore) return;
  // Started earlier in this process: the secondary network still gets the player's latest answer.
  auto& secondary = engine().system<SecondaryAdNetwork>();
  // Sends nothing when the network already holds this answer, so repeated accepts do not repeat
  // the metadata.
  if (secondary.metaDataValue("gdpr", "consent") == consent) return;
  SecondaryAdMetaData gdpr("gdpr");
  gdpr.set("consent", consent);
  secondary.setMetaData(gdpr);
}

void PrivacyPolicy::showPanel(bool shown) {
  if (GameObject* panel = privacyPanel.get())
    panel->setActive(shown);
  else
    logError("PrivacyPolicy on \"{}\": privacyPanel is not set", gameObject().name());
}

void PrivacyPolicy::acceptPolicy() {
  startSdks(true);
  showPanel(false);
  GameConstants::policyPanelOn = true;
  KeyValueStore& store = engine().store();
  store.setInt(kConsentSetKey, 1);
  store.setInt(GameConstants::privacy, 1);
  store.save();
  // The answer is already saved here, so a missing template costs only the analytics object.
  if (analyticsObject.empty()) {
    logError("PrivacyPolicy on \"{}\": analyticsObject is not set", gameObject().name());
    return;
  }
  engine().instantiate(analyticsObject, glm::vec3(0), glm::quat(1, 0, 0, 0));
}

void PrivacyPolicy::declinePolicy() {
  showPanel(false);
  KeyValueStore& store = engine().store();
  // The 0 is what onStart looks for in the next run to keep the refusal.
  store.setInt(kConsentSetKey, 0);
  store.save();
  startSdks(false);
}

void PrivacyPolicy::togglePrivacyPanel(bool show) {
  showPanel(show);
  // The flag runs opposite to the panel: showing it gives false, hiding it gives true, the value
  // onStart and acceptPolicy also set after hiding it.
  GameConstants::policyPanelOn = !show;
}

void PrivacyPolicy::visitWebsite() {
  engine().app().openUrl(privacyLink);
}

void PrivacyPolicy::describe(TypeBuilder<PrivacyPolicy>& t) {
  t.field("privacyPanel", &PrivacyPolicy::privacyPanel)
      .field("privacyLink", &PrivacyPolicy::privacyLink)
      .field("analyticsObject", &PrivacyPolicy::analyticsObject)
      .op("acceptPolicy", &PrivacyPolicy::acceptPolicy)
      .op("declinePolicy", &PrivacyPolicy::declinePolicy)
      .op("togglePrivacyPanel", &PrivacyPolicy::togglePrivacyPanel)
      .op("visitWebsite", &PrivacyPolicy::visitWebsite);
  t.validate([](const PrivacyPolicy& self, std::vector<std::string>& problems) {
    requireTemplate(self, self.analyticsObject, "analyticsObject", problems);
  });
}

namespace {
const AutoRegister<PrivacyPolicy> privacyPolicyType("PrivacyPolicy");
}

}  // namespace sp
