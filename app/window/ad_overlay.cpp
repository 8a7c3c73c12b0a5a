#include "app/window/ad_overlay.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/window/window_input.h"
#include "platform/engine/engine.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/secondary_ad_network.h"

namespace sp::window {
namespace {

struct Showing {
  AdFormat format;
  std::string unit;
  double since = 0;
};

// The full-screen ad the record shows as started and not yet over.
std::optional<Showing> showingAd(const AdRecord& record) {
  // Replays the entries in order: a start replaces what was showing, and an end clears it only if
  // the format matches. Interstitial shown, interstitial closed, rewarded shown leaves the
  // rewarded ad.
  std::optional<Showing> showing;
  for (const AdRecord::Entry& entry : record.entries()) {
    if (entry.step == AdStep::Shown &&
        (entry.format == AdFormat::Interstitial || entry.format == AdFormat::Rewarded ||
         entry.format == AdFormat::AppOpen))
      showing = Showing{entry.format, entry.unit, entry.realTime};
    else if (showing && entry.format == showing->format &&
             (entry.step == AdStep::Closed || entry.step == AdStep::Skipped ||
              entry.step == AdStep::ShowFailed))
      showing.reset();
  }
  return showing;
}

// Gives the top left corner, with y growing downwards. A 320 by 50 ad on a 1280 by 720 screen has
// right 960 and bottom 670, so Bottom gives (480, 670) and Center (480, 335).
glm::vec2 cornerOf(AdPosition position, glm::vec2 size, glm::vec2 screen) {
  const float right = screen.x - size.x, bottom = screen.y - size.y, midX = right / 2;
  switch (position) {
    case AdPosition::Top:
      return {midX, 0};
    case AdPosition::Bottom:
      return {midX, bottom};
    case AdPosition::TopLeft:
      return {0, 0};
    case AdPosition::TopRight:
      return {right, 0};
    case AdPosition::BottomLeft:
      return {0, bottom};
    case AdPosition::BottomRight:
      return {right, bottom};
    case AdPosition::Center:
      return {midX, bottom / 2};
  }
  return {midX, 0};
}

// The label is centred by its measured size; one wider than the box sticks out equally on both
// sides.
void placeholder(ImDrawList* draw, glm::vec2 at, glm::vec2 size, ImU32 fill,
                 const std::string& label) {
  draw->AddRectFilled({at.x, at.y}, {at.x + size.x, at.y + size.y}, fill);
  draw->AddRect({at.x, at.y}, {at.x + size.x, at.y + size.y}, IM_COL32(255, 255, 255, 200));
  const ImVec2 text = ImGui::CalcTextSize(label.c_str());
  draw->AddText({at.x + (size.x - text.x) / 2, at.y + (size.y - text.y) / 2},
                IM_COL32(255, 255, 255, 255), label.c_str());
}

}  // namespace

std::optional<glm::vec2> drawAds(Engine& engine, WindowInput& input, glm::vec2 screen) {
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  // Ad sizes are in device-independent pixels of a 1280 by 720 landscape phone.
  const float scale = std::min(screen.x / 1280.0f, screen.y / 720.0f);
  if (auto* primary = engine.findSystem<PrimaryAdNetwork>()) {
    for (const auto& banner : primary->bannerViews()) {
      if (!banner->visible()) continue;
      const AdSize& ad = banner->size();
      // A width of zero or less means the full screen width, while the height is still scaled:
      // width 0 and height 50 on a 1920 by 1080 screen, where the scale is 1.5, become 1920 by 75.
      const glm::vec2 size(ad.width > 0 ? static_cast<float>(ad.width) * scale : screen.x,
                           static_cast<float>(ad.height) * scale);
      const char* kind = ad.kind == AdSize::Kind::MediumRectangle ? "Medium rectangle" : "Banner";
      placeholder(draw, cornerOf(banner->position(), size, screen), size,
                  IM_COL32(200, 120, 30, 220),
                  fmt::format("{} ad {}x{}", kind, ad.width, ad.height));
    }
  }
  const double now = engine.time().realTime;
  const double length = adSimulation(engine).showSeconds;
  std::optional<Showing> showing;
  if (auto* primary = engine.findSystem<PrimaryAdNetwork>()) showing = showingAd(primary->record());
  // The secondary network is asked only when the primary shows nothing, so at most one full-screen
  // ad is drawn.
  if (auto* secondary = engine.findSystem<SecondaryAdNetwork>(); secondary && !showing)
    showing = showingAd(secondary->record());
  if (!showing) return std::nullopt;
  // Both times are real time, as the record stores it. With a length of 5, a start at 12.0 and now
  // at 14.4, 2.6 seconds are left, shown below as 3. An ad still up after its length stays at 0.
  const double left = std::max(0.0, length - (now - showing->since));
  // A window of its own over the widgets, so the pointer reaches nothing beneath the ad.
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize({screen.x, screen.y});
  // Asked for in each frame, so the ad's window stays in front of the others. These settings apply
  // to the next Begin, so no other window may be opened in between.
  ImGui::SetNextWindowFocus();
  ImGui::Begin(
      "##fullScreenAd", nullptr,
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
  placeholder(ImGui::GetWindowDrawList(), {0, 0}, screen, IM_COL32(15, 15, 25, 255),
              fmt::format("{} ad ({})   closes in {:.0f} s", toText(showing->format), showing->unit,
                          std::ceil(left)));
  // Videos that pay can be skipped, giving up the reward; the others closed at once.
  const char* label = showing->format == AdFormat::Rewarded ? "Skip video" : "Close";
  // At scale 1 on a 1280 wide screen the button covers x 1080 to 1260 and y 20 to 70, and the
  // centre returned below is (1170, 45).
  const glm::vec2 corner(screen.x - 200 * scale, 20 * scale), size(180 * scale, 50 * scale);
  ImGui::SetCursorScreenPos({corner.x, corner.y});
  if (ImGui::Button(label, {size.x, size.y})) input.closeAd();
  // ImGui wants End after every Begin, whatever Begin returned.
  ImGui::End();
  return corner + size / 2.0f;
}

}  // namespace sp::window
