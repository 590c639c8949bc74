// Icons of the desktop: an icon of the desktop's icon theme by its freedesktop name, and the
// icon a file manager shows for a file or a kind of file. Where the theme has none (or no
// application runs) our own drawing of a page stands in, tinted by the kind of file.
#pragma once

#include "platform/paint/picture.h"

namespace platform::paint {

// Null when the theme has no icon of that name.
Picture LoadThemeIcon(const char* name, int side);
// By the file's content when it exists, else by the name's extension.
Picture LoadFileTypeIcon(const char* path, int side);
// By an extension without its dot.
Picture LoadExtensionIcon(const char* extension, int side);

}  // namespace platform::paint
