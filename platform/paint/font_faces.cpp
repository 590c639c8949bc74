#include "platform/paint/font_faces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/paint/font_faces_qt.h"

namespace platform::paint {

namespace {

bool HaveApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

struct Face {
  QString qtFamily;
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
};

// Never destroyed: painting may go on while the process ends.
Faces& TheFaces() {
  static Faces* faces = new Faces;
  return *faces;
}

uint16_t Be16(const QByteArray& t, qsizetype at) {
  return uint16_t((uint8_t(t[at]) << 8) | uint8_t(t[at + 1]));
}

bool IsKeptCode(int code) {
  return code == kFontNameFamily || code == kFontNameStyle || code == kFontNameFull ||
         code == kFontNamePostScript;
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

// Upright faces of normal weight first, so that a family's first face is its regular one.
QStringList StylesInOrder(const QString& family) {
  QStringList styles = QFontDatabase::styles(family);
  auto rank = [&](const QString& style) {
    return std::make_tuple(QFontDatabase::italic(family, style),
                           std::abs(QFontDatabase::weight(family, style) - 400), style.size(),
                           style);
  };
  std::stable_sort(styles.begin(), styles.end(),
                   [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
  return styles;
}

uint32_t FamilyNumber(Faces& faces, const QString& family) {
  auto at = std::find(faces.families.begin(), faces.families.end(), family);
  if (at != faces.families.end()) return uint32_t(at - faces.families.begin() + 1);
  faces.families.push_back(family);
  return uint32_t(faces.families.size());
}

// Qt lists a face under each family name fontconfig knows it by (and under the generic
// families); a face goes in once, under the family its name table gives when one does.
void AddFamilies(Faces& faces, const QStringList& families) {
  struct Candidate {
    QString family;
    QString style;
    QFont font;
    std::vector<FontNameRecord> names;
    bool ownFamily;
  };
  std::vector<Candidate> candidates;
  for (const QString& family : families) {
    for (const QString& style : StylesInOrder(family)) {
      QFont font = QFontDatabase::font(family, style, 12);
      QRawFont raw = QRawFont::fromFont(font);
      if (!raw.isValid()) continue;
      std::vector<FontNameRecord> names = ParseNameTable(raw.fontTable("name"));
      AddMissingNames(names, family, style);
      bool own = PreferredName(names, kFontNameFamily) == family;
      candidates.push_back({family, style, font, std::move(names), own});
    }
  }
  for (bool ownPass : {true, false}) {
    for (Candidate& c : candidates) {
      if (c.ownFamily != ownPass) continue;
      QString key = PreferredName(c.names, kFontNamePostScript);
      if (!faces.postScriptNames.insert(key).second) continue;
      Face face;
      face.qtFamily = c.family;
      face.base = c.font;
      face.names = std::move(c.names);
      face.familyNumber = FamilyNumber(faces, c.family);
      faces.list.push_back(std::move(face));
    }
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
  QString resolved = ResolvedFamily(QString::fromStdString(family));
  static const QString fallback = ResolvedFamily(QStringLiteral("Qumara No Such Face 7f3e"));
  if (resolved.isEmpty() || resolved.compare(fallback, Qt::CaseInsensitive) == 0) return 0;
  Faces& faces = TheFaces();
  std::lock_guard lock(faces.mutex);
  Load(faces);
  for (size_t i = 0; i < faces.list.size(); ++i) {
    if (faces.list[i].qtFamily.compare(resolved, Qt::CaseInsensitive) == 0) return uint32_t(i + 1);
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
  if (faces.loaded) AddFamilies(faces, families);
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
