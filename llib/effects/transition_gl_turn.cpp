/*
 * Paints each transition frame by mapping the pictures onto flat quads, turning those with a model
 * matrix and projecting them into the destination. Every Process first checks the destination and
 * opens painting with BeginPaint; from then on each way out, failures included, must switch
 * texture mapping off and call EndPaint. Model matrix steps act on the quad in the order they are
 * called, so a turn placed before a move happens about the quad's own origin. Flip and Cube Spin
 * keep their textures between frames, while the others create theirs per frame and destroy them
 * before EndPaint. Constructors read the settings text, and numbers that cannot be read leave the
 * defaults in place.
 */
#include "llib/effects/transition_gl_turn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "llib/effects/transition_gl_picture.h"
#include "llib/effects/transition_gl_slide.h"
#include "llib/effects/transition_settings_text.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const LGuiColorAlpha kTransparent(0, 0, 0, 0);

// Corners of part and quad are paired in order, so a quad given with two sides swapped draws its
// picture mirrored.
void DrawTexture(LGLTexture2& texture, const LRectangleF& part, const LRectangleF& quad) {
  texture.DrawQuad(part, quad);
}

}  // namespace

// Must run in this destructor, while texture_ and the override of EvGLPaintDestroy still exist; a
// virtual call from a base destructor would no longer reach them.
LVideoTransitionFlip::~LVideoTransitionFlip() { DestroyGLPaint(); }

bool LVideoTransitionFlip::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                   double progress) {
  const double p = LClampProgress(progress);
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  // The card is edge-on at 0.5, which hides the change of picture. A frame therefore needs just
  // one of the two, and a picture that fails to load fails only its own half of the transition.
  if (!LGLLoadPicture(texture_, p < 0.5 ? a : b)) {
    mGLWrapper.DisableTextureMapping();
    EndPaint(destination);
    return false;
  }
  mGLWrapper.ClearColorBuffers(kTransparent);
  LMatrix<float> projection, model;
  LMatrixFrustum(projection, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
  LGLSetProjection(mGLWrapper, projection);
  // Turning comes before the scale, which leaves z alone, so the card's edges stay between z = -1
  // and -3, within the near and far planes. The scale by 2 then makes up for the distance of 2,
  // and the unturned card fills the frame.
  model.RotateAboutY(-float(p) * kPi);
  model.Translate(0, 0, -2, false);
  model.Scale(2, 2, 1, false);
  mGLWrapper.SetTransformMatrix(model);
  // The card's back shows the to-picture the right way round.
  DrawTexture(texture_, LRectangleF(0, 0, 1, 1), p < 0.5 ? LRectangleF(-1, -1, 1, 1) : LRectangleF(1, -1, -1, 1));
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return true;
}

LVideoTransitionBlinds::LVideoTransitionBlinds(const char* settings) {
  LTransitionSettingsReader reader(settings);
  int direction = 0;
  uint32_t count = 0;
  // Both numbers must be read before either is stored, so "1" alone keeps five vertical strips
  // while "1 8" gives eight horizontal ones.
  if (reader.ReadInt(direction) && reader.ReadUnsigned(count)) {
    vertical_ = direction == 0;
    count_ = count;
  }
}

uint32_t LVideoTransitionBlinds::GetStripCount(int width, int height) const {
  // The lower limit of 1 keeps the clamp's bounds in order even for an empty size. A count of 0
  // becomes 1, so the divisions by n in Process are defined; 5000 vertical strips on 1280 pixels
  // become 1280.
  const uint32_t across = uint32_t(std::max(1, vertical_ ? width : height));
  return std::clamp(count_, 1u, across);
}

bool LVideoTransitionBlinds::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                     double progress) {
  const double p = LClampProgress(progress);
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  mGLWrapper.DisableDepthTest();
  mGLWrapper.ClearColorBuffers(kTransparent);
  LGLTexture2 texture(mGLWrapper);
  if (!LGLLoadPicture(texture, p < 0.5 ? a : b)) {
    mGLWrapper.DisableTextureMapping();
    EndPaint(destination);
    return false;
  }
  LMatrix<float> projection;
  LMatrixOrtho(projection, -2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 10.0f);
  LGLSetProjection(mGLWrapper, projection);
  // The strips turn from 0 to 90 degrees with clip A, then jump by half a turn and go on from 270
  // to 360 with clip B, which so arrives facing front. At 0.75 the angle is 135 + 180 = 315
  // degrees.
  const float angle = float(p * std::numbers::pi + (p > 0.5 ? std::numbers::pi : 0));
  const uint32_t n = GetStripCount(destination.GetWidth(), destination.GetHeight());
  const double half = 1.0 / n;
  for (uint32_t i = 0; i < n; ++i) {
    const double from = double(i) / n, to = double(i + 1) / n;
    // The projection is 4 units wide. With five strips, strip 0 has its centre at 4 * (0.1 - 0.5)
    // = -1.6 and, after the scale by 2, a width of 0.8, so it spans -2 to -1.2.
    const float centre = float(4 * ((2.0 * i + 1) / (2.0 * n) - 0.5));
    LMatrix<float> model;
    model.Scale(2, -2, 1, false);
    // The y flip of the scale is undone by pairing the texture's bottom with the quad's top.
    if (vertical_) {
      model.RotateAboutY(angle);
      model.Translate(centre, 0, -2, false);
      mGLWrapper.SetTransformMatrix(model);
      DrawTexture(texture, LRectangleF(from, 0, to, 1), LRectangleF(-half, 1, half, -1));
    } else {
      model.RotateAboutX(angle);
      model.Translate(0, centre, -2, false);
      mGLWrapper.SetTransformMatrix(model);
      DrawTexture(texture, LRectangleF(0, from, 1, to), LRectangleF(-1, half, 1, -half));
    }
  }
  texture.Destroy();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return true;
}

LVideoTransitionDoors::LVideoTransitionDoors(const char* settings) {
  LTransitionSettingsReader reader(settings);
  int side = 0, zoom = 0, closing = 0;
  // All three numbers are needed; a text with fewer changes none of the defaults.
  if (reader.ReadInt(side) && reader.ReadInt(zoom) && reader.ReadInt(closing)) {
    side_ = side == 1;
    zoom_ = zoom == 1;
    closing_ = closing == 1;
  }
}

double LVideoTransitionDoors::GetOpening(double progress) const {
  // The motion starts fast and settles slowly in both directions. At 0.5 rest is 1 - 0.707 = 0.293
  // and its square 0.086, so opening doors stand at 0.914, about 123 degrees, and closing ones at
  // 0.086.
  const double rest = 1 - std::sin(std::numbers::pi * LClampProgress(progress) / 2);
  return closing_ ? rest * rest : 1 - rest * rest;
}

bool LVideoTransitionDoors::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                    double progress) {
  const float e = float(GetOpening(progress));
  const float theta = e * 135.0f * kPi / 180.0f;
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  mGLWrapper.EnableDepthTest();
  mGLWrapper.ClearColorAndDepthBuffers(kTransparent, 1.0);
  LGLTexture2 background(mGLWrapper), door(mGLWrapper);
  // Opening doors carry clip A and uncover clip B; closing doors carry clip B and shut over clip
  // A. Either way the transition ends on clip B.
  bool drawn = LGLLoadPicture(background, closing_ ? a : b) && LGLLoadPicture(door, closing_ ? b : a);
  if (drawn) {
    LMatrix<float> model;
    if (zoom_) {
      // The background grows from nothing to full size as the doors move. At e = 0.5 it has a
      // quarter of its size and is shifted by 0.35; at 1 the shift is gone.
      model.Scale(e * e, e * e, 1, false);
      model.Translate(0, 0.7f * (1 - e), 0, false);
    }
    LGLSetProjection(mGLWrapper, LMatrix<float>());
    mGLWrapper.SetTransformMatrix(model);
    background.DrawSimpleQuad();

    // Model +y points down the frame here: the quads are given upside down.
    LMatrix<float> projection;
    LMatrixFrustum(projection, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f);
    LGLSetProjection(mGLWrapper, projection);
    struct Door {
      LRectangleF part, quad;
      int axis;
      float angle, x, y;
    };
    // Each quad has its hinge on the origin, so the turn swings it about the hinge before the move
    // carries that to the frame's edge. The left door spans 0 to 1 and, moved by -1, covers -1 to
    // 0 when shut. Axis 1 is y and axis 0 is x.
    const Door sideDoors[] = {{LRectangleF(0, 0, 0.5, 1), LRectangleF(0, 1, 1, -1), 1, theta, -1, 0},
                              {LRectangleF(0.5, 0, 1, 1), LRectangleF(-1, 1, 0, -1), 1, -theta, 1, 0}};
    const Door flatDoors[] = {{LRectangleF(0, 0.5, 1, 1), LRectangleF(-1, 1, 1, 0), 0, -theta, 0, -1},
                              {LRectangleF(0, 0, 1, 0.5), LRectangleF(-1, 0, 1, -1), 0, theta, 0, 1}};
    // Both arrays must keep the same length: with different ones the conditional would yield a
    // pointer, which a range loop does not accept.
    for (const Door& d : side_ ? sideDoors : flatDoors) {
      LMatrix<float> turn;
      turn.Rotate(d.angle, d.axis);
      // Just behind the near plane, which would clip a door lying in it.
      turn.Translate(d.x, d.y, -1.0001f, false);
      mGLWrapper.SetTransformMatrix(turn);
      DrawTexture(door, d.part, d.quad);
    }
  }
  background.Destroy();
  door.Destroy();
  mGLWrapper.DisableDepthTest();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return drawn;
}

bool LVideoTransitionRoll::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                   double progress) {
  const float p = float(LClampProgress(progress));
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  mGLWrapper.DisableDepthTest();
  mGLWrapper.ClearColorBuffers(kTransparent);
  // The quads are measured in units of equal length both ways, 2 high and 2 * aspect wide, so the
  // picture keeps its shape while it turns.
  const float aspect = a.IsValid() && a.GetHeight() > 0 ? float(a.GetWidth()) / float(a.GetHeight())
                                                         : float(destination.GetWidth()) / float(destination.GetHeight());
  LMatrix<float> projection;
  LMatrixFrustum(projection, -aspect, aspect, -1.0f, 1.0f, 1.0f, 10.0f);
  LGLSetProjection(mGLWrapper, projection);
  LGLTexture2 texture(mGLWrapper);
  bool drawn = LGLLoadPicture(texture, b);
  if (drawn) {
    LMatrix<float> model;
    model.Translate(0, 0, -2, false);
    model.Scale(2, 2, 1, false);
    mGLWrapper.SetTransformMatrix(model);
    DrawTexture(texture, LRectangleF(0, 0, 1, 1), LRectangleF(-aspect, -1, aspect, 1));
    // One texture serves both pictures, so clip B has to be drawn before clip A replaces it.
    // Without a depth test this order also puts clip A on top.
    drawn = LGLLoadPicture(texture, a);
  }
  if (drawn) {
    LMatrix<float> model;
    // The quad's bottom right corner lies on the origin and is the pivot; the move then sets it on
    // the frame's corner. After the full quarter turn the picture lies outside the frame.
    model.RotateAboutZ(-p * kPi / 2);
    model.Translate(aspect, -1, -2, false);
    model.Scale(2, 2, 1, false);
    mGLWrapper.SetTransformMatrix(model);
    DrawTexture(texture, LRectangleF(0, 0, 1, 1), LRectangleF(-2 * aspect, 0, 0, 2));
  }
  texture.Destroy();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return drawn;
}

LVideoTransitionCubeSpin::LVideoTransitionCubeSpin(const char* settings) {
  LTransitionSettingsReader reader(settings);
  float distance = 0;
  int direction = 1;
  uint32_t curve = 1;
  // Unlike Blinds and Doors, each number counts as soon as it is read: "5" sets the distance and
  // leaves direction and curve at their defaults.
  if (reader.ReadFloat(distance)) {
    distance_ = distance;
    if (reader.ReadInt(direction)) {
      direction_ = direction;
      if (reader.ReadUnsigned(curve)) sine_ = curve != 0;
    }
  }
  // The negated range also catches not a number, which a test for below 0 or above 20 would let
  // through.
  if (!(distance_ >= 0 && distance_ <= 20)) distance_ = 0;
  if (direction_ < 1 || direction_ > 4) direction_ = 1;
}

LVideoTransitionCubeSpin::~LVideoTransitionCubeSpin() { DestroyGLPaint(); }

bool LVideoTransitionCubeSpin::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                       double progress) {
  const float p = float(LClampProgress(progress));
  // How far the cube backs away: 0 at both ends and 1 in the middle. At 0.25 the sine gives 0.707
  // and the straight ramp 0.5.
  const float r = sine_ ? std::sin(p * kPi) : 1 - 2 * std::fabs(0.5f - p);
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  if (!LGLLoadPicture(from_, a) || !LGLLoadPicture(to_, b)) {
    mGLWrapper.DisableTextureMapping();
    EndPaint(destination);
    return false;
  }
  mGLWrapper.ClearColorAndDepthBuffers(kTransparent, 1.0);
  mGLWrapper.EnableDepthTest();
  LMatrix<float> frustum, ortho, projection;
  LMatrixFrustum(frustum, -0.1f, 0.1f, -0.1f, 0.1f, 0.1f, 4000.0f);
  const float bound = r * distance_ * 0.5f + 2;
  LMatrixOrtho(ortho, -bound, bound, -bound, bound, 0.1f, 4000.0f);
  // Mixes 9 percent perspective into a parallel view. With r = 0, a point at x = 2 and depth 2
  // gets (0.09 * 1 + 0.91 * 0.5) * 2 = 1.09 over w = 0.09 * 2 + 0.91 = 1.09, exactly the frame's
  // edge.
  for (int i = 0; i < 16; ++i) projection.m[i] = frustum.m[i] + (ortho.m[i] - frustum.m[i]) * 0.91f;
  LGLSetProjection(mGLWrapper, projection);
  const struct {
    LGLTexture2* texture;
    float offset;
  } faces[] = {{&from_, 0.0f}, {&to_, 1.5707964f}};
  // Both faces, a quarter turn apart, are drawn in every frame in a fixed order, so the depth test
  // decides which one is in front.
  for (const auto& face : faces) {
    LMatrix<float> model;
    RotateCube(model, direction_, p, face.offset);
    model.Translate(0, 0, -(r * distance_ + 4), false);
    mGLWrapper.SetTransformMatrix(model);
    DrawTexture(*face.texture, LRectangleF(0, 0, 1, 1), LRectangleF(-2, -2, 2, 2));
  }
  mGLWrapper.DisableDepthTest();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return true;
}
