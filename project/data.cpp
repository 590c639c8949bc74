/*
 * Finds the open project by counting through the list to current_, and adds one when the list ends
 * first.
 */
#include "project/data.h"

QMData::QMData() { AddProject(); }

QMProject* QMData::AddProject() {
  auto* project = new QMProject(true);
  projects_.AddBottom(project);
  return project;
}

QMProject* QMData::GetProject() {
  int32_t i = 0;
  for (QMProject& project : projects_) {
    if (i++ == current_) return &project;
  }
  return AddProject();
}
