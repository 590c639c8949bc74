// A sound processing stage comes as a pair: the process object (LSP...) that
// describes the stage (parameters, presets, saved settings) and opens a working
// source (LSRC..., based on LSoundProcessBase) over an input. The working source
// holds its input and copies what it needs, so the process object may go at once.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "llib/gen/arrays.h"
#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_source.h"
#include "llib/media/sound_time.h"
#include "llib/unix/file_stream.h"

class LWindow;

// Identifiers of a stage's saved settings: the base's container and, inside it, the
// bypass flag; a stage's own values are 0x2000 and up at the outer level.
constexpr uint16_t kLSoundProcessChunkBase = 0x1000;
constexpr uint16_t kLSoundProcessChunkFirstValue = 0x2000;

enum LSoundProcessParameterType : int32_t {
  kLSoundParameterInt = 0,       // int32_t
  kLSoundParameterByte = 2,      // unsigned char
  kLSoundParameterDouble = 3,    // double
  kLSoundParameterDB = 4,        // LdB<signed char>
  kLSoundParameterTime = 7,      // LSoundTime
};

// The description of one parameter: its kind, name, unit, range and current value.
class LSoundProcessParameter {
public:
  LSoundProcessParameter() = default;
  ~LSoundProcessParameter() { Cleanup(); }
  LSoundProcessParameter(const LSoundProcessParameter&) = delete;
  LSoundProcessParameter& operator=(const LSoundProcessParameter&) = delete;

  // T is int, unsigned char, double, LdB<signed char> or LSoundTime. The current
  // value is left for the stage to store with SetValue.
  template <class T>
  void Init(LSoundProcessParameterType parameterType, const T& minimum, const T& maximum, const char* parameterName,
            const char* parameterUnit);
  void Cleanup();

  LSoundProcessParameterType GetType() const { return type; }
  const char* GetName() const { return name; }
  const char* GetUnit() const { return unit; }
  int32_t GetValueSize() const { return valueSize; }
  bool IsAllocated() const { return allocated; }

  // Typed access; a T of another size than the parameter's reads T() and writes nothing.
  template <class T>
  T GetMinimum() const { return Load<T>(minimum); }
  template <class T>
  T GetMaximum() const { return Load<T>(maximum); }
  template <class T>
  T GetValue() const { return Load<T>(value); }
  template <class T>
  void SetValue(const T& v) { Store(value, v); }
  // The raw value of valueSize bytes, as SetParameterByIndex takes it.
  void* GetValueAddress() { return value.GetData(); }

private:
  // Cut at 259 bytes.
  static void CopyText(char* to, const char* from);
  template <class T>
  T Load(const LArray<unsigned char>& from) const {
    T v{};
    if (allocated && sizeof(T) == size_t(valueSize)) std::memcpy(static_cast<void*>(&v), from.GetData(), sizeof(T));
    return v;
  }
  template <class T>
  void Store(LArray<unsigned char>& to, const T& v) {
    if (allocated && sizeof(T) == size_t(valueSize)) std::memcpy(to.GetData(), static_cast<const void*>(&v), sizeof(T));
  }

  LSoundProcessParameterType type = kLSoundParameterInt;
  char name[260] = {};
  char unit[260] = {};
  int32_t valueSize = 0;
  LArray<unsigned char> minimum;
  LArray<unsigned char> maximum;
  LArray<unsigned char> value;
  bool allocated = false;
};

class LSoundProcess : public LListable {
public:
  LSoundProcess() = default;
  virtual ~LSoundProcess();

  // A handle to a new working source over the input.
  virtual LSoundSource OpenSource(LSoundSource& input) = 0;
  // Copies the name into a buffer of 260 bytes and returns it.
  virtual char* GetName(char* buffer);
  virtual int GetSoundProcessType() const;
  // A new process of the same class and parameters; null where the stage has none.
  virtual LPtr<LSoundProcess> GetNewCopy() const;
  virtual bool IsValid() const;
  virtual int GetNumParameters();
  // value points at a value of the parameter's type.
  virtual void SetParameterByIndex(int index, const void* value);
  virtual void GetParameterByIndex(int index, LSoundProcessParameter* parameter);
  // The base writes its container; a stage adds its values after calling it.
  virtual void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const;
  // Reads the chunks of the level that SaveToSDF wrote: the base's container gives the
  // bypass flag, every other chunk goes to LoadValueChunk.
  virtual void LoadFromSDF(LSDFReader<LInputStreamFile>& reader, LSDFReaderChunkIterator<LInputStreamFile>& it);
  // A stage's value straight from the chunk at hand; the base reads nothing.
  virtual void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it);
  virtual int GetEditorType();
  virtual bool IsExternalGUI();
  virtual void OpenEditor(LWindow* window);
  virtual void CloseEditor();
  virtual void GetEditorSize(int& width, int& height);
  virtual int GetNumPresets();
  virtual void GetPresetsName(int index, char* buffer);
  virtual void SetPreset(int index);
  // The preset that equals the current settings, or -1.
  virtual int GetIndexInPreset();

  bool IsBypass() const { return bypass; }
  void SetBypass(bool on) { bypass = on; }

protected:
  LSoundProcess(const LSoundProcess&) = default;
  LSoundProcess& operator=(const LSoundProcess&) = default;

  // One chunk of the stage's own values; the base passes over it.
  virtual void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk);

  // Honoured only by stages that say so.
  bool bypass = false;
};

// The base of working sources over one input: same rate, channels and largest
// magnitude as the input, error 2 when the input has failed; position, length,
// seeking and messages go to the input unless a stage changes them.
class LSoundProcessBase : public LSoundSourceBase {
public:
  explicit LSoundProcessBase(const LSoundSource& input);
  ~LSoundProcessBase() override;

  int64_t GetPositionSample() override { return input.GetPositionSample(); }
  int64_t GetEndSample() override { return input.GetEndSample(); }
  void Seek(int64_t frame) override { input.SeekSample(frame); }
  bool ControlMessage(int id, void* data) override { return input.ControlMessage(id, data); }
  bool IsStreaming() override { return input.IsStreaming(); }
  void WaitForStreamingData(int milliseconds) override { input.WaitForStreamingData(milliseconds); }

  const LSoundSource& GetInput() const { return input; }

protected:
  LSoundSource input;
};

template <class T>
void LSoundProcessParameter::Init(LSoundProcessParameterType parameterType, const T& low, const T& high,
                                  const char* parameterName, const char* parameterUnit) {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, unsigned char> || std::is_same_v<T, double> ||
                    std::is_same_v<T, LdB<signed char>> || std::is_same_v<T, LSoundTime>,
                "a parameter holds one of the five value types");
  Cleanup();
  type = parameterType;
  valueSize = sizeof(T);
  minimum.SetArraySize(sizeof(T));
  maximum.SetArraySize(sizeof(T));
  value.SetArraySize(sizeof(T));
  std::memset(value.GetData(), 0, sizeof(T));
  allocated = true;
  Store(minimum, low);
  Store(maximum, high);
  CopyText(name, parameterName);
  CopyText(unit, parameterUnit);
}
