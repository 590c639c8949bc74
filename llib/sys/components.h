// Components: libraries and tools that the program loads or starts at run time instead of
// linking them, each known by a name: the system's OpenSSL ("openssl") and zlib ("zpack1")
// and FFmpeg libraries ("avstack19") found by their sonames, and the program's own LAME
// bridge ("lamebridge_dylib", the file "lamebridge.so") and capture shim ("qtcapshim6",
// "qtcapshim6.so"), looked for in the user's components folder and then in the one beside
// the program, and the decoder programs that stand for sound decoder components:
// "oggread2" and "oggread" are oggdec, "flacpack" flac, "aacread2" and "wmaread" the
// ffmpeg program; every other decoder ("qcpread", "amrread2", ...) is not installed. Nothing is ever downloaded: the "Download" forms only look. Loadable code
// that anyone but its owner may change is neither counted as installed nor loaded.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/unix/file.h"

// True when path and its folder are owned by the user or the system and neither group
// nor others may change them: the only code the program loads from a folder.
bool LComponentIsSafeToLoad(const char* path);

// $XDG_DATA_HOME/Qumara/Components, created when missing; true when it exists.
bool LComponentGetFolder(LFilePathBuffer& out);
// The components that the program ships: <prefix>/lib/qumara/components beside
// <prefix>/bin/qumara (out holds that path even when it does not exist).
bool LComponentGetBundlesComponentsFolder(LFilePathBuffer& out);
// Tests point the shipped folder elsewhere (null puts the program's back).
void LComponentSetBundlesComponentsFolderForTesting(const char* folder);

// True, with the component's path, when it is installed; out is emptied first. Unknown
// names are never installed and give the user's components folder joined with the name.
// For every name but "openssl" the user's components folder must exist (it is made);
// without it the answer is false with an empty path.
bool LComponentIsComponentInstalled(const char* name, LFilePathBuffer& out);
bool LComponentGetPath(const char* name, LFilePathBuffer& out);
// Tests let a decoder name stand for another program (null puts the usual one back).
void LComponentSetDecoderProgramForTesting(const char* name, const char* program);
bool LComponentGetPathDownload(const char* name, LFilePathBuffer& out, const void* window);
bool LComponentGetPathDownload(LProcessInterface& progress, const char* name, LFilePathBuffer& out);
// The FFmpeg libraries of a component version, all in the folder "avstack<version>" of
// one components folder or all on the system; out names the first of the list. list:
// sonames ending with a null entry (the version's own list when null).
bool LComponentIsFFmpegComponentInstalled(LFilePathBuffer& out, int version, const char* const* list = nullptr);
bool LComponentIsOpenSSLComponentInstalled(LFilePathBuffer& out);
// Checks nothing; 1.
int LComponentCheckForUpdateNamed(LProcessInterface& progress, const char* name, const char* text, bool flag);

// Installs into the user's components folder every shipped component that is not
// installed yet (the program's own components are found where they are shipped, so they
// stay there): a folder by copying, a ".zip" archive by extracting it, any other file by
// copying it under the component's name. A shipped entry's component name is its file
// name without extension and without a final 'i'. An entry that is not safe to load
// (LComponentIsSafeToLoad, for a folder everything below it too) is not installed, and
// one warning says so.
void LComponentInstallBundledComponentsFromResourcesFolder();
// 0 when the copy under the component's name exists afterwards, else 2.
int LComponentInstallNormalComponent(const char* name, const char* file);
// The folder's content into the components folder's sub-folder of that name; 0 when that
// folder exists afterwards, else 2.
int LComponentInstallUnzippedComponent(const char* name, const char* folder);
// Extracts the archive into the components folder (deleting it afterwards when asked) and
// gives the installed item ("librarpack.so" for "rarpack", "lamebridge.so" for
// "lamebridge_dylib", else the name) the missing owner execute bits; a folder loses its
// "ComponentSetup.app". 2 when extraction fails or no such item appears, else 0.
int LComponentInstallZipComponentOptionallyDeleteZipFile(const char* name, const char* zipFile, bool deleteZipFile);
// At start: every file of the components folder gets its owner's execute bit, except in
// components (and then the whole folder) that group or others may change: those stay as
// they are, so they are never loaded, and one warning names the first and why.
void LComponentSetPermissionsForAllComponents();
// Files in the tree (names beginning with '.' and "__MACOSX" skipped, links not followed)
// that their owner cannot execute.
int LComponentGetCountOfFilesWithNoExecutePermission(const char* folder);
// No entry other than names beginning with '.' and "__MACOSX", or no folder to open.
bool LFolderIsEmpty(const char* folder);
