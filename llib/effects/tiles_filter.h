// LImgProTiles: a mosaic of bevelled tiles, rectangles twice as wide as high in offset
// rows or hexagons, each showing the mean colour under it shaded by one embossed tile.
// In the tile image alpha tells the pixel's kind: 0 outside, 1 the bevel ring outside the
// outline, 2 to 255 inside the polygon. 32-bit BGRA.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

class LWorkPool;

class LImgProTiles {
public:
  struct Point {
    double x, y;
  };

  // Tile heights to the image height; not finite or <= 0 gives 2, the image unchanged.
  void SetTileCount(float count) { count_ = count; }
  // The bevel's width as a fraction of the tile height.
  void SetEdgeSize(float size) { edge_ = size; }
  // 0 rectangles, 1 hexagons.
  void SetShape(int shape) { shape_ = shape; }
  // The mosaic's tiles and rows split over the pool's threads (none: the caller's alone);
  // the same bytes either way.
  void SetPool(LWorkPool* pool) { pool_ = pool; }

  // The tile made for a call is kept for the next with the same layout and shape, so a
  // filter draws one picture at a time.
  LProcessResult DrawTiles(LProcessInterface& process, LImageBuffer& image) const;
  // The tile's mask and shading for an edge of e pixels; 0 done, 1 stopped, 2 when a work
  // image cannot be made.
  LProcessResult CreateTile(LProcessInterface& process, LImageBuffer& tile, int edge) const;

  // The tile's size, the edge in pixels and the row step for an image height.
  struct Layout {
    int width, height, edge, rowStep;
  };
  Layout GetLayout(int imageHeight) const;

private:
  // White, anti-aliased, into a cleared work image of the tile's size.
  bool DrawEdges(LImageBuffer& image, const Point* points, int count) const;
  bool DrawPolygon(LImageBuffer& image, const Point* points, int count) const;
  void DrawBrush(LImageBuffer& image, const uint8_t* brush, int side, int x, int y) const;
  void ShadeTile(LImageBuffer& image) const;

  float count_ = 10, edge_ = 0;
  int shape_ = 0;
  LWorkPool* pool_ = nullptr;
  // The kept tile's pixels as a call draws them, row by row: the kind in the top byte (0
  // outside, 1 ring, 2 inside), below it the ring's shade, or the tile's grey to shade.
  void PlanTile() const;

  struct Placed {
    int tx, ty, x0, x1, y0, y1;
  };

  // The last tile made, for its layout and shape (width -1: none).
  mutable LImageBuffer kept_;
  mutable Layout keptLayout_ = {-1, 0, 0, 0};
  mutable int keptShape_ = 0;
  mutable std::vector<uint32_t> plan_;
  // Kept from call to call, so that a frame allocates nothing: the picture drawn (it takes
  // the input's place, the input becomes the next one), the tiles placed, where each row of
  // tiles starts among them and each tile's mean blue, green and red.
  mutable LImageBuffer output_;
  mutable std::vector<Placed> placed_;
  mutable std::vector<size_t> rowStarts_;
  mutable std::vector<int> means_;
};
