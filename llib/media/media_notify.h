// The notification interfaces of players and recorders: an owner derives from the
// one it needs and overrides what it wants to hear; every operation does nothing by
// default. id is the identifier the owner gave the object that notifies.
#pragma once

#include <cstdint>

#include "llib/media/db_multi_channel.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_time.h"

class LVideoNotify {
public:
  virtual ~LVideoNotify() = default;
  virtual void vpntfTime(int position, intptr_t id) { (void)position, (void)id; }
  virtual void vpntfEndOfStream(intptr_t id) { (void)id; }
  virtual void vpntfSourceUnplugged(intptr_t id) { (void)id; }
  virtual void vpntfSinkError(intptr_t id) { (void)id; }
  virtual void vpntfFps(unsigned frameRate, intptr_t id) { (void)frameRate, (void)id; }
  virtual void vpntfPlay(intptr_t id) { (void)id; }
  virtual void vpntfStop(intptr_t id) { (void)id; }
};

class LVideoCatNotify {
public:
  virtual ~LVideoCatNotify() = default;
  // The position at which the next concatenated part begins.
  virtual void vcatntfCatPoint(int position) { (void)position; }
};

class LSoundPlayerNotify {
public:
  virtual ~LSoundPlayerNotify() = default;
  virtual void spntfPlay(intptr_t id) { (void)id; }
  virtual void spntfStop(intptr_t id) { (void)id; }
  virtual void spntfCue(intptr_t id) { (void)id; }
  virtual void spntfPause(intptr_t id) { (void)id; }
  virtual void spntfTime(LSoundTime time, intptr_t id) { (void)time, (void)id; }
  virtual void spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t id) { (void)levels, (void)id; }
};

class LSoundRecorderNotify {
public:
  virtual ~LSoundRecorderNotify() = default;
  virtual void srntfRecord(intptr_t id) { (void)id; }
  virtual void srntfWait(intptr_t id) { (void)id; }
  virtual void srntfStop(intptr_t id) { (void)id; }
  virtual void srntfTime(LSoundTime time, intptr_t id) { (void)time, (void)id; }
  virtual void srntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t id) { (void)levels, (void)id; }
};
