/*
 * Carries out drawing state, clears, quads and triangles either through fixed-function OpenGL or
 * on a software raster, chosen in each call by whether mRaster is set. The transform and scene
 * matrices are kept apart, and their product is passed on whenever either changes. Drawing uses
 * whatever texture, blending and depth state the caller has set before, and the calls that change
 * the current colour put it back to opaque white. Beside this stand a table of shader programs by
 * name, shared by all threads under one mutex, and two small queries on pixel formats and the
 * OpenGL version.
 */
#include "llib/graphics/gl_wrapper.h"

#include "llib/graphics/pixel_format.h"
#include "llib/graphics/software_raster.h"
#include "platform/gl/gl_calls.h"

std::mutex LShader::sMutex;
std::map<std::string, uint32_t> LShader::mShaderNameToProgramID;

uint32_t LShader::GetProgramID(const std::string& name) {
  std::lock_guard<std::mutex> lock(sMutex);
  auto found = mShaderNameToProgramID.find(name);
  // 0 is never the name of an OpenGL program, so it can stand for an unknown name; find does not
  // add an entry as operator[] would.
  return found != mShaderNameToProgramID.end() ? found->second : 0;
}

void LShader::SetProgramID(const std::string& name, uint32_t programID) {
  std::lock_guard<std::mutex> lock(sMutex);
  // A second registration replaces the number only; the earlier program is not deleted.
  mShaderNameToProgramID[name] = programID;
}

// Each non-null call starts a new frame, even with the same raster, so textures that borrowed
// their image in an earlier frame no longer pass LGLTexture2's CanDraw. The raster has not seen
// earlier matrix changes and is given the product at once.
void LGLWrapper::SetSoftwareRaster(LSoftwareRaster* raster) {
  mRaster = raster;
  if (mRaster == nullptr) return;
  ++mProcessorFrame;
  mRaster->SetMatrix(mMVPTransformedMatrix);
}

void LGLWrapper::EnableTextureMapping() {
  if (mRaster != nullptr) return mRaster->SetTexturing(true);
  glEnable(GL_TEXTURE_2D);
}

void LGLWrapper::DisableTextureMapping() {
  if (mRaster != nullptr) return mRaster->SetTexturing(false);
  glDisable(GL_TEXTURE_2D);
}

// For colours already multiplied by their alpha: the source is added whole. Half-opaque white,
// stored as 0.5, over 0.2 gives 0.5 + 0.2 x 0.5 = 0.6.
void LGLWrapper::EnableAlphaBlending() {
  if (mRaster != nullptr) {
    mRaster->SetBlending(true);
    return mRaster->SetBlendFunction(LSoftwareRaster::Blend::kOneMinusSourceAlpha);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// For colours not yet multiplied: white stored as 1.0 with alpha 0.5 over 0.2 gives 1.0 x 0.5 +
// 0.2 x 0.5 = 0.6.
void LGLWrapper::EnableSourceAlphaBlending() {
  if (mRaster != nullptr) {
    mRaster->SetBlending(true);
    return mRaster->SetBlendFunction(LSoftwareRaster::Blend::kSourceAlpha);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void LGLWrapper::DisableAlphaBlending() {
  if (mRaster != nullptr) return mRaster->SetBlending(false);
  glDisable(GL_BLEND);
}

void LGLWrapper::EnableDepthTest() {
  if (mRaster != nullptr) return mRaster->SetDepthTest(true);
  glEnable(GL_DEPTH_TEST);
  // Equal depths pass, so a later drawing in the same plane covers the earlier one; OpenGL's
  // default, GL_LESS, would reject it.
  glDepthFunc(GL_LEQUAL);
}

void LGLWrapper::DisableDepthTest() {
  if (mRaster != nullptr) return mRaster->SetDepthTest(false);
  glDisable(GL_DEPTH_TEST);
}

void LGLWrapper::ClearDepthBuffer(double depth) {
  if (mRaster != nullptr) {
    mRaster->SetClearDepth(depth);
    return mRaster->Clear(false, true);
  }
  glClearDepth(depth);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// Only sets the state, with 0 to 255 scaled to 0 to 1; the caller has to clear afterwards.
static void SetClearColour(LSoftwareRaster* raster, const LGuiColorAlpha& colour) {
  const float r = colour.GetRed() / 255.0f, g = colour.GetGreen() / 255.0f, b = colour.GetBlue() / 255.0f,
              a = colour.alpha / 255.0f;
  if (raster != nullptr)
    raster->SetClearColour(r, g, b, a);
  else
    glClearColor(r, g, b, a);
}

void LGLWrapper::ClearColorBuffers(const LGuiColorAlpha& colour) {
  SetClearColour(mRaster, colour);
  if (mRaster != nullptr) return mRaster->Clear(true, false);
  glClear(GL_COLOR_BUFFER_BIT);
}

void LGLWrapper::ClearColorAndDepthBuffers(const LGuiColorAlpha& colour, double depth) {
  SetClearColour(mRaster, colour);
  if (mRaster != nullptr) {
    mRaster->SetClearDepth(depth);
    return mRaster->Clear(true, true);
  }
  glClearDepth(depth);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

uint32_t LGLWrapper::CreateTexture() {
  if (mRaster != nullptr) return 0;
  GLuint name = 0;
  glGenTextures(1, &name);
  return name;
}

// Does nothing while a raster is set, as SetSoftwareTexture does nothing without one.
void LGLWrapper::SetTexture(uint32_t name) {
  if (mRaster == nullptr) platform::gl::BindTexture2D(name);
}

void LGLWrapper::SetSoftwareTexture(const LSoftwareTexture* texture) {
  if (mRaster != nullptr) mRaster->BindTexture(texture);
}

void LGLWrapper::SetDefaultTextureParameters() {
  if (mRaster != nullptr) return;  // the raster filters so always
  // Applies to the bound texture, so bind first. The default minifying filter needs mipmaps,
  // without which a texture is incomplete; clamping keeps the opposite edge from bleeding in at
  // the borders.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void LGLWrapper::SetTransformMatrix(const LMatrix<float>& matrix) {
  mTransformMatrix = matrix;
  UpdateMVPTransformedMatrix();
}

void LGLWrapper::SetSceneTransformMatrix(const LMatrix<float>& matrix) {
  mSceneTransformMatrix = matrix;
  UpdateMVPTransformedMatrix();
}

void LGLWrapper::UpdateMVPTransformedMatrix() {
  mMVPTransformedMatrix = LMatrix<float>::Product(mTransformMatrix, mSceneTransformMatrix);
  if (mRaster != nullptr) return mRaster->SetMatrix(mMVPTransformedMatrix);
  // Without a current context the product is only stored; OpenGL gets it at the next change made
  // with one current.
  if (platform::gl::CurrentContextKey() == 0) return;
  // The whole product goes in as the projection with an identity model-view, so the fixed pipeline
  // applies nothing else.
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(mMVPTransformedMatrix.GetData());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void LGLWrapper::DrawQuad(const LRectangleF& texture, const LRectangleF& vertex) {
  if (mRaster != nullptr) {
    // The strip's two triangles, in the order of DrawTriangles' arrays.
    const float s[4] = {float(texture.left), float(texture.right), float(texture.left), float(texture.right)};
    const float t[4] = {float(texture.top), float(texture.top), float(texture.bottom), float(texture.bottom)};
    const float x[4] = {float(vertex.left), float(vertex.right), float(vertex.left), float(vertex.right)};
    const float y[4] = {float(vertex.top), float(vertex.top), float(vertex.bottom), float(vertex.bottom)};
    float st[12], xyz[18];
    // Corners 1 and 2 are the shared diagonal. A strip's second triangle is taken as 2, 1, 3 so
    // that both wind the same way.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) {
      st[2 * i] = s[kOrder[i]], st[2 * i + 1] = t[kOrder[i]];
      xyz[3 * i] = x[kOrder[i]], xyz[3 * i + 1] = y[kOrder[i]], xyz[3 * i + 2] = 0;
    }
    return mRaster->DrawTriangles(st, xyz, nullptr, 6);
  }
  // Sets no colour, so it relies on the current one being white.
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2d(texture.left, texture.top);
  glVertex2d(vertex.left, vertex.top);
  glTexCoord2d(texture.right, texture.top);
  glVertex2d(vertex.right, vertex.top);
  glTexCoord2d(texture.left, texture.bottom);
  glVertex2d(vertex.left, vertex.bottom);
  glTexCoord2d(texture.right, texture.bottom);
  glVertex2d(vertex.right, vertex.bottom);
  glEnd();
}

void LGLWrapper::DrawQuad(const LRectangleF& texture, const float corners[12], float opacity) {
  const double s[4] = {texture.left, texture.right, texture.left, texture.right};
  const double t[4] = {texture.top, texture.top, texture.bottom, texture.bottom};
  if (mRaster != nullptr) {
    static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
    float st[12], xyz[18];
    for (int i = 0; i < 6; ++i) {
      st[2 * i] = float(s[kOrder[i]]), st[2 * i + 1] = float(t[kOrder[i]]);
      for (int c = 0; c < 3; ++c) xyz[3 * i + c] = corners[3 * kOrder[i] + c];
    }
    // Without a colour array the opacity travels as the raster's colour. It scales alpha alone,
    // which suits blending by the source's alpha.
    mRaster->SetColour(1.0f, 1.0f, 1.0f, opacity);
    mRaster->DrawTriangles(st, xyz, nullptr, 6);
    return mRaster->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  }
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 4; ++i) {
    glColor4f(1.0f, 1.0f, 1.0f, opacity);
    glTexCoord2d(s[i], t[i]);
    glVertex3f(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  }
  glEnd();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Each vertex takes 2 texture, 3 position and 4 colour floats; count is in vertices, 6 for a quad.
// The pointers are read as client memory, so no array buffer may be bound.
void LGLWrapper::DrawTriangles(const float* texture, const float* positions, const float* colours, size_t count) {
  if (count == 0) return;
  if (mRaster != nullptr) {
    mRaster->DrawTriangles(texture, positions, colours, count);
    return mRaster->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions);
  glTexCoordPointer(2, GL_FLOAT, 0, texture);
  glColorPointer(4, GL_FLOAT, 0, colours);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
  // Left enabled, the arrays would have later drawings read through pointers the caller may have
  // freed.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // A colour array leaves the current colour undefined.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// 0 marks a format that cannot be uploaded.
uint32_t LGLConvertPixelFormat(int32_t pixelFormat) {
  switch (pixelFormat) {
    case LPF_B8G8R8A8: return GL_BGRA;
    case LPF_B8G8R8: return GL_BGR;
    default: return 0;
  }
}

bool LIsOpenGLVersionAtLeast(int major, int minor) {
  int haveMajor = 0, haveMinor = 0;
  if (!platform::gl::GetVersion(haveMajor, haveMinor)) return false;
  // The minor number counts only when the majors are equal: asked for 3.2, 4.0 passes and 3.1 does
  // not.
  return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}
