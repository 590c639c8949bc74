// The main window's five toolbar tabs, which the window builds its toolbar from, and the
// part of its key map that names their buttons; the toolbar's tests and benchmarks use
// them as the window supplies them.
#pragma once

#include "llib/gui/tabbed_tool_bar.h"

namespace qmsample {

using Item = LToolBar::ToolBarItem;

// Builds one table row. The tables pass string literals, so the texts last as long as the program.
inline Item Button(uint8_t kind, uint32_t command, int image, const char* caption, const char* tip) {
  Item item;
  item.type = kind;
  item.command = command;
  item.image = image;
  item.label = caption;
  item.helpText = tip;
  return item;
}
// Type 6 is the ordinary separator; type 5, the right-aligned one, belongs to the tail each tab
// gets and does not appear in these tables. With no caption or tip it is never offered for the
// custom tab.
inline Item Separator() { return Button(6, 0, 0, "", ""); }

// Becomes tab 1, as index 0 is the hidden "File" tab. Being first, its rows win wherever a command
// is repeated on a later tab: 1201 has a slightly different tip on Clips, but the customise dialog
// shows the one from here. Row order also matters beyond this tab, since the dialog lists buttons,
// and the setting stores them, in table order.
inline const Item kHome[] = {
    Button(0, 1001, 525, "Open", "Load media files or a Qumara project file"),
    Button(0, 1002, 524, "Save Project", "Save your project to a Qumara project file"),
    Button(3, 2014, 426, "Export Video", "Export the video and save to file, DVD, Blu-ray, upload etc."),
    Separator(),
    Button(0, 1007, 418, "Add File", "Add video, photo or music files to your project"),
    Button(0, 1200, 419, "Add Text", "Add a new text clip to the project"),
    Button(0, 1201, 420, "Add Blank", "Add a new blank color clip to the project"),
    Button(14, 2000, 423, "Record", "Record video, audio or screen"),
    Separator(),
    Button(3, 2001, 427, "Video Effects", "Add an effect to the selected item(s)"),
    Button(3, 2011, 428, "Audio Effects", "Add an effect to the selected item(s)"),
    Button(14, 2003, 429, "Transition", "Select a transition for the selected item(s)"),
    Separator(),
    Button(0, 1109, 435, "Delete", "Delete selected item(s)"),
    Button(0, 1100, 432, "Undo", "Undo"),
    Button(0, 1101, 433, "Redo", "Redo"),
    Separator(),
    Button(0, 2004, 430, "Subtitles", "Add or edit subtitles on the selected sequence"),
    Button(0, 2013, 425, "Preview", "Preview the video as it would be exported"),
    Separator(),
    Button(0, 2005, 373, "Preferences", "Adjust options and settings"),
};

// Shares 1007, 1200 and 1201 with Home, so a change made by command id concerns both tabs. Delete
// is a command of its own, 2102 against Home's 1109, and the dialog therefore offers both under
// the same caption.
inline const Item kClips[] = {
    Button(0, 1007, 418, "Add File", "Add video, photo or music files to your project"),
    Button(0, 1200, 419, "Add Text", "Add a new text clip to the project"),
    Button(0, 1201, 420, "Add Blank", "Add a new blank clip to the project"),
    Separator(),
    Button(0, 1212, 440, "Split", "Split the clip into two separate clips"),
    Button(0, 2102, 435, "Delete", "Delete the selected clip(s)"),
    Separator(),
    Button(3, 2100, 427, "Video Effects", "Add an effect to the selected clip(s)"),
    Button(3, 2104, 428, "Audio Effects", "Add an effect to the selected clip(s)"),
    Separator(),
    Button(0, 1234, 436, "New Bin", "Create a new bin to store clips in"),
    Button(0, 1235, 437, "Delete Bin", "Delete the current bin"),
    Button(14, 2103, 438, "Sort", "Change the order of the clips"),
    Button(0, 1108, 434, "Find", "Search for a specific clip"),
    Separator(),
};

// Two buttons here read "Delete": 1401 removes the sequence, 2202 the selected clips, and only the
// tips tell them apart. Subtitles, Preview and Export Video look like Home's but have other ids
// (2207, 2206 and 2208 against 2004, 2013 and 2014), so enabling one by id does not name the
// other. Transition is the same command, 2003, on both.
inline const Item kSequence[] = {
    Button(0, 1400, 444, "New", "Add new sequence"),
    Button(0, 1401, 445, "Delete", "Remove sequence"),
    Button(0, 1402, 446, "Duplicate", "Duplicate sequence"),
    Separator(),
    Button(3, 2200, 427, "Video Effects", "Add an effect to the selected item(s)"),
    Button(3, 2204, 428, "Audio Effects", "Add an effect to the selected item(s)"),
    Button(14, 2003, 429, "Transition", "Select a transition for the selected item(s)"),
    Separator(),
    Button(0, 1409, 440, "Split All Tracks", "Split all clips at cursor position"),
    Button(0, 2202, 435, "Delete", "Delete the selected clip(s)"),
    Separator(),
    Button(0, 2207, 430, "Subtitles", "Add or edit subtitles on the selected sequence"),
    Button(0, 2206, 425, "Preview", "Preview the video as it would be exported"),
    Button(3, 2208, 426, "Export Video", "Export the video and save to file, DVD, Blu-ray, upload etc."),
};

// Of these commands only 1007 is also on another tab. The custom tab's tests count on 1203 and
// 2308 being here, in that order, on tab 4.
inline const Item kAudio[] = {
    Button(0, 1007, 418, "Add File", "Add video, photo or music files to your project"),
    Button(0, 1203, 441, "Add CD", "Add a new clip containing a ripped CD audio track"),
    Button(0, 1204, 442, "Add Stock Sound", "Download clips from Orvane stock sound library"),
    Button(0, 1250, 443, "Text To Speech", "Add a new clip using text to speech"),
    Button(14, 2300, 423, "Record", "Make an audio recording or narration"),
    Separator(),
    Button(14, 2306, 457, "Fade", "Fade audio in or out"),
    Button(3, 2301, 428, "Audio Effects", "Add an effect to the selected item(s)"),
    Separator(),
    Button(8, 2308, 421, "Scrubbing",
           "Enable or disable audio scrubbing. When enabled, audio may be previewed by dragging the timeline cursor."),
    Separator(),
    Button(0, 2307, 435, "Delete", "Delete the selected clip(s)"),
};

// None of these ids is on another tab, so all ten buttons are offered for the custom tab. They
// come in row order, not by number: 2319 stands between 2315 and 2316.
inline const Item kExport[] = {
    Button(0, 2315, 447, "Video File", "Export video to file (AVI, MOV etc.)"),
    Button(0, 2319, 448, "3D Video File", "Export 3D video to file (AVI, MOV etc.)"),
    Button(14, 2316, 449, "Blu-ray", "Export video as a Blu-ray movie or data disc"),
    Button(14, 2317, 450, "DVD", "Export video as a DVD movie or data disc"),
    Button(0, 2318, 453, "Image Sequence", "Export video as a sequence of images (JPG or PNG) plus a WAV audio file"),
    Separator(),
    Button(0, 2320, 454, "YouTube", "Upload video to YouTube"),
    Button(0, 2321, 451, "Facebook", "Share video on Facebook"),
    Button(0, 2322, 452, "Flickr", "Share video on Flickr"),
    Button(0, 2323, 455, "Dropbox", "Upload video to Dropbox"),
    Button(0, 2324, 456, "Google Drive", "Upload video to Google Drive"),
};

// Takes the array by reference so that the compiler supplies its length; a plain pointer does not
// compile. Separators count as rows: kExport has ten buttons and one separator, which gives 11.
template <size_t N>
constexpr int32_t Count(const Item (&)[N]) {
  return static_cast<int32_t>(N);
}

// Row order sets the tab indexes, Home 1 to Export 5, so a tab put in the middle shifts the ones
// after it and the custom tab, which the tests expect at 6. The row with the null caption must
// stay last, as it is what ends the table.
inline const LTabbedToolBarTab kTabs[] = {
    {10, "Home", kHome, Count(kHome), 0},
    {11, "Clips", kClips, Count(kClips), 0},
    {12, "Sequence", kSequence, Count(kSequence), 0},
    {13, "Audio", kAudio, Count(kAudio), 0},
    {14, "Export", kExport, Count(kExport), 0},
    {0, nullptr, nullptr, 0, 0},
};

// The first entries of the window's key map, Redo twice as the window has it.
inline const LKeyToCommandMap kKeys[] = {
    {LKey(0x1004E), 1000}, {LKey(0x1004F), 1001}, {LKey(0x10053), 1002}, {LKey(0x30053), 1003},
    {LKey(0x10042), 1005}, {LKey(0x10055), 1006}, {LKey(0x10055), 2013}, {LKey(0x10045), 1007},
    {LKey(0x30045), 1009}, {LKey(0x10052), 1010}, {LKey(0x30052), 1011}, {LKey(0x1005A), 1100},
    {LKey(0x3005A), 1101}, {LKey(0x3005A), 1101}, {LKey(0x10058), 1102},
};

}  // namespace qmsample
