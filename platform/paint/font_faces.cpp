#include "platform/paint/font_faces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/paint/font_faces_qt.h"

namespace platform::paint {

namespace {

bool HaveApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

struct Face {
  QString family;  // as fontconfig names it
  QFont base;  // family, weight, italic and stretch of the face
  std::vector<FontNameRecord> names;
  uint32_t familyNumber = 0;
};

struct Faces {
  std::mutex mutex;
  bool loaded = false;
  std::vector<Face> list;         // face n is list[n - 1]
  std::vector<QString> families;  // family n is families[n - 1]
  std::set<QString> postScriptNames;
  std::set<QString> familyStyles;  // case-folded family, line feed, style
};

// Never destroyed: painting may go on while the process ends.
Faces& TheFaces() {
  static Faces* faces = new Faces;
  return *faces;
}

uint16_t Be16(const QByteArray& t, qsizetype at) {
  return uint16_t((uint8_t(t[at]) << 8) | uint8_t(t[at + 1]));
}

// The typographic family (16), which fontconfig names a face by first, is read to choose
// the face's family and then dropped.
constexpr int kTypographicFamily = 16;

bool IsKeptCode(int code) {
  return code == kFontNameFamily || code == kFontNameStyle || code == kFontNameFull ||
         code == kFontNamePostScript || code == kTypographicFamily;
}

std::vector<FontNameRecord> ParseNameTable(const QByteArray& table) {
  std::vector<FontNameRecord> out;
  if (table.size() < 6) return out;
  int count = Be16(table, 2);
  qsizetype storage = Be16(table, 4);
  for (int i = 0; i < count; ++i) {
    qsizetype at = 6 + qsizetype(i) * 12;
    if (at + 12 > table.size()) break;
    FontNameRecord r;
    r.platform = Be16(table, at);
    r.encoding = Be16(table, at + 2);
    r.language = Be16(table, at + 4);
    r.code = Be16(table, at + 6);
    qsizetype length = Be16(table, at + 8), begin = storage + Be16(table, at + 10);
    if (!IsKeptCode(r.code) || begin + length > table.size()) continue;
    r.bytes.assign(table.constData() + begin, size_t(length));
    out.push_back(std::move(r));
  }
  return out;
}

std::string Utf16Be(const QString& s) {
  std::string out;
  for (QChar c : s) {
    out += char(c.unicode() >> 8);
    out += char(c.unicode() & 0xFF);
  }
  return out;
}

QString Decode(const FontNameRecord& r) {
  if (r.platform == kFontPlatformMacintosh)
    return QString::fromLatin1(r.bytes.data(), qsizetype(r.bytes.size()));
  QString s;
  for (size_t i = 0; i + 1 < r.bytes.size(); i += 2)
    s += QChar(char16_t((uint8_t(r.bytes[i]) << 8) | uint8_t(r.bytes[i + 1])));
  return s;
}

// English Microsoft names first, as desktops show them.
QString PreferredName(const std::vector<FontNameRecord>& names, int code) {
  const FontNameRecord* best = nullptr;
  int bestRank = 9;
  for (const FontNameRecord& r : names) {
    if (r.code != code) continue;
    int rank = r.platform == kFontPlatformMicrosoft   ? (r.language == 0x409 ? 0 : 1)
               : r.platform == kFontPlatformMacintosh ? 2
                                                      : 3;
    if (rank < bestRank) best = &r, bestRank = rank;
  }
  return best ? Decode(*best) : QString();
}

// A face without a name table (or without some of its names) gets them from Qt's view of it.
void AddMissingNames(std::vector<FontNameRecord>& names, const QString& family,
                     const QString& style) {
  auto add = [&](int code, const QString& text) {
    if (!PreferredName(names, code).isEmpty()) return;
    names.push_back({kFontPlatformMicrosoft, 1, 0x409, code, Utf16Be(text)});
  };
  add(kFontNameFamily, family);
  add(kFontNameStyle, style);
  bool regular = style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) == 0;
  add(kFontNameFull, regular ? family : family + ' ' + style);
  QString postScript = QString(family).remove(' ') + '-' + QString(style).remove(' ');
  add(kFontNamePostScript, postScript);
}

uint32_t FamilyNumber(Faces& faces, const QString& family) {
  auto at = std::find(faces.families.begin(), faces.families.end(), family);
  if (at != faces.families.end()) return uint32_t(at - faces.families.begin() + 1);
  faces.families.push_back(family);
  return uint32_t(faces.families.size());
}

QString WithoutFoundry(const QString& qtFamily) {
  return QString::fromStdString(FontNameWithoutFoundry(qtFamily.toStdString()));
}

// Qt lists a face under each family name fontconfig knows it by (and under the generic
// families), and a family that fontconfig has from several foundries once per foundry
// ("Nimbus Sans [urw]" for the Type 1 copies beside the OpenType ones). A face goes in
// once: under the family its name table gives where Qt lists it so; else under its
// typographic family where Qt lists it so (fontconfig knows "Noto Sans Meetei Mayek", not
// the table's "Noto Sans MeeteiMayek"), that name then first among its family names; a face
// with a name table before a copy without; else under its table's family. A family's faces
// go upright and of normal weight first.
void AddFamilies(Faces& faces, const QStringList& qtFamilies) {
  enum Pass { kOwnFamily, kTypographic, kNoNameTable, kOtherFamily };
  struct Candidate {
    QString family;  // fontconfig's name, without Qt's foundry
    QString style;
    QFont font;
    std::vector<FontNameRecord> names;
    Pass pass;
    std::tuple<bool, int, qsizetype, QString> regularity;
  };
  std::vector<Candidate> candidates;
  for (const QString& qtFamily : qtFamilies) {
    const QString family = WithoutFoundry(qtFamily);
    for (const QString& style : QFontDatabase::styles(qtFamily)) {
      QFont font = QFontDatabase::font(qtFamily, style, 12);
      QRawFont raw = QRawFont::fromFont(font);
      if (!raw.isValid()) continue;
      std::vector<FontNameRecord> names = ParseNameTable(raw.fontTable("name"));
      QString tableFamily = PreferredName(names, kFontNameFamily);
      Pass pass = tableFamily.isEmpty()                                   ? kNoNameTable
                  : tableFamily == family                                 ? kOwnFamily
                  : PreferredName(names, kTypographicFamily) == family ? kTypographic
                                                                          : kOtherFamily;
      std::erase_if(names, [](const FontNameRecord& r) { return r.code == kTypographicFamily; });
      if (pass == kTypographic)
        names.insert(names.begin(), {kFontPlatformMicrosoft, 1, 0x409, kFontNameFamily, Utf16Be(family)});
      AddMissingNames(names, family, style);
      auto regularity = std::make_tuple(QFontDatabase::italic(qtFamily, style),
                                        std::abs(QFontDatabase::weight(qtFamily, style) - 400),
                                        style.size(), style);
      candidates.push_back({family, style, font, std::move(names), pass, regularity});
    }
  }
  // The families in Qt's order, each family's faces together.
  QHash<QString, qsizetype> order;
  for (const Candidate& c : candidates) order.insert(c.family, order.value(c.family, order.size()));
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    return std::make_tuple(a.pass, order.value(a.family), a.regularity) <
           std::make_tuple(b.pass, order.value(b.family), b.regularity);
  });
  for (Candidate& c : candidates) {
    QString key = PreferredName(c.names, kFontNamePostScript);
    QString familyStyle = c.family.toCaseFolded() + '\n' + c.style.toCaseFolded();
    if (faces.postScriptNames.count(key) != 0 || !faces.familyStyles.insert(familyStyle).second)
      continue;
    faces.postScriptNames.insert(key);
    Face face;
    face.family = c.family;
    face.base = c.font;
    face.names = std::move(c.names);
    face.familyNumber = FamilyNumber(faces, c.family);
    faces.list.push_back(std::move(face));
  }
}

// Callers hold the lock.
void Load(Faces& faces) {
  if (faces.loaded || !HaveApplication()) return;
  AddFamilies(faces, QFontDatabase::families());
  faces.loaded = true;
}

const Face* FaceAt(Faces& faces, uint32_t number) {
  return number >= 1 && number <= faces.list.size() ? &faces.list[number - 1] : nullptr;
}

QString ResolvedFamily(const QString& family) {
  QFont font;
  font.setFamily(family);
  return QFontInfo(font).family();
}

}  // namespace

std::string FontNameWithoutFoundry(const std::string& name) {
  size_t open = name.rfind('[');
  size_t close = open == std::string::npos ? open : name.find(']', open);
  if (close == std::string::npos || close == open + 1) return name;
  size_t from = open > 0 && name[open - 1] == ' ' ? open - 1 : open;
  std::string out = name.substr(0, from) + name.substr(close + 1);
  return out.empty() ? name : out;
}

std::vector<uint32_t> ListFontFaces() {
  Faces& faces = TheFaces();
  std::lock_guard lock(faces.mutex);
  Load(faces);
  std::vector<uint32_t> out(faces.list.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = uint32_t(i + 1);
  return out;
}

std::vector<FontNameRecord> GetFontFaceNames(uint32_t number, int code) {
  Faces& faces = TheFaces();
  std::lock_guard lock(faces.mutex);
  Load(faces);
  std::vector<FontNameRecord> out;
  if (const Face* face = FaceAt(faces, number)) {
    for (const FontNameRecord& r : face->names)
      if (r.code == code) out.push_back(r);
  }
  return out;
}

uint32_t GetFontFaceFamilyNumber(uint32_t number) {
  Faces& faces = TheFaces();
  std::lock_guard lock(faces.mutex);
  Load(faces);
  const Face* face = FaceAt(faces, number);
  return face ? face->familyNumber : 0;
}

uint32_t FindFontFaceByName(int code, int platform, const std::string& bytes) {
  Faces& faces = TheFaces();
  std::lock_guard lock(faces.mutex);
  Load(faces);
  for (size_t i = 0; i < faces.list.size(); ++i) {
    for (const FontNameRecord& r : faces.list[i].names) {
      if (r.code == code && (platform == kFontPlatformAny || r.platform == platform) &&
          r.bytes == bytes)
        return uint32_t(i + 1);
    }
  }
  return 0;
}

uint32_t FindFontFaceBySubstitute(const std::string& family) {
  if (!HaveApplication() || family.empty()) return 0;
  QString resolved = WithoutFoundry(ResolvedFamily(QString::fromStdString(family)));
  static const QString fallback =
      WithoutFoundry(ResolvedFamily(QStringLiteral("Qumara No Such Face 7f3e")));
  if (resolved.isEmpty() || resolved.compare(fallback, Qt::CaseInsensitive) == 0) return 0;
  Faces& faces = TheFaces();
  std::lock_guard lock(faces.mutex);
  Load(faces);
  for (size_t i = 0; i < faces.list.size(); ++i) {
    if (faces.list[i].family.compare(resolved, Qt::CaseInsensitive) == 0) return uint32_t(i + 1);
  }
  return 0;
}

bool AddFontFile(const std::string& path) {
  if (!HaveApplication()) return false;
  int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
  if (id < 0) return false;
  QStringList families = QFontDatabase::applicationFontFamilies(id);
  Faces& faces = TheFaces();
  std::lock_guard lock(faces.mutex);
  if (faces.loaded) {
    // Every foundry of the families: a file's faces may make a family's second one.
    QStringList qtFamilies;
    for (const QString& qtFamily : QFontDatabase::families())
      if (families.contains(WithoutFoundry(qtFamily))) qtFamilies.push_back(qtFamily);
    AddFamilies(faces, qtFamilies);
  }
  return !families.isEmpty();
}

bool GetDesktopFont(std::string& family, double& pixelSize) {
  if (!HaveApplication()) return false;
  QFont font = QGuiApplication::font();
  family = QFontInfo(font).family().toStdString();
  pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * FontDotsPerInch() / 72;
  return !family.empty();
}

double FontDotsPerInch() {
  static const double dpi = [] {
    if (!HaveApplication()) return 96.0;
    QFont font;
    font.setPixelSize(720);
    double points = QFontInfo(font).pointSizeF();
    return points > 0 ? 720 * 72 / points : 96.0;
  }();
  return dpi;
}

QFont QtFontOf(const FontStyle& style) {
  QFont font;
  bool found = false;
  if (style.face != 0) {
    Faces& faces = TheFaces();
    std::lock_guard lock(faces.mutex);
    Load(faces);
    if (const Face* face = FaceAt(faces, style.face)) {
      font = face->base;
      found = true;
    }
  }
  if (!found) {
    font = QGuiApplication::font();
    font.setFamily(QFontInfo(font).family());
    font.setWeight(QFont::Normal);
    font.setItalic(false);
  }
  // Sizes are pixels; Qt takes fractions only as points.
  double pixels = std::isfinite(style.size) ? std::clamp(style.size, 1.0 / 64, 10000.0) : 12.0;
  font.setPointSizeF(pixels * 72 / FontDotsPerInch());
  if (style.bold) font.setWeight(std::max(font.weight(), QFont::Bold));
  if (style.italic) font.setItalic(true);
  font.setUnderline(style.underline);
  font.setStrikeOut(style.strikethrough);
  if (!style.antialias) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace platform::paint
