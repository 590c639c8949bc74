// What the OpenGL transitions share: the destination they can paint (BGRA of some size),
// a picture's upload, where a missing picture uploads nothing and draws nothing, and the
// projection, which keeps the painter's mirror so that frames read back upright.
#pragma once

#include "llib/gen/matrix.h"
#include "llib/graphics/gl_texture2.h"
#include "llib/graphics/gl_wrapper.h"
#include "llib/graphics/image_buffer.h"

inline bool LGLCanPaintInto(const LImageBuffer& destination) {
  return destination.IsValid() && destination.GetPixelFormat() == LPF_B8G8R8A8 && destination.GetWidth() > 0 &&
         destination.GetHeight() > 0;
}

inline bool LGLLoadPicture(LGLTexture2& texture, const LImageBuffer& picture) {
  if (!picture.IsValid() || picture.GetWidth() == 0 || picture.GetHeight() == 0) {
    texture.Destroy();
    return true;
  }
  return texture.LoadFromBuffer(picture);
}

inline void LGLSetProjection(LGLWrapper& wrapper, const LMatrix<float>& projection) {
  LMatrix<float> mirror;
  mirror.Scale(1, -1, 1, false);
  wrapper.SetSceneTransformMatrix(LMatrix<float>::Product(projection, mirror));
}
