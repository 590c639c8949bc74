// LGLWrapper: the fixed-function OpenGL state and matrices that off-screen rendering
// (transitions, effect sources) and the textures draw with. Every call needs an OpenGL
// context current on the calling thread (platform/gl) and runs on that thread, unless a
// software raster is set: then the same calls draw on the processor into it.
// Matrices are row vectors as OpenGL takes them (llib/gen/matrix.h). LShader keeps the
// process's programs by name. LIsOpenGLVersionAtLeast compares the current context's
// GL_VERSION; LGLConvertPixelFormat maps pixel format ids to OpenGL formats.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "llib/gen/gui_color.h"
#include "llib/gen/matrix.h"
#include "llib/gen/rectangle.h"

class LSoftwareRaster;
struct LSoftwareTexture;

struct LGLShader {
  uint32_t programID = 0;  // 0: none
};

class LShader {
public:
  // 0 for a name not known.
  static uint32_t GetProgramID(const std::string& name);
  static void SetProgramID(const std::string& name, uint32_t programID);

private:
  static std::mutex sMutex;
  static std::map<std::string, uint32_t> mShaderNameToProgramID;
};

class LGLWrapper {
public:
  LGLWrapper() = default;

  // Null: OpenGL. The painter sets its raster for a frame drawn on the processor.
  void SetSoftwareRaster(LSoftwareRaster* raster);
  bool IsOnProcessor() const { return mRaster != nullptr; }
  // Counts the frames given to the processor.
  uint64_t GetProcessorFrame() const { return mProcessorFrame; }

  void EnableTextureMapping();
  void DisableTextureMapping();
  // Premultiplied alpha: GL_ONE, GL_ONE_MINUS_SRC_ALPHA.
  void EnableAlphaBlending();
  // By the source's alpha: GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA.
  void EnableSourceAlphaBlending();
  void DisableAlphaBlending();
  // GL_LEQUAL.
  void EnableDepthTest();
  void DisableDepthTest();
  void ClearDepthBuffer(double depth);
  // The high bytes of the three channels and the alpha byte, each / 255.
  void ClearColorBuffers(const LGuiColorAlpha& colour);
  void ClearColorAndDepthBuffers(const LGuiColorAlpha& colour, double depth);

  uint32_t CreateTexture();
  void SetTexture(uint32_t name);
  // The texture drawn on the processor; its pixels stay while it is drawn.
  void SetSoftwareTexture(const LSoftwareTexture* texture);
  // Linear filters, clamped to the edge both ways.
  void SetDefaultTextureParameters();

  void SetTransformMatrix(const LMatrix<float>& matrix);
  void SetSceneTransformMatrix(const LMatrix<float>& matrix);
  // Combined = transform x scene, loaded as the projection; the model-view becomes the identity.
  void UpdateMVPTransformedMatrix();
  const LMatrix<float>& GetMVPTransformedMatrix() const { return mMVPTransformedMatrix; }

  // Rectangles are (x0, y0, x1, y1) as (left, top, right, bottom). One triangle strip with
  // the texture corners (x0, y0), (x1, y0), (x0, y1), (x1, y1) on the vertex corners in
  // the same order.
  void DrawQuad(const LRectangleF& texture, const LRectangleF& vertex);
  // The same with four (x, y, z) corners in that order, white at the opacity.
  void DrawQuad(const LRectangleF& texture, const float corners[12], float opacity);
  // Triangles from arrays of count vertices: two texture, three position and four colour
  // (modulating the texture) values each. The current colour is white afterwards.
  void DrawTriangles(const float* texture, const float* positions, const float* colours, size_t count);

  void Destroy() { mShader.programID = 0; }

private:
  LMatrix<float> mMVPTransformedMatrix;
  LMatrix<float> mTransformMatrix;
  LMatrix<float> mSceneTransformMatrix;
  LGLShader mShader;
  LSoftwareRaster* mRaster = nullptr;
  uint64_t mProcessorFrame = 0;
};

// 0 (LPF_B8G8R8A8) gives GL_BGRA, 1 (LPF_B8G8R8) GL_BGR, any other id 0.
uint32_t LGLConvertPixelFormat(int32_t pixelFormat);

// The current context's version is major.minor or later; false without a context.
bool LIsOpenGLVersionAtLeast(int major, int minor);
