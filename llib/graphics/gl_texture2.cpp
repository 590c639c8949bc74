/*
 * Loads an image either into OpenGL textures or into a plain memory description for drawing on the
 * processor, then draws parts of it as quads. An image wider or taller than the size limit is cut
 * into a grid of tiles. Loading records the format and fills the tiles; drawing walks the same
 * grid, has LGLGetTilePiece clip the quad to each tile, then binds and draws what is left. A
 * processor texture has no tiles and takes the same drawing path as a single tile with scales of
 * 1. Texture names are tied to the context that was current at loading.
 */
#include "llib/graphics/gl_texture2.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "llib/graphics/pixel_format.h"
#include "platform/gl/gl_calls.h"

namespace {

// Returns 0 for a format it does not know, which LGLCreateTexture takes as a failure.
int BytesPerPixel(int32_t pixelFormat) {
  switch (pixelFormat) {
    case 0:
    case 5: return 4;
    case 1: return 3;
    case 2:
    case 3:
    case 4:
    case 6: return 2;
    case 9:
    case 10: return 1;
    default: return 0;
  }
}

// Gives 300 -> 512 and 256 -> 256; anything below 2 gives 1. The bound of 1 << 30 stops the shift
// before it would overflow a signed 32-bit value.
int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

}  // namespace

bool LGLCreateTexture(const unsigned char* rows, int32_t width, int32_t height, int32_t pixelFormat,
                      size_t strideBytes, double& xScale, double& yScale) {
  xScale = yScale = 1.0;
  // An empty image counts as success although nothing is uploaded.
  if (width <= 0 || height <= 0) return true;
  const GLenum format = LGLConvertPixelFormat(pixelFormat);
  const int bytes = BytesPerPixel(pixelFormat);
  if (bytes == 0 || rows == nullptr) return false;
  if (platform::gl::UploadTexture2D(width, height, format, bytes, rows, strideBytes) == GL_NO_ERROR) return true;
  const int32_t side = std::max(PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height));
  const size_t paddedStride = size_t(side) * size_t(bytes);
  // Cleared, so that linear filtering at the image's edges blends in nothing stale.
  std::unique_ptr<unsigned char[]> padded(new (std::nothrow) unsigned char[paddedStride * size_t(side)]());
  if (!padded) return false;
  // Source and padded rows have different strides, so they are copied one by one. The image lands
  // in the first rows and columns, which is what lets a plain scale address it.
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(padded.get() + size_t(y) * paddedStride, rows + size_t(y) * strideBytes, size_t(width) * size_t(bytes));
  if (platform::gl::UploadTexture2D(side, side, format, bytes, padded.get(), paddedStride) != GL_NO_ERROR) return false;
  // Set only once the padded upload has succeeded; every other way out leaves both at 1.
  xScale = double(width) / side;
  yScale = double(height) / side;
  return true;
}

bool LGLCreateTexture(const LImageBuffer& image, double& xScale, double& yScale) {
  const unsigned char* first = image.GetHeight() > 0 ? image.GetPictureRow(0) : nullptr;
  // A single row reads the same in either direction, so it needs no copy.
  if (image.IsBottomUp() && image.GetHeight() > 1) {
    // Rows must run top first; a bottom-up image goes through a copy.
    LImageFormat topDown(image.GetPixelFormat(), image.GetWidth(), image.GetHeight());
    LImageBuffer copy(topDown);
    if (!copy.IsValid()) return false;
    LImageBufferCopy(copy, image);
    return LGLCreateTexture(copy.GetData(), copy.GetWidth(), copy.GetHeight(), copy.GetPixelFormat(),
                            copy.GetRowStride(), xScale, yScale);
  }
  return LGLCreateTexture(first, image.GetWidth(), image.GetHeight(), image.GetPixelFormat(), image.GetRowStride(),
                          xScale, yScale);
}

// Clips the part t of the image to one tile and maps the remainder to the target, v or the corners
// c. With a width of 3000 and a limit of 2048, column 1 covers 0.683 to 1 of the image; for t from
// 0 to 1 and v from -1 to 1 its piece starts at x = -1 + 0.683 * 2 = 0.365. Rows count from the
// top, whereas t counts upwards. Returns false when nothing is left to draw.
bool LGLGetTilePiece(int32_t imageWidth, int32_t imageHeight, int32_t limit, int column, int row, double xScale,
                     double yScale, const LRectangleF& t, const LRectangleF& v, const float* c, LGLTilePiece& piece) {
  if (imageWidth <= 0 || imageHeight <= 0 || limit <= 0) return false;
  const double w = imageWidth, h = imageHeight;
  const double left = double(column) * limit, top = double(row) * limit;
  const double right = std::min(w, left + limit), bottom = std::min(h, top + limit);
  // The tile in fractions of the image, y up from the bottom edge.
  const double tx0 = left / w, tx1 = right / w, ty0 = (h - bottom) / h, ty1 = (h - top) / h;
  const double ix0 = std::max(tx0, t.left), ix1 = std::min(tx1, t.right);
  const double iy0 = std::max(ty0, t.top), iy1 = std::min(ty1, t.bottom);
  // Passing this test also means t has a positive width and height, so the divisions by tw and th
  // below cannot be by zero. A tile beyond the image or a reversed t ends here too.
  if (!(ix1 - ix0 > 0) || !(iy1 - iy0 > 0)) return false;
  const double tw = t.right - t.left, th = t.bottom - t.top;
  // Position of the piece within t, from 0 to 1; the same fractions are then applied to the
  // target.
  const double fx0 = (ix0 - t.left) / tw, fx1 = (ix1 - t.left) / tw;
  const double fy0 = (iy0 - t.top) / th, fy1 = (iy1 - t.top) / th;
  piece.vertex = LRectangleF(v.left + fx0 * (v.right - v.left), v.top + fy0 * (v.bottom - v.top),
                             v.left + fx1 * (v.right - v.left), v.top + fy1 * (v.bottom - v.top));
  // The tile's rows are stored top first: t grows downwards from its top edge.
  piece.texture = LRectangleF((ix0 - tx0) / (tx1 - tx0) * xScale, (ty1 - iy0) / (ty1 - ty0) * yScale,
                              (ix1 - tx0) / (tx1 - tx0) * xScale, (ty1 - iy1) / (ty1 - ty0) * yScale);
  // c holds four x, y, z corners: 0 and 1 are left and right at t.top, 2 and 3 left and right at
  // t.bottom. Each x moves between the two corners of its horizontal edge, each y between the two
  // of its side, and z is taken over as it is. A piece that covers all of t has fractions 0 and 1
  // and so gets the corners of c back, up to rounding.
  if (c != nullptr) {
    float* p = piece.corners;
    p[0] = float(c[0] + fx0 * (c[3] - c[0]));
    p[1] = float(c[1] + fy0 * (c[7] - c[1]));
    p[2] = c[2];
    p[3] = float(c[0] + fx1 * (c[3] - c[0]));
    p[4] = float(c[4] + fy0 * (c[10] - c[4]));
    p[5] = c[5];
    p[6] = float(c[6] + fx0 * (c[9] - c[6]));
    p[7] = float(c[1] + fy1 * (c[7] - c[1]));
    p[8] = c[8];
    p[9] = float(c[6] + fx1 * (c[9] - c[6]));
    p[10] = float(c[4] + fy1 * (c[10] - c[4]));
    p[11] = c[11];
  } else {
    std::fill(std::begin(piece.corners), std::end(piece.corners), 0.0f);
  }
  return true;
}

// The fallback keeps the limit positive, since tile positions are multiples of it.
int LGLTexture2::GetSizeLimit() {
  const int limit = platform::gl::MaxTextureSize();
  return limit < 1 ? 2048 : limit;
}

// Rows count from the top here. The last column and row are cut to the image: at a limit of 2048,
// column 1 of a 3000 wide image runs from 2048 to 3000.
void LGLTexture2::GetChunkRectangle(int column, int row, LRectangle& rectangle) const {
  const int limit = GetSizeLimit();
  rectangle.left = column * limit;
  rectangle.top = row * limit;
  rectangle.right = std::min(mFormat.width, rectangle.left + limit);
  rectangle.bottom = std::min(mFormat.height, rectangle.top + limit);
}

// mTiles must already have its size, and mFormat and mContext must be set, because Destroy relies
// on them to delete the names after a failure.
bool LGLTexture2::CreateTexture(int index, const LImageBuffer& image) {
  if (index < 0 || size_t(index) >= mTiles.size()) return false;
  LGLTextureTile& tile = mTiles[size_t(index)];
  tile = LGLTextureTile();
  tile.texture = mWrapper.CreateTexture();
  mWrapper.SetTexture(tile.texture);
  mWrapper.SetDefaultTextureParameters();
  if (!LGLCreateTexture(image, tile.xScale, tile.yScale)) {
    // Drops all tiles, not just this one, so the reference tile is dangling from here on.
    Destroy();
    return false;
  }
  return true;
}

void LGLTexture2::SetTexture(int index) {
  if (mFormat.pf > LPF_B8G8R8 || index < 0 || size_t(index) >= mTiles.size()) return;
  mWrapper.SetTexture(mTiles[size_t(index)].texture);
}

// Accepts only the two formats tested below. Bottom-up images headed for OpenGL are first turned
// into a top-down copy, since LoadTopDown steps through the rows from GetData.
bool LGLTexture2::LoadFromBuffer(const LImageBuffer& image) {
  const int32_t pf = image.GetPixelFormat();
  // An empty image (whose format an empty store resets) loads nothing.
  if ((image.GetWidth() == 0 || image.GetHeight() == 0) && pf <= LPF_B8G8R8) {
    Destroy();
    return true;
  }
  if (pf != LPF_B8G8R8A8 && pf != LPF_B8G8R8) return false;
  if (!image.IsValid()) return false;
  // The checks above come first so that a rejected image leaves the present texture in place. A
  // failure after this point leaves the object empty.
  Destroy();
  if (mWrapper.IsOnProcessor()) return LoadOnProcessor(image);
  if (image.IsBottomUp() && image.GetHeight() > 1) {
    LImageBuffer copy{LImageFormat(pf, image.GetWidth(), image.GetHeight())};
    if (!copy.IsValid()) return false;
    LImageBufferCopy(copy, image);
    return LoadTopDown(copy);
  }
  return LoadTopDown(image);
}

// A four-byte image is not copied: mSoftware points at the caller's pixels, which must stay alive
// and unmoved for as long as this texture is drawn. Three-byte images are widened into mCopy,
// which this object owns. Bottom-up images need no turning, as rows are reached through
// GetPictureRow and GetPictureStride.
bool LGLTexture2::LoadOnProcessor(const LImageBuffer& image) {
  const int32_t width = image.GetWidth(), height = image.GetHeight();
  const LImageBuffer* pixels = &image;
  if (image.GetPixelFormat() != LPF_B8G8R8A8) {
    mCopy.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
    if (!mCopy.IsValid()) return false;
    // As OpenGL takes three components: opaque.
    for (int32_t y = 0; y < height; ++y) {
      const unsigned char* from = image.GetPictureRow(y);
      unsigned char* to = mCopy.GetPictureRow(y);
      for (int32_t x = 0; x < width; ++x, from += 3, to += 4) to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
    }
    pixels = &mCopy;
  }
  mFormat = image.GetFormat();
  mFormat.bottomUp = false;
  mSoftware = LSoftwareTexture{pixels->GetPictureRow(0), pixels->GetPictureStride(), width, height};
  mProcessorFrame = mWrapper.GetProcessorFrame();
  return true;
}

bool LGLTexture2::LoadTopDown(const LImageBuffer& image) {
  // Without a current context no texture can be made, so this fails before any state is set.
  if (platform::gl::CurrentContextKey() == 0) return false;
  // Format and context are recorded before the first texture is created, so that Destroy can
  // delete the names already made if a later tile fails.
  mFormat = image.GetFormat();
  mFormat.bottomUp = false;
  mContext = platform::gl::CurrentContextKey();
  const int limit = GetSizeLimit();
  if (image.GetWidth() <= limit && image.GetHeight() <= limit) {
    mTiles.resize(1);
    return CreateTexture(0, image);
  }
  const int columns = GetXChunks(), rows = GetYChunks();
  mTiles.resize(size_t(columns) * size_t(rows));
  const int bytes = BytesPerPixel(mFormat.pf);
  for (int fromBottom = 0; fromBottom < rows; ++fromBottom) {
    // Tiles are stored bottom row first while GetChunkRectangle counts from the top. With 2
    // columns and 3 rows, index 1 is column 1 of picture row 2. The drawing loops use the same
    // mapping and must change together with this one.
    const int row = rows - 1 - fromBottom;
    for (int column = 0; column < columns; ++column) {
      LGLTextureTile& tile = mTiles[size_t(column + columns * fromBottom)];
      // Stored in the tile before the upload, so that a failed upload does not lose the name.
      tile.texture = mWrapper.CreateTexture();
      LRectangle r;
      GetChunkRectangle(column, row, r);
      mWrapper.SetTexture(tile.texture);
      mWrapper.SetDefaultTextureParameters();
      // The tile's rows are read in place, a stride apart.
      const unsigned char* first = image.GetData() + size_t(r.top) * image.GetRowStride() + size_t(r.left) * size_t(bytes);
      if (!LGLCreateTexture(first, r.GetWidth(), r.GetHeight(), mFormat.pf, image.GetRowStride(), tile.xScale,
                            tile.yScale)) {
        Destroy();
        return false;
      }
    }
  }
  return true;
}

// For a single tile the limit is the image's longer side, so tile 0 spans the whole image in
// LGLGetTilePiece. A processor texture, having no tiles, also counts as single.
void LGLTexture2::GetLayout(int& columns, int& rows, int& tileLimit) const {
  const bool single = mTiles.size() <= 1;
  columns = single ? 1 : GetXChunks();
  rows = single ? 1 : GetYChunks();
  tileLimit = single ? std::max(mFormat.width, mFormat.height) : GetSizeLimit();
}

bool LGLTexture2::GetTileScales(int index, double& xScale, double& yScale) const {
  if (IsOnProcessor()) {
    xScale = yScale = 1.0;
    return index == 0;
  }
  // A negative index turns into a huge size_t and is refused as well.
  if (size_t(index) >= mTiles.size()) return false;
  xScale = mTiles[size_t(index)].xScale;
  yScale = mTiles[size_t(index)].yScale;
  return true;
}

void LGLTexture2::BindTile(int index) {
  if (IsOnProcessor())
    mWrapper.SetSoftwareTexture(&mSoftware);
  else
    SetTexture(index);
}

// The target is corners if given, otherwise vertex; opacity matters only with corners. Tiles the
// quad does not touch are skipped before anything is bound.
void LGLTexture2::DrawTiles(const LRectangleF& texture, const LRectangleF& vertex, const float* corners, float opacity) {
  if (!CanDraw()) return;
  int columns = 1, rows = 1, tileLimit = 0;
  GetLayout(columns, rows, tileLimit);
  for (int fromBottom = 0; fromBottom < rows; ++fromBottom) {
    for (int column = 0; column < columns; ++column) {
      const int index = column + columns * fromBottom;
      double xScale = 1, yScale = 1;
      if (!GetTileScales(index, xScale, yScale)) return;
      LGLTilePiece piece;
      if (!LGLGetTilePiece(mFormat.width, mFormat.height, tileLimit, column, rows - 1 - fromBottom, xScale, yScale,
                           texture, vertex, corners, piece))
        continue;
      BindTile(index);
      if (corners == nullptr)
        mWrapper.DrawQuad(piece.texture, piece.vertex);
      else
        mWrapper.DrawQuad(piece.texture, piece.corners, opacity);
    }
  }
}

void LGLTexture2::DrawQuad(const LRectangleF& texture, const LRectangleF& vertex) {
  DrawTiles(texture, vertex, nullptr, 1.0f);
}

void LGLTexture2::DrawQuad(const LRectangleF& texture, const float corners[12], float opacity) {
  // Tested here as well as in DrawTiles, so that blending is not switched when nothing can be
  // drawn.
  if (!CanDraw()) return;
  const bool blend = opacity != 1.0f;
  if (blend) mWrapper.EnableSourceAlphaBlending();
  DrawTiles(texture, LRectangleF(), corners, opacity);
  if (blend) mWrapper.DisableAlphaBlending();
}

// Gathers the pieces of all quads that fall on one tile and draws them in a single call. A quad
// across two tiles adds a piece to both. Quads keep their order within a tile, but one tile is
// finished before the next begins. A single quad with alpha other than 1 turns blending on for the
// whole batch.
void LGLTexture2::DrawQuads(const std::vector<LGLQuad>& quads) {
  if (!CanDraw() || quads.empty()) return;
  const bool blend = std::any_of(quads.begin(), quads.end(), [](const LGLQuad& q) { return q.colour[3] != 1.0f; });
  if (blend) mWrapper.EnableSourceAlphaBlending();
  int columns = 1, rows = 1, tileLimit = 0;
  GetLayout(columns, rows, tileLimit);
  std::vector<float> texture, positions, colours;
  // Six vertices a quad, with 2, 3 and 4 floats each. Clearing the vectors keeps their capacity,
  // so later tiles do not allocate again.
  texture.reserve(quads.size() * 12);
  positions.reserve(quads.size() * 18);
  colours.reserve(quads.size() * 24);
  // The strip's corners 0, 1, 2, 3 as two triangles.
  static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
  for (int fromBottom = 0; fromBottom < rows; ++fromBottom) {
    for (int column = 0; column < columns; ++column) {
      const int index = column + columns * fromBottom;
      double xScale = 1, yScale = 1;
      // Leaves by break, not return, so that blending is still switched off at the end.
      if (!GetTileScales(index, xScale, yScale)) break;
      texture.clear();
      positions.clear();
      colours.clear();
      for (const LGLQuad& quad : quads) {
        LGLTilePiece piece;
        if (!LGLGetTilePiece(mFormat.width, mFormat.height, tileLimit, column, rows - 1 - fromBottom, xScale, yScale,
                             quad.texture, LRectangleF(), quad.corners, piece))
          continue;
        // s and t follow the corner order of piece.corners: left and right at the top value, then
        // left and right at the bottom value.
        const float s[4] = {float(piece.texture.left), float(piece.texture.right), float(piece.texture.left),
                            float(piece.texture.right)};
        const float t[4] = {float(piece.texture.top), float(piece.texture.top), float(piece.texture.bottom),
                            float(piece.texture.bottom)};
        for (int corner : kOrder) {
          texture.insert(texture.end(), {s[corner], t[corner]});
          positions.insert(positions.end(), piece.corners + 3 * corner, piece.corners + 3 * corner + 3);
          colours.insert(colours.end(), quad.colour, quad.colour + 4);
        }
      }
      if (texture.empty()) continue;
      BindTile(index);
      // Two floats per vertex make size / 2 the vertex count: two whole quads give 24 floats and
      // 12 vertices.
      mWrapper.DrawTriangles(texture.data(), positions.data(), colours.data(), texture.size() / 2);
    }
  }
  if (blend) mWrapper.DisableAlphaBlending();
}

// The whole image onto the square from -1 to 1 on both axes.
void LGLTexture2::DrawSimpleQuad() { DrawQuad(LRectangleF(0, 0, 1, 1), LRectangleF(-1, -1, 1, 1)); }

// May be called repeatedly: the reset format makes a second call skip the deletion. Tiles and
// context are forgotten even when the names could not be deleted.
void LGLTexture2::Destroy() {
  if (mFormat.pf != LPF_NONE) {
    mFormat = LImageFormat();
    // Names of another context (or of none) are not ours to delete there.
    if (mContext != 0 && platform::gl::CurrentContextKey() == mContext) {
      for (const LGLTextureTile& tile : mTiles)
        if (tile.texture != 0) glDeleteTextures(1, &tile.texture);
    }
  }
  mTiles.clear();
  mContext = 0;
  // mSoftware may point into mCopy, so the two are reset together.
  mCopy.Destroy();
  mSoftware = LSoftwareTexture();
}
