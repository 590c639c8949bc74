/*
 * Uploads display frames into one GL texture, as a rectangle texture where possible and otherwise
 * as a corner of a power-of-two square. Create picks the kind and leaves the texture bound; the
 * other methods branch on that choice. LoadFromImageBuffer binds the texture and reuses its
 * storage while the size allows, and GetTextureExtent turns a frame size into the coordinates that
 * suit the kind. The stored width and height are those of the texture's storage, not always of the
 * frame.
 */
#include "llib/gui/gl_texture.h"

#include "llib/graphics/image_buffer.h"
#include "platform/gl/gl_calls.h"

namespace {

// Clears errors left by earlier calls, so that a later glGetError speaks only for the calls made
// since. The limit of 32 ends the loop even if the driver keeps returning an error, as can happen
// without a usable context.
void DrainErrors() {
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Rows of a BGRA image as the unpack state sees them; the image's own stride need not be
// a whole number of pixels in general, but a BGRA stride always is.
struct RowsUnpacked {
  explicit RowsUnpacked(const LImageBuffer& image) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is counted in pixels: a stride of 416 bytes gives 104, even if the image is
    // only 100 wide. Without it, padded rows would come out slanted.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.GetRowStride() / 4));
  }
  // Zero makes GL take the upload's width as the row length again. The alignment of 4 is GL's
  // default and needs no reset.
  ~RowsUnpacked() { glPixelStorei(GL_UNPACK_ROW_LENGTH, 0); }
};

}  // namespace

int LGLTextureSquareSide(int width, int height) {
  const int larger = width > height ? width : height;
  if (larger <= 0) return 0;
  // Doubles until the larger side fits: 640 x 480 gives 1024, and 512 x 512 stays 512. The cap at
  // 2^30 keeps the shift from overflowing an int.
  int side = 1;
  while (side < larger && side < (1 << 30)) side <<= 1;
  return side;
}

bool LGLTexture::Create() {
  Destroy();
  DrainErrors();
  if (platform::gl::HasExtension("GL_EXT_texture_rectangle")) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_RECTANGLE, name);
    // No filter or wrap is set here, since rectangle textures already default to linear filtering
    // and clamping and have no mipmaps. Any failure undoes the rectangle state and falls through
    // to the square texture.
    if (name != 0 && glGetError() == GL_NO_ERROR) {
      name_ = name;
      rectangle_ = true;
      return true;
    }
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glDisable(GL_TEXTURE_RECTANGLE);
    if (name != 0) glDeleteTextures(1, &name);
    DrainErrors();
  }
  glEnable(GL_TEXTURE_2D);
  GLuint name = 0;
  glGenTextures(1, &name);
  platform::gl::BindTexture2D(name);
  // The default minifying filter expects mipmaps, which are never uploaded, so without this the
  // texture would be incomplete and would not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (name == 0 || glGetError() != GL_NO_ERROR) {
    platform::gl::BindTexture2D(0);
    if (name != 0) glDeleteTextures(1, &name);
    DrainErrors();
    return false;
  }
  name_ = name;
  rectangle_ = false;
  return true;
}

void LGLTexture::Bind() const {
  if (rectangle_) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE);
    glBindTexture(GL_TEXTURE_RECTANGLE, name_);
  } else {
    glEnable(GL_TEXTURE_2D);
    platform::gl::BindTexture2D(name_);
  }
}

void LGLTexture::UnBind() const {
  if (rectangle_) {
    glDisable(GL_TEXTURE_RECTANGLE);
    glEnable(GL_TEXTURE_2D);
  } else {
    platform::gl::BindTexture2D(0);
    glDisable(GL_TEXTURE_2D);
  }
}

bool LGLTexture::LoadFromImageBuffer(const LImageBuffer& image) {
  if (name_ == 0) return false;
  // An unusable image counts as an empty frame, not as a failure. A rectangle texture then keeps
  // its former content, while a square one shrinks to side 0.
  const bool valid = image.IsValid() && image.GetPixelFormat() == LPF_B8G8R8A8 && !image.IsBottomUp();
  const int width = valid ? image.GetWidth() : 0, height = valid ? image.GetHeight() : 0;
  DrainErrors();
  Bind();
  if (rectangle_) {
    if (!valid) return true;
    RowsUnpacked rows(image);
    // An unchanged size overwrites the existing storage, which spares an allocation for each
    // frame; a new size allocates again.
    if (width == width_ && height == height_)
      glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      image.GetData());
    else
      glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   image.GetData());
    width_ = width;
    height_ = height;
    return glGetError() == GL_NO_ERROR;
  }
  // Storage changes only with the side: going from 640 x 480 to 800 x 600 keeps 1024, while a
  // width of 1100 moves to 2048. Texels beyond the frame hold no picture, so drawing must stop at
  // the extent.
  const int side = LGLTextureSquareSide(width, height);
  if (side != width_)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  width_ = height_ = side;
  if (!valid) return glGetError() == GL_NO_ERROR;
  RowsUnpacked rows(image);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.GetData());
  return glGetError() == GL_NO_ERROR;
}

void LGLTexture::GetTextureExtent(int frameWidth, int frameHeight, float& s, float& t) const {
  if (rectangle_) {
    s = float(frameWidth);
    t = float(frameHeight);
    return;
  }
  // A 640 x 480 frame in a 1024 square ends at 0.625 and 0.46875. An empty texture gives 0 instead
  // of dividing by zero.
  s = width_ > 0 ? float(frameWidth) / float(width_) : 0.0f;
  t = height_ > 0 ? float(frameHeight) / float(height_) : 0.0f;
}

void LGLTexture::Destroy() {
  // With no context current there is nothing to delete the name from, so it is only forgotten. The
  // fields are cleared either way, which makes a second call harmless.
  if (name_ != 0 && platform::gl::CurrentContextKey() != 0) {
    GLuint name = name_;
    glDeleteTextures(1, &name);
  }
  name_ = 0;
  rectangle_ = false;
  width_ = height_ = 0;
}
