// LAMRNBDLLInterface: the AMR narrow-band encoder of the system's opencore-amr library
// ("libopencore-amrnb.so.0"), loaded at run time: the system's FFmpeg decodes AMR-NB but
// cannot encode it. The three encoder functions are bound by their own names; when the
// library or one of them is missing the interface is unavailable and none may be called.
#pragma once

class LAMRNBDLLInterface {
public:
  static constexpr const char* kLibraryName = "libopencore-amrnb.so.0";

  // The library's encoder state; the mode is its MR475..MR122, 0..7.
  using InitFunction = void* (*)(int dtx);
  using EncodeFunction = int (*)(void* state, int mode, const short* speech, unsigned char* out,
                                 int forceSpeech);
  using ExitFunction = void (*)(void* state);

  // Loads and binds at once.
  LAMRNBDLLInterface();
  LAMRNBDLLInterface(const LAMRNBDLLInterface&) = delete;
  LAMRNBDLLInterface& operator=(const LAMRNBDLLInterface&) = delete;
  ~LAMRNBDLLInterface();

  bool IsAvailable() const { return available_; }

  // Whether the library loads here with its encoder; asked by those that offer AMR-NB
  // before they make an encoder. Looked up once.
  static bool IsInstalled();
  // Tests: act as if the library were not installed (nothing then binds).
  static void SetHiddenForTesting(bool hidden);

  InitFunction Encoder_Interface_init = nullptr;
  EncodeFunction Encoder_Interface_Encode = nullptr;
  ExitFunction Encoder_Interface_exit = nullptr;

private:
  void* library_ = nullptr;
  bool available_ = false;
};
