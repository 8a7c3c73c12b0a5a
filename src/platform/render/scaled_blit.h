#pragma once

namespace sp::render {

// Stretches the lower-left `width` x `height` pixels of the window's back buffer over the whole of
// it (`screenWidth` x `screenHeight`), smoothly: the world drawn at a share of the resolution.
// Keeps a copy buffer of its own between frames; leaves the window's framebuffer bound.
class ScaledBlit {
 public:
  ScaledBlit() = default;
  ~ScaledBlit();
  ScaledBlit(const ScaledBlit&) = delete;
  ScaledBlit& operator=(const ScaledBlit&) = delete;

  void stretch(int width, int height, int screenWidth, int screenHeight);

 private:
  unsigned framebuffer_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace sp::render
