// For tests only: the encoder option dialogs run through their opener, with the dialog in
// front handed to a step, pull-downs chosen through their pop-up, the bubble a refused OK
// shows, and the settings' blocks written out field by field for comparison.
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <sstream>
#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/test_pull_down.h"
#include "ui/encoder_dialog.h"
#include "ui/test_dialog_support.h"

namespace qmtest {

// The dialog of the settings' type run by the opener; step works in the dialog in front
// and ends it with OK or Cancel.
inline bool RunEncoderDialog(LWindow& parent, LVideoOutputSettings& settings, std::function<void(LWindow&)> step) {
  FrontDialogWatchdog watchdog;
  Later([&] {
    LWindow* dialog = FrontDialog();
    if (dialog == nullptr) {
      ADD_FAILURE() << "no dialog came";
      return;
    }
    platform::ui::test::RunPendingEvents();
    step(*dialog);
  });
  return LVideoEncoderDialogOpen(parent, settings);
}

// The dialog that a click on the button of the dialog in front opens, handed to step while
// the click holds it open; step ends it.
inline void InSubDialog(LWindow& dialog, int button, std::function<void(LWindow&)> step) {
  Later([&dialog, step] {
    LWindow* sub = FrontDialog();
    if (sub == nullptr || sub == &dialog) {
      ADD_FAILURE() << "no sub-dialog came";
      return;
    }
    platform::ui::test::RunPendingEvents();
    step(*sub);
  });
  ClickControl(dialog, button);
  platform::ui::test::RunPendingEvents();
}

// Settings of the type in "VideoOutput" with its defaults, whatever an earlier OK stored.
inline LVideoOutputSettings Defaults(int type) {
  LVideoOutputSettings settings = LVideoEncoderDefaults(type);
  return settings;
}

// Typed over the field's text, as the user does; into a combo box's own edit line. An
// empty text empties the field.
inline void Type(LWindow& window, int id, const char* text) {
  QWidget* widget = ControlWidget(window, id);
  ASSERT_NE(widget, nullptr) << "no control " << id;
  if (auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box->lineEdit() != nullptr)
    widget = box->lineEdit();
  window.SetFocus(id);
  window.SetTextSelectionAll(id);
  if (*text)
    QTest::keyClicks(widget, text);
  else
    QTest::keyClick(widget, Qt::Key_Backspace);
  platform::ui::test::RunPendingEvents();
}

inline std::string Selected(LWindow& window, int id) {
  char text[260] = "";
  if (window.PDLGetCurSel(id) >= 0) window.PDLGetText(id, text);
  return text;
}

inline std::string Entries(LWindow& window, int id) {
  std::string all;
  char text[260];
  for (int i = 0; i < window.PDLGetCount(id); ++i) {
    window.PDLGetText(id, i, text);
    all += (i ? "|" : "") + std::string(text);
  }
  return all;
}

// OK pressed; the bubble's text when the dialog refused it, empty when it took it.
inline std::string PressOk(LWindow& dialog) {
  ClickControl(dialog, kLCommandOk);
  platform::ui::test::RunPendingEvents();
  return dialog.BubbleTipHasActiveBubble() ? dialog.GetBubbleTip().GetBody() : "";
}

// Every field of the common block and of the blocks these dialogs edit, the unstored too.
inline std::string Fields(const LVideoOutputSettings& s) {
  std::ostringstream o;
  const auto& e = s.EditOutput;
  o << "edit " << e.Resize << e.ChangeFramerate << e.AllowFramerateChange << e.ResizeKeepRatio << ' ' << e.ResizeType
    << ' ' << e.Width << 'x' << e.Height << ' ' << e.Framerate << ' ' << e.FixedFramerate << '\n';
  auto qtv = [&](const LVideoOutputSettings::tagQTV& q) {
    o << " qtv " << q.CodecType << ' ' << q.ByteStream << ' ' << q.Quality << ' ' << q.UseAverageBitrate << ' '
      << q.AverageBitrate << ' ' << q.UseKeyFrameInterval << ' ' << q.MaxKeyFrameInterval;
  };
  auto codec = [&](const char* name, const LVideoOutputSettings::tagCodecBitrates& b) {
    o << name << ' ' << b.VideoCodec << ' ' << b.CustomBitrate << ' ' << b.AverageBitrate << ' ' << b.MaximumBitrate
      << ' ' << b.AudioBitrate << ' ' << b.CRF;
    qtv(b.QTV);
  };
  codec("mp4", s.MP4);
  o << ' ' << s.MP4.PSPMuxer << s.MP4.iPodMuxer << '\n';
  codec("mov", s.MOV);
  o << '\n';
  codec("flv", s.FLV);
  o << '\n';
  codec("mkv", s.MKV);
  o << ' ' << s.MKV.AudioCodec << '\n';
  const auto& g = s.ThreeGP;
  o << "3gp " << g.VideoCodec << ' ' << g.CustomBitrate << ' ' << g.AverageBitrate << ' ' << g.MaximumBitrate << ' '
    << g.Width << 'x' << g.Height << ' ' << g.SoundCodec << ' ' << g.AudioBitrate << '\n';
  o << "ogg " << s.OGG.VideoCodec << ' ' << s.OGG.AudioCodec << ' ' << s.OGG.VideoQuality << ' ' << s.OGG.AudioQuality
    << '\n';
  o << "webm " << s.WEBM.VideoCodec << ' ' << s.WEBM.AudioCodec << ' ' << s.WEBM.VideoBitRate << ' '
    << s.WEBM.VideoQuality << ' ' << s.WEBM.AudioQuality << '\n';
  const auto& a = s.AVI.FFMPEG;
  o << "avi " << s.AVI.Type << ' ' << a.Type << ' ' << a.CustomBitrate << ' ' << a.AverageBitrate << ' '
    << a.MaximumBitrate << ' ' << a.AudioBitrate << ' ' << a.Samplerate << ' ' << int(a.Channels) << ' ' << a.CRF;
  qtv(a.QTV);
  const auto& w = s.WindowsMedia;
  o << "\nwmv " << w.Format << ' ' << w.AverageBitrate << ' ' << w.MaximumBitrate << ' ' << w.AudioBitrate << ' '
    << w.LiveSource << '\n';
  o << "mpg " << s.MPG.VideoCodec << ' ' << s.MPG.AverageBitrate << ' ' << s.MPG.MaximumBitrate << ' '
    << s.MPG.AudioBitrate << ' ' << s.MPG.Samplerate << '\n';
  const auto& v = s.VOB;
  o << "vob " << v.VideoCodec << ' ' << v.AverageBitrate << ' ' << v.MaximumBitrate << ' ' << v.AudioBitrate << ' '
    << int(v.Channels) << ' ' << v.PAL << v.TwoPass << v.Interlaced << ' ' << v.Quality << ' ' << v.WideScreen << ' '
    << int(v.VOBNumber) << " '" << v.VOBMask << "' " << v.Menu << '\n';
  o << "dpg " << s.DPG.AverageBitrate << ' ' << s.DPG.MaximumBitrate << '\n';
  o << "swf " << s.SWF.CustomBitrate << ' ' << s.SWF.AverageBitrate << ' ' << s.SWF.MaximumBitrate << ' '
    << s.SWF.AudioBitrate << '\n';
  o << "rm " << s.RM.CustomBitrate << ' ' << s.RM.AverageBitrate << ' ' << s.RM.MaximumBitrate << ' '
    << s.RM.AudioBitrate << '\n';
  o << "gif " << s.GIF.LoopTimes << "\ndv " << s.DV.PAL << s.DV.WideScreen << '\n';
  const auto& m = s.M2TS;
  o << "m2ts " << m.BDAV << ' ' << m.CRF << ' ' << m.WideScreen << ' ' << m.VideoCodec << ' ' << m.AudioCodec << " '"
    << m.Path << "' " << m.FrameRate;
  qtv(m.QTV);
  o << '\n';
  return o.str();
}

}  // namespace qmtest
