// Rules that every project reader applies, the current one and the converter of the
// earliest formats alike.
#pragma once

class QMProject;
struct QMProjectLoadProcessData;

// The file joins the job's missing files once, however many records name it.
void QMNoteMissingFile(QMProjectLoadProcessData& data, const char* file);
// Records keep their handles, so the counter must end above every handle the project
// holds, whatever the file's "hindex" said.
void QMRaiseHandleCounter(const QMProject& project);
