/*
 * Turns the error code of a sound source that failed to open into a message for the user and hands
 * it to the progress interface. A general text is chosen from the code first; then the path's
 * extension may replace it with a more specific one, so the last text formatted is the one shown.
 * Some extensions look at the code again and others use one text for every failure. The helpers
 * supply web page addresses, extension matching and the missing-codec text.
 */
#include "llib/media/gen_source_error.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "llib/gen/string_long.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"
#include "llib/media/wave_codec_names.h"
#include "llib/sys/web_pages.h"
#include "llib/unix/file.h"

namespace {

// Returns a std::string of its own because url dies with this call. Callers may pass
// Page(...).c_str() straight to sprintf, since the temporary lives until that full statement ends.
std::string Page(const char* name) {
  LStringLongTemplate<char> url;
  LGetOrvaneWebPageURL(url, name);
  return url.GetString();
}

bool IsOneOf(const char* extension, std::initializer_list<const char*> list) {
  for (const char* e : list)
    if (tstricmp(extension, e) == 0) return true;
  return false;
}

// The text for a codec the file needs and this program lacks.
void MissingCodec(LStringLongTemplate<char>& text, const char* path, const char* codecOf) {
  // The codec name is read from codecOf, while the message names path, the file the user asked
  // for; the two can be different files.
  char codec[260];
  LGetWaveFileCodecName(codec, codecOf);
  text.sprintf("Cannot open the file \"%s\" because the required codec (\"%s\") is not installed. Please see \"%s\" "
               "to find out if this codec is supported in this product on Linux.",
               path, codec, Page("acm/formats").c_str());
}

}  // namespace

// Returns 0 whatever the error, so the reason travels only through progress.SetError. A null
// auxiliaryPath is allowed; path is used as given.
int ProcessGenSourceGetError(LProcessInterface& progress, const LSoundSource& failed, const char* path,
                             const char* auxiliaryPath) {
  const char* aux = auxiliaryPath ? auxiliaryPath : "";
  LFilePathBuffer extension;
  LFile::_GetFileExtensionFromPath(extension, path);
  int code = failed.GetErrorCode();
  LStringLongTemplate<char> text;
  if (code == kLSoundErrorBadFormat)
    text.sprintf("Cannot open the file \"%s\" because it is corrupt.", path);
  else if (code == kLSoundErrorUnreadable)
    text.sprintf("Cannot open the file \"%s\". Check it exists and you have read access.", path);
  else
    text.sprintf("Cannot open the file \"%s\". It is possible the file format is not supported by this program. "
                 "Please see \"%s\" for more information.",
                 path, Page("acm/formats").c_str());

  // Only an unsupported wave file gets a codec message; a corrupt or unreadable one keeps the
  // general text from above.
  if (tstricmp(extension, ".wav") == 0 && code == kLSoundErrorUnsupported) {
    char codec[260];
    LGetWaveFileCodecName(codec, path);
    std::string codecPage = Page("acm/index");
    // This must match the name LGetWaveFileCodecName writes letter for letter. A codec known only
    // by this name cannot be looked up, so the text just points to the page.
    if (strcmp(codec, "Microsoft Unknown Wave Format") == 0)
      text.sprintf("Cannot open the file \"%s\" because the required codec (\"%s\") is not installed. See \"%s\" "
                   "for more information.",
                   path, codec, codecPage.c_str());
    else
      text.sprintf("Cannot open the file \"%s\" because the required codec (\"%s\") is not installed. Please see "
                   "\"%s\" to find out if this codec is supported in this product on Linux.",
                   path, codec, codecPage.c_str());
  } else if (tstricmp(extension, ".mp3") == 0) {
    // The code is not consulted here, so this text also replaces the corrupt and unreadable ones.
    text.sprintf("Cannot open the file \"%s\". It is possibly either corrupt or not a true layer-3 MPEG file.", path);
  } else if (IsOneOf(extension, {".mid", ".smf"})) {
    text.sprintf("MIDI decoding on Linux needs a General MIDI sound font, and the file \"%s\" could not be played "
                 "with one.",
                 path);
  } else if (tstricmp(extension, ".dct") == 0) {
    // Codes other than these two leave the general text in place.
    if (code == kLSoundErrorUnsupported) {
      MissingCodec(text, path, aux);
    } else if (code == kLSoundErrorEncrypted) {
      LStringLongTemplate<char> whole;
      whole.sprintf("Cannot open the file \"%s\" because it is encrypted.\r\n\r\nDownload Marlow Dictate from %s to "
                    "open encrypted files.",
                    path, Page("dictation/marlow-dictate").c_str());
      // This message alone passes through a 260-byte buffer. The path stands near its start, so a
      // long path takes room from the download advice at the end.
      char cut[260];
      LUTF8CopyCut(cut, whole.GetString(), 259);
      text = cut;
    }
  } else if (IsOneOf(extension, {".oga", ".ogg", ".flac", ".wma", ".act", ".rec", ".rcd", ".shn", ".mpc"})) {
    if (code == kLSoundErrorUnsupported) {
      MissingCodec(text, path, aux);
    } else {
      // Any code but unsupported is reported as a failed decompression, and the folder named is
      // that of the auxiliary path, not of the file being opened.
      LFilePathBuffer folder;
      LFile::_GetFolderFromPath(folder, aux);
      text.sprintf("The decoder process failed when decompressing the file \"%s\" to wave format. It is possible "
                   "your logon account does not have write access to the folder \"%s\"",
                   path, folder);
    }
  } else if (IsOneOf(extension, {".aac", ".m4a", ".mp4", ".amr"})) {
    text.sprintf("The media libraries were unable to decode the file \"%s\". Please load the file into the system's "
                 "media player and verify it plays correctly.",
                 path);
  } else if (IsOneOf(extension, {".dss", ".msv", ".dvf"})) {
    text.sprintf("Cannot open the file \"%s\" because this format is not supported on Linux.", path);
  }
  progress.SetError(text.GetString());
  return 0;
}
