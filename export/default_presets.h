// The built-in presets, written into a preset list each time the export dialog opens, so
// they always hold the program's values; "Custom" is never touched. Each starts from the
// user's "VideoOutput" settings of its type and sets only the fields it is about.
#pragma once

// "YouTube 480p" to "YouTube 2160p (4K)", "Internet Video", "Animated GIF", the TV and HD
// presets and the two PS3 presets.
void CreateDefaultComputerPresets(const char* listName);
// "iPod Classic", "iPhone 4 / iPad", "PSP" and "Mobile Phone".
void CreateDefaultPortablePresets(const char* listName);
