#include "engine/process_file_lockers.h"

#include <mutex>

#include "llib/gen/singleton.h"

namespace {

// The holder itself takes no lock; two threads meeting at the first use would each make one.
LFileLocker& MadeOnce(QMSingleton<LFileLocker>& holder, std::once_flag& once) {
  std::call_once(once, [&holder] { holder.Get(); });
  return *holder;
}

QMSingleton<LFileLocker> gFileLocker;
QMSingleton<LFileLocker> gCacheFileLocker;
std::once_flag gFileLockerOnce;
std::once_flag gCacheFileLockerOnce;

}  // namespace

LFileLocker& QMProcessFileLockers::FileLocker() { return MadeOnce(gFileLocker, gFileLockerOnce); }
LFileLocker& QMProcessFileLockers::CacheFileLocker() { return MadeOnce(gCacheFileLocker, gCacheFileLockerOnce); }
