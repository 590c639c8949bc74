/*
 * Holds the main window's menu and shortcuts as two static arrays and fills in the texts that the
 * menu array leaves open. In the menu array a row of -1 with a text opens a menu or submenu, -1
 * without a text closes the innermost open one, and a 0 row is a separator. Transition rows carry
 * an id and a null text until QMFillTransitionMenuTexts writes their names into the array, which
 * is why that array is not const while the key map is. LMainWindow runs the fill first, then hands
 * both arrays with their counts to SetMenu, so rows and counts must change together.
 */
#include "app/main_menu_table.h"

#include "llib/effects/transition_catalogue.h"
#include "llib/gui/window_codes.h"

namespace {

// Command id of the transition at catalogue index 0. The fill subtracts it from a row's id to get
// the index, so 1701 gives 0 and 1703 gives 2. The ids in the Transitions menu therefore have to
// follow the catalogue's order, while the rows may stand in any order: Fades lists 1703 before
// 1702 and each still gets its own name. Changing this value alone would shift every filled name.
constexpr int kFirstTransitionItem = 1701;
// Last id that takes its name from the catalogue, at index 1745 - 1701 = 44. The bound is
// inclusive. A new transition row with id 1746 and a null text would stay without a name until
// this value is raised. Not every id in the range needs a row: 1737 has none, and nothing is
// looked up for it. The properties item 1799 lies outside the range and brings its own text.
constexpr int kLastTransitionItem = 1745;

}  // namespace

// clang-format off
LMenuItem arMainDialogMenu[kMainMenuTableCount] = {
    {-1, "File"},
      {1000, "New Project"},
      {1001, "Open Project..."},
      {9049, "Recent Projects"},
      {1002, "Save Project File"},
      {1003, "Save Project File As..."},
      {0, nullptr},
      {1006, "Preview Project..."},
      {1005, "Export Video..."},
      {0, nullptr},
      {1004, "Back Up Project Files To Folder..."},
      {0, nullptr},
      {1007, "Add File(s)..."},
      {1009, "Add 3D File..."},
      {1029, "Add Images as Video..."},
      {-1, "Record"},
        {1010, "Capture Video..."},
        {0, nullptr},
        {1013, "Capture Screenshot"},
        {0, nullptr},
        {1011, "Record Audio..."},
        {1014, "Narrate..."},
      {-1, nullptr},
      {0, nullptr},
      {1030, "Batch Video Editor..."},
      {0, nullptr},
      {1015, "Run Audio Setup Wizard..."},
    {-1, nullptr},
    {-1, "Edit"},
      {1100, "Undo"},
      {1101, "Redo"},
      {0, nullptr},
      {1102, "Cut"},
      {1103, "Copy"},
      {1104, "Paste Clip(s) in Sequence (Insert)"},
      {1110, "Paste Clip(s) in Sequence (Overwrite)"},
      {1111, "Paste Clip(s) in Sequence (Overlay)"},
      {1105, "Delete"},
      {1109, "Ripple Delete Clip(s) in Sequence"},
      {0, nullptr},
      {1106, "Select All"},
      {0, nullptr},
      {1108, "Find Clip..."},
    {-1, nullptr},
    {-1, "Clip"},
      {1007, "Add File(s)..."},
      {1200, "Add Text..."},
      {1201, "Add Blank Clip..."},
      {1203, "Add Audio From CD..."},
      {1204, "Add Audio From Orvane Sound Effect Library..."},
      {1249, "Add Images From Orvane Clipart Library..."},
      {1245, "Add Images as Video..."},
      {1250, "Text To Speech..."},
      {-1, "Record"},
        {1010, "Capture Video..."},
        {0, nullptr},
        {1244, "Capture Screenshot"},
        {0, nullptr},
        {1011, "Record Audio..."},
        {1014, "Narrate..."},
      {-1, nullptr},
      {0, nullptr},
      {1214, "Rename..."},
      {1211, "Duplicate Clip"},
      {1212, "Split Clip"},
      {1246, "Change Clip File..."},
      {1247, "Browse to File in File Manager..."},
      {0, nullptr},
      {1242, "Video Effects"},
      {1243, "Audio Effects"},
      {1215, "Remove Effect(s)"},
      {0, nullptr},
      {1238, "Save audio clip as new file"},
      {0, nullptr},
      {1239, "Unlink Audio"},
      {1240, "Restore Audio"},
      {0, nullptr},
      {-1, "Player"},
        {1216, "Play / Pause Clip"},
        {0, nullptr},
        {1217, "Next Frame in Clip"},
        {1218, "Previous Frame in Clip"},
        {1219, "Go to Start of Clip"},
        {1220, "Go to End of Clip"},
        {0, nullptr},
        {1221, "Show Previous and Next Frames"},
        {0, nullptr},
        {1222, "Set Clip Start Time..."},
        {1223, "Set Clip End Time..."},
        {0, nullptr},
        {-1, "Snapshot"},
          {1251, "4K Ultra HD (3840x2160)"},
          {1252, "HD 1080 (1920x1080"},
          {1253, "HD 720 (1280x720)"},
          {1254, "Widescreen TV (1024x576)"},
          {1255, "TV NTSC (640x480)"},
          {1256, "TV PAL (768x576)"},
          {1257, "Custom..."},
        {-1, nullptr},
        {0, nullptr},
        {1226, "Zoom Clip In"},
        {1227, "Zoom Clip Out"},
        {1228, "Show Entire Clip"},
      {-1, nullptr},
      {0, nullptr},
      {1241, "Place Clip on Sequence"},
      {1229, "Place on Sequence at Start"},
      {1230, "Place on Sequence at Cursor"},
      {1232, "Place on Sequence at End"},
      {1231, "Place at Cursor on New Track"},
      {0, nullptr},
      {1233, "Move to Bin"},
      {1234, "New Bin..."},
      {1235, "Delete Bin"},
      {1236, "New Folder..."},
      {0, nullptr},
      {1213, "Properties..."},
    {-1, nullptr},
    {-1, "Track"},
      {-1300, "Show Track on Output"},
      {-1308, "Solo Track"},
      {-1301, "Lock Track"},
      {-1302, "Collapse Track"},
      {-1307, "Mute Track"},
      {0, nullptr},
      {1303, "Rename Track..."},
      {1304, "Move Track Up"},
      {1305, "Move Track Down"},
      {1306, "Delete Track"},
    {-1, nullptr},
    {-1, "Sequence"},
      {1400, "New Sequence"},
      {1401, "Delete Sequence"},
      {1402, "Duplicate Sequence"},
      {0, nullptr},
      {1407, "Remove Effect(s) and Transition"},
      {0, nullptr},
      {-1, "Split Tracks"},
        {1408, "Split Selected Clip(s)"},
        {1409, "Split All Tracks"},
        {1410, "Split All Video Tracks"},
        {1411, "Split All Audio Tracks"},
      {-1, nullptr},
      {1412, "Group Selected Clips"},
      {1413, "Ungroup Selected Clips"},
      {0, nullptr},
      {-1, "Player"},
        {1414, "Play / Pause Sequence"},
        {0, nullptr},
        {1416, "Previous Frame"},
        {1415, "Next Frame"},
        {1445, "Jump to Previous Clip Edge"},
        {1434, "Jump to Next Clip Edge"},
        {1417, "Go to Start"},
        {1418, "Go to End"},
        {0, nullptr},
        {1419, "Show Previous and Next Frames"},
        {0, nullptr},
        {-1, "Snapshot"},
          {1258, "4K Ultra HD (3840x2160)"},
          {1259, "HD 1080 (1920x1080"},
          {1260, "HD 720 (1280x720)"},
          {1261, "Widescreen TV (1024x576)"},
          {1262, "TV NTSC (640x480)"},
          {1263, "TV PAL (768x576)"},
          {1264, "Custom..."},
        {-1, nullptr},
        {0, nullptr},
        {1420, "Go to Timeline Position..."},
        {1421, "Zoom Timeline In"},
        {1422, "Zoom Timeline Out"},
        {1423, "Show Entire Region"},
        {0, nullptr},
        {1425, "Set Bookmark at Cursor..."},
        {1431, "Go to Previous Bookmark"},
        {1432, "Go to Next Bookmark"},
        {1426, "Go to Bookmark"},
      {-1, nullptr},
      {0, nullptr},
      {1433, "Preview..."},
      {1424, "Export Video..."},
    {-1, nullptr},
    {-1, "Video Effects"},
      {-1, "Motion && Transforms"},
        {1507, "Crop"},
        {1531, "Position"},
        {1529, "Rotate"},
        {1530, "Scale"},
        {1511, "Motion"},
        {1532, "Mirror"},
        {1540, "Motion Blur"},
        {1542, "Zoom"},
      {-1, nullptr},
      {-1, "Blending"},
        {1516, "Transparency"},
        {1527, "Green Screen"},
      {-1, nullptr},
      {-1, "Color Correction"},
        {1509, "Hue"},
        {1505, "Brightness / Contrast / Gamma"},
        {1521, "Saturation"},
        {1524, "Temperature"},
        {1504, "Auto Levels"},
        {1538, "Color Curves"},
        {1539, "Exposure"},
      {-1, nullptr},
      {-1, "Filters"},
        {1506, "Black and White"},
        {1512, "Negative"},
        {1522, "Sepia"},
        {1528, "Tint"},
        {1523, "Blur / Sharpen"},
        {1533, "Two-Tone"},
        {1510, "Hue Cycle"},
      {-1, nullptr},
      {-1, "Artistic"},
        {1537, "Cartoon"},
        {1544, "Diffuse"},
        {1508, "Edge Detection"},
        {1543, "Fisheye"},
        {1545, "Glow"},
        {1514, "Oil Painting"},
        {1515, "Old Film"},
        {1513, "Noise"},
        {1518, "Posterize"},
        {1520, "Ripple"},
        {1541, "Shadow"},
        {1536, "Tiles"},
        {1535, "Vignette"},
        {1534, "Border"},
        {1517, "Pixelate"},
        {1526, "Waves"},
      {-1, nullptr},
      {0, nullptr},
      {1500, "Current Effect Properties..."},
      {0, nullptr},
      {2559, "Change Clip Speed..."},
    {-1, nullptr},
    {-1, "Audio Effects"},
      {1607, "Amplify"},
      {1608, "Chorus"},
      {1609, "Compressor"},
      {1610, "Distortion"},
      {1611, "Echo"},
      {1612, "Flanger"},
      {1613, "High Pass"},
      {1614, "Reverb"},
      {1615, "Pan"},
      {0, nullptr},
      {1600, "Current Effect Properties..."},
      {0, nullptr},
      {1603, "Fade In..."},
      {1604, "Fade Out..."},
      {1605, "Remove Fade Points"},
      {1606, "Change Clip Volume..."},
      {0, nullptr},
      {2560, "Change Clip Speed..."},
    {-1, nullptr},
    {-1, "Transitions"},
      {1701, nullptr},
      {0, nullptr},
      {-1, "Fades"},
        {1703, nullptr},
        {1702, nullptr},
        {1704, nullptr},
        {1729, nullptr},
        {1738, nullptr},
      {-1, nullptr},
      {-1, "Shapes"},
        {1723, nullptr},
        {1724, nullptr},
        {1725, nullptr},
        {1727, nullptr},
        {1726, nullptr},
      {-1, nullptr},
      {-1, "Reveals"},
        {1742, nullptr},
        {1736, nullptr},
        {1713, nullptr},
        {1714, nullptr},
        {1715, nullptr},
        {1716, nullptr},
        {1709, nullptr},
        {1711, nullptr},
        {1712, nullptr},
        {1710, nullptr},
        {1705, nullptr},
        {1707, nullptr},
        {1708, nullptr},
        {1706, nullptr},
      {-1, nullptr},
      {-1, "Patterns"},
        {1731, nullptr},
        {1728, nullptr},
        {1739, nullptr},
        {1740, nullptr},
      {-1, nullptr},
      {-1, "Rotation"},
        {1734, nullptr},
        {1717, nullptr},
        {1718, nullptr},
        {1719, nullptr},
        {1720, nullptr},
        {1721, nullptr},
        {1722, nullptr},
      {-1, nullptr},
      {-1, "3D"},
        {1744, nullptr},
        {1741, nullptr},
        {1743, nullptr},
        {1732, nullptr},
        {1733, nullptr},
        {1730, nullptr},
        {1745, nullptr},
      {-1, nullptr},
      {-1, "Zooms"},
        {1735, nullptr},
      {-1, nullptr},
      {0, nullptr},
      {1799, "Current Transition Properties..."},
    {-1, nullptr},
    {-1, "Export"},
      {1950, "Video File"},
      {1956, "3D Video File"},
      {-1, "Blu-ray"},
        {1952, "Blu-ray Movie Disc"},
        {1954, "Blu-ray Data Disc"},
      {-1, nullptr},
      {-1, "DVD"},
        {1951, "DVD Movie Disc"},
        {1953, "DVD Data Disc"},
      {-1, nullptr},
      {1955, "Image Sequence"},
      {0, nullptr},
      {1957, "YouTube"},
      {1958, "Facebook"},
      {1959, "Flickr"},
      {1960, "Dropbox"},
      {1961, "Google Drive"},
      {0, nullptr},
      {1962, "Export Wizard"},
    {-1, nullptr},
    {-1, "Tools"},
      {1800, "Subtitles..."},
      {1804, "Batch Video Editor..."},
    {-1, nullptr},
    {-1, "View"},
      {-1, "Clip List"},
        {1900, "List View"},
        {1901, "Thumbnail View"},
        {0, nullptr},
        {1902, "Show Date Column in Home Tab"},
        {1903, "Show Notes Column in Home Tab"},
        {0, nullptr},
        {1910, "Sort"},
        {0, nullptr},
        {1904, "UnDock Window"},
      {-1, nullptr},
      {-1, "Clip Preview"},
        {1905, "UnDock Window"},
      {-1, nullptr},
      {-1, "Sequence Preview"},
        {1906, "UnDock Window"},
      {-1, nullptr},
      {-1, "Sequence"},
        {1908, "Timeline Mode"},
        {1907, "Storyboard Mode"},
      {-1, nullptr},
      {0, nullptr},
      {-1911, "Show Dual Previews"},
      {1912, "Show Export Queue"},
      {0, nullptr},
      {1909, "Restore Default Layout"},
    {-1, nullptr},
};

// Character keys keep the character code in the low 16 bits, other keys a key code in the top
// byte, and bits 16 to 19 hold the modifiers: 1 for Ctrl, 2 for Shift, 8 for Alt. So 0x90056 is V
// (0x56) with 8 + 1, Ctrl+Alt+V, and 0x33010000 is Delete (0x33) with Ctrl. Moving a row can
// change what a key does: Ctrl+B stands for 1005, 1424, 2014 and 2208, and a search from the top
// ends at 1005. Command 1101 has two keys, and its item shows the first, Ctrl+Shift+Z.
const LKeyToCommandMap arMainDialogKeyMap[kMainKeyMapCount] = {
    {0x1004EU, 1000},  // Ctrl+N
    {0x1004FU, 1001},  // Ctrl+O
    {0x10053U, 1002},  // Ctrl+S
    {0x30053U, 1003},  // Ctrl+Shift+S
    {0x10042U, 1005},  // Ctrl+B
    {0x10055U, 1006},  // Ctrl+U
    {0x10055U, 2013},  // Ctrl+U
    {0x10045U, 1007},  // Ctrl+E
    {0x30045U, 1009},  // Ctrl+Shift+E
    {0x10052U, 1010},  // Ctrl+R
    {0x30052U, 1011},  // Ctrl+Shift+R
    {0x1005AU, 1100},  // Ctrl+Z
    {0x3005AU, 1101},  // Ctrl+Shift+Z
    {0x10059U, 1101},  // Ctrl+Y
    {0x10058U, 1102},  // Ctrl+X
    {0x10043U, 1103},  // Ctrl+C
    {0x10056U, 1104},  // Ctrl+V
    {0x90056U, 1110},  // Ctrl+Alt+V
    {0x30056U, 1111},  // Ctrl+Shift+V
    {0x33010000U, 1109},  // Ctrl+Delete
    {0x33090000U, 1105},  // Ctrl+Alt+Delete
    {0x10041U, 1106},  // Ctrl+A
    {0x10046U, 1108},  // Ctrl+F
    {0x10045U, 1007},  // Ctrl+E
    {0x10049U, 1213},  // Ctrl+I
    {0x10054U, 1200},  // Ctrl+T
    {0x1004BU, 1201},  // Ctrl+K
    {0x78000000U, 1214},  // F2
    {0x20020U, 1216},  // Shift+Space
    {0x1005DU, 1217},  // Ctrl+]
    {0x1005BU, 1218},  // Ctrl+[
    {0x73010000U, 1219},  // Ctrl+Home
    {0x77010000U, 1220},  // Ctrl+End
    {0x3002CU, 1224},  // Ctrl+Shift+,
    {0x3002CU, 1222},  // Ctrl+Shift+,
    {0x3002EU, 1225},  // Ctrl+Shift+.
    {0x3002EU, 1223},  // Ctrl+Shift+.
    {0x3003DU, 1226},  // Ctrl+Shift+=
    {0x1002DU, 1227},  // Ctrl+-
    {0x10030U, 1228},  // Ctrl+0
    {0x30050U, 1241},  // Ctrl+Shift+P
    {0x20U, 1414},  // Space
    {0x7C010000U, 1415},  // Ctrl+Right
    {0x7B010000U, 1416},  // Ctrl+Left
    {0x7B020000U, 1445},  // Shift+Left
    {0x7C020000U, 1434},  // Shift+Right
    {0x73000000U, 1417},  // Home
    {0x77000000U, 1418},  // End
    {0x20047U, 1420},  // Shift+G
    {0x2003DU, 1421},  // Shift+=
    {0x30U, 1423},  // 0
    {0x2DU, 1422},  // -
    {0x10042U, 1424},  // Ctrl+B
    {0x2004CU, 1408},  // Shift+L
    {0x4CU, 1409},  // L
    {0x4AU, 1410},  // J
    {0x4BU, 1411},  // K
    {0x5BU, 1429},  // [
    {0x5DU, 1430},  // ]
    {0x30042U, 1425},  // Ctrl+Shift+B
    {0x7B030000U, 1431},  // Ctrl+Shift+Left
    {0x7C030000U, 1432},  // Ctrl+Shift+Right
    {0x10055U, 1433},  // Ctrl+U
    {0x7E010000U, 1304},  // Ctrl+Up
    {0x7D010000U, 1305},  // Ctrl+Down
    {0x3004CU, 1800},  // Ctrl+Shift+L
    {0x61030000U, 1801},  // Ctrl+Shift+F6
    {0x60030000U, 1802},  // Ctrl+Shift+F5
    {0x33000000U, 2552},  // Delete
    {0x10057U, static_cast<int>(FourCharCode("clos"))},  // Ctrl+W
    {0x1002CU, 2005},  // Ctrl+,
    {0x80056U, 2001},  // Alt+V
    {0x80056U, 2100},  // Alt+V
    {0x80056U, 2200},  // Alt+V
    {0x80056U, 2304},  // Alt+V
    {0x80041U, 2011},  // Alt+A
    {0x80041U, 2104},  // Alt+A
    {0x80041U, 2204},  // Alt+A
    {0x80041U, 2301},  // Alt+A
    {0x10042U, 2014},  // Ctrl+B
    {0x10042U, 2208},  // Ctrl+B
    {0x3004CU, 2004},  // Ctrl+Shift+L
    {0x3004CU, 2207},  // Ctrl+Shift+L
    {0x33010000U, 2102},  // Ctrl+Delete
    {0x33010000U, 2202},  // Ctrl+Delete
    {0x33010000U, 2307},  // Ctrl+Delete
    {0x10055U, 2206},  // Ctrl+U
    {0x10051U, static_cast<int>(FourCharCode("quit"))},  // Ctrl+Q
};
// clang-format on

void QMFillTransitionMenuTexts() {
  // Lives as long as the process, like the array it guards, so a second main window finds the
  // names already in place. It is a plain bool without a lock: calls have to come from one thread,
  // as the one in MainWindowInitCommon does during window set-up.
  static bool filled = false;
  // A later call leaves the array as it is. The name pointers stored by the first call stay, so a
  // catalogue whose names changed afterwards would not show in the menu through this function.
  if (filled)
    return;
  // Set before the walk, so a call that came back in here while names are being fetched would
  // return at once instead of starting a second walk. It also means the fill is tried once: a row
  // for which the catalogue gave a null name keeps its null text.
  filled = true;
  // Walks by reference because the names have to land in the array itself, the same one SetMenu
  // receives afterwards. The whole array is searched rather than a fixed stretch of it, since the
  // transition rows are spread over submenus with separators and closing rows between them; menus
  // can be moved or rows inserted above without touching this loop.
  for (LMenuItem& item : arMainDialogMenu) {
    // The null test alone is not enough, because separators and closing rows have a null text too:
    // without the range test a closing row would ask the catalogue for index -1 - 1701 = -1702.
    // The range test alone would overwrite a text written by hand in the table, which this
    // condition keeps. For 1745 both hold and index 44 is asked for. The pointer is stored without
    // copying the characters, so the catalogue's names must stay valid as long as the table is in
    // use.
    if (item.id >= kFirstTransitionItem && item.id <= kLastTransitionItem && item.text == nullptr)
      item.text = LVideoTransitionGetName(item.id - kFirstTransitionItem);
  }
}
