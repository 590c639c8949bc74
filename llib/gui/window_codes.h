// The four-character codes of the window layer: the creator and the tags of the properties
// it keeps on windows and controls, the reserved commands OK, Cancel and Help, the control-id
// signature, and the window layer's own event kinds.
#pragma once

#include <cstdint>

#include "platform/ui/four_char_code.h"

using platform::ui::FourCharCode;

// Creator of every property the window layer keeps.
inline constexpr uint32_t kLPropertyCreator = FourCharCode("nQMD");

// On a window and its root control: the window object.
inline constexpr uint32_t kLTagThis = FourCharCode("Thiw");
// On a window: the parent window given when it was opened.
inline constexpr uint32_t kLTagParentWindow = FourCharCode("Pare");
// On a root control: an explicit parent window object.
inline constexpr uint32_t kLTagParentObject = FourCharCode("Papt");
// On a window: its toolbar object.
inline constexpr uint32_t kLTagToolBar = FourCharCode("Tool");

// Hooks on a root control: command ids run when the window ...
inline constexpr uint32_t kLHookActivated = FourCharCode("WNDa");
inline constexpr uint32_t kLHookDeactivated = FourCharCode("WNDd");
inline constexpr uint32_t kLHookShown = FourCharCode("WNDs");
inline constexpr uint32_t kLHookHidden = FourCharCode("WNDh");
inline constexpr uint32_t kLHookBeforeModalLoop = FourCharCode("WNDp");
inline constexpr uint32_t kLHookClosed = FourCharCode("WNDc");
inline constexpr uint32_t kLHookMenuEnable = FourCharCode("WNDm");
inline constexpr uint32_t kLHookAppActivated = FourCharCode("APPa");
inline constexpr uint32_t kLHookAppDeactivated = FourCharCode("APPd");
inline constexpr uint32_t kLHookScreen = FourCharCode("Wscr");
inline constexpr uint32_t kLHookScreenChanged = FourCharCode("Wsca");
inline constexpr uint32_t kLHookScreenReconfigured = FourCharCode("Wscb");
// Hooks on a control.
inline constexpr uint32_t kLHookClick = FourCharCode("Clik");
inline constexpr uint32_t kLHookDoubleClick = FourCharCode("Doub");
inline constexpr uint32_t kLHookFocusLost = FourCharCode("Ctlf");
inline constexpr uint32_t kLHookFocusGained = FourCharCode("Ctsf");
// On a control: a companion view that takes the control's size.
inline constexpr uint32_t kLTagCompanion = FourCharCode("Grpr");

// Reserved commands.
inline constexpr int kLCommandOk = static_cast<int>(FourCharCode("ok  "));
inline constexpr int kLCommandCancel = static_cast<int>(FourCharCode("not!"));
inline constexpr int kLCommandHelp = static_cast<int>(FourCharCode("ahlp"));

// Signature of every control id the window layer gives.
inline constexpr uint32_t kLControlSignature = FourCharCode("orvs");

// Event kinds of the window layer.
inline constexpr uint32_t kLEventWindowRelayout = FourCharCode("Ewrl");       // window class
inline constexpr uint32_t kLEventInterWinMessage = FourCharCode("Smsg");      // command class, sent
inline constexpr uint32_t kLEventInterWinMessagePost = FourCharCode("Psmg");  // command class, posted
// Parameters of inter-window messages and posted commands.
inline constexpr uint32_t kLParamMessageId = FourCharCode("IDid");
inline constexpr uint32_t kLParamValue1 = FourCharCode("Dat1");
inline constexpr uint32_t kLParamValue2 = FourCharCode("Dat2");
inline constexpr uint32_t kLParamWindowObject = FourCharCode("LWin");
// The life number of the 'LWin' object, so that a message outliving its window is dropped.
inline constexpr uint32_t kLParamWindowSerial = FourCharCode("LWsn");
