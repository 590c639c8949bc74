// LGLTexture: one OpenGL texture holding a display control's current frame. Where the
// driver names "GL_EXT_texture_rectangle" it is a rectangle texture of the frame's own size
// (texture coordinates in texels); otherwise a power-of-two square 2D texture with the
// frame in its top-left corner (coordinates as fractions of the side). Runs with the
// owning control's context current.
#pragma once

#include <cstdint>

class LImageBuffer;

class LGLTexture {
public:
  LGLTexture() = default;
  // Destroy first, with the owning context current: the name is that context's.
  ~LGLTexture() = default;
  LGLTexture(const LGLTexture&) = delete;
  LGLTexture& operator=(const LGLTexture&) = delete;

  // Deletes any texture first. False, with nothing made and the errors drained, when the
  // driver refuses one.
  bool Create();
  void Bind() const;
  void UnBind() const;
  // BGRA rows of any stride, top first; false on a GL error.
  bool LoadFromImageBuffer(const LImageBuffer& image);
  void Destroy();

  // The far texture coordinates of a frame of that size.
  void GetTextureExtent(int frameWidth, int frameHeight, float& s, float& t) const;

  uint32_t GetName() const { return name_; }
  bool IsRectangle() const { return rectangle_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

private:
  uint32_t name_ = 0;
  bool rectangle_ = false;
  int width_ = 0;
  int height_ = 0;
};

// The smallest power of two not below the larger of the two (0 for an empty size).
int LGLTextureSquareSide(int width, int height);
