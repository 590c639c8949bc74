// The browser's lists: what each item is, where its picture comes from and which group it
// joins, and the filling of the three lists from the catalogues.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/image_selection_list.h"
#include "ui/effects_popup_window.h"
#include "ui/image_resource_cache.h"

namespace {

// A row pairs a catalogue type with the number of its picture. Lookup scans the rows one by one,
// so their order carries no meaning and numbers may have gaps.
struct TypeNumber {
  int type, number;
};

// Type 36 has no row, and types 35 and 41 share picture 659. Type 0, "No Transition", has no row
// either, so it gets the fallback 635.
constexpr TypeNumber kTransitionPictures[] = {
    {1, 628},  {2, 622},  {3, 629},  {4, 650},  {5, 656},  {6, 652},  {7, 654},  {8, 651},  {9, 657},
    {10, 653}, {11, 655}, {12, 644}, {13, 645}, {14, 646}, {15, 647}, {16, 630}, {17, 631}, {18, 639},
    {19, 637}, {20, 640}, {21, 638}, {22, 621}, {23, 623}, {24, 633}, {25, 641}, {26, 649}, {27, 620},
    {28, 624}, {29, 643}, {30, 648}, {31, 632}, {32, 636}, {33, 642}, {34, 658}, {35, 659}, {37, 625},
    {38, 626}, {39, 627}, {40, 660}, {41, 659}, {42, 661}, {43, 662}, {44, 663}};
constexpr int kOtherTransitionPicture = 635;

// Video effects (1 to 50) and sound effects (1001 to 1009) share this table, because both fillers
// pass GetEffectPictureNumber to AddItems. A type without a row, such as 12, gets 677.
constexpr TypeNumber kEffectPictures[] = {
    {1, 664},    {2, 683},    {3, 672},    {4, 675},    {5, 673},    {6, 665},    {7, 669},    {8, 679},
    {9, 674},    {10, 686},   {11, 680},   {14, 671},   {15, 676},   {16, 684},   {17, 666},   {24, 682},
    {25, 670},   {26, 685},   {28, 691},   {29, 687},   {30, 690},   {31, 688},   {32, 694},   {33, 681},
    {34, 693},   {35, 692},   {36, 689},   {37, 695},   {38, 699},   {39, 700},   {40, 701},   {41, 696},
    {42, 697},   {43, 698},   {44, 702},   {45, 703},   {46, 704},   {47, 705},   {49, 667},   {50, 668},
    {1001, 706}, {1002, 708}, {1003, 709}, {1004, 710}, {1005, 711}, {1006, 712}, {1007, 713}, {1008, 714},
    {1009, 707}};
constexpr int kOtherEffectPicture = 677;

// The range is half-open, as std::begin and std::end give it. The first row with the type wins, so
// a second row for the same type would have no effect.
int Lookup(const TypeNumber* begin, const TypeNumber* end, int type, int fallback) {
  for (const TypeNumber* row = begin; row != end; ++row)
    if (row->type == type)
      return row->number;
  return fallback;
}

bool In(std::initializer_list<int> types, int type) { return std::find(types.begin(), types.end(), type) != types.end(); }

// Groups of the transitions list, in the order they are shown.
enum TransitionGroup { kNone = 1, kFades = 2, k3D = 3, kZooms = 4, kReveals = 5, kShapes = 6, kPatterns = 7,
                       kRotation = 8 };
// The order of the rows is the order on screen, whatever the keys: kShapes (6) is added before
// kReveals (5). The keys must match what GetTransitionGroup returns.
constexpr struct {
  int key;
  const char* heading;
} kTransitionGroups[] = {{kNone, "None"},         {kFades, "Fades"},       {kShapes, "Shapes"},
                         {kReveals, "Reveals"},   {kPatterns, "Patterns"}, {kRotation, "Rotation"},
                         {k3D, "3D"},             {kZooms, "Zooms"}};
// A group's key is its index plus one, so "Color Correction" at index 2 is group 3 in
// GetEffectGroup. Inserting a heading in the middle shifts the numbers that function must return.
constexpr const char* kEffectGroups[] = {"Motion & Transforms", "Blending", "Color Correction", "Filters",
                                         "Artistic", "Plugins"};

// Both last types are inclusive: the loops below run with <=. A type added beyond them stays out
// of its list until the bound moves.
constexpr int kLastVideoEffect = 50, kFirstSoundEffect = 1000, kLastSoundEffect = 1009;

}  // namespace

// Names compare byte by byte, so capitals sort before small letters whatever the locale. The type
// takes no part.
bool QMEffectISLItem::operator<(const QMEffectISLItem& other) const { return std::strcmp(name, other.name) < 0; }

// The stable sort leaves equal names in the order they were pushed, which is ascending type in the
// fillers below.
void QMEffectISLItemSort(std::vector<QMEffectISLItem>& items) { std::stable_sort(items.begin(), items.end()); }

int QMEffectsPopupWindow::GetTransitionPictureNumber(int type) {
  return Lookup(std::begin(kTransitionPictures), std::end(kTransitionPictures), type, kOtherTransitionPicture);
}

int QMEffectsPopupWindow::GetEffectPictureNumber(int type) {
  return Lookup(std::begin(kEffectPictures), std::end(kEffectPictures), type, kOtherEffectPicture);
}

// The tests name disjoint types, so their order does not matter. A type none of them names, such
// as 36, gives -1, the same value AddItems passes for a list without groups.
int QMEffectsPopupWindow::GetTransitionGroup(int type) {
  if (type == 0) return kNone;
  if (In({1, 2, 3, 28, 37}, type)) return kFades;
  if ((type >= 4 && type <= 15) || type == 35 || type == 41) return kReveals;
  if ((type >= 16 && type <= 21) || type == 33) return kRotation;
  if (type >= 22 && type <= 26) return kShapes;
  if (In({27, 30, 38, 39}, type)) return kPatterns;
  if (In({29, 31, 32, 40, 42, 43, 44}, type)) return k3D;
  if (type == 34) return kZooms;
  return -1;
}

// The result is a one-based position in kEffectGroups: type 6 gives 3, "Color Correction". A new
// effect needs its number here, or it gets -1 and joins none of the headings.
int QMEffectsPopupWindow::GetEffectGroup(int type) {
  if (In({17, 30, 33, 34, 35, 36, 44, 46}, type)) return 1;
  if (In({28, 31}, type)) return 2;
  if (In({6, 24, 25, 26, 29, 42, 43}, type)) return 3;
  if (In({1, 2, 3, 14, 16, 32, 37}, type)) return 4;
  if (In({4, 5, 7, 8, 9, 10, 11, 15, 38, 39, 40, 41, 45, 47, 49, 50}, type)) return 5;
  return -1;
}

// Appends the items in the order given, so the caller sorts first. A null groupOf gives each item
// the group -1; pictureOf is called without a check and must not be null.
void QMEffectsPopupWindow::AddItems(int list, const std::vector<QMEffectISLItem>& items, int (*pictureOf)(int),
                                    int (*groupOf)(int)) {
  LImageSelectionList* view = ISLGetThisProperty(list);
  if (view == nullptr)
    return;
  view->SetImageSize(kPictureWidth, kPictureHeight);
  // The longest names ("Brightness / Contrast / Gamma", "Radial (Smooth) - Counter-Clockwise")
  // take three or four lines of a cell: shown whole, the row under them grows.
  view->SetMaxCaptionLines(kCaptionLines);
  for (const QMEffectISLItem& item : items) {
    const LImageBuffer& pixels = QMImageResourceCacheListLoadResource(pictureOf(item.type));
    LGuiImage picture;
    // Both checks come before AddImage, so a picture that fails to load leaves neither an image
    // nor an item behind. The list can therefore be shorter than the items passed in.
    if (!pixels.IsValid() || !picture.SetFromImageBuffer(pixels, false))
      continue;
    // The type travels as the item's data, which is how an item is found again by type whatever
    // its row. AddImage's result ties the item to its own picture.
    view->AddItem(view->AddImage(picture), item.name, uint32_t(item.type), groupOf != nullptr ? groupOf(item.type) : -1);
  }
  view->Update();
}

void QMEffectsPopupWindow::FillTransitions() {
  // The 10 by 10 size is provisional: an open pop-up shows its list as wide as its content. The
  // control has to exist before the ISL calls below address it by id.
  AddImageSelectionList(kTransitionList, -1, -1, 10, 10);
  ISLInit(kTransitionList, nullptr, 0, 0);
  ISLSetIconSpacing(kTransitionList, kCellWidth, kCellHeight);
  ISLEnableGroups(kTransitionList);
  if (LImageSelectionList* list = ISLGetThisProperty(kTransitionList))
    list->InstallHoverHandler(this);
  ListViewIconAnimatorInit(*this, kTransitionList);
  for (const auto& group : kTransitionGroups)
    ISLAddGroup(kTransitionList, group.key, group.heading);
  std::vector<QMEffectISLItem> items;
  // Type 0 is left out here because it gets its own caption below. An empty name marks a number
  // the catalogue does not use.
  for (int type = 1; type <= kVideoTransitionLastType; ++type)
    if (const char* name = LVideoTransitionGetName(type); name[0] != 0)
      items.push_back({type, name});
  QMEffectISLItemSort(items);
  // Inserted after the sort, so that it stays at the head instead of landing among the names with
  // N.
  items.insert(items.begin(), QMEffectISLItem{0, "No Transition"});
  AddItems(kTransitionList, items, GetTransitionPictureNumber, GetTransitionGroup);
  HandleISLClick(kTransitionList, kListClicked);
}

void QMEffectsPopupWindow::FillVideoEffects() {
  AddImageSelectionList(kVideoList, -1, -1, 10, 10);
  ISLInit(kVideoList, nullptr, 0, 0);
  ISLSetIconSpacing(kVideoList, kCellWidth, kCellHeight);
  if (LImageSelectionList* list = ISLGetThisProperty(kVideoList))
    list->InstallHoverHandler(this);
  ListViewIconAnimatorInit(*this, kVideoList);
  ISLEnableGroups(kVideoList);
  // Counting from 1 makes the key agree with GetEffectGroup: key 1 takes kEffectGroups[0].
  for (int group = 1; group <= int(std::size(kEffectGroups)); ++group)
    ISLAddGroup(kVideoList, group, kEffectGroups[group - 1]);
  std::vector<QMEffectISLItem> items;
  // Time remapping and masks are not effects one picks from a grid.
  for (int type = 0; type <= kLastVideoEffect; ++type)
    if (const char* name = LEffectGetName(type); name[0] != 0 && type != 20 && type != 48)
      items.push_back({type, name});
  QMEffectISLItemSort(items);
  AddItems(kVideoList, items, GetEffectPictureNumber, GetEffectGroup);
  HandleISLClick(kVideoList, kListClicked);
}

// Unlike the other two lists, this one enables no groups and installs neither a hover handler nor
// the icon animator, so its pictures stay still.
void QMEffectsPopupWindow::FillSoundEffects() {
  AddImageSelectionList(kSoundList, -1, -1, 10, 10);
  ISLInit(kSoundList, nullptr, 0, 0);
  ISLSetIconSpacing(kSoundList, kCellWidth, kCellHeight);
  std::vector<QMEffectISLItem> items;
  for (int type = kFirstSoundEffect; type <= kLastSoundEffect; ++type)
    if (const char* name = LEffectGetName(type); name[0] != 0)
      items.push_back({type, name});
  QMEffectISLItemSort(items);
  AddItems(kSoundList, items, GetEffectPictureNumber, nullptr);
  HandleISLClick(kSoundList, kListClicked);
}
