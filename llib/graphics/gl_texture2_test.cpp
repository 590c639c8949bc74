// Textures on an offscreen context (no display): tiling at the size limit, the padded
// upload of a driver without non-power-of-two sizes, which tiles a drawing binds, refused
// formats, destroying under another context; the matrices and the tile pieces as plain
// arithmetic; and whole frames drawn and read back byte for byte.
#include "llib/graphics/gl_texture2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "llib/graphics/image_test_support.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"
#include "platform/gl/offscreen_context.h"
#include "testsupport/test_support.h"

namespace {

using platform::gl::OffscreenContext;
using platform::gl::OffscreenFramebuffer;

// A context current on the test's thread, with the tests' overrides set as asked and the
// environment as before afterwards.
class GLTextureTest : public testing::Test {
protected:
  // GTEST_SKIP returns from SetUp at once and the test body is not run, so a machine without a
  // usable context skips the tests rather than failing them. TearDown still runs then, with
  // context_ null, which is why it checks.
  void SetUp() override {
    std::string reason;
    context_ = OffscreenContext::Create(&reason);
    if (context_ == nullptr) GTEST_SKIP() << "no EGL surfaceless OpenGL on this machine: " << reason;
    ASSERT_TRUE(context_->MakeCurrent());
  }
  // Runs after the body's own textures are destroyed. A test may leave another context or none
  // current, so the fixture's is made current again before it goes. The variables must be dropped
  // and read again, or a small limit would leak into the next test.
  void TearDown() override {
    if (context_ != nullptr) context_->MakeCurrent();
    context_.reset();
    OffscreenContext::ReleaseCurrent();
    unsetenv("QUMARA_GL_MAX_TEXTURE_SIZE");
    unsetenv("QUMARA_GL_REFUSE_NPOT");
    platform::gl::RereadEnvironmentForTests();
  }
  // Call it before loading: GetXChunks and GetYChunks work from the limit at the time they are
  // called, so a change between the load and the checks would describe another grid. It stays in
  // force until TearDown.
  static void Limit(int size) {
    setenv("QUMARA_GL_MAX_TEXTURE_SIZE", std::to_string(size).c_str(), 1);
    platform::gl::RereadEnvironmentForTests();
  }
  // Sends uploads down the padding path even where the driver itself would take the size.
  static void RefuseNonPowerOfTwo() {
    setenv("QUMARA_GL_REFUSE_NPOT", "1", 1);
    platform::gl::RereadEnvironmentForTests();
  }
  // Leaves the texture bound and so also adds to what TextureBindCount sees. The padding test
  // relies on the binding when it reads the texture back.
  static int TextureWidth(uint32_t name, int level = 0) {
    platform::gl::BindTexture2D(name);
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    return w;
  }
  static int TextureHeight(uint32_t name) {
    platform::gl::BindTexture2D(name);
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    return h;
  }
  std::unique_ptr<OffscreenContext> context_;
  LGLWrapper wrapper_;
};

// Sets no pixels; tests that compare contents fill them in themselves.
LImageBuffer Image(int width, int height, int32_t pf = LPF_B8G8R8A8, bool bottomUp = false) {
  LImageBuffer image{LImageFormat(pf, width, height, bottomUp)};
  return image;
}

TEST_F(GLTextureTest, ImagesBeyondTheLimitTileByRowsFromTheBottom) {
  Limit(2048);
  struct Case {
    int width, height, columns, rows;
    int rightWidth;  // of the last column's tile
  } cases[] = {
      {2048, 2048, 1, 1, 2048},
      {2049, 2048, 2, 1, 1},
      {3000, 1000, 2, 1, 952},
      {1000, 3000, 1, 2, 1000},
  };
  // Chunks rounds up: 2049 gives (2049 + 2047) / 2048 = 2 columns, the second holding the single
  // pixel left over, and 3000 leaves 3000 - 2048 = 952 for its second.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    LImageBuffer image = Image(c.width, c.height);
    ASSERT_TRUE(image.IsValid());
    LGLTexture2 texture(wrapper_);
    ASSERT_TRUE(texture.LoadFromBuffer(image));
    EXPECT_TRUE(texture.IsValid());
    EXPECT_EQ(texture.GetXChunks(), c.columns);
    EXPECT_EQ(texture.GetYChunks(), c.rows);
    ASSERT_EQ(texture.GetTileCount(), c.columns * c.rows);
    LRectangle right;
    texture.GetChunkRectangle(c.columns - 1, 0, right);
    EXPECT_EQ(right.GetWidth(), c.rightWidth);
    // Record c + columns x (rows - 1 - r): the top row's last tile is the last record.
    const LGLTextureTile& last = texture.GetTile(c.columns * c.rows - 1);
    EXPECT_EQ(TextureWidth(last.texture), c.rightWidth);
    LRectangle top;
    texture.GetChunkRectangle(c.columns - 1, 0, top);
    // For 1000 x 3000 the last record is 0 + 1 x (2 - 1 - 0) = 1, the top tile, 2048 high; the
    // bottom one has 952. Records counted from the wrong end would fail here.
    EXPECT_EQ(TextureHeight(last.texture), top.GetHeight());
    // A scale of 1 shows that the tile's texture is exactly as wide as its pixels, with no
    // padding.
    EXPECT_EQ(last.xScale, 1.0);
  }
}

TEST_F(GLTextureTest, ADriverRefusingTheSizeGetsAClearedPaddedSquare) {
  RefuseNonPowerOfTwo();
  LImageBuffer image = Image(300, 200);
  ASSERT_TRUE(image.IsValid());
  // 0x7F differs both from the cleared 0 and from the 0xAA the read buffer starts with, so each
  // pixel's source can be told apart. Only the 300 x 4 pixel bytes of a row are written.
  for (int y = 0; y < 200; ++y) std::memset(image.GetPictureRow(y), 0x7F, 300 * 4);
  LGLTexture2 texture(wrapper_);
  ASSERT_TRUE(texture.LoadFromBuffer(image));
  ASSERT_EQ(texture.GetTileCount(), 1);
  const LGLTextureTile& tile = texture.GetTile(0);
  // The longer side decides: 512 is the first power of two to hold 300, and the height follows it
  // although 200 would fit in 256.
  EXPECT_EQ(TextureWidth(tile.texture), 512);
  EXPECT_EQ(TextureHeight(tile.texture), 512);
  EXPECT_DOUBLE_EQ(tile.xScale, 300.0 / 512);
  EXPECT_DOUBLE_EQ(tile.yScale, 200.0 / 512);
  std::vector<unsigned char> back(512 * 512 * 4, 0xAA);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Reads whichever texture is bound, here the tile, left bound by TextureHeight just above.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, back.data());
  size_t image_bytes = 0, cleared = 0, other = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // Row 0 of the texture is the image's top row, so the picture fills the corner x < 300, y <
      // 200 and the rest must be padding.
      const unsigned char* p = &back[(size_t(y) * 512 + size_t(x)) * 4];
      const bool inside = x < 300 && y < 200;
      const unsigned char want = inside ? 0x7F : 0;
      if (p[0] == want && p[1] == want && p[2] == want && p[3] == want)
        (inside ? image_bytes : cleared)++;
      else
        other++;
    }
  EXPECT_EQ(image_bytes, 300u * 200u);
  EXPECT_EQ(cleared, 512u * 512u - 300u * 200u);
  EXPECT_EQ(other, 0u);
}

TEST_F(GLTextureTest, ARectangleInsideOneTileBindsThatTileOnly) {
  Limit(512);
  LImageBuffer image = Image(1024, 1024);
  ASSERT_TRUE(image.IsValid());
  LGLTexture2 texture(wrapper_);
  ASSERT_TRUE(texture.LoadFromBuffer(image));
  ASSERT_EQ(texture.GetTileCount(), 4);
  // The tiles meet at 0.5 both ways, and y counts up from the image's bottom. The third rectangle
  // crosses the middle in x alone and needs two tiles; the last has no area, so it must bind none
  // although it lies on the seam.
  struct Case {
    LRectangleF rect;
    uint64_t binds;
  } cases[] = {
      {LRectangleF(0.1, 0.1, 0.4, 0.4), 1},   // bottom left
      {LRectangleF(0.6, 0.6, 0.9, 0.9), 1},   // top right
      {LRectangleF(0.1, 0.1, 0.9, 0.4), 2},   // the bottom row
      {LRectangleF(0.0, 0.0, 1.0, 1.0), 4},
      {LRectangleF(0.5, 0.5, 0.5, 0.9), 0},   // no width
  };
  for (const Case& c : cases) {
    // The counter runs on through the whole process, so only its growth over one drawing means
    // anything.
    const uint64_t before = platform::gl::TextureBindCount();
    texture.DrawQuad(c.rect, LRectangleF(-1, -1, 1, 1));
    EXPECT_EQ(platform::gl::TextureBindCount() - before, c.binds) << c.rect.left << " " << c.rect.top;
  }
}

// Skewed quads, some at half opacity, of an opaque noisy picture: the batch binds each
// tile once and draws what the quads one by one draw.
TEST_F(GLTextureTest, ABatchOfQuadsDrawsAsTheQuadsOneByOneWholeAndTiled) {
  LImageBuffer image = Image(1000, 600);
  qmtest::FillPattern(image, 3);
  // DrawQuad blends only a quad whose opacity is not 1, while DrawQuads blends the whole batch
  // once one alpha is below 1. With every pixel opaque, blending a quad of alpha 1 gives source x
  // 1 + target x 0, so both ways agree; a translucent pixel would tell them apart.
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) image.GetPictureRow(y)[4 * x + 3] = 255;
  std::vector<LGLQuad> quads;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 4; ++j) {
      LGLQuad q;
      // The texture rectangles overlap their neighbours, and the last ones run past the image: i =
      // 5 ends at 6.3 / 6 = 1.05 and j = 3 at 4.2 / 4 = 1.05.
      q.texture = LRectangleF(i / 6.0, j / 4.0, (i + 1.3) / 6.0, (j + 1.2) / 4.0);
      // Each inside its own cell, so that the order of drawing does not show.
      const float x = -1 + i / 3.0f, y = -1 + j / 2.0f, lean = 0.01f * float(i - j);
      const float corners[12] = {x + 0.02f, y,           0, x + 0.3f,  y + 0.05f + lean, 0,
                                 x,         y + 0.4f, 0, x + 0.28f, y + 0.45f,        0};
      std::copy(std::begin(corners), std::end(corners), q.corners);
      // Two quads in each row of six, eight of the 24, are drawn at half opacity.
      q.colour[3] = (i + j) % 3 == 0 ? 0.5f : 1.0f;
      quads.push_back(q);
    }
  }
  // 0 keeps the machine's own limit and has to come first, since Limit cannot be undone within the
  // test. At 256 the image takes (1000 + 255) / 256 = 4 columns and (600 + 255) / 256 = 3 rows.
  for (int limit : {0, 256}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    if (limit > 0) Limit(limit);
    std::unique_ptr<OffscreenFramebuffer> target = OffscreenFramebuffer::Create(320, 200);
    ASSERT_NE(target, nullptr);
    LGLTexture2 texture(wrapper_);
    ASSERT_TRUE(texture.LoadFromBuffer(image));
    EXPECT_EQ(texture.GetTileCount(), limit == 0 ? 1 : 4 * 3);
    wrapper_.SetTransformMatrix(LMatrix<float>());
    wrapper_.EnableTextureMapping();
    std::string one(320u * 200u * 4u, '\0'), batch = one;
    wrapper_.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
    for (const LGLQuad& q : quads) texture.DrawQuad(q.texture, q.corners, q.colour[3]);
    ASSERT_TRUE(target->ReadBGRA(reinterpret_cast<unsigned char*>(one.data()), 320 * 4));
    wrapper_.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
    const uint64_t before = platform::gl::TextureBindCount();
    texture.DrawQuads(quads);
    // Drawn one by one, the 24 quads bind again for each tile each of them touches; the batch may
    // bind a tile once at most.
    EXPECT_LE(platform::gl::TextureBindCount() - before, uint64_t(texture.GetTileCount()));
    ASSERT_TRUE(target->ReadBGRA(reinterpret_cast<unsigned char*>(batch.data()), 320 * 4));
    wrapper_.DisableTextureMapping();
    // Two blank pictures would compare equal, so at least one byte must have been drawn.
    EXPECT_NE(one.find_first_not_of('\0'), std::string::npos) << "the quads drew";
    int differing = 0;
    // A difference of 1 is let through as rounding: single quads and vertex arrays reach the
    // rasteriser by different calls and number types.
    for (size_t k = 0; k < one.size(); ++k) differing += std::abs(int(uint8_t(one[k])) - int(uint8_t(batch[k]))) > 1;
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(GLTextureTest, OnlyBGRAAndBGRLoadAndEmptyImagesLoadNothing) {
  LGLTexture2 texture(wrapper_);
  for (int32_t pf = 2; pf <= 10; ++pf) {
    LImageBuffer image = Image(64, 32, pf);
    EXPECT_FALSE(texture.LoadFromBuffer(image)) << "pixel format " << pf;
    EXPECT_FALSE(texture.IsValid());
  }
  EXPECT_EQ(LGLConvertPixelFormat(0), uint32_t(GL_BGRA));
  EXPECT_EQ(LGLConvertPixelFormat(1), uint32_t(GL_BGR));
  EXPECT_EQ(LGLConvertPixelFormat(5), 0u);
  // The same object loads twice, so the second load also has to replace what the first one left.
  for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8}) {
    LImageBuffer image = Image(64, 32, pf);
    EXPECT_TRUE(texture.LoadFromBuffer(image));
    EXPECT_TRUE(texture.IsValid());
  }
  LImageBuffer empty;
  LImageFormat zero(LPF_B8G8R8A8, 0, 10);
  empty.AllocateNewBuffer(zero);
  // The BGR image from the loop above is still loaded here, so the texture turning invalid shows
  // that an empty load also drops the earlier picture.
  EXPECT_TRUE(texture.LoadFromBuffer(empty));
  EXPECT_FALSE(texture.IsValid());
  double xs = 0, ys = 0;
  // With width 0 the rows are not read, so a null pointer is allowed. The scales start at 0 to
  // show that they are set to 1 all the same.
  EXPECT_TRUE(LGLCreateTexture(nullptr, 0, 5, LPF_B8G8R8A8, 0, xs, ys));
  EXPECT_EQ(xs, 1.0);
}

TEST_F(GLTextureTest, DestroyedUnderAnotherContextOrNoneOnlyTheRecordsGo) {
  LImageBuffer image = Image(64, 64);
  std::unique_ptr<OffscreenContext> other = OffscreenContext::Create();
  ASSERT_NE(other, nullptr);
  // Without a context first, then under another one; both times the GL texture has to outlive its
  // records.
  for (bool another : {false, true}) {
    ASSERT_TRUE(context_->MakeCurrent());
    LGLTexture2 texture(wrapper_);
    ASSERT_TRUE(texture.LoadFromBuffer(image));
    const uint32_t name = texture.GetTile(0).texture;
    GLuint namesakes[64] = {};
    if (another) {
      // The other context's texture of the same number is not ours to delete.
      ASSERT_TRUE(other->MakeCurrent());
      ASSERT_LT(name, 64u);
      // A fresh context is expected to hand out names from 1 upwards, so asking for as many names
      // as the number itself makes the last one its namesake. The check before it keeps this
      // within the array, the one after it confirms the numbering.
      glGenTextures(GLsizei(name), namesakes);
      ASSERT_EQ(namesakes[name - 1], name);
      // glGenTextures only reserves a name; glIsTexture answers true for it only once it has been
      // bound.
      platform::gl::BindTexture2D(name);
    } else {
      OffscreenContext::ReleaseCurrent();
    }
    texture.Destroy();
    EXPECT_FALSE(texture.IsValid());
    EXPECT_EQ(texture.GetTileCount(), 0);
    if (another) {
      EXPECT_TRUE(glIsTexture(name)) << "the other context's namesake was deleted";
      // Must happen while the other context is still current, as these names belong to it.
      glDeleteTextures(GLsizei(name), namesakes);
    }
    ASSERT_TRUE(context_->MakeCurrent());
    EXPECT_TRUE(glIsTexture(name)) << "deleted with " << (another ? "another" : "no") << " context current";
    // Destroy has dropped the record, so nothing else would delete this texture before its context
    // goes.
    glDeleteTextures(1, &name);
  }
  LGLTexture2 texture(wrapper_);
  ASSERT_TRUE(texture.LoadFromBuffer(image));
  const uint32_t name = texture.GetTile(0).texture;
  texture.Destroy();
  EXPECT_FALSE(glIsTexture(name)) << "its own context deletes it";
}

TEST_F(GLTextureTest, TheCombinedMatrixIsTransformTimesSceneInRowMajorOrder) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  LMatrix<float> transform, scene;
  // A frustum and a turn with a shift do not commute, so a product taken in the wrong order gives
  // other numbers.
  LMatrixFrustum(transform, -1.0f, 1.0f, -0.75f, 0.75f, 1.0f, 10.0f);
  scene.RotateAboutY(0.3f);
  scene.Translate(0.25f, -0.5f, -3.0f, false);
  wrapper_.SetTransformMatrix(transform);
  wrapper_.SetSceneTransformMatrix(scene);
  std::ostringstream input;
  // Nine significant digits are enough to carry a float through text unchanged.
  input.precision(9);
  for (float v : transform.m) input << v << " ";
  input << "\n";
  for (float v : scene.m) input << v << " ";
  input << "\n";
  std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys, numpy
t = numpy.array(sys.stdin.readline().split(), dtype=numpy.float64).reshape(4, 4)
s = numpy.array(sys.stdin.readline().split(), dtype=numpy.float64).reshape(4, 4)
print(*['%.9g' % v for v in (t @ s).flatten()])
)",
                                                       input.str());
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream expected(lines[0]);
  GLfloat loaded[16] = {};
  glGetFloatv(GL_PROJECTION_MATRIX, loaded);
  GLfloat modelView[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  for (int i = 0; i < 16; ++i) {
    double want = 0;
    expected >> want;
    // numpy multiplies in double precision and the wrapper in floats, hence the tolerance. The
    // matrix read back from OpenGL must match the wrapper's exactly, as it is loaded without
    // further arithmetic.
    EXPECT_NEAR(wrapper_.GetMVPTransformedMatrix().m[i], want, 1e-5) << i;
    EXPECT_EQ(loaded[i], wrapper_.GetMVPTransformedMatrix().m[i]) << "loaded as the projection, element " << i;
    // Elements 0, 5, 10 and 15 are the diagonal: the model-view matrix has to be the identity.
    EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f);
  }
}

// Pure arithmetic: a 1000 x 600 image at a limit of 512 is 2 x 2 tiles (the top row 512
// high, the bottom 88); the texture rectangle T = (0.2, 0.1)-(0.9, 0.8) crosses all four.
TEST(GLTilePiece, TheThreeDimensionalCornersFollowTheFormulas) {
  const LRectangleF t(0.2, 0.1, 0.9, 0.8);
  const float c[12] = {-1, -2, 0.5f, 3, -1.5f, 0.25f, -0.5f, 2, 1, 2.5f, 1.5f, 2};
  // Column 0 ends at 512 / 1000 = 0.512, and the top row begins 88 / 600 above the bottom edge;
  // each tile is then cut to the texture rectangle.
  struct Case {
    int column, row;
    double ix0, ix1, iy0, iy1;  // the intersection, worked by hand
  } cases[] = {
      {0, 0, 0.2, 0.512, 88.0 / 600, 0.8},
      {1, 0, 0.512, 0.9, 88.0 / 600, 0.8},
      {0, 1, 0.2, 0.512, 0.1, 88.0 / 600},
      {1, 1, 0.512, 0.9, 0.1, 88.0 / 600},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.column) + "," + std::to_string(k.row));
    LGLTilePiece piece;
    // The two scales differ so that using one in place of the other would show.
    ASSERT_TRUE(LGLGetTilePiece(1000, 600, 512, k.column, k.row, 0.5, 0.25, t, LRectangleF(-1, -1, 1, 1), c, piece));
    const double fx0 = (k.ix0 - 0.2) / 0.7, fx1 = (k.ix1 - 0.2) / 0.7;
    const double fy0 = (k.iy0 - 0.1) / 0.7, fy1 = (k.iy1 - 0.1) / 0.7;
    // x runs between the corners of an edge by the fraction in x, y between those of a side by the
    // fraction in y, and z is the whole quad's corner value. For tile 0,0 fx1 is 0.312 / 0.7 =
    // 0.446, so the second x is -1 + 0.446 x 4 = 0.783.
    const double want[12] = {
        c[0] + fx0 * (c[3] - c[0]), c[1] + fy0 * (c[7] - c[1]), c[2],
        c[0] + fx1 * (c[3] - c[0]), c[4] + fy0 * (c[10] - c[4]), c[5],
        c[6] + fx0 * (c[9] - c[6]), c[1] + fy1 * (c[7] - c[1]), c[8],
        c[6] + fx1 * (c[9] - c[6]), c[4] + fy1 * (c[10] - c[4]), c[11],
    };
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(piece.corners[i], want[i], 1e-5) << "coordinate " << i;
    // The flat form maps the same piece onto -1..1.
    EXPECT_NEAR(piece.vertex.left, -1 + 2 * fx0, 1e-12);
    EXPECT_NEAR(piece.vertex.bottom, -1 + 2 * fy1, 1e-12);
    // Texture corners: the piece within its tile times the scales, t down from the tile's top.
    const double tileX0 = k.column * 0.512, tileX1 = k.column == 0 ? 0.512 : 1.0;
    const double tileY0 = k.row == 0 ? 88.0 / 600 : 0.0, tileY1 = k.row == 0 ? 1.0 : 88.0 / 600;
    EXPECT_NEAR(piece.texture.left, (k.ix0 - tileX0) / (tileX1 - tileX0) * 0.5, 1e-12);
    EXPECT_NEAR(piece.texture.right, (k.ix1 - tileX0) / (tileX1 - tileX0) * 0.5, 1e-12);
    // For tile 0,0 the piece starts at the tile's bottom edge, giving 1 x 0.25 = 0.25, and ends at
    // 0.8, giving 0.2 / 0.853 x 0.25 = 0.0586: t falls as y rises.
    EXPECT_NEAR(piece.texture.top, (tileY1 - k.iy0) / (tileY1 - tileY0) * 0.25, 1e-12);
    EXPECT_NEAR(piece.texture.bottom, (tileY1 - k.iy1) / (tileY1 - tileY0) * 0.25, 1e-12);
  }
  LGLTilePiece piece;
  // Column 1 starts at 0.512, just beyond the rectangle's right edge at 0.5, although the two do
  // overlap in y.
  EXPECT_FALSE(LGLGetTilePiece(1000, 600, 512, 1, 0, 1, 1, LRectangleF(0.1, 0.1, 0.5, 0.5), LRectangleF(), c, piece))
      << "the top right tile lies outside";
}

// The frame ffmpeg makes, as raw bytes (BGRA or BGR) and as a PNG.
struct Frame {
  std::string raw;
  std::string png;
};
Frame MakeFrame(const qmtest::TempDir& dir, int width, int height, const char* pixFmt) {
  Frame frame;
  if (!qmtest::RequireTool("ffmpeg")) return frame;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string raw = dir.file("in.raw"), png = dir.file("in.png");
  qmtest::ToolResult made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=" + size,
                                             "-frames:v", "1", "-pix_fmt", pixFmt, "-f", "rawvideo", raw});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  // The PNG is made from the raw file rather than generated afresh, so both hold the same pixels
  // after the conversion to pixFmt.
  made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", pixFmt, "-s", size, "-i", raw,
                          "-frames:v", "1", png});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  frame.raw = qmtest::ReadFile(raw);
  frame.png = png;
  return frame;
}

// Uploads the frame, draws it with DrawSimpleQuad at nearest sampling into a framebuffer of
// its size and reads it back as BGRA rows.
std::string DrawAndReadBack(LGLWrapper& wrapper, const std::string& raw, int width, int height, int32_t pf,
                            int* tiles, bool bottomUp = false) {
  // Every failure returns an empty string, which the callers' comparison with the frame then
  // catches.
  LImageBuffer image{LImageFormat(pf, width, height, bottomUp)};
  if (!image.IsValid()) return {};
  const size_t rowBytes = size_t(width) * (pf == LPF_B8G8R8 ? 3 : 4);
  // The raw rows are packed while the image's may be padded, so they are copied one at a time.
  // GetPictureRow counts from the top whichever way up the image is stored.
  for (int y = 0; y < height; ++y) std::memcpy(image.GetPictureRow(y), raw.data() + size_t(y) * rowBytes, rowBytes);
  std::unique_ptr<OffscreenFramebuffer> target = OffscreenFramebuffer::Create(width, height);
  if (target == nullptr) return {};
  LGLTexture2 texture(wrapper);
  if (!texture.LoadFromBuffer(image)) return {};
  *tiles = texture.GetTileCount();
  // Filtering is kept per texture, so each tile has to be bound and set, and only after loading,
  // when the textures exist.
  for (int i = 0; i < texture.GetTileCount(); ++i) {
    texture.SetTexture(i);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  wrapper.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
  wrapper.SetTransformMatrix(LMatrix<float>());
  wrapper.EnableTextureMapping();
  // Takes the texel as it is, whatever the current colour; with the identity matrix and a target
  // of the image's size, one texel lands on each pixel.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  texture.DrawSimpleQuad();
  wrapper.DisableTextureMapping();
  std::string back(size_t(width) * 4 * size_t(height), '\0');
  if (!target->ReadBGRA(reinterpret_cast<unsigned char*>(back.data()), size_t(width) * 4)) return {};
  return back;
}

std::string ToBGRA(const std::string& bgr) {
  std::string bgra;
  bgra.reserve(bgr.size() / 3 * 4);
  // The alpha is 255 because a texture without alpha reads back opaque. Bytes short of a whole
  // pixel at the end are dropped.
  for (size_t i = 0; i + 2 < bgr.size(); i += 3) bgra.append(bgr, i, 3).push_back('\xFF');
  return bgra;
}

TEST_F(GLTextureTest, AFrameDrawnAndReadBackIsByteIdenticalWholeAndTiled) {
  if (!qmtest::RequireTool("compare")) return;
  qmtest::TempDir dir;
  Frame frame = MakeFrame(dir, 1920, 1080, "bgra");
  ASSERT_EQ(frame.raw.size(), 1920u * 1080u * 4u);
  for (int limit : {0, 512}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    if (limit > 0) Limit(limit);
    int tiles = 0;
    std::string back = DrawAndReadBack(wrapper_, frame.raw, 1920, 1080, LPF_B8G8R8A8, &tiles);
    // At 512 the frame takes (1920 + 511) / 512 = 4 columns and (1080 + 511) / 512 = 3 rows.
    EXPECT_EQ(tiles, limit == 0 ? 1 : 4 * 3);
    ASSERT_EQ(back.size(), frame.raw.size());
    // Compared inside EXPECT_TRUE, a failure prints this message and not some 8 MB of pixels.
    EXPECT_TRUE(back == frame.raw) << "the frame read back differs";
    const std::string out = dir.file("out" + std::to_string(limit) + ".raw");
    ASSERT_TRUE(qmtest::WriteFile(out, back));
    const std::string png = out + ".png";
    qmtest::ToolResult made = qmtest::RunTool(
        {"ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1920x1080", "-i", out, png});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    qmtest::ToolResult ae = qmtest::RunTool({"compare", "-metric", "AE", frame.png, png, "null:"});
    // compare writes its metric to standard error, so the count is read from there.
    EXPECT_EQ(ae.err, "0") << "ImageMagick's count of differing pixels";
  }
}

TEST_F(GLTextureTest, AFrameWithPaddedRowsIsByteIdenticalTooStoredEitherWayUp) {
  qmtest::TempDir dir;
  // 1366 BGR pixels are 4098 bytes, stored 4100 apart.
  Frame frame = MakeFrame(dir, 1366, 768, "bgr24");
  ASSERT_EQ(frame.raw.size(), 1366u * 768u * 3u);
  // The raw frame is top first in both passes; only the image's storage turns over, so the same
  // bytes must come back.
  for (bool bottomUp : {false, true}) {
    int tiles = 0;
    std::string back = DrawAndReadBack(wrapper_, frame.raw, 1366, 768, LPF_B8G8R8, &tiles, bottomUp);
    EXPECT_EQ(tiles, 1);
    EXPECT_TRUE(back == ToBGRA(frame.raw)) << "the frame read back differs, bottom-up " << bottomUp;
  }
}

}  // namespace
