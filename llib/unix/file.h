// LFile: the library's paths and file system, as static functions: taking paths apart and
// joining them, wildcard matches, tests and properties, copies, moves and deletions,
// folder iteration, the user's and the program's standard folders and unique temporary
// files. Paths are UTF-8 in buffers of kLFilePathSize bytes; a result that would not fit
// is refused (empty, false), never cut. Both '/' and '\\' separate; joins insert '/'.
#pragma once

#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <ctime>

// PATH_MAX: the longest path the system takes, terminator included.
constexpr size_t kLFilePathSize = 4096;
using LFilePathBuffer = char[kLFilePathSize];

class LFile {
public:
  LFile() = delete;

  // Path text. Every out may be the same buffer as an input.
  // The folder part: before the last separator; "/" when that is the first character;
  // empty without a separator.
  static bool _GetFolderFromPath(LFilePathBuffer& out, const char* path);
  // After the last separator.
  static bool _GetFileFromPath(LFilePathBuffer& out, const char* path);
  // The file part without its extension.
  static bool _GetFileNameFromPath(LFilePathBuffer& out, const char* path);
  // From the last '.' of the file part, dot included; empty when there is none. A dot
  // that begins the file part (".profile") starts no extension.
  static bool _GetFileExtensionFromPath(LFilePathBuffer& out, const char* path);
  // The path with its extension replaced by extension (which has its dot), or with it
  // appended when the file part has none.
  static bool _ApplyNewFileExtension(LFilePathBuffer& out, const char* path, const char* extension);
  // folder, a '/' unless folder is empty or ends in a separator, name and extension.
  static bool _MakeFilePath(LFilePathBuffer& out, const char* folder, const char* name, const char* extension = "");
  static bool MakeFilePath(LFilePathBuffer& out, const char* folder, const char* name, const char* extension = "") {
    return _MakeFilePath(out, folder, name, extension);
  }
  // A path that starts with a separator, or whose first component holds ':', is taken as
  // it is; otherwise its leading "./" and "../" steps are applied to baseFolder and the
  // rest is joined to it.
  static bool MakeAbsoluteFilePath(LFilePathBuffer& out, const char* baseFolder, const char* path,
                                   const char* extension = "");
  // Every '\\' becomes '/'.
  static bool MakeFilePathUnix(LFilePathBuffer& out, const char* path);
  // A backslash before each of '"', '`', '$' and '\\': the text inside double quotes of a
  // shell line. Nothing of ours runs a shell; this is for texts shown to the user.
  static bool EscapeFilePath(const char* path, LFilePathBuffer& out);
  // Leaves out the characters 1 to 31 and " * / : < > ? \ |; true when anything is left.
  static bool PreprocessName(const char* name, LFilePathBuffer& out);
  // The mount point of the path's volume; failing that "/" for an absolute path.
  static bool GetHumanReadableDriveFromPath(LFilePathBuffer& out, const char* path);
  // '?' matches one character, '*' any run; byte-wise, case-sensitive or ASCII-insensitive.
  static bool IsMatch(const char* pattern, const char* name);
  static bool IsMatchInsensitive(const char* pattern, const char* name);

  // Tests and properties. Symbolic links are followed unless said otherwise.
  static bool TestFileExists(const char* path);
  static bool TestFolderExists(const char* path) { return TestFileExists(path); }
  static bool IsFile(const char* path);
  static bool IsFolder(const char* path);
  static bool IsSameFile(const char* a, const char* b);
  static bool IsOnSameDrive(const char* a, const char* b);
  // Exists and cannot be written.
  static bool TestFileReadOnly(const char* path);
  // Carries the immutable flag (chattr +i).
  static bool TestFileLocked(const char* path);
  // A probe file can be made and removed in the folder.
  static bool TestFolderWritable(const char* folder);
  // Another open holds a lock on the file (an exclusive lock would have to wait).
  static bool TestFileShareWriteBlocked(const char* path);
  static bool IsErrorAlreadyExists();
  static uint64_t GetFileSizeBytes64(const char* path);
  // Seconds since 1970; the creation time is the birth time where the file system keeps
  // one, else the modification time.
  static bool GetFileModifiedTime(long& out, const char* path);
  static long GetFileModifiedTime(const char* path);
  static bool GetFileCreateTime(long& out, const char* path);
  // Both from one look at the file; false, leaving them alone, when it is not there.
  static bool GetFileSizeAndModifiedTime(uint64_t& size, long& modified, const char* path);
  static long GetFileCreateTime(const char* path);
  // Both times from one look at the file; 0 each when it is not there.
  static void GetFileCreateAndModifiedTime(long& created, long& modified, const char* path);
  // Free bytes for the user on the path's volume (of "/" when the path does not exist).
  static uint64_t GetDriveFreeSpace(const char* path);
  // A write refused with this errno value found the disk (or the user's quota) full.
  static bool IsDiskFullError(int error);
  static bool GetVolumeMountPoint(LFilePathBuffer& out, const char* path);
  // Bits of the path's volume: kVolumeInternalBus, kVolumeRemovable, kVolumeExternalBus;
  // none for a network volume; 0 when it cannot be queried.
  static constexpr uint32_t kVolumeInternalBus = 1u << 21;
  static constexpr uint32_t kVolumeRemovable = 1u << 25;
  static constexpr uint32_t kVolumeExternalBus = 1u << 27;
  static uint32_t GetVolumeAttributes(const char* path);
  static bool IsOnExternalDrive(const char* path) { return (GetVolumeAttributes(path) & kVolumeInternalBus) == 0; }
  static bool IsNetworkPath(const char* path) {
    return (GetVolumeAttributes(path) & (kVolumeInternalBus | kVolumeRemovable | kVolumeExternalBus)) == 0;
  }
  // The mount of the table (the format of /proc/self/mounts) with the longest mount point
  // that holds the path has a network file system type.
  static bool IsOnNetworkMount(const char* path, const char* mountTable = "/proc/self/mounts");
  // No sandbox on this system: no path lies in one.
  static bool IsPathInSandbox(const char* path);
  static bool SetNonInheritable(int fd);
  // The process's file-creation mask, read without changing it.
  static unsigned GetFileCreationMask();

  // Operations. Links met inside folder trees are handled as links, never followed.
  // Creates missing parents, then the folder (0755 under the umask); true when the last
  // creation succeeded, so false for a folder that already existed.
  static bool CreateFolderTree(const char* path);
  // A link is copied as a link; a file into a temporary file beside the target that
  // replaces the target only when complete, with the source's permissions and times.
  static bool CopyFile(const char* from, const char* to);
  // Rename; across volumes a copy, then the source is deleted.
  static bool MoveFile(const char* from, const char* to);
  // False when to exists.
  static bool RenameFile(const char* from, const char* to);
  // Into the desktop's trash (freedesktop.org layout); an item of the same name already
  // there is kept and the new one gets a free name.
  static bool DeleteToRecycleBin(const char* path);
  // Everything in the folder, then the folder; true when the folder itself went.
  static bool DeleteFolderTree(const char* folder);
  // The same, first clearing immutable flags and making folders writable for the owner.
  static bool DeleteFolderTreeAlways(const char* folder);
  static void CopyFolderFiles(const char* from, const char* to);
  // Gives the owner full access below path. Access for everybody, as the name says, would
  // let any local user change the program's data: group and others are left alone.
  static void SetFolderSecurityAllAccess(const char* path);
  // Exactly n bytes from the start of the file (shared lock, no waiting).
  static bool LoadFile(const char* path, void* buffer, size_t n);
  // The n bytes as the whole file, saved atomically (LSaveFileAtomically).
  static bool SaveFile(const char* path, const void* data, size_t n);

  // Standard folders, created when missing: XDG folders of the user, the program's own
  // under them.
  static bool GetUserDataFolder(LFilePathBuffer& out);
  static bool GetTempFolder(LFilePathBuffer& out);
  static bool GetUserDocumentsFolder(LFilePathBuffer& out);
  static bool GetUserPicturesFolder(LFilePathBuffer& out);
  static bool GetUserVideoFolder(LFilePathBuffer& out);
  static bool GetUserMusicFolder(LFilePathBuffer& out);
  static bool GetUserDataFolderApp(LFilePathBuffer& out);
  static bool GetUserDataFolderApp(LFilePathBuffer& out, const char* unused) {
    (void)unused;
    return GetUserDataFolderApp(out);
  }
  static bool GetUserDataFolderAppSubFolder(const char* name, LFilePathBuffer& out);
  static bool GetSharedDataFolderApp(LFilePathBuffer& out);
  static bool GetSharedDataFolderAppSubFolder(const char* name, LFilePathBuffer& out);
  static bool GetHelpFolder(LFilePathBuffer& out);
  static bool GetUserFolderNonSandboxed(LFilePathBuffer& out);
  static bool GetUserMusicFolderNonSandboxed(LFilePathBuffer& out);
  static bool GetUserVideoFolderNonSandboxed(LFilePathBuffer& out);
  static bool GetUserPicturesFolderNonSandboxed(LFilePathBuffer& out);
  static bool GetUserDownloadFolderNonSandboxed(LFilePathBuffer& out);
  // Without a sandbox every path is its own real path: copied unchanged.
  static bool MakeNonSandboxedFilePath(LFilePathBuffer& out, const char* path);

  // Temporary files: a new empty file "0XXXXXX" + extension with a unique name, mode 0644
  // under the umask; out is empty on failure.
  static bool GetTempFilePath(const char* folder, LFilePathBuffer& out, const char* extension);
  static bool GetTempFilePath(LFilePathBuffer& out);
  static bool GetTempFilePathWithExt(LFilePathBuffer& out, const char* extension);
  // A new private folder (0700) in the temporary folder.
  static bool GetTempSubFolder(LFilePathBuffer& out);

  // Iteration over one folder: by default names that begin with '.' or "__MACOSX" are
  // skipped and the others matched against a pattern without regard to case.
  class FolderIterator {
  public:
    FolderIterator() = default;
    virtual ~FolderIterator() { Close(); }
    FolderIterator(const FolderIterator&) = delete;
    FolderIterator& operator=(const FolderIterator&) = delete;

    // False when folder is no folder or holds no reported entry.
    bool Open(const char* folder, const char* pattern);
    // An existing file: that one file of its folder; otherwise the folder with "*".
    bool Open(const char* path);
    // The next reported entry; false (and closed) when the folder is exhausted.
    bool Next();
    void Close();
    bool IsOpen() const { return stream_ != nullptr; }

    const char* GetName() const { return entry_ ? entry_->d_name : ""; }
    // The folder joined with the current name.
    bool GetPath(LFilePathBuffer& out) const { return _MakeFilePath(out, folder_, GetName()); }
    bool IsFolder() const;
    // A link, not followed.
    bool IsLink() const;
    uint64_t GetFileSizeBytes64() const;
    long GetFileCreateTime() const;
    bool IsDotFolder() const;
    bool IsHiddenFolder() const;

  protected:
    virtual bool _Matches(const char* name);
    bool OpenStream(const char* folder, const char* pattern);

  private:
    DIR* stream_ = nullptr;
    dirent* entry_ = nullptr;
    LFilePathBuffer folder_ = {};
    LFilePathBuffer pattern_ = {};
  };

  // Every entry, "." and ".." included.
  class FolderIteratorAllFiles : public FolderIterator {
  public:
    FolderIteratorAllFiles() = default;
    explicit FolderIteratorAllFiles(const char* folder) { Open(folder); }
    bool Open(const char* folder);

  protected:
    bool _Matches(const char*) override { return true; }
  };
};
