/*
 * Gives the widgets their look by changing ImGui's global font list and style, which whatever is
 * drawn later reads.
 */
#include "app/window/widget_style.h"

#include <imgui.h>

#include <filesystem>

#include "platform/engine/log.h"

namespace sp::window {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// At 1920x1080 the 22-pixel text grows by 1.5 to 33 pixels, still under this size, so glyphs are
// shrunk and not stretched.
constexpr float kLoadedPixels = 44;

}  // namespace

void styleWidgets() {
  ImGuiIO& io = ImGui::GetIO();
  std::error_code error;
  // With an error_code the check answers false on failure instead of throwing, so a path that
  // cannot be examined also falls back.
  if (std::filesystem::is_regular_file(kFontFile, error)) {
    ImFontConfig config;
    config.OversampleH = 2;
    io.Fonts->AddFontFromFileTTF(kFontFile, kLoadedPixels, &config);
  } else {
    logInfo("Window: {} is missing (fonts-dejavu-core); the widgets use ImGui's own font",
            kFontFile);
  }
  ImGuiStyle& style = ImGui::GetStyle();
  style.FrameRounding = 8;
  style.FramePadding = {10, 6};
  style.Colors[ImGuiCol_Button] = ImVec4(0.16f, 0.32f, 0.62f, 0.92f);
  style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.24f, 0.44f, 0.80f, 1.0f);
  style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.12f, 0.24f, 0.50f, 1.0f);
  style.Colors[ImGuiCol_FrameBg] = ImVec4(0.08f, 0.10f, 0.16f, 0.85f);
  style.Colors[ImGuiCol_PlotHistogram] = ImVec4(0.35f, 0.75f, 0.35f, 1.0f);
}

}  // namespace sp::window
