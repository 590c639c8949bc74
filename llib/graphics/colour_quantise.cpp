/*
 * Builds a colour palette from a picture, by octree or by median cut, and rewrites a picture as
 * one palette index per pixel, plain or with Floyd-Steinberg dithering. The octree takes pixels
 * one at a time and folds subtrees together when its leaves outgrow the target; median cut first
 * gathers points, either pixels or counted histogram cells, then splits them into boxes and
 * averages each box into an entry. Both append the mean of the fully transparent pixels as the
 * last entry, unless transparency is ignored. Conversion finds colours through a lazily filled
 * cache whose search skips that entry. The pixel loops poll the process for a stop, and the large
 * allocations obey one shared limit.
 */
#include "llib/graphics/colour_quantise.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "llib/gen/process_interface_nested.h"
#include "llib/graphics/image_iterator.h"

namespace {

// The largest size in bytes that one large array may have. It bounds each array by itself, not
// their sum, and the default amounts to no limit.
std::atomic<size_t> gLargeArrayLimit{std::numeric_limits<size_t>::max()};

// Never throws: a refusal (or a request above the limit) is null.
template <class T>
bool AllocateLarge(LSizedArray<T>& array, size_t n) {
  // Dividing the limit, rather than multiplying n by the element size, keeps a huge n from
  // overflowing and slipping under the limit.
  if (n > gLargeArrayLimit.load() / sizeof(T)) {
    array.reset();
    return false;
  }
  array.SetArrayCapacityLarge(n);
  if (!array.GetData()) return false;
  array.SetSize(n);
  return true;
}
template <class T>
bool AllocateLarge(LArray<T>& array, size_t n) {
  array.reset();
  if (n > gLargeArrayLimit.load() / sizeof(T)) return false;
  array.SetArrayCapacityLarge(n);
  return array.GetData() != nullptr;
}

LPFB8G8R8 BGR(uint8_t b, uint8_t g, uint8_t r) {
  LPFB8G8R8 p;
  p.b = b;
  p.g = g;
  p.r = r;
  return p;
}

LPFB8G8R8 BGR(const LPixelColour& c) { return BGR(c.blue, c.green, c.red); }

template <class L>
unsigned long CountBoxes(const L& list) {
  unsigned long n = 0;
  for (auto it = list.begin(); it != list.end(); ++it) ++n;
  return n;
}

// Keeps the top six bits of each component and packs them into 18 bits, blue highest and red
// lowest, so the result runs from 0 to 262143. The histogram and the colour cache both index with
// it, and FillHistogram unpacks it again, so the layout must change in all three together.
int HistogramIndex(uint8_t b, uint8_t g, uint8_t r) { return (b >> 2) << 12 | (g >> 2) << 6 | (r >> 2); }

// Reads the image row by row from the top into a buffer of one row.
class RowReader {
public:
  // The buffer holds at least one pixel, even for an image without width.
  explicit RowReader(const LImageBuffer& image)
      : it(image, kTraverse_lrtb), width(image.GetWidth()), row(size_t(std::max(width, 1))) {}
  // The returned row is overwritten by the next call. Next and Into advance the same iterator, so
  // a row taken by one is not seen again by the other.
  const LPixelColour* Next() {
    it.Get(row.GetData(), width);
    return row.GetData();
  }
  void Into(LPixelColour* out) { it.Get(out, width); }

private:
  LImageConstIterator it;
  int width;
  LArray<LPixelColour> row;
};

}  // namespace

// Swaps in a new limit for the lifetime of the object and puts the former one back at the end. The
// limit is global to the process, so nested objects must end in the reverse of the order they
// began in, or a stale limit is restored.
LQuantiseAllocationLimit::LQuantiseAllocationLimit(size_t bytes) : previous(gLargeArrayLimit.exchange(bytes)) {}
LQuantiseAllocationLimit::~LQuantiseAllocationLimit() { gLargeArrayLimit.store(previous); }
size_t LQuantiseAllocationLimit::Get() { return gLargeArrayLimit.load(); }

// --- palettes ---

template <class P>
void LPalette<P>::Resize(size_t count) {
  // Keeps as many old entries as fit. transparentIndex is not touched, so code that rebuilds a
  // palette has to reset it. Calling this with 0 first drops the old colours instead of carrying
  // them over.
  LSizedArray<P> fresh(count);
  for (size_t i = 0; i < std::min(count, entries.GetSize()); ++i) fresh[i] = entries[i];
  entries.Assign(fresh);
}

// Compares squared distances, which reach at most 3 * 255 * 255 = 195075 and so fit an int. The
// strict comparison lets the first of several equal entries win. The answer is -1 when the palette
// is empty or holds only its transparent entry.
template <class P>
int LPalette<P>::GetIndexOfClosestMatch(const P& colour) const {
  int best = 0x7FFFFFFF;
  int index = -1;
  const size_t n = entries.GetSize();
  for (size_t i = 0; i < n; ++i) {
    if (int32_t(i) == transparentIndex) continue;
    const P& e = entries[i];
    const int dr = int(e.r) - colour.r, dg = int(e.g) - colour.g, db = int(e.b) - colour.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      index = int(i);
      if (d == 0) break;
    }
  }
  return index;
}

template <class P>
void LPalette<P>::AppendTransparentColor(const P& colour) {
  const P copy = colour;  // the colour may be one of the entries, which move
  const size_t n = entries.GetSize();
  Resize(n + 1);
  entries[n] = copy;
  transparentIndex = int32_t(n);
}

template class LPalette<LPFB8G8R8>;

template <class P>
LColorMapCacheTable<P>::LColorMapCacheTable(const LPalette<P>& p) : palette(p) {
  // Value-initialised, so every slot starts empty.
  if (kSlotCount <= gLargeArrayLimit.load() / sizeof(LColorMapIndexedBlock*))
    slots = new (std::nothrow) LColorMapIndexedBlock* [kSlotCount]();
  // A slot count of zero marks the cache as absent: lookups then search the palette each time,
  // slower but with the same answers.
  slotCount = slots ? kSlotCount : 0;
  entryCount = palette.GetSize();
  // The components are copied into separate float arrays, so the search sees the palette's colours
  // as they were at construction. The minimum size of one covers an empty palette.
  for (LArray<float>* a : {&red, &green, &blue, &distance}) a->SetArraySize(std::max<size_t>(entryCount, 1));
  for (size_t i = 0; i < entryCount; ++i) {
    red[i] = palette[i].r;
    green[i] = palette[i].g;
    blue[i] = palette[i].b;
  }
}

// Computes all distances first and picks the smallest afterwards, which keeps the main loop free
// of branches. The distances are whole numbers far below 2^24, so floats hold them exactly and
// ties fall as they do in integer arithmetic.
template <class P>
int LColorMapCacheTable<P>::Search(const P& c) {
  const float r = c.r, g = c.g, b = c.b;
  const float* pr = red.GetData();
  const float* pg = green.GetData();
  const float* pb = blue.GetData();
  float* d = distance.GetData();
  for (size_t i = 0; i < entryCount; ++i)
    d[i] = (pr[i] - r) * (pr[i] - r) + (pg[i] - g) * (pg[i] - g) + (pb[i] - b) * (pb[i] - b);
  constexpr float kNone = 1e9f;
  const int32_t transparent = palette.transparentIndex;
  // The transparent entry gets a distance no real colour can reach, so it cannot win. If nothing
  // else is there, the minimum stays at kNone and the search reports -1.
  if (transparent >= 0 && size_t(transparent) < entryCount) d[transparent] = kNone;
  float best = kNone;
  for (size_t i = 0; i < entryCount; ++i) best = std::min(best, d[i]);
  if (best == kNone) return -1;
  // The first of equal distances, as the plain search.
  for (size_t i = 0;; ++i)
    if (d[i] == best) return int(i);
}

template <class P>
LColorMapCacheTable<P>::~LColorMapCacheTable() {
  for (size_t i = 0; i < slotCount; ++i) delete slots[i];
  delete[] slots;
}

template <class P>
int LColorMapCacheTable<P>::GetClosestMatchedIndex(const P& c) {
  if (!slotCount) return Search(c);
  // The top six bits of each component choose a block, which is created on first use; the low two
  // bits choose one of its 64 entries. For b=203, g=102, r=53 the slot is 50<<12 | 25<<6 | 13 =
  // 206413 and the entry is 3*16 + 2*4 + 1 = 57, marked by bit 25 of filled[1].
  LColorMapIndexedBlock*& block = slots[HistogramIndex(c.b, c.g, c.r)];
  if (!block) {
    block = new (std::nothrow) LColorMapIndexedBlock;
    // Running out of memory for a block costs only speed: the colour is searched directly, and a
    // later lookup tries the allocation again.
    if (!block) return Search(c);
  }
  const unsigned entry = (c.b & 3u) * 16 + (c.g & 3u) * 4 + (c.r & 3u);
  const uint32_t bit = uint32_t(1) << (entry & 31);
  if (block->filled[entry >> 5] & bit) return block->indices[entry];
  const int found = Search(c);
  // A palette with nothing but its transparent entry answers -1, which a
  // byte would turn into 255, an entry that does not exist.
  if (found < 0) return found;
  block->filled[entry >> 5] |= bit;
  block->indices[entry] = uint8_t(found);
  return found;
}

template class LColorMapCacheTable<LPFB8G8R8>;

// --- the colour octree ---

template <class D>
bool LOctreeNode<D>::HasChildren() const {
  // The array outlives a merge with all its slots empty, so its presence alone does not prove that
  // there are children.
  if (!children.GetData()) return false;
  for (unsigned i = 0; i < 8; ++i)
    if (children[i]) return true;
  return false;
}

// Returns true when the tree gained a leaf, which is what LOctree::Insert counts. A node with a
// count is a leaf holding one colour; an inner node has count 0 and passes colours down. Equal
// colours only raise the leaf's count.
template <class D>
bool LOctreeNode<D>::Insert(const D& colour, unsigned long depth) {
  for (;;) {
    if (depth >= 8) {
      data = colour;
      ++count;
      return false;
    }
    if (count == 0 && !HasChildren()) {
      data = colour;
      count = 1;
      return true;
    }
    if (count == 0) break;
    if (data == colour) {
      ++count;
      return false;
    }
    // Split the leaf and try again on the same node.
    if (!children.GetData()) children.SetArraySize(8);
    // The leaf's colour and count move into a child and the node becomes an inner one. The loop
    // then runs again and leaves through the break, because count is now 0 and a child exists. If
    // both colours fall into the same child, that child splits in turn one level further down.
    LOctreeNode* moved = CreateInstance();
    moved->data = data;
    moved->count = count;
    children[data.GetChildIndex(depth)].reset(moved);
    count = 0;
  }
  LPtr<LOctreeNode>& child = children[colour.GetChildIndex(depth)];
  if (!child) {
    child.reset(CreateInstance());
    // The result is not passed on because a fresh node at depth 8 answers false, although it is a
    // new leaf.
    child->Insert(colour, depth + 1);
    return true;
  }
  return child->Insert(colour, depth + 1);
}

// Folds the whole subtree into this node, deepest levels first, so that each child is a leaf with
// its own average before it is averaged here. The pixel counts add up in count, which turns the
// node into a leaf that later inserts can split again. A node without children keeps its data.
template <class D>
void LOctreeNode<D>::Merge() {
  if (!children.GetData()) return;
  LList<LOctreeNode> merged;
  for (unsigned i = 0; i < 8; ++i) {
    if (!children[i]) continue;
    LOctreeNode* child = children[i].Detach();
    child->Merge();
    count += child->count;
    merged.AddTop(child);
  }
  if (!merged.IsEmpty()) MergeData(merged);
}

// Counts leaves, not pixels: a leaf adds 1 whatever its own count is.
template <class D>
unsigned long LOctreeNode<D>::GetCountsRecursive() const {
  if (IsLeaf()) return 1;
  unsigned long leaves = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (const LOctreeNode* child = GetChild(i)) leaves += child->GetCountsRecursive();
  return leaves;
}

template class LOctreeNode<LColourOctreeData>;

// Each child weighs the same, however many pixels it stands for, and the mean is cut off: reds of
// 10 and 21 give 15. The list must not be empty, which Merge checks before calling.
void LColourOctreeNode::MergeData(const LList<LOctreeNode>& list) {
  unsigned n = 0, r = 0, g = 0, b = 0;
  for (const LOctreeNode& child : list) {
    r += child.data.r;
    g += child.data.g;
    b += child.data.b;
    ++n;
  }
  data.r = uint8_t(r / n);
  data.g = uint8_t(g / n);
  data.b = uint8_t(b / n);
}

// Writes the leaves in depth-first order, advancing index for each one. Leaves beyond the
// palette's size are still counted but not stored.
void LColourOctreeNode::GetPalette(LPalette<LPFB8G8R8>& palette, size_t& index) const {
  if (IsLeaf()) {
    if (index < palette.GetSize()) palette[index] = data;
    ++index;
    return;
  }
  for (unsigned i = 0; i < 8; ++i)
    if (const LOctreeNode* child = GetChild(i)) static_cast<const LColourOctreeNode*>(child)->GetPalette(palette, index);
}

namespace {

// The pixels below a node, recorded for every inner node below the root in
// depth-first order (a node before its children).
using Node = LOctreeNode<LColourOctreeData>;
unsigned long FindSortedMergeNodes(Node& node, unsigned long depth, std::vector<LOctreeMergeableNode>& found) {
  if (node.IsLeaf()) return node.count;
  // The record is remembered by its position because the recursion below may grow the vector and
  // move its elements. Its pixel count is filled in once the children have been added up.
  size_t at = found.size();
  if (depth > 0) found.push_back({&node, depth, 0});
  unsigned long pixels = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (Node* child = node.GetChild(i)) pixels += FindSortedMergeNodes(*child, depth + 1, found);
  if (depth > 0) found[at].pixelCount = pixels;
  return pixels;
}

}  // namespace

template <class N, class D>
void LOctree<N, D>::Insert(const D& colour) {
  // The slack of 256 leaves spreads the cost of collecting and sorting the nodes over many
  // inserts. With a target of 16, merging starts at 273 leaves and goes back down to 16 or fewer
  // where the recorded nodes allow it.
  if (N::Insert(colour, 0)) ++leafCount;
  if (leafCount > targetCount + 256) MergeNodes();
}

template <class N, class D>
void LOctree<N, D>::MergeNodes() {
  if (leafCount <= targetCount) return;
  std::vector<LOctreeMergeableNode> order;
  FindSortedMergeNodes(*this, 0, order);
  // A stable sort gives the order of inserting each record after all that do
  // not compare greater, without the quadratic list walk.
  std::stable_sort(order.begin(), order.end());
  for (const LOctreeMergeableNode& record : order) {
    if (leafCount <= targetCount) break;
    // Leaves are counted now, not when the record was made, since earlier merges may have folded
    // nodes below this one. The pointers in the list also rely on a node coming before its
    // ancestors: merging an ancestor first would detach the nodes that later records point to.
    const unsigned long leaves = record.node->GetCountsRecursive();
    record.node->Merge();
    // The subtree's leaves give way to one. A merge of 8 leaves removes 7, so 17 leaves with a
    // target of 16 end up as 10, and the palette can be smaller than asked.
    leafCount = leafCount - leaves + 1;
  }
}

template class LOctree<LColourOctreeNode, LColourOctreeData>;

void LColourOctree::GetPalette(LPalette<LPFB8G8R8>& palette) {
  MergeNodes();
  palette.Resize(0);
  palette.Resize(leafCount);
  palette.transparentIndex = -1;
  size_t index = 0;
  LColourOctreeNode::GetPalette(palette, index);
}

// --- median cut ---

template <class T, class Point>
void LMedianCutBox<T, Point>::Shrink() {
  // An empty box has no first point to start the bounds from, so they stay as they are.
  if (!pointCount) return;
  minimum = maximum = points[0];
  for (unsigned long i = 1; i < pointCount; ++i)
    for (int d = 0; d < Point::kDimensions; ++d) {
      minimum.value[d] = std::min(minimum.value[d], points[i].value[d]);
      maximum.value[d] = std::max(maximum.value[d], points[i].value[d]);
    }
}

// Measures the spread between the bounds that Shrink sets. On a tie the lower dimension wins.
template <class T, class Point>
int LMedianCutBox<T, Point>::GetLongestDimensionIndex() const {
  int best = 0;
  for (int d = 1; d < Point::kDimensions; ++d)
    if (maximum.value[d] - minimum.value[d] > maximum.value[best] - minimum.value[best]) best = d;
  return best;
}

template <class T, class Point>
LProcessResult LMedianCut<T, Point>::SplitBoxes(LProcessInterface& process, unsigned long count) {
  // Boxes from an earlier call with the same count are reused. A count of 0 matches a list that is
  // still empty, so no box is made.
  if (CountBoxes(boxes) == count) return kLProcessCompleted;
  boxes.Clear();
  if (!pointCount) return kLProcessCompleted;
  // Boxes are windows onto the one points array, which sorting reorders in place. The -1 says that
  // the points are not yet sorted along any dimension.
  boxes.AddTop(new Box(points, 0, pointCount, -1));
  process.SetProgress(0.1);
  if (process.IsToStop()) return kLProcessStopped;

  for (unsigned long counter = 1; counter < count;) {
    LListIterator<Box> first(boxes);
    LPtr<Box> box(boxes.Detach(first));
    // A single point cannot be split, so the box goes back and the cut ends with fewer boxes than
    // requested.
    if (box->pointCount == 1) {
      boxes.AddTop(box.Detach());
      break;
    }
    // Both halves of a sorted box stay sorted along the same dimension. The sort is therefore
    // skipped when a half is cut along that dimension again.
    const int dimension = box->GetLongestDimensionIndex();
    // A stable sort, so that equal values keep the order they came in.
    if (box->sortDimension != dimension)
      std::stable_sort(box->points, box->points + box->pointCount,
                       [dimension](const Point& a, const Point& b) { return a.value[dimension] < b.value[dimension]; });
    unsigned long h;
    if constexpr (std::is_same_v<Point, LMedianCutPoint<T, Point::kDimensions>>) {
      // Pixels weigh the same, so the middle position is the median: 5 points split into 3 and 2.
      h = (box->pointCount + 1) / 2;
    } else {
      // Counted points split where half of the pixels is reached, not half of the points: counts
      // 5, 1, 1, 1 have a half of 4 and split after the first point. Stopping one short of the end
      // leaves the right side at least one point. The left side gets one too, because counts of at
      // least 1 make half at least 1.
      uint64_t total = 0;
      for (unsigned long i = 0; i < box->pointCount; ++i) total += box->points[i].count;
      const uint64_t half = total / 2;
      uint64_t before = 0;
      h = 0;
      while (h < box->pointCount - 1 && before < half) before += box->points[h++].count;
    }
    boxes.AddOrdered(new Box(box->points, box->firstIndex, h, dimension));
    boxes.AddOrdered(new Box(box->points + h, box->firstIndex + h, box->pointCount - h, dimension));
    ++counter;
    if (counter % 10 == 0) {
      process.SetProgress(double(counter) / double(count) * 0.9);
      if (process.IsToStop()) return kLProcessStopped;
    }
  }
  return kLProcessCompleted;
}

template class LMedianCut<unsigned char, LMedianCutColor::Point>;
template class LMedianCut<unsigned char, LMedianCutColor::CountedPoint>;

LMedianCutColor::LMedianCutColor(const LImageBuffer& source, unsigned long colours, LMedianCutMethod how,
                                 bool ignore)
    : image(source), method(how), colourTarget(colours), ignoreTransparency(ignore) {
  // One entry is kept for the transparent colour.
  if (!ignoreTransparency && image.GetPixelFormat() == LPF_B8G8R8A8 && colourTarget > 0) --colourTarget;
}

LMedianCutColor::~LMedianCutColor() = default;

void LMedianCutColor::AddTransparent(const LPixelColour& c) {
  transparentSum[0] += c.red;
  transparentSum[1] += c.green;
  transparentSum[2] += c.blue;
  ++transparentCount;
}

// Counts the pixels per six-bit cell and then settles the method. When it picks the histogram, it
// also prepares countedCut; otherwise Init goes on to FillPoints. countedCut is set last, so a
// failed or stopped run leaves it empty and the next GetOptimizedPalette starts over.
LProcessResult LMedianCutColor::FillHistogram(LProcessInterface& process) {
  if (!AllocateLarge(histogram, kHistogramSize)) return kLProcessFailed;
  histogramSize = kHistogramSize;
  std::fill(histogram.GetData(), histogram.GetData() + kHistogramSize, 0u);
  if (process.IsToStop()) return kLProcessStopped;
  const int w = image.GetWidth(), h = image.GetHeight();
  RowReader reader(image);
  uint32_t* counters = histogram.GetData();
  for (int y = 0; y < h; ++y) {
    const LPixelColour* row = reader.Next();
    for (int x = 0; x < w; ++x) {
      const LPixelColour& c = row[x];
      if (!ignoreTransparency && c.alpha == 0) AddTransparent(c);
      ++counters[HistogramIndex(c.blue, c.green, c.red)];
    }
  }
  if (process.IsToStop()) return kLProcessStopped;
  unsigned long distinct = 0;
  for (size_t i = 0; i < kHistogramSize; ++i) distinct += counters[i] != 0;
  if (process.IsToStop()) return kLProcessStopped;

  // When every occupied cell could have its own entry, the coarse cells would only lose precision,
  // so the full pixels are used instead. The histogram is released first, before the point array
  // is allocated.
  if (colourTarget >= distinct) {
    method = kMedianCutEveryPixel;
    histogram.reset();
    histogramSize = 0;
    return kLProcessCompleted;
  }
  method = kMedianCutHistogram;
  if (!AllocateLarge(countedPoints, distinct)) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  unsigned long n = 0;
  for (size_t i = 0; i < kHistogramSize; ++i) {
    if (i % 1000 == 0 && process.IsToStop()) return kLProcessStopped;
    if (!counters[i]) continue;
    CountedPoint& p = countedPoints[n++];
    // Undoes HistogramIndex, giving red, green and blue in that order, each from 0 to 63. Empty
    // cells were skipped above, so each count is at least 1, as the weighted split needs.
    p.value[0] = uint8_t(i & kComponentMask);
    p.value[1] = uint8_t((i >> 6) & kComponentMask);
    p.value[2] = uint8_t(i >> 12);
    p.count = counters[i];
  }
  countedPointCount = n;
  countedCut.reset(new LMedianCut<unsigned char, CountedPoint>(countedPoints.GetData(), n));
  return kLProcessCompleted;
}

LProcessResult LMedianCutColor::FillPoints(LProcessInterface& process, bool gatherTransparent) {
  const int w = image.GetWidth(), h = image.GetHeight();
  // The dimensions are widened before multiplying, so that a large picture does not overflow an
  // int.
  if (!AllocateLarge(points, size_t(w) * size_t(h))) return kLProcessFailed;
  RowReader reader(image);
  unsigned long n = 0;
  for (int y = 0; y < h; ++y) {
    const LPixelColour* row = reader.Next();
    for (int x = 0; x < w; ++x, ++n) {
      if (n % 1000 == 0 && process.IsToStop()) return kLProcessStopped;
      const LPixelColour& c = row[x];
      if (gatherTransparent && c.alpha == 0) AddTransparent(c);
      points[n].value[0] = c.red;
      points[n].value[1] = c.green;
      points[n].value[2] = c.blue;
    }
  }
  pointCount = n;
  pointCut.reset(new LMedianCut<unsigned char, Point>(points.GetData(), n));
  return kLProcessCompleted;
}

LProcessResult LMedianCutColor::Init(LProcessInterface& outer) {
  LProcessInterfaceSubProcess process(outer, 0.0, 0.4);
  process.SetProgress(0.0);
  if (!image.IsValid()) return kLProcessFailed;
  // An Init that failed or stopped earlier may have counted some pixels.
  transparentSum[0] = transparentSum[1] = transparentSum[2] = transparentCount = 0;
  // Keeps transparent pixels from being summed twice when FillHistogram hands over to FillPoints.
  // If that second step is stopped, method already says kMedianCutEveryPixel, so a new Init skips
  // the histogram and FillPoints gathers them itself.
  bool gathered = false;
  if (method == kMedianCutAutomatic || method == kMedianCutHistogram) {
    if (LProcessResult r = FillHistogram(process)) return r;
    gathered = true;
  }
  process.SetProgress(0.5);
  if (process.IsToStop()) return kLProcessStopped;
  if (method == kMedianCutEveryPixel)
    if (LProcessResult r = FillPoints(process, !ignoreTransparency && !gathered)) return r;
  process.SetProgress(1.0);
  return kLProcessCompleted;
}

// Runs Init only while no cut exists, so a later call on the same object reuses the gathered
// points. Either way the palette is emptied before it is filled, and it keeps its old content if
// the splitting fails or is stopped.
LProcessResult LMedianCutColor::GetOptimizedPalette(LProcessInterface& process, LPalette<LPFB8G8R8>& palette) {
  if (!pointCut && !countedCut)
    if (LProcessResult r = Init(process)) return r;
  if (process.IsToStop()) return kLProcessStopped;
  LProcessInterfaceSubProcess split(process, 0.4, 0.5);
  LProcessResult result;
  if (countedCut) {
    result = countedCut->SplitBoxes(split, colourTarget);
    if (result != kLProcessCompleted) return result;
    palette.Resize(0);
    palette.Resize(CountBoxes(countedCut->GetBoxes()));
    size_t i = 0;
    for (const auto& box : countedCut->GetBoxes()) {
      // Sums in integers, so only the final division rounds.
      uint64_t sum[3] = {0, 0, 0}, total = 0;
      for (unsigned long k = 0; k < box.pointCount; ++k) {
        const CountedPoint& p = box.points[k];
        for (int d = 0; d < 3; ++d) sum[d] += uint64_t(p.value[d]) * p.count;
        total += p.count;
      }
      uint8_t v[3];
      // The mean is weighted by pixel count and scaled from six bits back to eight. Three pixels
      // of value 10 and one of 11 give 41 / 4 * 4 = 41, where rounding the mean before scaling
      // would give 40.
      for (int d = 0; d < 3; ++d) v[d] = uint8_t(float(sum[d]) / float(total) * 4.0f);
      palette[i++] = BGR(v[2], v[1], v[0]);
    }
  } else {
    result = pointCut->SplitBoxes(split, colourTarget);
    if (result != kLProcessCompleted) return result;
    palette.Resize(0);
    palette.Resize(CountBoxes(pointCut->GetBoxes()));
    size_t written = 0;
    for (const auto& box : pointCut->GetBoxes()) {
      uint64_t sum[3] = {0, 0, 0};
      for (unsigned long k = 0; k < box.pointCount; ++k)
        for (int d = 0; d < 3; ++d) sum[d] += box.points[k].value[d];
      // sum ÷ count + 0.5, truncated, without a float.
      uint8_t v[3];
      // Rounds to nearest: a sum of 5 over 2 points gives (10 + 2) / 4 = 3. Boxes hold at least
      // one point, so the divisor is not zero.
      for (int d = 0; d < 3; ++d) v[d] = uint8_t((2 * sum[d] + box.pointCount) / (2 * uint64_t(box.pointCount)));
      const LPFB8G8R8 entry = BGR(v[2], v[1], v[0]);
      bool seen = false;
      // Pixels of one colour can end up in several boxes, so equal averages are stored once. A
      // picture of a single colour gives one entry whatever the target, and the unused tail is cut
      // off below.
      for (size_t k = 0; k < written && !seen; ++k)
        seen = palette[k].r == entry.r && palette[k].g == entry.g && palette[k].b == entry.b;
      if (!seen) palette[written++] = entry;
    }
    palette.entries.SetSize(written);
  }
  // The caller's palette may carry an index from earlier use, so it is cleared before a
  // transparent entry is added.
  palette.transparentIndex = -1;
  // An integer mean: exact for a transparent colour of any number of pixels.
  if (!ignoreTransparency && transparentCount)
    palette.AppendTransparentColor(BGR(uint8_t(transparentSum[2] / transparentCount),
                                       uint8_t(transparentSum[1] / transparentCount),
                                       uint8_t(transparentSum[0] / transparentCount)));
  process.SetProgress(1.0);
  return result;
}

// --- the processes ---

LProcessResult Process(LProcessInterface& process, LProcessGeneratePaletteFromImage& data) {
  process.SetStatus("Generating color palette", 0);
  const LImageBuffer& image = data.image;
  if (!image.IsValid()) {
    process.SetError("Invalid source image");
    return kLProcessFailed;
  }
  if (data.algorithm == kQuantizeMedianCut) {
    LMedianCutColor cut(image, data.colours, kMedianCutAutomatic, data.ignoreTransparency);
    return cut.GetOptimizedPalette(process, data.palette);
  }
  const bool keepTransparent = !data.ignoreTransparency;
  unsigned long target = data.colours;
  // One entry is set aside by pixel format, before it is known whether a pixel is transparent: 256
  // colours leave 255 for the tree.
  if (keepTransparent && image.GetPixelFormat() == LPF_B8G8R8A8 && target > 0) --target;
  LColourOctree tree(target);
  // Integers, not floats, as for median cut.
  uint64_t sum[3] = {0, 0, 0}, transparent = 0;
  const int w = image.GetWidth(), h = image.GetHeight();
  RowReader reader(image);
  for (int y = 0; y < h; ++y) {
    process.SetProgress(double(y) / h);
    // The caller's palette is filled only after the loop, so a stop here leaves it unchanged.
    if (process.IsToStop()) return kLProcessStopped;
    const LPixelColour* row = reader.Next();
    for (int x = 0; x < w; ++x) {
      const LPixelColour& c = row[x];
      if (keepTransparent && c.alpha == 0) {
        sum[0] += c.red;
        sum[1] += c.green;
        sum[2] += c.blue;
        ++transparent;
      }
      tree.Insert(LColourOctreeData(c.blue, c.green, c.red));
    }
  }
  // The transparent colour has to be appended after this call, which empties the palette and
  // resets its transparent index.
  tree.GetPalette(data.palette);
  if (transparent)
    data.palette.AppendTransparentColor(
        BGR(uint8_t(sum[2] / transparent), uint8_t(sum[1] / transparent), uint8_t(sum[0] / transparent)));
  return kLProcessCompleted;
}

namespace {

// Checks the input and allocates the destination with one index byte per pixel. It sets the error
// text itself, so on false the callers only have to return a failure.
bool PrepareConversion(LProcessInterface& process, LProcessConvertImageToIndexed<LPFB8G8R8>& data) {
  if (!data.source.IsValid()) {
    process.SetError("Invalid source image");
    return false;
  }
  if (data.palette.GetSize() == 0) {
    process.SetError("Invalid color palette");
    return false;
  }
  // The source as its own destination would be freed before it is read.
  if (&data.destination != &data.source)
    data.destination.AllocateNewBuffer(LImageFormat(LPF_I8, data.source.GetWidth(), data.source.GetHeight()));
  if (&data.destination == &data.source || !data.destination.IsValid()) {
    process.SetError("Invalid destination image");
    return false;
  }
  return true;
}

// Saturates instead of wrapping: 250 plus 10 gives 255, not 4.
uint8_t AddClamped(uint8_t value, int error) { return uint8_t(std::clamp(int(value) + error, 0, 255)); }

}  // namespace

// Fully transparent pixels take the transparent index without a lookup. With no transparent entry,
// alpha is ignored and they are matched by colour like the rest.
LProcessResult ConvertWithoutDithering(LProcessInterface& process, LProcessConvertImageToIndexed<LPFB8G8R8>& data) {
  if (!PrepareConversion(process, data)) return kLProcessFailed;
  LColorMapCacheTable<LPFB8G8R8> cache(data.palette);
  const int transparent = data.palette.transparentIndex;
  const int w = data.source.GetWidth(), h = data.source.GetHeight();
  RowReader reader(data.source);
  for (int y = 0; y < h; ++y) {
    if (process.IsToStop()) return kLProcessStopped;
    process.SetProgress(double(y) / h);
    const LPixelColour* row = reader.Next();
    uint8_t* out = data.destination.GetPictureRow(y);
    for (int x = 0; x < w; ++x) {
      const LPixelColour& c = row[x];
      out[x] = uint8_t(transparent >= 0 && c.alpha == 0 ? transparent : cache.GetClosestMatchedIndex(BGR(c)));
    }
  }
  return kLProcessCompleted;
}

// Works like the plain conversion, but passes each pixel's error on to neighbours not yet
// converted. Two rows are held in memory, so the errors change these copies and not the source.
LProcessResult ConvertWithFloydSteinbergDithering(LProcessInterface& process,
                                                  LProcessConvertImageToIndexed<LPFB8G8R8>& data) {
  if (!PrepareConversion(process, data)) return kLProcessFailed;
  LColorMapCacheTable<LPFB8G8R8> cache(data.palette);
  const LPalette<LPFB8G8R8>& palette = data.palette;
  const int transparent = palette.transparentIndex;
  const int w = data.source.GetWidth(), h = data.source.GetHeight();
  RowReader reader(data.source);
  LArray<LPixelColour> current{size_t(w)}, next{size_t(w)};
  reader.Into(current.GetData());
  if (h > 1) reader.Into(next.GetData());
  for (int y = 0; y < h; ++y) {
    if (process.IsToStop()) return kLProcessStopped;
    process.SetProgress(double(y) / h);
    if (y > 0) {
      // The row that has collected errors from above becomes the current one, and the finished
      // row's buffer takes the next source row. Reading before the swap would overwrite those
      // errors.
      std::swap(current, next);
      if (y + 1 < h) reader.Into(next.GetData());
    }
    const bool below = y + 1 < h;
    LPixelColour* cur = current.GetData();
    LPixelColour* nxt = next.GetData();
    uint8_t* out = data.destination.GetPictureRow(y);
    for (int x = 0; x < w; ++x) {
      LPixelColour& c = cur[x];
      // Spreading leaves alpha alone, so this tests the source's own value. An error that reached
      // a transparent pixel ends here and is not passed on.
      if (transparent >= 0 && c.alpha == 0) {
        out[x] = uint8_t(transparent);
        continue;
      }
      const int index = cache.GetClosestMatchedIndex(BGR(c));
      out[x] = uint8_t(index);
      if (index < 0) continue;  // nothing to match: no error to spread
      const LPFB8G8R8& p = palette[size_t(index)];
      // c already includes the errors received from earlier pixels, so what is passed on is the
      // accumulated error, not just this pixel's own.
      const int e[3] = {int(c.blue) - p.b, int(c.green) - p.g, int(c.red) - p.r};
      auto spread = [&e](LPixelColour& n, int weight) {
        // The weights 7, 3, 5 and 1 are sixteenths, and the shift rounds down, also for negative
        // errors. An error of 10 spreads as 4, 1, 3 and 0, and one of -10 as -5, -2, -4 and -1, so
        // the shares need not add up to the error.
        n.blue = AddClamped(n.blue, (weight * e[0]) >> 4);
        n.green = AddClamped(n.green, (weight * e[1]) >> 4);
        n.red = AddClamped(n.red, (weight * e[2]) >> 4);
      };
      if (x + 1 < w) spread(cur[x + 1], 7);
      if (below) {
        if (x > 0) spread(nxt[x - 1], 3);
        spread(nxt[x], 5);
        if (x + 1 < w) spread(nxt[x + 1], 1);
      }
    }
  }
  return kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& process, LProcessConvertImageToIndexed<LPFB8G8R8>& data) {
  process.SetStatus("Converting to indexed color", 0);
  // Only the value 1 turns dithering on; any other value gives the plain conversion.
  return data.dithering == 1 ? ConvertWithFloydSteinbergDithering(process, data) : ConvertWithoutDithering(process, data);
}
