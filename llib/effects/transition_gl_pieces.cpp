/*
 * Draws three transitions with OpenGL: a page that curls away, a picture that breaks into flying
 * squares, and tiles that flip over. Process clamps the progress, refuses destinations it cannot
 * paint, loads the pictures and works out corners on the processor, sending them as arrays of
 * quads; EndPaint follows even when a load fails. Random values come from fixed seeds, so a frame
 * depends on its progress and settings, not on the frames before it.
 */
#include "llib/effects/transition_gl_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "llib/effects/transition_gl_picture.h"
#include "llib/effects/transition_gl_slide.h"
#include "llib/effects/transition_settings_text.h"
#include "llib/gen/rand_fast.h"

namespace {

constexpr double kPi = std::numbers::pi;

const LGuiColorAlpha kTransparent(0, 0, 0, 0);

// A generator of its own whose whole state follows from one number (splitmix64 steps), so
// that every frame draws the same values and no other user's sequence moves.
LRandFast FixedGenerator(uint64_t seed) {
  uint32_t words[4];
  for (uint32_t& word : words) {
    seed += 0x9E3779B97F4A7C15ull;
    uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    word = uint32_t((z ^ (z >> 31)) >> 32);
  }
  return LRandFast(words[0], words[1], words[2], words[3]);
}

// 0 ... 1, as the standard generator's value over its largest.
double Fraction(uint32_t value) { return double(value % 2147483647u) / 2147483647.0; }

constexpr uint64_t kShatterSeed = 12345, kTileFlipSeed = 1565952822;

void SetCorner(LGLQuad& quad, int corner, double x, double y, double z) {
  quad.corners[3 * corner] = float(x);
  quad.corners[3 * corner + 1] = float(y);
  quad.corners[3 * corner + 2] = float(z);
}

void SetGrey(LGLQuad& quad, double level) {
  quad.colour[0] = quad.colour[1] = quad.colour[2] = float(level);
  quad.colour[3] = 1.0f;
}

// A flat quad parallel to the frame.
LGLQuad FlatQuad(const LRectangleF& texture, double x0, double y0, double x1, double y1, double z) {
  LGLQuad quad;
  quad.texture = texture;
  SetCorner(quad, 0, x0, y0, z);
  SetCorner(quad, 1, x1, y0, z);
  SetCorner(quad, 2, x0, y1, z);
  SetCorner(quad, 3, x1, y1, z);
  return quad;
}

}  // namespace

// Two stages. Up to 0.333 the cone narrows from 90 degrees, which is flat, to about 22.5 with rho
// at 0; after that it narrows to 10 while rho swings the page round to 80. Progress 0.6665 gives
// late 0.5, theta 16.25 and rho 40 degrees. Both are returned in radians.
void LVideoTransitionPageCurl::GetCone(double progress, double& theta, double& rho) {
  const double p = LClampProgress(progress);
  // The factor is 1 / 0.667, which stretches 0.333 ... 1 to 0 ... 1.
  const double late = (p - 0.333) * 1.4992503748125936;
  const double degrees = p < 0.333 ? 90 - 202.5 * p : 22.5 - late * 12.5;
  theta = degrees * kPi / 180;
  rho = p < 0.333 ? 0 : late * 80 * kPi / 180;
}

// Rolls a flat point onto a cone whose tip lies on the y axis at apex, keeping its distance r from
// the tip, then turns it by rho about that axis. At theta 90 degrees and rho 0 a point with y
// above apex stays put: m is dx, o is r - dy, z is 0. Theta must not be 0, since its sine is a
// divisor; GetCone keeps to 10 ... 90.
void LVideoTransitionPageCurl::Deform(float& x, float& y, float& z, float apex, float theta, float rho) {
  const double dx = x, dy = double(y) - apex;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r == 0) return;
  const double sinTheta = std::sin(theta), cosTheta = std::cos(theta);
  // Rounding can push dx / r just past 1, where asin gives no number, hence the clamp.
  const double beta = std::asin(std::clamp(dx / r, -1.0, 1.0)) / sinTheta;
  const double m = r * sinTheta * std::sin(beta);
  const double o = r * sinTheta * (1 - std::cos(beta));
  x = float(std::cos(rho) * m - o * cosTheta * std::sin(rho));
  y = float(apex + r - o * sinTheta);
  z = float(m * std::sin(rho) + o * cosTheta * std::cos(rho));
}

void LVideoTransitionPageCurl::DrawGLScene(LGLTexture2& page) {
  double theta = 0, rho = 0;
  GetCone(progress_, theta, rho);
  constexpr int kGrid = 20;
  quads_.clear();
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      LGLQuad quad = FlatQuad(LRectangleF(0.05 * i, 0.05 * j, 0.05 * (i + 1), 0.05 * (j + 1)), 0.1 * i, 0.1 * j,
                              0.1 * (i + 1), 0.1 * (j + 1), 0);
      for (int corner = 0; corner < 4; ++corner) {
        float* c = quad.corners + 3 * corner;
        // Shared corners come from the same expressions, so neighbouring cells bend alike and
        // leave no gaps between them.
        Deform(c[0], c[1], c[2], -1.01f, float(theta), float(rho));
      }
      quads_.push_back(quad);
    }
  }
  page.DrawQuads(quads_);
}

bool LVideoTransitionPageCurl::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                       double progress) {
  progress_ = LClampProgress(progress);
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  mGLWrapper.ClearColorBuffers(kTransparent);
  LGLTexture2 texture(mGLWrapper);
  bool drawn = LGLLoadPicture(texture, b);
  if (drawn) {
    LGLSetProjection(mGLWrapper, LMatrix<float>());
    mGLWrapper.SetTransformMatrix(LMatrix<float>());
    texture.DrawSimpleQuad();
    // One texture serves both pictures, so B has to be drawn before A is loaded over it.
    drawn = LGLLoadPicture(texture, a);
  }
  if (drawn) {
    LMatrix<float> projection, model;
    LMatrixFrustum(projection, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    LGLSetProjection(mGLWrapper, projection);
    // The page's square 0 ... 2 fills the frame.
    model.Translate(-1, -1, -5, false);
    // At z -5 the frustum shows -5 ... 5; the page's x of 2 becomes (2 - 1) x 5 = 5, the right
    // edge.
    model.Scale(5, 5, 1, false);
    mGLWrapper.SetTransformMatrix(model);
    // The curled page can cover itself, so depth decides which part shows; B was drawn without it
    // and stays behind all of it.
    mGLWrapper.EnableDepthTest();
    mGLWrapper.ClearDepthBuffer(1.0);
    DrawGLScene(texture);
    mGLWrapper.DisableDepthTest();
  }
  texture.Destroy();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return drawn;
}

// The squares are settled once, before any frame: speeds of 4 ... 8 and up to 1080 degrees of
// spin. Even the slowest reaches depth 4 at progress 1, so the last frame shows B alone.
LVideoTransitionShatter::LVideoTransitionShatter() : particles_(size_t(kSide) * kSide) {
  LRandFast random = FixedGenerator(kShatterSeed);
  for (LVideoTransitionShatterParticle& particle : particles_) {
    particle.speed = Fraction(random.Next()) * 4 + 4;
    particle.spin = Fraction(random.Next()) * 1080;
  }
}

double LVideoTransitionShatter::GetDepth(const LVideoTransitionShatterParticle& particle, double progress) {
  return LClampProgress(progress) * particle.speed;
}

bool LVideoTransitionShatter::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                      double progress) {
  const double p = LClampProgress(progress);
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  mGLWrapper.EnableDepthTest();
  mGLWrapper.ClearColorAndDepthBuffers(kTransparent, 1.0);
  LMatrix<float> projection;
  LMatrixFrustum(projection, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
  LGLSetProjection(mGLWrapper, projection);
  LGLTexture2 texture(mGLWrapper);
  bool drawn = LGLLoadPicture(texture, b);
  if (drawn) {
    LMatrix<float> background;
    background.Translate(0, 0, -5.001f, false);
    background.Scale(5, 5, 1, false);
    mGLWrapper.SetTransformMatrix(background);
    texture.DrawSimpleQuad();
    drawn = LGLLoadPicture(texture, a);
  }
  if (drawn) {
    // The squares' corners are worked out here, so that all of them go as one array.
    mGLWrapper.SetTransformMatrix(LMatrix<float>());
    opaque_.clear();
    fading_.clear();
    for (int m = 0; m < kSide; ++m) {
      for (int n = 0; n < kSide; ++n) {
        const LVideoTransitionShatterParticle& particle = GetParticle(m, n);
        const double z = GetDepth(particle, p);
        // From 4 on it has faded out and passed the near plane.
        if (z >= 4) continue;
        const double angle = p * particle.spin * kPi / 180;
        const double c = std::cos(angle), s = std::sin(angle);
        // The constants fit 100 squares a side: n = 0 is centred at -0.99, n = 99 at 0.99, each
        // 0.02 wide. Another kSide needs them, and the texture steps, changed as well.
        const double cx = 0.02 * n - 0.99, cy = 0.02 * m - 0.99;
        LGLQuad quad;
        quad.texture = LRectangleF(0.01 * n, 0.01 * m, 0.01 * (n + 1), 0.01 * (m + 1));
        static constexpr int kCorners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int corner = 0; corner < 4; ++corner) {
          const double dx = 0.01 * kCorners[corner][0], dy = 0.01 * kCorners[corner][1];
          SetCorner(quad, corner, 5 * (dx * c - dy * s + cx), 5 * (dx * s + dy * c + cy), z - 5);
        }
        if (z > 2) {
          // Depth 2 is still solid, 3 is half clear and 4 would be gone.
          quad.colour[3] = float(1 - (z - 2) / 2);
          fading_.push_back(quad);
        } else {
          opaque_.push_back(quad);
        }
      }
    }
    // The fading squares are all nearer than the opaque ones; drawn first, their depth would block
    // those from showing through.
    texture.DrawQuads(opaque_);
    texture.DrawQuads(fading_);
  }
  texture.Destroy();
  mGLWrapper.DisableDepthTest();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return drawn;
}

// Takes all five values or none: they are read into locals, so a text that breaks off leaves the
// members at their defaults.
LVideoTransitionTileFlip::LVideoTransitionTileFlip(const char* settings) {
  LTransitionSettingsReader reader(settings);
  uint32_t columns = 0, rows = 0;
  int order = 0, jitter = 0, perspective = 0;
  if (reader.ReadUnsigned(columns) && reader.ReadUnsigned(rows) && reader.ReadInt(order) && reader.ReadInt(jitter) &&
      reader.ReadInt(perspective)) {
    columns_ = columns;
    rows_ = rows;
    order_ = order;
    jitter_ = jitter == 1;
    perspective_ = perspective == 1;
  }
}

void LVideoTransitionTileFlip::GetTileCounts(int width, int height, uint32_t& columns, uint32_t& rows) const {
  // Zero becomes one tile, and 500 columns on a width of 320 give 320. The max keeps the upper
  // bound from falling below 1, which clamp does not allow.
  columns = std::clamp(columns_, 1u, uint32_t(std::max(1, width)));
  rows = std::clamp(rows_, 1u, uint32_t(std::max(1, height)));
}

// A tile turns for a tenth of the transition: one that starts at 0.4 is half done at 0.45. Starts
// reach 0.9 at most, 0.8 and 0.1 of jitter, so the last one still finishes.
double LVideoTransitionTileFlip::GetTileProgress(double progress, double start) {
  return std::clamp((LClampProgress(progress) - start) / 0.1, 0.0, 1.0);
}

std::vector<LVideoTransitionTileFlip::Tile> LVideoTransitionTileFlip::GetSchedule(uint32_t columns,
                                                                                  uint32_t rows) const {
  std::vector<Tile> tiles;
  tiles.reserve(size_t(columns) * rows);
  // Seeded anew on each call; a generator kept between frames would reshuffle the tiles while they
  // turn.
  LRandFast random = FixedGenerator(kTileFlipSeed);
  for (uint32_t i = 0; i < rows; ++i) {
    const double row = double(i) / rows;
    for (uint32_t j = 0; j < columns; ++j) {
      const double column = double(j) / columns;
      const double l = jitter_ ? Fraction(random.Next()) * 0.1 : 0;
      Tile tile;
      // The start follows the tile's place: with four columns, order 2 starts them at 0, 0.2, 0.4
      // and 0.6, order 1 at 0.8 down to 0.2. The diagonal orders average both shares, which keeps
      // them within 0.8.
      switch (order_) {
        case 1: tile = {0.8 * (1 - column) + l, false, true}; break;
        case 2: tile = {0.8 * column + l, false, false}; break;
        case 3: tile = {0.8 * row + l, true, false}; break;
        case 4: tile = {0.8 * (1 - row) + l, true, true}; break;
        case 5: tile = {0.8 * ((1 - column) + row) / 2 + l, true, false}; break;
        case 6: tile = {0.8 * (column + row) / 2 + l, true, false}; break;
        case 7: tile = {0.8 * ((1 - column) + (1 - row)) / 2 + l, true, true}; break;
        case 8: tile = {0.8 * (column + (1 - row)) / 2 + l, true, true}; break;
        default:
          tile.start = 0.8 * Fraction(random.Next());
          tile.horizontal = random.Next() % 2 == 1;
          tile.reversed = random.Next() % 2 == 1;
          break;
      }
      tiles.push_back(tile);
    }
  }
  return tiles;
}

bool LVideoTransitionTileFlip::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                       double progress) {
  const double p = LClampProgress(progress);
  if (!LGLCanPaintInto(destination)) return false;
  uint32_t nc = 1, nr = 1;
  GetTileCounts(destination.GetWidth(), destination.GetHeight(), nc, nr);
  const std::vector<Tile> tiles = GetSchedule(nc, nr);
  if (!BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  mGLWrapper.EnableDepthTest();
  mGLWrapper.ClearColorAndDepthBuffers(kTransparent, 1.0);
  LGLTexture2 from(mGLWrapper), to(mGLWrapper);
  const bool drawn = LGLLoadPicture(from, a) && LGLLoadPicture(to, b);
  if (drawn) {
    // Both projections show -2 ... 2 at z -2, where the tiles lie, so either way the grid fills
    // the frame.
    LMatrix<float> projection;
    if (perspective_)
      LMatrixFrustum(projection, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    else
      LMatrixOrtho(projection, -2.0f, 2.0f, -2.0f, 2.0f, 1.0f, 10.0f);
    LGLSetProjection(mGLWrapper, projection);
    mGLWrapper.SetTransformMatrix(LMatrix<float>());
    toHalves_.clear();
    fromHalves_.clear();
    fromTiles_.clear();
    toTiles_.clear();
    // Half a tile's size in a frame 4 wide: four columns give 0.5, with centres at -1.5, -0.5, 0.5
    // and 1.5.
    const double hw = 2.0 / nc, hh = 2.0 / nr;
    for (uint32_t i = 0; i < nr; ++i) {
      const double row = double(i) / nr, cy = 4 * (row + 0.5 / nr - 0.5);
      for (uint32_t j = 0; j < nc; ++j) {
        const Tile& tile = tiles[size_t(i) * nc + j];
        const double column = double(j) / nc, cx = 4 * (column + 0.5 / nc - 0.5);
        const double q = GetTileProgress(p, tile.start);
        const LRectangleF part(column, row, column + 1.0 / nc, row + 1.0 / nr);
        if (perspective_) {
          // Behind the turning tile, each picture's half that it uncovers, darkened while
          // hidden.
          const double toZ = -2 + (q > 0.5 ? 0.0001 : 0), fromZ = toZ - 0.0002;
          LGLQuad low, high;
          if (tile.horizontal) {
            const double mid = row + 0.5 / nr;
            low = FlatQuad(LRectangleF(part.left, part.top, part.right, mid), cx - hw, cy - hh, cx + hw, cy, 0);
            high = FlatQuad(LRectangleF(part.left, mid, part.right, part.bottom), cx - hw, cy, cx + hw, cy + hh, 0);
          } else {
            const double mid = column + 0.5 / nc;
            low = FlatQuad(LRectangleF(part.left, part.top, mid, part.bottom), cx - hw, cy - hh, cx, cy + hh, 0);
            high = FlatQuad(LRectangleF(mid, part.top, part.right, part.bottom), cx, cy - hh, cx + hw, cy + hh, 0);
          }
          LGLQuad& toHalf = tile.reversed ? high : low;
          LGLQuad& fromHalf = tile.reversed ? low : high;
          for (int corner = 0; corner < 4; ++corner) {
            toHalf.corners[3 * corner + 2] = float(toZ);
            fromHalf.corners[3 * corner + 2] = float(fromZ);
          }
          // B's half comes up fast, 0 at the start and 0.99 at q = 0.5; A's half sinks late, 0.875
          // at 0.5 and 0 at the end.
          SetGrey(toHalf, 1 + std::pow(q - 1, 7));
          SetGrey(fromHalf, 1 - q * q * q);
          toHalves_.push_back(toHalf);
          fromHalves_.push_back(fromHalf);
        }
        double angle = q * kPi;
        if (tile.reversed) angle = -angle;
        // Past halfway the quad carries B; the extra half turn makes it end at a whole turn, or at
        // 0 when reversed, instead of mirrored. The swap falls where the tile is edge-on.
        if (q > 0.5) angle += kPi;
        const double c = std::cos(angle), s = std::sin(angle);
        LGLQuad turning = FlatQuad(part, -hw, -hh, hw, hh, 0);
        for (int corner = 0; corner < 4; ++corner) {
          float* v = turning.corners + 3 * corner;
          const double x = v[0], y = v[1];
          // As a model turned about its y (or x) axis, then moved to the tile's centre.
          if (tile.horizontal)
            SetCorner(turning, corner, x + cx, y * c + cy, y * s - 2);
          else
            SetCorner(turning, corner, x * c + cx, y + cy, -x * s - 2);
        }
        (q <= 0.5 ? fromTiles_ : toTiles_).push_back(turning);
      }
    }
    // The halves go first: a tile that has not begun lies at -2, the same depth as B's half, so
    // there the draw order decides.
    to.DrawQuads(toHalves_);
    from.DrawQuads(fromHalves_);
    from.DrawQuads(fromTiles_);
    to.DrawQuads(toTiles_);
  }
  from.Destroy();
  to.Destroy();
  mGLWrapper.DisableDepthTest();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return drawn;
}
