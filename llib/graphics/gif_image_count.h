// The number of images a GIF file holds, found by walking its blocks (header, screen
// descriptor, colour tables, extensions, image descriptors with their data sub-blocks)
// up to the trailer. Animated GIFs hold two or more; a graphic control extension alone
// says nothing, since transparent stills carry one too.
#pragma once

// -1 when the file cannot be opened or is no well-formed GIF before its end; stops
// counting at limit (0: no limit).
int LCountGifImages(const char* path, int limit = 0);
