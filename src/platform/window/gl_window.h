#pragma once

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace sp::window {

// A resizable SDL window with an OpenGL 3.3 core context and Dear ImGui bound to both. One per
// process; SDL and ImGui are shut down when it goes.
class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Opens the window; false with the reason in `error` when the display or OpenGL 3.3 is missing.
  bool open(const std::string& title, int width, int height, std::string& error);
  bool isOpen() const { return window_ != nullptr; }

  // Hands an event to ImGui; true when ImGui wants the mouse or keyboard for itself.
  void passToWidgets(const SDL_Event& event);
  // Where a scripted pointer is instead of the mouse, and whether its button is down.
  struct Pointer {
    glm::vec2 position{0.0f};
    bool down = false;
  };
  // Clears the screen and starts an ImGui frame, with the scripted pointer if there is one.
  void beginFrame(const std::optional<Pointer>& scripted = std::nullopt);
  void render();   // draws ImGui's lists over the scene
  void present();  // shows the picture

  // Size of the picture in pixels.
  glm::ivec2 drawableSize() const;
  // Saves the picture rendered but not yet presented as PNG; false with the reason otherwise.
  // `colours` receives how many different colours it has (a blank picture has one).
  bool savePng(const std::filesystem::path& file, std::string& error, int& colours) const;
  bool vsync() const { return vsync_; }
  SDL_Window* sdl() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool imgui_ = false;
  bool vsync_ = false;
};

}  // namespace sp::window
