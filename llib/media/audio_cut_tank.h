// The tank of numbered working files behind cut-list audio: it hands out file numbers,
// counts the segments that refer to each and deletes a number's ".aud" (raw samples) and
// ".grf" (peaks) files in the working folder when the last reference goes. One tank serves
// the process: the one alive is gLAudioCutTank (null when none), made at start-up and
// destroyed at exit. Counts and folder are read and changed under one lock, from any thread.
#pragma once

#include <cstdint>

#include "llib/unix/file.h"
#include "llib/unix/lock_object.h"

// A file number: 0 to 65533 name files, kLAudioCutNoFile names none (silence).
using LAudioCutRef = uint16_t;
constexpr LAudioCutRef kLAudioCutLastRef = 65533;
constexpr LAudioCutRef kLAudioCutNoFile = 65535;

class LAudioCutTank {
public:
  // Becomes gLAudioCutTank while it lives, unless another tank is already installed.
  LAudioCutTank();
  // The primary instance deletes the unreferenced working files it may have left.
  ~LAudioCutTank();
  LAudioCutTank(const LAudioCutTank&) = delete;
  LAudioCutTank& operator=(const LAudioCutTank&) = delete;

  // Only the instance that holds the single-instance socket cleans up at exit: another
  // running editor may share the working folder.
  void SetPrimaryInstance(bool primary) { primaryInstance_ = primary; }

  // False (folder unchanged) when the folder's paths would not fit in a path buffer.
  bool SetWorkingFolder(const char* folder);
  void GetWorkingFolder(LFilePathBuffer& out);

  // The lowest free number, now counted once; kLAudioCutNoFile when every number is in
  // use, so that no two writers ever share files.
  LAudioCutRef CreateNewRefAndIncRef();
  // Numbers that name no file are ignored; a count stops at 65534.
  void IncRef(LAudioCutRef number);
  // Without a working folder nothing changes. The last reference deletes the number's
  // ".aud" and ".grf" files.
  void DecRef(LAudioCutRef number);
  int GetRefCount(LAudioCutRef number);

  // The working folder joined with "<number><extension>"; empty (false) for
  // kLAudioCutNoFile, without a working folder, or when it would not fit.
  bool GetFilePath(LAudioCutRef number, LFilePathBuffer& out, const char* extension);
  // The number of a name "<digits>.aud", ".grf" or ".fft" (extension in any case, digits
  // without leading zeros, as GetFilePath writes them), else -1.
  static int GetAudioNoFromPath(const char* path);

  // Deletes the working folder's unreferenced regular files "<digits>.aud" and
  // "<digits>.grf" that match the pattern; links and other names stay.
  void DeleteCachedFiles(const char* pattern);
  void DeleteCachedFiles();

private:
  void DeleteNumberFile(const char* folder, LAudioCutRef number, const char* extension);

  LLockObject lock_;
  LFilePathBuffer folder_ = {};
  uint16_t counts_[65536] = {};
  unsigned lowestFree_ = 0;  // no number below it is free
  bool primaryInstance_ = false;
};

extern LAudioCutTank* gLAudioCutTank;
