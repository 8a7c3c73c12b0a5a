/*
 * Brings up SDL, an OpenGL context and ImGui in that order, and drives one picture per frame.
 * Events go to ImGui through passToWidgets(), beginFrame() clears the back buffer and opens the
 * ImGui frame, render() draws the widgets and present() swaps the buffers. savePng() reads the
 * back buffer, so it belongs between render() and present(): after a swap its contents are
 * undefined. open() must have succeeded before the frame calls are used.
 */
#include "platform/window/gl_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/engine/log.h"

namespace sp::window {

// Tears down in reverse order of open(), as ImGui's OpenGL backend frees its objects while the
// context still exists. The checks let it follow an open() that stopped halfway.
GlWindow::~GlWindow() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool GlWindow::open(const std::string& title, int width, int height, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the world's stencil shadows
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // epoxy gives the version as ten times major plus minor, so 3.3 is 33; it asks the current
  // context, hence the call before it.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  // A refused swap interval doesn't fail open(); vsync() then returns false.
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  logInfo("Window: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Keeps ImGui from writing its layout to an ini file in the working directory.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  imgui_ = true;
  return true;
}

void GlWindow::passToWidgets(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void GlWindow::beginFrame(const std::optional<Pointer>& scripted) {
  const glm::ivec2 size = drawableSize();
  glViewport(0, 0, size.x, size.y);
  glClearColor(0.55f, 0.7f, 0.85f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Set after the SDL backend has written the real mouse and before NewFrame() reads it, so the
  // scripted pointer wins.
  if (scripted) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {scripted->position.x, scripted->position.y};
    io.MouseDown[0] = scripted->down;
  }
  ImGui::NewFrame();
}

void GlWindow::render() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void GlWindow::present() {
  SDL_GL_SwapWindow(window_);
}

glm::ivec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool GlWindow::savePng(const std::filesystem::path& file, std::string& error, int& colours) const {
  const glm::ivec2 size = drawableSize();
  if (size.x <= 0 || size.y <= 0) {
    error = "the window has no size";
    return false;
  }
  const auto width = static_cast<std::size_t>(size.x);
  const auto height = static_cast<std::size_t>(size.y);
  std::vector<unsigned char> pixels(width * height * 3);
  // Rows are packed without padding: at the default alignment of 4, a width of 5 would take 16
  // bytes a row instead of 15 and overrun `pixels`.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows go bottom up, PNG's top down.
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t row = width * 3;
  for (std::size_t y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
  // Each colour is packed into one number, red highest: (1, 2, 3) becomes 0x010203.
  std::unordered_set<std::uint32_t> seen;
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
    seen.insert(static_cast<std::uint32_t>(pixels[i]) << 16 |
                static_cast<std::uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2]);
  colours = static_cast<int>(seen.size());
  // A folder that can't be created shows up as the failed write below.
  if (file.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  if (!stbi_write_png(file.string().c_str(), size.x, size.y, 3, flipped.data(),
                      static_cast<int>(row))) {
    error = "could not write " + file.string();
    return false;
  }
  return true;
}

}  // namespace sp::window
