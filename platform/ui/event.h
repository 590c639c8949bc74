// An event of the window stand-in: a class and a kind, the time it was made, attributes, and
// named, typed parameters that senders fill and handlers read or answer into. Events are
// plain values; posting one copies it to the main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/four_char_code.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

// Event classes.
inline constexpr uint32_t kEventClassApplication = FourCharCode("appl");
inline constexpr uint32_t kEventClassCommand = FourCharCode("cmds");
inline constexpr uint32_t kEventClassWindow = FourCharCode("wind");
inline constexpr uint32_t kEventClassControl = FourCharCode("cntl");
inline constexpr uint32_t kEventClassMouse = FourCharCode("mous");
inline constexpr uint32_t kEventClassMenu = FourCharCode("menu");
inline constexpr uint32_t kEventClassKeyboard = FourCharCode("keyb");
inline constexpr uint32_t kEventClassTextInput = FourCharCode("text");
inline constexpr uint32_t kEventClassTextField = FourCharCode("txfd");
inline constexpr uint32_t kEventClassScrollable = FourCharCode("scrl");

// Kinds the stand-in itself sends.
inline constexpr uint32_t kEventAppActivated = 1;
inline constexpr uint32_t kEventAppDeactivated = 2;
inline constexpr uint32_t kEventCommandProcess = 1;
inline constexpr uint32_t kEventWindowActivated = 5;
inline constexpr uint32_t kEventWindowDeactivated = 6;
inline constexpr uint32_t kEventWindowGetClickActivation = 7;
inline constexpr uint32_t kEventWindowGetClickModality = 8;
inline constexpr uint32_t kEventWindowShowing = 22;
inline constexpr uint32_t kEventWindowHiding = 23;
inline constexpr uint32_t kEventWindowShown = 24;
inline constexpr uint32_t kEventWindowBoundsChanged = 27;
inline constexpr uint32_t kEventWindowCursorChange = 40;
inline constexpr uint32_t kEventWindowClose = 72;
inline constexpr uint32_t kEventWindowClosed = 73;
inline constexpr uint32_t kEventWindowZoom = 75;
inline constexpr uint32_t kEventWindowCollapsing = 86;
inline constexpr uint32_t kEventWindowExpanding = 87;
inline constexpr uint32_t kEventWindowFocusAcquired = 200;    // after activated
inline constexpr uint32_t kEventWindowFocusRelinquished = 201;  // after deactivated
inline constexpr uint32_t kEventControlHit = 1;
// Draw: kEventParamCGContextRef the context over the view (user space its own, valid while
// the event is sent), kEventParamRgnHandle the Rect to redraw; both pointers.
inline constexpr uint32_t kEventControlDraw = 4;
// The view is asked to take focus: kEventParamControlPart the part wanted (-1 the next,
// -2 the previous, 0 none), answered with the part it took.
inline constexpr uint32_t kEventControlSetFocusPart = 7;
inline constexpr uint32_t kEventControlActivate = 9;
inline constexpr uint32_t kEventControlSetCursor = 11;             // the mouse moved over a tracked view
inline constexpr uint32_t kEventControlDeactivate = 10;
inline constexpr uint32_t kEventControlContextualMenuClick = 12;  // the view shows no menu of its own
inline constexpr uint32_t kEventControlClick = 13;                // a press on the view, before it acts
inline constexpr uint32_t kEventControlTrack = 51;                // handled: the press is the handler's
inline constexpr uint32_t kEventControlTrackingAreaEntered = 23;   // see View::SetTrackingArea
inline constexpr uint32_t kEventControlTrackingAreaExited = 24;
inline constexpr uint32_t kEventControlValueFieldChanged = 151;   // the user changed the value (tabs)
inline constexpr uint32_t kEventControlHiliteChanged = 152;       // a combo box's list opened or closed
// The view's size changed: kEventParamCurrentBounds points at its frame, a Rect.
inline constexpr uint32_t kEventControlBoundsChanged = 154;
inline constexpr uint32_t kEventControlVisibilityChanged = 157;   // the view's own visibility changed
inline constexpr uint32_t kEventControlEnabledStateChanged = 161; // the view's own enabled state changed
inline constexpr uint32_t kEventControlFocusPartChanged = 164;
inline constexpr uint32_t kEventControlDispose = 1000;            // sent before the view goes
// The mouse button went up after a press that a track handler took.
inline constexpr uint32_t kEventControlTrackingEnded = FourCharCode("tren");
inline constexpr uint32_t kEventMouseDown = 1;
inline constexpr uint32_t kEventMouseUp = 2;
inline constexpr uint32_t kEventMouseMoved = 5;
inline constexpr uint32_t kEventMouseDragged = 6;
inline constexpr uint32_t kEventMouseWheelMoved = 10;
inline constexpr uint32_t kEventMenuOpening = 4;
inline constexpr uint32_t kEventMenuClosed = 5;
inline constexpr uint32_t kEventMenuTargetItem = 6;
// Scroll views ask their content (get info: the content answers its image size, the view
// size, the line size and the origin; scroll to: the origin the user asks for) and are told
// that what the content answers has changed (info changed, sent to the scroll view).
inline constexpr uint32_t kEventScrollableGetInfo = 1;
inline constexpr uint32_t kEventScrollableInfoChanged = 2;
inline constexpr uint32_t kEventScrollableScrollTo = 10;
inline constexpr uint32_t kEventRawKeyDown = 1;
inline constexpr uint32_t kEventRawKeyRepeat = 2;
inline constexpr uint32_t kEventRawKeyUp = 3;
// A modifier key went down or up; the event carries the modifiers now held.
inline constexpr uint32_t kEventRawKeyModifiersChanged = 4;
inline constexpr uint32_t kEventTextInputUnicodeForKeyEvent = 2;
inline constexpr uint32_t kEventTextAccepted = 2;
inline constexpr uint32_t kEventTextShouldChangeInRange = 3;
inline constexpr uint32_t kEventTextDidChange = 4;  // the user changed a field's text

// Parameter names.
inline constexpr uint32_t kEventParamDirectObject = FourCharCode("----");
inline constexpr uint32_t kEventParamWindow = FourCharCode("wind");
inline constexpr uint32_t kEventParamControl = FourCharCode("ctrl");
inline constexpr uint32_t kEventParamClickCount = FourCharCode("ccnt");
inline constexpr uint32_t kEventParamControlPart = FourCharCode("cprt");
inline constexpr uint32_t kEventParamControlPreviousPart = FourCharCode("copc");
inline constexpr uint32_t kEventParamControlCurrentPart = FourCharCode("cpcp");
inline constexpr uint32_t kEventParamCGContextRef = FourCharCode("cntx");
inline constexpr uint32_t kEventParamRgnHandle = FourCharCode("rgnh");
inline constexpr uint32_t kEventParamCurrentBounds = FourCharCode("crct");
inline constexpr uint32_t kEventParamClickActivation = FourCharCode("clac");
inline constexpr uint32_t kEventParamModalClickResult = FourCharCode("wmcr");
inline constexpr uint32_t kEventParamModalWindow = FourCharCode("mwin");
inline constexpr uint32_t kEventParamWindowModality = FourCharCode("wmod");
inline constexpr uint32_t kEventParamMouseLocation = FourCharCode("mloc");        // screen
inline constexpr uint32_t kEventParamWindowMouseLocation = FourCharCode("wmou");  // window content
inline constexpr uint32_t kEventParamMouseButton = FourCharCode("mbtn");  // 1 left, 2 right, 3 middle
inline constexpr uint32_t kEventParamMenuItemIndex = FourCharCode("item");  // 1-based; 0 none
inline constexpr uint32_t kEventParamMouseWheelAxis = FourCharCode("mwax");   // 0 vertical, 1 horizontal
inline constexpr uint32_t kEventParamMouseWheelDelta = FourCharCode("mwdl");  // notches, up or left positive
// On mouse and wheel events, kEventParamKeyModifiers holds the modifiers held.
// Scrollable events: sizes and points, each as a point (x the width, y the height).
inline constexpr uint32_t kEventParamImageSize = FourCharCode("imsz");
inline constexpr uint32_t kEventParamViewSize = FourCharCode("vwsz");
inline constexpr uint32_t kEventParamLineSize = FourCharCode("lnsz");
inline constexpr uint32_t kEventParamOrigin = FourCharCode("orgn");
inline constexpr uint32_t kEventParamKeyCode = FourCharCode("kcod");       // virtual key code
inline constexpr uint32_t kEventParamKeyModifiers = FourCharCode("kmod");
inline constexpr uint32_t kEventParamKeyUnicode = FourCharCode("kuni");    // the key's character
// Should-change-in-range: the text the field would hold after the change and the text it
// holds now (each a const std::string*, valid while the event is sent); a handler refuses
// the change by setting kEventParamTextRefused to 1.
inline constexpr uint32_t kEventParamCandidateText = FourCharCode("tcan");
inline constexpr uint32_t kEventParamPreviousText = FourCharCode("tprv");  // the text before
inline constexpr uint32_t kEventParamTextRefused = FourCharCode("tref");

// Parameter types.
inline constexpr uint32_t kTypeLong = FourCharCode("long");
inline constexpr uint32_t kTypePointer = FourCharCode("void");
inline constexpr uint32_t kTypeUInt32 = FourCharCode("magn");
inline constexpr uint32_t kTypeCommand = FourCharCode("hcmd");
inline constexpr uint32_t kTypeWindow = FourCharCode("wind");
inline constexpr uint32_t kTypeControl = FourCharCode("ctrl");
inline constexpr uint32_t kTypeControlPart = FourCharCode("cprt");
inline constexpr uint32_t kTypePoint = FourCharCode("QDpt");
inline constexpr uint32_t kTypeMenuItemIndex = FourCharCode("midx");
inline constexpr uint32_t kTypeBoolean = FourCharCode("bool");
inline constexpr uint32_t kTypeTextPointer = FourCharCode("utf8");

// Key modifiers: Ctrl is the command key, the Meta (Super) key the control key.
inline constexpr uint32_t kCmdKey = 0x0100;
inline constexpr uint32_t kShiftKey = 0x0200;
inline constexpr uint32_t kAlphaLock = 0x0400;
inline constexpr uint32_t kOptionKey = 0x0800;
inline constexpr uint32_t kControlKey = 0x1000;

// Part codes of controls.
inline constexpr int kControlNoPart = 0;
inline constexpr int kControlButtonPart = 10;
inline constexpr int kControlUpButtonPart = 20;
inline constexpr int kControlDownButtonPart = 21;
inline constexpr int kControlPageUpPart = 22;
inline constexpr int kControlPageDownPart = 23;
inline constexpr int kControlIndicatorPart = 129;

// Answers of the click questions a window is asked before a mouse press reaches it.
inline constexpr uint32_t kClickActivate = 1;      // bit of the click-activation answer
inline constexpr uint32_t kClickHandle = 2;        // bit of the click-activation answer
inline constexpr uint32_t kModalClickIsModal = 1;  // bit of the modal-click answer

// Event attributes.
inline constexpr uint32_t kEventAttributeUserEvent = 1;

// A command: where it came from and its id.
inline constexpr uint32_t kCommandFromMenu = 1u << 0;
inline constexpr uint32_t kCommandFromControl = 1u << 1;
inline constexpr uint32_t kCommandFromWindow = 1u << 2;
struct CommandRecord {
  uint32_t attributes = 0;
  uint32_t commandID = 0;
};

class Event {
public:
  Event(uint32_t eventClass, uint32_t kind, uint32_t attributes = 0);

  uint32_t GetClass() const { return class_; }
  uint32_t GetKind() const { return kind_; }
  uint32_t GetAttributes() const { return attributes_; }
  // Seconds of the monotonic clock when the event was made.
  double GetTime() const { return time_; }

  // A parameter holds one pointer-sized value under a name and a type; setting a name again
  // replaces it. Reading answers false when the name is missing or has another type.
  void SetParameter(uint32_t name, uint32_t type, intptr_t value);
  bool GetParameter(uint32_t name, uint32_t type, intptr_t* value) const;
  bool HasParameter(uint32_t name) const;
  void RemoveParameter(uint32_t name);

  template <typename T> void SetPointer(uint32_t name, uint32_t type, T* pointer) {
    SetParameter(name, type, reinterpret_cast<intptr_t>(pointer));
  }
  // Null when missing or of another type.
  template <typename T> T* GetPointer(uint32_t name, uint32_t type) const {
    intptr_t value = 0;
    return GetParameter(name, type, &value) ? reinterpret_cast<T*>(value) : nullptr;
  }

  // The command of a command event, as the direct object.
  void SetCommand(const CommandRecord& command);
  bool GetCommand(CommandRecord* command) const;
  void SetPoint(uint32_t name, Point point);
  bool GetPoint(uint32_t name, Point* point) const;

private:
  struct Parameter {
    uint32_t name;
    uint32_t type;
    intptr_t first;
    intptr_t second;
  };
  void SetPair(uint32_t name, uint32_t type, intptr_t first, intptr_t second);
  const Parameter* Find(uint32_t name, uint32_t type) const;

  uint32_t class_;
  uint32_t kind_;
  uint32_t attributes_;
  double time_;
  std::vector<Parameter> parameters_;
};

}  // namespace platform::ui
