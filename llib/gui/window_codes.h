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

// Notifications of controls: the command each control runs when it reports the event.
inline constexpr uint32_t kLNotifyEdit = FourCharCode("Edit");               // the text changed
inline constexpr uint32_t kLNotifySelection = FourCharCode("tsch");          // the selection changed
inline constexpr uint32_t kLNotifyPaste = FourCharCode("Edmp");              // Paste chosen from the menu
inline constexpr uint32_t kLNotifyMaxLength = FourCharCode("Edml");          // on the root: text too long
inline constexpr uint32_t kLNotifyInlineAccept = FourCharCode("Ilea");
inline constexpr uint32_t kLNotifyInlineCancel = FourCharCode("Ilec");
inline constexpr uint32_t kLNotifyUpDown = FourCharCode("UDch");
inline constexpr uint32_t kLNotifyScroll = FourCharCode("Scrl");
inline constexpr uint32_t kLNotifyScrollHorizontal = FourCharCode("Scrh");
inline constexpr uint32_t kLNotifyScrollVertical = FourCharCode("Scrv");
inline constexpr uint32_t kLNotifyTabChanging = FourCharCode("TABc");
inline constexpr uint32_t kLNotifyTabChanged = FourCharCode("TABs");
inline constexpr uint32_t kLNotifyPullDownChosen = FourCharCode("PDch");
inline constexpr uint32_t kLNotifyPullDownPress = FourCharCode("PDbc");
inline constexpr uint32_t kLNotifyComboAccepted = FourCharCode("CBch");
inline constexpr uint32_t kLNotifyComboList = FourCharCode("CBdd");
inline constexpr uint32_t kLNotifyComboTextSet = FourCharCode("CBtc");
inline constexpr uint32_t kLNotifyTrackBar = FourCharCode("Tbar");
inline constexpr uint32_t kLNotifyTrackBarEnd = FourCharCode("Tben");
inline constexpr uint32_t kLNotifyLevelEdit = FourCharCode("DBdg");

// Properties of control families.
inline constexpr uint32_t kLTagHandler = FourCharCode("Evhn");         // a button's installed handler
inline constexpr uint32_t kLTagLinkTarget = FourCharCode("Hlck");      // a link's address
inline constexpr uint32_t kLTagLinkInstalled = FourCharCode("HLin");
inline constexpr uint32_t kLTagDropDownIconSize = FourCharCode("Bdiw");
inline constexpr uint32_t kLTagDropDownTitleWidth = FourCharCode("Bdtw");
inline constexpr uint32_t kLTagEditFilter = FourCharCode("Edif");
inline constexpr uint32_t kLTagEditMaxLength = FourCharCode("Edim");
inline constexpr uint32_t kLTagEditPrompt = FourCharCode("Eptx");
inline constexpr uint32_t kLTagRichText = FourCharCode("Ertx");
inline constexpr uint32_t kLTagInlineEdit = FourCharCode("Iled");
inline constexpr uint32_t kLTagSingleLine = FourCharCode("Esln");      // a text view kept on one line
inline constexpr uint32_t kLTagPullDownInit = FourCharCode("PDin");
inline constexpr uint32_t kLTagPullDownNumeric = FourCharCode("PDmn");
inline constexpr uint32_t kLTagPullDownTarget = FourCharCode("PDmi");
inline constexpr uint32_t kLTagComboNumeric = FourCharCode("CBmn");
inline constexpr uint32_t kLTagComboData = FourCharCode("CBmu");
inline constexpr uint32_t kLTagOwner = FourCharCode("Pare");           // on a control: its window object
inline constexpr uint32_t kLTagLiveTip = FourCharCode("Tbtt");
inline constexpr uint32_t kLTagReversed = FourCharCode("Tbve");
inline constexpr uint32_t kLTagClearEvents = FourCharCode("SBcl");
inline constexpr uint32_t kLTagScrollMaximum = FourCharCode("cRmx");
inline constexpr uint32_t kLTagPageStep = FourCharCode("Scrp");
inline constexpr uint32_t kLTagLineStep = FourCharCode("Scra");
inline constexpr uint32_t kLTagButtonUp = FourCharCode("Beup");
inline constexpr uint32_t kLTagButtonDown = FourCharCode("Bedn");
inline constexpr uint32_t kLTagDatePicker = FourCharCode("Cptd");
inline constexpr uint32_t kLTagImageSelectionList = FourCharCode("islt");
inline constexpr uint32_t kLTagScrollView = FourCharCode("Thic");    // on a scroll view and its content
inline constexpr uint32_t kLTagEmbeddedWindow = FourCharCode("Thew");  // on an embedded window's root

// Kinds of controls that no stand-in view makes but that the window layer still knows.
inline constexpr uint32_t kLKindClassicEditText = FourCharCode("etxt");
inline constexpr uint32_t kLKindDataBrowser = FourCharCode("datb");
inline constexpr uint32_t kLKindPictureButton = FourCharCode("picb");

// The separator item data of combo boxes.
inline constexpr intptr_t kLComboSeparatorData = static_cast<intptr_t>(FourCharCode("----"));
