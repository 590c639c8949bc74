// Which discs a burn job can go on, and the names of media and project types as the
// messages show them.
#pragma once

#include <cstddef>

inline constexpr size_t kLBurnNameSize = 64;

// A disc of the media type can take a project of the type: a writable disc of the
// project's family (CD, DVD, HD DVD, Blu-ray). Pressed discs and no disc match nothing.
bool IsMediaMatchProject(int mediaType, int projectType);
// "DVD+R", "BD-RE", "No Disc"...
void GetMediaTypeString(int mediaType, char (&out)[kLBurnNameSize]);
// "Video DVD", "Video Blu-ray", "ISO+Joliet DVD"...
void GetProjectTypeString(int projectType, char (&out)[kLBurnNameSize]);
