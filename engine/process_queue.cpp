/*
 * Sizes the worker pool and stops single workers, reporting the job that delays them.
 */
#include "engine/process_queue.h"

#include <cstdio>
#include <unistd.h>

unsigned QMProcessQueueWorkerCount(unsigned asked, long processors) {
  if (asked <= 1)
    return 1;
  if (processors <= 0)
    return asked;
  // 8 asked on 4 processors gives 3; on one processor spare is 0 and is raised to 1.
  unsigned spare = static_cast<unsigned>(processors) - 1;
  if (spare <= 1)
    spare = 1;
  return asked < spare ? asked : spare;
}

long QMConfiguredProcessorCount() {
  long n = sysconf(_SC_NPROCESSORS_CONF);
  return n > 0 ? n : 0;
}

void QMProcessQueueStopWorker(LThread& worker, uint32_t queueId, unsigned index,
                              uint32_t (*currentHandle)(LThread&)) {
  worker.StopThreadSoon();
  while (!worker.WaitToStop(1000)) {
    fprintf(stderr, "queue %u: worker %u still runs job %u\n", static_cast<unsigned>(queueId), index,
            static_cast<unsigned>(currentHandle(worker)));
  }
  // Reached only after WaitToStop has returned true, however long the job takes.
  worker.StopThreadNow();
}
