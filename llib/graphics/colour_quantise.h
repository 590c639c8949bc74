// Colour quantisation: palettes of up to 256 colours with a nearest-colour
// search and its cache, palettes made from an image by a colour octree or by
// median cut, and the conversion of an image to 8-bit indexed pixels against
// a palette, plain or with Floyd–Steinberg error diffusion. Every user of
// palettes (GIF frames, the cartoon effect, disc menus) goes through here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

// Entries in the order blue, green, red; the transparent index is -1 when
// there is none.
template <class P>
class LPalette {
public:
  LPalette() = default;
  explicit LPalette(size_t count) : entries(count) {}

  size_t GetSize() const { return entries.GetSize(); }
  P& operator[](size_t i) { return entries[i]; }
  const P& operator[](size_t i) const { return entries[i]; }
  // Keeps the first min(old, count) entries.
  void Resize(size_t count);

  // The nearest entry by squared RGB distance, the lowest index among
  // equals, never the transparent one; -1 when no other entry exists.
  int GetIndexOfClosestMatch(const P& colour) const;
  // An earlier transparent entry stays as an ordinary colour.
  void AppendTransparentColor(const P& colour);

  LSizedArray<P> entries;
  int32_t transparentIndex = -1;
};

// 64 neighbouring colours (the two low bits of each channel) and their
// palette indices, each valid once its mask bit is set.
class LColorMapIndexedBlock {
public:
  virtual ~LColorMapIndexedBlock() = default;

  uint32_t filled[2] = {0, 0};
  uint8_t indices[64] = {};
};

// A lazily filled cache in front of GetIndexOfClosestMatch; the palette must
// outlive it and stay unchanged while it lives.
template <class P>
class LColorMapCacheTable {
public:
  static constexpr size_t kSlotCount = size_t(1) << 18;

  explicit LColorMapCacheTable(const LPalette<P>& palette);
  virtual ~LColorMapCacheTable();
  LColorMapCacheTable(const LColorMapCacheTable&) = delete;
  LColorMapCacheTable& operator=(const LColorMapCacheTable&) = delete;

  int GetClosestMatchedIndex(const P& colour);
  // 0 when the slot array was refused: every look-up then searches.
  size_t GetSlotCount() const { return slotCount; }

private:
  // GetIndexOfClosestMatch's answer, over channel arrays that vectorise
  // (floats: SSE2 has no 32-bit integer multiply; every distance is exact).
  int Search(const P& colour);

  const LPalette<P>& palette;
  LColorMapIndexedBlock** slots = nullptr;
  size_t slotCount = 0;
  size_t entryCount = 0;
  LArray<float> red, green, blue, distance;
};

// Large point arrays and the histogram are allocated without throwing; a
// request above this many bytes is refused as if memory were short. Tests
// lower it for a while to reach the refusal; it is unlimited otherwise.
class LQuantiseAllocationLimit {
public:
  explicit LQuantiseAllocationLimit(size_t bytes);
  ~LQuantiseAllocationLimit();
  LQuantiseAllocationLimit(const LQuantiseAllocationLimit&) = delete;
  LQuantiseAllocationLimit& operator=(const LQuantiseAllocationLimit&) = delete;

  static size_t Get();

private:
  size_t previous;
};

// --- the colour octree ---

class LOctreeData {
public:
  virtual ~LOctreeData() = default;
  virtual unsigned GetChildIndex(unsigned long depth) const = 0;
  virtual double CalculateError(const LOctreeData&) const { return 0.0; }
};

class LColourOctreeData : public LOctreeData, public LPFB8G8R8 {
public:
  LColourOctreeData() = default;
  LColourOctreeData(uint8_t blue, uint8_t green, uint8_t red) {
    b = blue;
    g = green;
    r = red;
  }
  bool operator==(const LColourOctreeData& o) const { return b == o.b && g == o.g && r == o.r; }
  // Bit (7 - depth) of red, green and blue as red × 4 + green × 2 + blue.
  unsigned GetChildIndex(unsigned long depth) const override {
    const unsigned bit = unsigned(7 - depth);
    return ((r >> bit) & 1) << 2 | ((g >> bit) & 1) << 1 | ((b >> bit) & 1);
  }
};

template <class D>
class LOctreeNode : public LListable {
public:
  LOctreeNode() = default;
  virtual ~LOctreeNode() = default;
  LOctreeNode(const LOctreeNode&) = delete;
  LOctreeNode& operator=(const LOctreeNode&) = delete;

  virtual LOctreeNode* CreateInstance() const = 0;
  virtual void MergeData(const LList<LOctreeNode>& children) = 0;

  // True when a new leaf was made.
  bool Insert(const D& colour, unsigned long depth);
  // Folds every node below into this one, which becomes a leaf.
  void Merge();
  unsigned long GetCountsRecursive() const;
  bool IsLeaf() const { return count != 0; }
  LOctreeNode* GetChild(unsigned i) const { return children.GetData() ? children[i].Get() : nullptr; }
  bool HasChildren() const;

  D data;
  uint32_t count = 0;
  // Made on the first split and kept, possibly with every slot empty.
  LArray<LPtr<LOctreeNode>> children;
};

class LColourOctreeNode : public LOctreeNode<LColourOctreeData> {
public:
  LOctreeNode* CreateInstance() const override { return new LColourOctreeNode; }
  // The plain mean of the children's channels, remainder dropped: the
  // children are not weighted by their pixels.
  void MergeData(const LList<LOctreeNode>& children) override;
  // Writes the leaves below, depth first, from index onwards.
  void GetPalette(LPalette<LPFB8G8R8>& palette, size_t& index) const;
};

struct LOctreeMergeableNode {
  LOctreeNode<LColourOctreeData>* node = nullptr;
  unsigned long depth = 0;
  unsigned long pixelCount = 0;

  // Fewer pixels first; at equal pixels the deeper node first.
  bool operator<(const LOctreeMergeableNode& o) const {
    return pixelCount != o.pixelCount ? pixelCount < o.pixelCount : depth > o.depth;
  }
};

// The tree is its own root node.
template <class N, class D>
class LOctree : public N {
public:
  explicit LOctree(unsigned long target) : targetCount(target) {}

  void Insert(const D& colour);
  // Reduces to the target, only when there are more leaves than that: inner
  // nodes below the root go in order of fewest pixels (deeper first).
  void MergeNodes();
  unsigned long GetLeafCount() const { return leafCount; }

protected:
  unsigned long targetCount;
  unsigned long leafCount = 0;
};

class LColourOctree : public LOctree<LColourOctreeNode, LColourOctreeData> {
public:
  explicit LColourOctree(unsigned long target) : LOctree(target) {}
  void GetPalette(LPalette<LPFB8G8R8>& palette);
};

// --- median cut ---

template <class T, int N>
struct LMedianCutPoint {
  static constexpr int kDimensions = N;
  T value[N] = {};  // 0 red, 1 green, 2 blue
  bool SetValue(const T* values, size_t length) {
    if (length < size_t(N)) return false;
    for (int i = 0; i < N; ++i) value[i] = values[i];
    return true;
  }
};

template <class T, int N>
struct LMedianCutCountedPoint : LMedianCutPoint<T, N> {
  uint32_t count = 0;
};

// A run of the shared point array; it owns none of the points.
template <class T, class Point>
class LMedianCutBox : public LListable {
public:
  LMedianCutBox(Point* firstPoint, unsigned long first, unsigned long count, int sortedOn)
      : points(firstPoint), firstIndex(first), pointCount(count), sortDimension(sortedOn) {
    Shrink();
  }

  void Shrink();
  int GetLongestDimensionIndex() const;
  int GetLongestDistance() const { return maximum.value[GetLongestDimensionIndex()] - minimum.value[GetLongestDimensionIndex()]; }
  // The longer box first; a box as long as others goes before them.
  bool operator<(const LMedianCutBox& o) const { return GetLongestDistance() >= o.GetLongestDistance(); }

  Point* points;
  unsigned long firstIndex;
  unsigned long pointCount;
  Point minimum, maximum;
  int sortDimension;
};

template <class T, class Point>
class LMedianCut {
public:
  using Box = LMedianCutBox<T, Point>;
  LMedianCut(Point* allPoints, unsigned long count) : points(allPoints), pointCount(count) {}

  // Splits until there are count boxes or no box has two points.
  LProcessResult SplitBoxes(LProcessInterface& process, unsigned long count);
  const LList<Box>& GetBoxes() const { return boxes; }

private:
  Point* points;
  unsigned long pointCount;
  LList<Box> boxes;
  unsigned long splitFor = 0;
};

enum LMedianCutMethod { kMedianCutAutomatic = 0, kMedianCutEveryPixel = 1, kMedianCutHistogram = 2 };

class LMedianCutColor {
public:
  using Point = LMedianCutPoint<unsigned char, 3>;
  using CountedPoint = LMedianCutCountedPoint<unsigned char, 3>;
  static constexpr size_t kHistogramSize = size_t(1) << 18;
  static constexpr unsigned kComponentMask = 63;

  LMedianCutColor(const LImageBuffer& image, unsigned long colours, LMedianCutMethod method, bool ignoreTransparency);
  ~LMedianCutColor();
  LMedianCutColor(const LMedianCutColor&) = delete;
  LMedianCutColor& operator=(const LMedianCutColor&) = delete;

  LProcessResult Init(LProcessInterface& process);
  LProcessResult GetOptimizedPalette(LProcessInterface& process, LPalette<LPFB8G8R8>& palette);
  // After Init: 1 every pixel or 2 histogram.
  LMedianCutMethod GetMethod() const { return method; }

private:
  LProcessResult FillHistogram(LProcessInterface& process);
  LProcessResult FillPoints(LProcessInterface& process, bool gatherTransparent);
  void AddTransparent(const LPixelColour& c);

  LSizedArray<Point> points;
  unsigned long pointCount = 0;
  LPtr<LMedianCut<unsigned char, Point>> pointCut;
  LArray<uint32_t> histogram;
  size_t histogramSize = 0;
  LSizedArray<CountedPoint> countedPoints;
  unsigned long countedPointCount = 0;
  LPtr<LMedianCut<unsigned char, CountedPoint>> countedCut;
  const LImageBuffer& image;
  LMedianCutMethod method;
  unsigned long colourTarget;
  bool ignoreTransparency;
  // Integers, not floats: a float sum of millions of pixels loses the exact colour.
  uint64_t transparentSum[3] = {0, 0, 0};  // red, green, blue
  uint64_t transparentCount = 0;
};

// --- the two processes ---

enum LColorQuantizationAlgorithm { kQuantizeOctree = 0, kQuantizeMedianCut = 1 };

struct LProcessGeneratePaletteFromImage {
  const LImageBuffer& image;
  unsigned long colours;
  int algorithm;  // LColorQuantizationAlgorithm: 1 median cut, any other the octree
  bool ignoreTransparency;
  LPalette<LPFB8G8R8>& palette;
};

LProcessResult Process(LProcessInterface& process, LProcessGeneratePaletteFromImage& data);

template <class P>
struct LProcessConvertImageToIndexed {
  const LImageBuffer& source;
  LPalette<P>& palette;
  LImageBuffer& destination;  // replaced by an 8-bit indexed image
  int dithering;              // 1 Floyd–Steinberg, any other none
};

LProcessResult ConvertWithoutDithering(LProcessInterface& process, LProcessConvertImageToIndexed<LPFB8G8R8>& data);
LProcessResult ConvertWithFloydSteinbergDithering(LProcessInterface& process,
                                                  LProcessConvertImageToIndexed<LPFB8G8R8>& data);
LProcessResult Process(LProcessInterface& process, LProcessConvertImageToIndexed<LPFB8G8R8>& data);
