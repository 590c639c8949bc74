/*
 * Checks LMatrix and the projection and cube helpers against explicit products, known matrices and
 * transformed points. Transform applies a matrix to a row vector, as the class defines it, and
 * ExpectNear compares all sixteen elements with a small tolerance. Fixed seeds make the random
 * matrices the same on every run.
 */
#include "llib/gen/matrix.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace {

using M = LMatrix<float>;

// The row vector v x M.
void Transform(const M& m, const float v[4], float out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = v[0] * m(0, c) + v[1] * m(1, c) + v[2] * m(2, c) + v[3] * m(3, c);
}

void ExpectNear(const M& a, const M& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << "element " << i;
}

M Random(std::mt19937& random) {
  std::uniform_real_distribution<float> value(-2, 2);
  M m;
  for (float& v : m.m) v = value(random);
  return m;
}

TEST(Matrix, RotationsAndTranslationOnTheIdentity) {
  const float pi = std::numbers::pi_v<float>;
  M z;
  z.RotateAboutZ(pi / 2);
  const float x[4] = {1, 0, 0, 1};
  float out[4];
  Transform(z, x, out);
  EXPECT_NEAR(out[0], 0, 1e-6f);
  EXPECT_NEAR(out[1], 1, 1e-6f);
  EXPECT_NEAR(out[2], 0, 1e-6f);

  M rx;
  rx.RotateAboutX(pi / 2);  // +y turns toward +z
  const float y[4] = {0, 1, 0, 1};
  Transform(rx, y, out);
  EXPECT_NEAR(out[2], 1, 1e-6f);

  M t;
  t.Translate(1, 2, 3, false);
  // Row 3 starts at element 12, where OpenGL expects the translation.
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);

  // SetRotation writes only its block.
  M block;
  // The 7s show which elements are written: a Y rotation by 0 sets only 0, 2, 8 and 10, to 1, 0, 0
  // and 1.
  for (float& v : block.m) v = 7;
  block.SetRotationY(0);
  const float expected[16] = {1, 7, 0, 7, 7, 7, 7, 7, 0, 7, 1, 7, 7, 7, 7, 7};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(block.m[i], expected[i]) << i;
}

TEST(Matrix, PostAndPreOperationsMultiplyOnEitherSide) {
  std::mt19937 random(3);
  for (int axis = 0; axis < 3; ++axis) {
    M m = Random(random);
    M r;
    // Turning an identity leaves the bare rotation, the factor for both products below.
    r.Rotate(0.7f, axis);
    M post = m, pre = m;
    post.Rotate(0.7f, axis, false);
    pre.Rotate(0.7f, axis, true);
    ExpectNear(post, M::Product(m, r));
    ExpectNear(pre, M::Product(r, m));
  }

  M m = Random(random);
  M scale;
  scale.m[0] = 2, scale.m[5] = 3, scale.m[10] = 4;
  M post = m, pre = m;
  post.Scale(2, 3, 4, false);
  pre.PreScale(2, 3, 4);
  ExpectNear(post, M::Product(m, scale));
  ExpectNear(pre, M::Product(scale, m));

  M translation;
  translation.Translate(5, -6, 7, false);
  pre = m;
  pre.Translate(5, -6, 7, true);
  ExpectNear(pre, M::Product(translation, m));
  // After a matrix whose last column is (0, 0, 0, 1), post-translation is the product too.
  M affine = m;
  // Post-translation adds to row 3 alone, whereas the full product adds to each row in proportion
  // to its last element. The two agree only when that element is 0 in rows 0 to 2 and 1 in row 3.
  for (int r = 0; r < 4; ++r) affine(r, 3) = r == 3 ? 1 : 0;
  post = affine;
  post.Translate(5, -6, 7, false);
  ExpectNear(post, M::Product(affine, translation));
}

TEST(Matrix, ThreeAngleRotationIsXThenYThenZ) {
  std::mt19937 random(4);
  M m = Random(random);
  M combined = m, stepwise = m;
  combined.Rotate(0.3f, -1.1f, 2.0f);
  // With row vectors the rotation applied first stands leftmost, so post-multiplying in the order
  // X, Y, Z gives the combined matrix.
  stepwise.RotateAboutX(0.3f);
  stepwise.RotateAboutY(-1.1f);
  stepwise.RotateAboutZ(2.0f);
  ExpectNear(combined, stepwise);
}

TEST(Matrix, FrustumAsOpenGLDefinesIt) {
  std::mt19937 random(5);
  M m = Random(random);
  // Starting from random values shows that every element is overwritten. With near 1 and far 3,
  // element 10 is -(3 + 1) / 2 = -2 and element 14 is -2 * 3 * 1 / 2 = -3; the off-centre left and
  // right give element 8 as 2 / 2 = 1.
  LMatrixFrustum(m, 0.0f, 2.0f, -1.0f, 1.0f, 1.0f, 3.0f);
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 1, 0, -2, -1, 0, 0, -3, 0};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], expected[i]) << i;
}

// A face of the cube, at the origin of its own space, lands 2 in front of the cube's
// centre and turns about it: a quarter turn moves the front face's centre to the side.
TEST(Matrix, RotateCubePlacesAFaceTwoInFrontAndTurnsItAboutTheCentre) {
  const float half = 1.5707964f;
  M identity;
  RotateCube(identity, 1, 0.0f, 0.0f);
  ExpectNear(identity, [] {
    M m;
    m(3, 2) = 2;
    return m;
  }());
  const float origin[4] = {0, 0, 0, 1};
  // In the first case the angle about y is 0 - pi/2. It carries the first forward unit from (0, 0,
  // 1) to (-1, 0, 0), and the second, along the turned z axis, ends at (-2, 0, 0). An offset of a
  // quarter turn cancels the full progress, leaving (0, 0, 2). Direction 5 takes the default
  // branch, like 1.
  struct Case {
    int direction;
    float progress, offset;
    float x, y, z;  // where the face's centre goes
  } cases[] = {
      {1, 1, 0, -2, 0, 0},    {5, 1, 0, -2, 0, 0},    {2, 1, 0, 2, 0, 0},  {3, 1, 0, 0, -2, 0},
      {4, 1, 0, 0, 2, 0},     {1, 1, half, 0, 0, 2},  {1, 0, half, 2, 0, 0}, {1, 0.5f, 0, -std::sqrt(2.0f), 0, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("direction " + std::to_string(c.direction) + " at " + std::to_string(c.progress));
    M m;
    RotateCube(m, c.direction, c.progress, c.offset);
    float out[4];
    Transform(m, origin, out);
    EXPECT_NEAR(out[0], c.x, 1e-5f);
    EXPECT_NEAR(out[1], c.y, 1e-5f);
    EXPECT_NEAR(out[2], c.z, 1e-5f);
    EXPECT_NEAR(out[3], 1, 1e-6f);
  }
}

}  // namespace
