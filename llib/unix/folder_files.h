// The regular files under a folder, as a folder handed to the import is taken: its own files
// and those of its sub-folders, each folder's in name order and before its sub-folders'. A
// link counts only when it leads to a regular file inside the folder; a link to a folder is
// never followed, so the walk neither leaves the folder nor goes round.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The files found, counted up to limit + 1 (the walk ends there); their paths go to paths
// when it is given, at most limit of them.
size_t LListFolderFiles(const char* folder, size_t limit, std::vector<std::string>* paths);
