#include "llib/gui/window_services.h"

LWindowServices& LWindowServices::Current() {
  static LWindowServices services;
  return services;
}
