// Transitions drawn with OpenGL that break clip A (the from-picture) into pieces: Page
// Curl bends it away as a page rolled on a cone, Shatter flies it apart as 100 by 100
// spinning squares, Tile Flip turns a grid of tiles over one after another. Model +y is
// the picture's top; what no picture covers is transparent black. Their generators are
// their own, seeded alike on every frame, so the same progress draws the same frame and
// nobody else's random numbers change. Where OpenGL cannot paint they are painted on the
// processor, the same geometry through the same calls.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/effects/transition_gl_turn.h"
#include "llib/graphics/gl_texture2.h"

class LVideoTransitionPageCurl : public LVideoTransitionGL {
public:
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
  // Bends the page's point (x, y, z) round a cone of apex (0, apex, 0) and angle theta,
  // turned by rho about the page's y axis (radians). Theta a right angle and rho 0 keep
  // the page flat; the distance from the apex is kept.
  static void Deform(float& x, float& y, float& z, float apex, float theta, float rho);
  // The cone's angle and turn at the progress, in radians.
  static void GetCone(double progress, double& theta, double& rho);

private:
  void DrawGLScene(LGLTexture2& page);

  double progress_ = 0;
  std::vector<LGLQuad> quads_;
};

struct LVideoTransitionShatterParticle {
  double speed = 4;  // 4 ... 8: how far towards the viewer it flies over the transition
  double spin = 0;   // 0 ... 1080 degrees over the transition
};

class LVideoTransitionShatter : public LVideoTransitionGL {
public:
  static constexpr int kSide = 100;

  LVideoTransitionShatter();

  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
  // Row from the bottom, column from the left, each 0 ... kSide - 1.
  const LVideoTransitionShatterParticle& GetParticle(int row, int column) const {
    return particles_[size_t(row * kSide + column)];
  }
  // Its distance towards the viewer at the progress: beyond 4 it has passed the near plane.
  static double GetDepth(const LVideoTransitionShatterParticle& particle, double progress);

private:
  std::vector<LVideoTransitionShatterParticle> particles_;
  std::vector<LGLQuad> opaque_, fading_;
};

class LVideoTransitionTileFlip : public LVideoTransitionGL {
public:
  // When each tile turns and how.
  struct Tile {
    double start = 0;         // its turn takes the tenth of the transition after this
    bool horizontal = false;  // turns about its horizontal centre line, else its vertical
    bool reversed = false;    // turns the other way; clip B shows on its right or upper half
  };

  // "columns rows order jitter perspective", the last two on when 1; a text without all
  // five numbers: 5 by 5 tiles, order 0, jitter and perspective.
  explicit LVideoTransitionTileFlip(const char* settings);

  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
  // The columns and rows drawn on a frame of the size: at least 1, at most its pixels.
  void GetTileCounts(int width, int height, uint32_t& columns, uint32_t& rows) const;
  // The tiles by rows from the bottom, each from the left; the same on every call.
  std::vector<Tile> GetSchedule(uint32_t columns, uint32_t rows) const;
  // A tile's own progress: 0 before its start, 1 a tenth later.
  static double GetTileProgress(double progress, double start);

  uint32_t GetColumns() const { return columns_; }
  uint32_t GetRows() const { return rows_; }
  int GetOrder() const { return order_; }
  bool IsJitter() const { return jitter_; }
  bool IsPerspective() const { return perspective_; }

private:
  uint32_t columns_ = 5, rows_ = 5;
  int order_ = 0;
  bool jitter_ = true, perspective_ = true;
  std::vector<LGLQuad> toHalves_, fromHalves_, fromTiles_, toTiles_;
};
