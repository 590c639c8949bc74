// QMData: the application's holder of the open project. The main window owns it; every
// window, the engine and the export code reach the project through GetProject. It owns
// its projects and always holds at least one; the first is the open project.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "project/project.h"

class QMData {
public:
  // Holds one new project with its default content.
  QMData();
  QMData(const QMData&) = delete;
  QMData& operator=(const QMData&) = delete;

  // A new project with its default content, appended.
  QMProject* AddProject();
  // The open project; never null (a new one is added when the list falls short).
  QMProject* GetProject();

private:
  LList<QMProject> projects_;
  int32_t current_ = 0;
};
