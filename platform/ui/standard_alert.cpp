/*
 * Builds a modal alert window from measured text and buttons, then runs it and turns what ended it
 * into a button number. CreateStandardAlert works in a fixed order: the button widths set the
 * window's width, that sets the width the text wraps to, and the text's height sets the button row
 * and the window's height. The window goes hidden to the caller, and RunStandardAlert shows it,
 * waits in its modal loop and disposes of it. The two halves meet in the command id of each
 * button, which is its number.
 */
#include "platform/ui/standard_alert.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QStyle>

#include <algorithm>

#include "platform/ui/control_widgets.h"
#include "platform/ui/event.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/theme_font.h"
#include "platform/ui/view.h"

namespace platform::ui {
namespace {

// The narrowest alert; buttons that need more room widen it.
constexpr int kWidth = 420;
constexpr int kMargin = 20;
constexpr int kIconSize = 64;
constexpr int kTextX = kMargin + kIconSize + 16;
constexpr int kButtonHeight = 20;
constexpr int kButtonGap = 12;
// Between the other button at the left and the two at the right.
constexpr int kOtherButtonGap = 2 * kButtonGap;

QStyle::StandardPixmap PixmapOf(AlertKind kind) {
  switch (kind) {
    case AlertKind::kStop:
      return QStyle::SP_MessageBoxCritical;
    case AlertKind::kCaution:
      return QStyle::SP_MessageBoxWarning;
    case AlertKind::kNote:
      break;
  }
  // Reached through the break of kNote, and by a value outside the enumeration too.
  return QStyle::SP_MessageBoxInformation;
}

// Height of the text wrapped to textWidth, the larger of two measurements so that neither way of
// breaking lines is cut short. Empty text gives 0, which the layout takes as "no such text".
int TextHeight(int themeFont, const std::string& text, int textWidth) {
  if (text.empty())
    return 0;
  int width = 0, height = 0;
  if (!MeasureThemeText(themeFont, text, textWidth, &width, &height))
    return 17;
  // The label breaks and spaces its lines as Qt does, which takes more room for many lines.
  const QFontMetrics metrics(ThemeFontOf(themeFont));
  const QRect label =
      metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, QString::fromStdString(text));
  return std::max(height, label.height());
}

// Width for a button, 0 when it is left out. A text 40 wide gives max(80, 64) = 80, one 100 wide
// gives 124.
int ButtonWidth(const std::string& text) {
  if (text.empty())
    return 0;
  int width = 0, height = 0;
  MeasureThemeText(kThemePushButtonFont, text, 0, &width, &height);
  return std::max(80, width + 24);
}

// The headline is bold, the message small and plain. CreateStandardAlert measures their heights
// with the matching theme fonts, so a change of look here needs one there.
View* AddText(View* content, int y, int width, int height, const std::string& text, bool bold) {
  View* view = View::Create(content, kViewKindStaticText, {kTextX, y, width, height});
  TextStyle style;
  style.bold = bold;
  style.small = !bold;
  view->SetTextStyle(style);
  view->SetTitle(text);
  return view;
}

}  // namespace

Window* CreateStandardAlert(AlertKind kind, const std::string& headline, const std::string& message,
                            const AlertParameters& parameters) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // The cast also fails for an application object that is not a QApplication; the icon further
  // down comes from its style.
  if (app == nullptr)
    return nullptr;
  const int defaultWidth = ButtonWidth(parameters.defaultText);
  const int cancelWidth = ButtonWidth(parameters.cancelText);
  const int otherWidth = ButtonWidth(parameters.otherText);
  // A gap counts only between buttons that are there. Three buttons of 100 need 100 + 12 + 100 +
  // 24 + 100 = 336, so the window becomes 100 + 336 + 20 = 456 wide; three of 80 need 276 and stay
  // within the 420.
  int buttons = defaultWidth + (defaultWidth > 0 && cancelWidth > 0 ? kButtonGap : 0) + cancelWidth;
  if (otherWidth > 0)
    buttons += (buttons > 0 ? kOtherButtonGap : 0) + otherWidth;
  const int windowWidth = std::max(kWidth, kTextX + buttons + kMargin);
  const int textWidth = windowWidth - kTextX - kMargin;
  int headlineHeight = TextHeight(kThemeEmphasizedSystemFont, headline, textWidth);
  int messageHeight = TextHeight(kThemeSmallSystemFont, message, textWidth);
  int textBottom = kMargin + headlineHeight + (messageHeight > 0 ? 8 + messageHeight : 0);
  // The row goes below the icon or the text, whichever ends lower. With a headline of 17 and a
  // message of 30 the text ends at 75, the icon at 84, so the row starts at 104 and the window is
  // 144 high.
  int rowTop = std::max(kMargin + kIconSize, textBottom) + kMargin;
  int height = rowTop + kButtonHeight + kMargin;

  Window* window = Window::Create(kMovableModalWindowClass, kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
                                  {0, 0, windowWidth, height});
  if (window == nullptr)
    return nullptr;
  window->SetTitle(headline);
  window->SetModality(WindowModality::kAppModal, nullptr);
  window->SetActivationScope(ActivationScope::kAll);
  View* content = window->GetContentView();

  View* icon = View::Create(content, kViewKindIcon, {kMargin, kMargin, kIconSize, kIconSize});
  SetIconPicture(NativeWidget(icon), app->style()->standardIcon(PixmapOf(kind)).pixmap(kIconSize, kIconSize));
  if (!headline.empty())
    AddText(content, kMargin, textWidth, headlineHeight, headline, true);
  if (!message.empty())
    AddText(content, kMargin + headlineHeight + 8, textWidth, messageHeight, message, false);

  // Holds a reference, not a copy: the strings belong to parameters, which outlives the loop
  // below.
  struct Button {
    int number;
    const std::string& text;
  };
  // Right edge of the next button. At 420 wide it starts at 400; a default button of 80 goes to
  // 320 and moves it to 308, so a cancel button of 80 goes to 228. The default button must
  // therefore come first in the list.
  int right = windowWidth - kMargin;
  for (const Button& b : {Button{kAlertDefaultButton, parameters.defaultText},
                          Button{kAlertCancelButton, parameters.cancelText},
                          Button{kAlertOtherButton, parameters.otherText}}) {
    if (b.text.empty())
      continue;
    int width = b.number == kAlertDefaultButton ? defaultWidth : b.number == kAlertCancelButton ? cancelWidth : otherWidth;
    int x = b.number == kAlertOtherButton ? kTextX : right - width;
    View* button = View::Create(content, kViewKindPushButton, {x, rowTop, width, kButtonHeight});
    button->SetTitle(b.text);
    button->SetControlID({kAlertControlSignature, b.number});
    button->SetCommandID(static_cast<uint32_t>(b.number));
    if (b.number != kAlertOtherButton)
      right = x - kButtonGap;
    // A defaultButton whose text is empty was skipped above, so the window then gets no default
    // button.
    if (b.number == parameters.defaultButton) {
      button->SetDefaultLook(true);
      window->SetDefaultButton(button);
    }
    if (b.number == kAlertCancelButton)
      window->SetCancelButton(button);
  }
  return window;
}

int RunStandardAlert(Window* alert) {
  if (!Window::IsValid(alert))
    return kAlertCancelButton;
  // Stays the answer when the loop ends without a call of end().
  int result = kAlertCancelButton;
  auto end = [alert, &result](int number) {
    result = number;
    alert->QuitAppModalLoop();
    return EventStatus::kHandled;
  };
  EventHandlerRef handler = alert->InstallHandler(
      {{kEventClassCommand, kEventCommandProcess}, {kEventClassKeyboard, kEventRawKeyDown},
       {kEventClassWindow, kEventWindowClose}},
      [&](Event& event) {
        if (event.GetClass() == kEventClassCommand) {
          CommandRecord command;
          // Other commands are passed on, so only ids 1 to 3 can become a result.
          if (!event.GetCommand(&command) || command.commandID < 1 || command.commandID > 3)
            return EventStatus::kNotHandled;
          return end(static_cast<int>(command.commandID));
        }
        if (event.GetClass() == kEventClassKeyboard) {
          intptr_t code = 0, modifiers = 0;
          event.GetParameter(kEventParamKeyCode, kTypeUInt32, &code);
          event.GetParameter(kEventParamKeyModifiers, kTypeUInt32, &modifiers);
          if (code != kKeyCodeEscape || (modifiers & (kCmdKey | kShiftKey | kOptionKey | kControlKey)) != 0)
            return EventStatus::kNotHandled;
          return end(kAlertCancelButton);
        }
        return end(kAlertCancelButton);  // the close box
      });
  alert->Show();
  alert->Select();
  alert->RunAppModalLoop();
  // The window may have gone while the loop ran. If not, the handler is removed first, since it
  // refers to locals of this function.
  if (Window::IsValid(alert)) {
    EventTarget::RemoveHandler(handler);
    alert->Dispose();
  }
  return result;
}

}  // namespace platform::ui
