/*
 * Seeds std::rand twice, so the second seed depends on both clocks.
 */
#include "llib/gen/random_seed.h"

#include <cstdlib>
#include <ctime>

#include "llib/gen/tick_count.h"

void randomize() {
  std::srand(LGetTickCountMS());
  std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(std::rand()));
}
