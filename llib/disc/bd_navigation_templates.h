// The two fixed files of a Blu-ray movie folder, "index.bdmv" and "MovieObject.bdmv", come
// from templates in the shared data folder (resources/make_bd_templates.py writes them);
// the job fills what varies with the title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kLBDIndexName = "index.bdmv";
inline constexpr const char* kLBDMovieObjectName = "MovieObject.bdmv";

// The template's path in the shared data folder; empty when that folder is unknown.
std::string LBDTemplatePath(const char* name);

struct LBDNavigationTemplates {
  std::vector<uint8_t> index, objects;
};
// Both templates from the shared data folder. False when one is missing or is not what
// its name says; failedPath names it.
bool LBDLoadTemplates(LBDNavigationTemplates& templates, std::string& failedPath);

// The whole file; false when it cannot be read.
bool LBDReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// The index with the title's video format and frame rate (as the clip lists them). False
// for bytes that are no index.
bool LBDFillIndex(std::vector<uint8_t>& index, uint8_t videoFormatRate);

// Every play-playlist command of the movie objects made to play that playlist. False for
// bytes that are no movie object file or that play no playlist.
bool LBDFillMovieObjects(std::vector<uint8_t>& objects, uint16_t playlist);
