// LGLTexture2: an image uploaded as OpenGL textures. An image larger than the size
// limit (GL_MAX_TEXTURE_SIZE, read each time; 2048 when the driver reports less than 1)
// is cut into a grid of tiles, one texture each, drawn tile by tile. Runs on the thread
// whose context is current; a texture belongs to the context it was made in and is only
// deleted there (made without sharing): destroyed under another context, or none, only
// its records go.
//
// Texture rectangles are fractions of the whole image with y measured up from its bottom
// edge. Each tile's rows are stored top first, so OpenGL's t = 0 is the tile's top row.
// While its wrapper draws on the processor, a texture is the image itself, drawn as one
// tile of any size (a BGR image as a BGRA copy): a BGRA image must then stay as it is
// until drawn, and is drawn only in the frame it was loaded in. Each form is drawn only
// the way it was loaded.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/rectangle.h"
#include "llib/graphics/gl_wrapper.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_format.h"
#include "llib/graphics/software_raster.h"

// With a texture bound: uploads the image (width x height pixels of the pixel format,
// rows strideBytes apart, top first) into it. Sizes the driver refuses are padded to a
// power-of-two square, cleared to transparent black, with the scales the fraction of it
// the image fills. An empty image uploads nothing and succeeds.
bool LGLCreateTexture(const LImageBuffer& image, double& xScale, double& yScale);
bool LGLCreateTexture(const unsigned char* rows, int32_t width, int32_t height, int32_t pixelFormat,
                      size_t strideBytes, double& xScale, double& yScale);

struct LGLTextureTile {
  uint32_t texture = 0;
  double xScale = 1.0;
  double yScale = 1.0;
};

// One tile's share of a drawing: the piece of the texture rectangle it covers, where that
// lands and which texture corners show it. False when the tile is outside the rectangle.
struct LGLTilePiece {
  LRectangleF texture;  // the tile's texture coordinates
  LRectangleF vertex;   // the flat form's corners
  float corners[12];    // the three-dimensional form's corners
};
bool LGLGetTilePiece(int32_t imageWidth, int32_t imageHeight, int32_t limit, int column, int row, double xScale,
                     double yScale, const LRectangleF& textureRect, const LRectangleF& vertexRect,
                     const float* corners, LGLTilePiece& piece);

// One quad of a batch: a texture rectangle on four (x, y, z) corners in the order of
// DrawQuad's, in a colour that modulates the texture.
struct LGLQuad {
  LRectangleF texture;
  float corners[12];
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class LGLTexture2 {
public:
  explicit LGLTexture2(LGLWrapper& wrapper) : mWrapper(wrapper) {}
  ~LGLTexture2() { Destroy(); }
  LGLTexture2(const LGLTexture2&) = delete;
  LGLTexture2& operator=(const LGLTexture2&) = delete;

  // BGRA (0) and BGR (1) images only, top-down or bottom-up; true when every tile
  // uploaded. An image of width or height 0 loads nothing and succeeds.
  bool LoadFromBuffer(const LImageBuffer& image);
  bool IsValid() const { return mFormat.pf != LPF_NONE && (!mTiles.empty() || mSoftware.rows != nullptr); }
  bool IsOnProcessor() const { return mSoftware.rows != nullptr; }

  // The image's size over the size limit, rounded up.
  int GetXChunks() const { return Chunks(mFormat.width, GetSizeLimit()); }
  int GetYChunks() const { return Chunks(mFormat.height, GetSizeLimit()); }
  // Column and row (from the top) in pixels, cut at the image's edges.
  void GetChunkRectangle(int column, int row, LRectangle& rectangle) const;
  static int GetSizeLimit();
  static int Chunks(int32_t size, int limit) { return limit > 0 ? int((int64_t(size) + limit - 1) / limit) : 0; }

  // Tile records run by rows from the bottom: column c, row r from the top is
  // c + columns x (rows - 1 - r).
  int GetTileCount() const { return int(mTiles.size()); }
  const LGLTextureTile& GetTile(int index) const { return mTiles[size_t(index)]; }
  const LImageFormat& GetFormat() const { return mFormat; }

  bool CreateTexture(int index, const LImageBuffer& image);
  void SetTexture(int index);
  // Binds the tile for the wrapper's own drawing, the way it was loaded.
  void BindTile(int index);

  void DrawQuad(const LRectangleF& texture, const LRectangleF& vertex);
  // Blends by the source's alpha around the drawing when the opacity is not 1.
  void DrawQuad(const LRectangleF& texture, const float corners[12], float opacity);
  // Draws as DrawQuad would each quad in turn, but as one vertex array per tile (so
  // translucent quads overlapping across tiles blend tile by tile); blends by the
  // source's alpha when any colour's alpha is below 1.
  void DrawQuads(const std::vector<LGLQuad>& quads);
  // The whole image over -1, -1, 1, 1.
  void DrawSimpleQuad();

  void Destroy();

private:
  bool LoadTopDown(const LImageBuffer& image);
  bool LoadOnProcessor(const LImageBuffer& image);
  // The texture can be drawn the way the wrapper draws now.
  bool CanDraw() const {
    return IsValid() && IsOnProcessor() == mWrapper.IsOnProcessor() &&
           (!IsOnProcessor() || mCopy.IsValid() || mProcessorFrame == mWrapper.GetProcessorFrame());
  }
  // Columns, rows and the side of a tile as the tiles are laid out.
  void GetLayout(int& columns, int& rows, int& tileLimit) const;
  // The tile's scales; false past the last tile.
  bool GetTileScales(int index, double& xScale, double& yScale) const;
  void DrawTiles(const LRectangleF& texture, const LRectangleF& vertex, const float* corners, float opacity);

  LGLWrapper& mWrapper;
  LImageFormat mFormat;  // pf LPF_NONE: nothing loaded
  std::vector<LGLTextureTile> mTiles;
  LSoftwareTexture mSoftware;  // drawn on the processor
  LImageBuffer mCopy;          // of a BGR image, for the processor
  uint64_t mProcessorFrame = 0;  // the wrapper's frame it was loaded in
  uintptr_t mContext = 0;  // the context the textures were made in
};
