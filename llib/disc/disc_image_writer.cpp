/*
 * Lays out a tree of files as one disc image that can be read as ISO 9660, as Joliet and as UDF,
 * all three pointing at the same file data. The constructor runs Plan, which builds the Nodes and
 * gives every structure its sector; Write then sends the sectors in ascending order: WriteHead's
 * structures, the file data in dataOrder, the closing anchor. Structures hold the sectors of
 * others, so planning must be complete before writing, and the sizes planned must equal what the
 * Put functions and Directory later produce. LDiscImageFileSink receives the sectors into a file.
 */
#include "llib/disc/disc_image_writer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "llib/disc/iso9660_name.h"
#include "llib/gen/utf16_text.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/open_file.h"

namespace {

constexpr uint32_t kSector = kLDiscSectorSize;
// Extent lengths are whole sectors: ISO 9660 counts bytes in 32 bits, a UDF short
// allocation descriptor in 30.
constexpr uint64_t kIsoExtentMax = 0xFFFFF800u;
// This is 2^30 - 2048, or 524287 sectors. Staying below 2^30 keeps the upper two bits of the
// length field zero; they hold the extent's type.
constexpr uint64_t kUdfExtentMax = 0x3FFFF800u;
constexpr uint32_t kPartitionStart = 257;  // after the anchor at 256
// The volume descriptor sequence is written twice, at sectors 32 to 37 and 48 to 53, and PutAnchor
// points at both. These places and the integrity sequence at 64 lie before the partition.
constexpr uint32_t kMainVds = 32, kReserveVds = 48, kIntegrity = 64, kVdsLength = 6;
// For ISO files the 30 covers base, dot and extension, without the ";1". A Joliet name of 103
// units takes 206 bytes, which makes a record of 240, still within the single byte that holds a
// record's length.
constexpr size_t kIsoNameMax = 30, kIsoFolderNameMax = 31, kJolietNameMax = 103;
// A chunk is 512 whole sectors, so only the last chunk of a file can need padding.
constexpr size_t kCopyChunk = 1 << 20;
// UDF 2.50 keeps the file set, entries and identifiers in a metadata partition: a file of
// the physical partition, allocated in units of this many blocks.
constexpr uint32_t kMetadataUnit = 32;

// Rounds up: 0 bytes need 0 sectors, 1 and 2048 need 1, 2049 needs 2.
uint32_t SectorsFor(uint64_t bytes) { return static_cast<uint32_t>((bytes + kSector - 1) / kSector); }

// One file or folder with its names and places in all three file systems. children owns the nodes,
// while isoOrder and jolietOrder point at the same nodes sorted by their ISO and Joliet names. The
// name fields are filled by the parent's Build, the places by Plan.
struct Node {
  // Not owned: it points into the caller's tree, which has to stay alive and unchanged until Write
  // is done.
  const LAbstractBurnFile* file = nullptr;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;  // in name order: the data order
  std::vector<Node*> isoOrder, jolietOrder;
  std::string iso;          // its d-characters, ";1" after a file's
  std::u16string joliet, udf;
  uint64_t size = 0;
  uint32_t data = 0;  // first sector of the file's data
  uint32_t isoDir = 0, isoDirSize = 0, jolietDir = 0, jolietDirSize = 0;
  // Positions in the path tables, counted from 1; a child's table entry names its parent by this
  // number.
  uint32_t isoNumber = 0, jolietNumber = 0;
  uint32_t fe = 0, udfDir = 0, udfDirSize = 0;  // partition blocks; bytes
  uint64_t uniqueId = 0;
  long time = 0;
  bool folder() const { return file->IsFolder(); }
};

// ---- byte helpers

void Le16(uint8_t* p, uint32_t v) { p[0] = v & 0xFF; p[1] = (v >> 8) & 0xFF; }
void Le32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF; }
void Le64(uint8_t* p, uint64_t v) { for (int i = 0; i < 8; ++i) p[i] = (v >> (8 * i)) & 0xFF; }
void Be16(uint8_t* p, uint32_t v) { p[0] = (v >> 8) & 0xFF; p[1] = v & 0xFF; }
void Be32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (24 - 8 * i)) & 0xFF; }
// ISO 9660 stores many numbers in both byte orders, little-endian first: 2048 becomes 00 08 08 00.
void Both16(uint8_t* p, uint32_t v) { Le16(p, v); Be16(p + 2, v); }
void Both32(uint8_t* p, uint32_t v) { Le32(p, v); Be32(p + 4, v); }

// With the high byte first, comparing bytes gives the same order as comparing units, so names
// sorted as u16strings are also in order on the disc.
std::string Ucs2Be(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

// Cut to at most max units, never inside a surrogate pair.
std::u16string CutUnits(const std::u16string& s, size_t max) {
  if (s.size() <= max) return s;
  size_t n = max;
  // With max 103 and the first half of a pair at index 102, the cut falls at 102 units.
  if (n > 0 && LIsHighSurrogate(s[n - 1])) --n;
  return s.substr(0, n);
}

// Unique names within one folder: a repeated name gets "_1", "_2"... before a file's
// extension, its base cut to keep the whole within max.
void MakeUnique(std::vector<std::u16string>& names, const std::vector<bool>& folders, size_t max) {
  std::set<std::u16string> used;
  for (size_t i = 0; i < names.size(); ++i) {
    std::u16string name = names[i];
    if (used.count(name) != 0) {
      // A folder's name has no extension, so a dot in it is ordinary text and the suffix goes at
      // the very end.
      size_t dot = folders[i] ? std::u16string::npos : name.rfind(u'.');
      std::u16string base = dot == std::u16string::npos ? name : name.substr(0, dot);
      std::u16string ext = dot == std::u16string::npos ? u"" : name.substr(dot);
      for (int k = 1;; ++k) {
        std::string suffix8 = "_" + std::to_string(k);
        std::u16string suffix(suffix8.begin(), suffix8.end());
        // With max 30, extension ".TXT" and suffix "_1" there is room for 24 characters of the
        // base. The test before the subtraction keeps the unsigned result from wrapping when
        // extension and suffix alone reach max.
        size_t room = max > ext.size() + suffix.size() ? max - ext.size() - suffix.size() : 0;
        std::u16string candidate = CutUnits(base, room) + suffix + ext;
        if (used.count(candidate) == 0) {
          name = candidate;
          break;
        }
      }
    }
    used.insert(name);
    names[i] = name;
  }
}

std::u16string IsoBaseName(const LAbstractBurnFile& file) {
  const std::string& name = file.GetName();
  std::string base = name, ext;
  size_t dot = name.rfind('.');
  if (!file.IsFolder() && dot != std::string::npos) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  char extOut[9];
  // The extension is converted first because the base gets what it leaves: with 3 characters, 30 -
  // 1 - 3 = 26.
  size_t extLength = LCopyToISO9660(extOut, ext.c_str(), sizeof extOut, false, true);
  size_t max = file.IsFolder() ? kIsoFolderNameMax : kIsoNameMax - 1 - extLength;
  std::vector<char> baseOut(max + 1);
  size_t baseLength = LCopyToISO9660(baseOut.data(), base.c_str(), baseOut.size(), false, true);
  // A base that converts to nothing still needs a name. A file gets its dot even when it has no
  // extension.
  std::string out = baseLength == 0 ? "_" : std::string(baseOut.data(), baseLength);
  if (!file.IsFolder()) out += "." + std::string(extOut, extLength);
  return std::u16string(out.begin(), out.end());
}

// ---- ISO 9660 records

void IsoTime7(uint8_t* p, long t) {
  time_t tt = t;
  struct tm tm;
  gmtime_r(&tt, &tm);
  // The year is counted from 1900, as tm_year is: 2024 is stored as 124.
  p[0] = tm.tm_year;
  p[1] = tm.tm_mon + 1;
  p[2] = tm.tm_mday;
  p[3] = tm.tm_hour;
  p[4] = tm.tm_min;
  p[5] = tm.tm_sec;
  // The offset from GMT, zero because gmtime_r gave the time in UTC.
  p[6] = 0;
}

void IsoTime17(uint8_t* p, long t) {
  time_t tt = t;
  struct tm tm;
  gmtime_r(&tt, &tm);
  char text[32];
  // Sixteen digits, the last two being hundredths of a second. They are copied without the null,
  // and the 17th byte is a binary offset from GMT, not a digit.
  snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d00", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
           tm.tm_hour, tm.tm_min, tm.tm_sec);
  memcpy(p, text, 16);
  p[16] = 0;
}

// 33 fixed bytes, the name and a pad byte when needed to make the length even: 34 for a name of 1
// byte, 40 for 7, 42 for 8.
size_t RecordLength(size_t nameLength) { return 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0); }

// Builds one directory record. Its length goes into the single byte r[0], so name must be short
// enough to keep the record within 255 bytes. In flags, 2 marks a folder and 0x80 says that
// another extent of the same file follows.
std::vector<uint8_t> Record(const std::string& name, uint32_t extent, uint32_t length, long time, uint8_t flags) {
  std::vector<uint8_t> r(RecordLength(name.size()), 0);
  r[0] = static_cast<uint8_t>(r.size());
  Both32(&r[2], extent);
  Both32(&r[10], length);
  IsoTime7(&r[18], time);
  r[25] = flags;
  Both16(&r[28], 1);
  r[32] = static_cast<uint8_t>(name.size());
  memcpy(&r[33], name.data(), name.size());
  return r;
}

// The records of a child: one per extent.
std::vector<std::vector<uint8_t>> ChildRecords(const Node& n, const std::string& name, bool joliet) {
  std::vector<std::vector<uint8_t>> out;
  if (n.folder()) {
    out.push_back(Record(name, joliet ? n.jolietDir : n.isoDir, joliet ? n.jolietDirSize : n.isoDirSize,
                         n.time, 2));
    return out;
  }
  uint64_t left = n.size;
  uint32_t sector = n.data;
  // The body runs at least once, so an empty file still gets a record, of length 0. A file of
  // 5368709120 bytes gets two: 4294965248 bytes with flag 0x80, then 1073743872 bytes with flag 0,
  // which starts 2097151 sectors further on.
  do {
    uint64_t part = std::min(left, kIsoExtentMax);
    left -= part;
    out.push_back(Record(name, sector, static_cast<uint32_t>(part), n.time, left > 0 ? 0x80 : 0));
    sector += SectorsFor(part);
  } while (left > 0);
  return out;
}

std::string IsoName(const Node& n, bool joliet) { return joliet ? Ucs2Be(n.joliet) : n.iso; }

// The directory's records packed so that none crosses a sector.
std::vector<uint8_t> Directory(const Node& dir, bool joliet) {
  std::vector<std::vector<uint8_t>> records;
  // The root is its own parent.
  const Node& parent = dir.parent ? *dir.parent : dir;
  // The names of one byte, 0 and 1, stand for the folder itself and its parent, and these two
  // records come before the children.
  records.push_back(Record(std::string(1, '\0'), joliet ? dir.jolietDir : dir.isoDir,
                           joliet ? dir.jolietDirSize : dir.isoDirSize, dir.time, 2));
  records.push_back(Record(std::string(1, '\1'), joliet ? parent.jolietDir : parent.isoDir,
                           joliet ? parent.jolietDirSize : parent.isoDirSize, parent.time, 2));
  for (const Node* child : joliet ? dir.jolietOrder : dir.isoOrder) {
    for (auto& r : ChildRecords(*child, IsoName(*child, joliet), joliet)) records.push_back(std::move(r));
  }
  std::vector<uint8_t> out;
  for (const auto& r : records) {
    size_t used = out.size() % kSector;
    // A record that would cross into the next sector is moved there whole, and the rest of the
    // current one stays zero. DirectorySize follows the same rule.
    if (used + r.size() > kSector) out.resize(out.size() + kSector - used, 0);
    out.insert(out.end(), r.begin(), r.end());
  }
  out.resize(std::max<size_t>(1, SectorsFor(out.size())) * kSector, 0);
  return out;
}

// Works out the size of Directory's result without building it, since the sectors that the records
// hold are not known yet. Any change to the packing or the number of records has to be made in
// both, or the folders after this one are written at sectors other than those planned.
uint32_t DirectorySize(const Node& dir, bool joliet) {
  // The records of the folder itself and its parent, 34 bytes each.
  size_t offset = 2 * 34;
  for (const Node* child : joliet ? dir.jolietOrder : dir.isoOrder) {
    size_t length = RecordLength(IsoName(*child, joliet).size());
    // At least one, like the loop in ChildRecords, which also makes a record for an empty file.
    uint64_t extents = child->folder() ? 1 : std::max<uint64_t>(1, (child->size + kIsoExtentMax - 1) / kIsoExtentMax);
    for (uint64_t i = 0; i < extents; ++i) {
      size_t used = offset % kSector;
      if (used + length > kSector) offset += kSector - used;
      offset += length;
    }
  }
  return SectorsFor(offset) * kSector;
}

// ---- UDF

uint16_t Crc16(const uint8_t* p, size_t n) {
  // CRC with polynomial 0x1021, starting at 0, the highest bit of each byte first.
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= static_cast<uint16_t>(p[i]) << 8;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : crc << 1;
  }
  return crc;
}

// Fills the 16-byte tag at p for a descriptor of length bytes in total.
void Tag(uint8_t* p, uint16_t ident, uint16_t version, uint32_t location, size_t length) {
  Le16(p, ident);
  Le16(p + 2, version);
  Le16(p + 6, 1);
  // The CRC covers what follows the 16 tag bytes, so a descriptor must be complete before Tag is
  // called; a field set afterwards would no longer match.
  Le16(p + 8, Crc16(p + 16, length - 16));
  Le16(p + 10, static_cast<uint32_t>(length - 16));
  Le32(p + 12, location);
  uint8_t sum = 0;
  for (int i = 0; i < 16; ++i) {
    // Byte 4 holds the sum itself, so it is left out.
    if (i != 4) sum += p[i];
  }
  p[4] = sum;
}

bool Needs16(const std::u16string& s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) { return c > 0xFF; });
}

// OSTA compressed Unicode without the length byte.
std::string Compressed(const std::u16string& s, size_t maxBytes) {
  bool wide = Needs16(s);
  // One byte goes to the leading 8 or 16 that tells the width of the characters. Of 255 bytes, 254
  // are left, enough for 254 narrow or 127 wide units. One character above 0xFF makes the whole
  // name wide.
  std::u16string cut = CutUnits(s, (maxBytes - 1) / (wide ? 2 : 1));
  std::string out(1, static_cast<char>(wide ? 16 : 8));
  for (char16_t c : cut) {
    if (wide) out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

// A fixed field whose last byte holds the length used, the width byte included. A field of 32 has
// room for 30 narrow characters. For empty text nothing is written, so the field keeps the zeros
// the caller put there.
void DString(uint8_t* p, size_t size, const std::u16string& s) {
  if (s.empty()) return;
  std::string c = Compressed(s, size - 1);
  memcpy(p, c.data(), c.size());
  p[size - 1] = static_cast<uint8_t>(c.size());
}

// The byte before the text is the character set type and stays 0, so p must point into zeroed
// memory.
void CharSpec(uint8_t* p) { memcpy(p + 1, "OSTA Compressed Unicode", 23); }

// The text starts at byte 1, after the flags, and may take 23 bytes before it runs into the suffix
// at byte 24, where the UDF revision goes if one is given.
void RegId(uint8_t* p, const char* id, uint16_t udfRevision = 0, bool domain = false) {
  memcpy(p + 1, id, strlen(id));
  if (domain || udfRevision != 0) Le16(p + 24, udfRevision);
}

void ImplId(uint8_t* p) {
  RegId(p, "*Qumara Video Editor");
  p[24] = 4;  // OS class: UNIX
}

void UdfTime(uint8_t* p, long t) {
  time_t tt = t;
  struct tm tm;
  gmtime_r(&tt, &tm);
  Le16(p, 0x1000);  // local time, offset 0
  Le16(p + 2, tm.tm_year + 1900);
  p[4] = tm.tm_mon + 1;
  p[5] = tm.tm_mday;
  p[6] = tm.tm_hour;
  p[7] = tm.tm_min;
  p[8] = tm.tm_sec;
}

// Only the low 32 bits of uniqueId fit into the descriptor.
void LongAd(uint8_t* p, uint32_t length, uint32_t block, uint16_t partition, uint64_t uniqueId = 0) {
  Le32(p, length);
  Le32(p + 4, block);
  Le16(p + 8, partition);
  Le32(p + 12, static_cast<uint32_t>(uniqueId));
}

// 38 fixed bytes and the compressed name, rounded up to a multiple of 4: "ab" takes 3 bytes
// compressed, so 41 becomes 44. Plan adds these up, and PutIdentifiers must arrive at the same
// lengths.
size_t FidLength(const Node& n) { return (38 + Compressed(n.udf, 255).size() + 3) / 4 * 4; }

}  // namespace

namespace {

// The place of a file of VIDEO_TS: the manager's set, then each title set's (VTS_nn), each
// set's IFO, its VOB files, its BUP; other files after them in name order.
std::string VideoTsKey(const Node& n) {
  // The keys sort as plain text: VIDEO_TS.IFO gives "0|0VIDEO_TS.IFO", VTS_01_1.VOB gives
  // "1VTS_01|1VTS_01_1.VOB", and another file gets a leading "~", which sorts after both.
  const std::string& name = n.file->GetName();
  const bool manager = name.rfind("VIDEO_TS.", 0) == 0;
  const bool titleSet = name.size() == 12 && name.rfind("VTS_", 0) == 0 && name[8] == '.';
  if (!manager && !titleSet) return "~" + name;
  const std::string set = manager ? "0" : "1" + name.substr(0, 6);
  const std::string extension = name.substr(name.size() - 3);
  const char rank = extension == "IFO" ? '0' : extension == "VOB" ? '1' : extension == "BUP" ? '2' : '3';
  return set + "|" + rank + name;
}

}  // namespace

// The plan of the whole image and the functions that write it out. Sector fields count from the
// start of the image, while fe and udfDir in the nodes are blocks counted from udfBase. All places
// are zero until Plan has run, and the Put functions expect zeroed memory.
struct LDiscImageWriter::Layout {
  const LAbstractFileSystem& tree;
  LDiscImageOptions options;
  std::unique_ptr<Node> root;
  std::vector<Node*> isoDirs, jolietDirs, all, dataOrder;
  uint32_t isoPathSize = 0, jolietPathSize = 0;
  uint32_t isoPathL = 0, isoPathM = 0, jolietPathL = 0, jolietPathM = 0;
  uint32_t firstData = 0, partitionEnd = 0, total = 0;
  uint32_t files = 0, folders = 0;
  long now = 0;

  Layout(const LAbstractFileSystem& t, const LDiscImageOptions& o) : tree(t), options(o) {}
  // The tag version of every UDF descriptor. It also selects NSR02 or NSR03, which must agree
  // between the recognition sequence and the partition descriptor.
  uint16_t udfVersion() const { return options.udfRevision >= 0x0200 ? 3 : 2; }
  // Block of the physical partition: sector 257 is block 0. File data is addressed this way even
  // when the entries are in the metadata partition.
  uint32_t Block(uint32_t sector) const { return sector - kPartitionStart; }
  bool metadata() const { return options.udfRevision >= 0x0250; }
  // An index into the partition maps: 0 is the physical partition, 1 the metadata partition on top
  // of it.
  uint16_t udfPartition() const { return metadata() ? 1 : 0; }
  // The first sector of the partition that holds the file set and the entries.
  uint32_t udfBase() const { return metadata() ? metadataStart : kPartitionStart; }
  uint32_t metadataStart = 0, metadataLength = 0;  // sector, blocks

  // Makes the node of file and, by recursion, those below it. now must be set first, as it
  // replaces a time of 0. Names are settled folder by folder, since they need to be unique only
  // among siblings.
  std::unique_ptr<Node> Build(const LAbstractBurnFile& file, Node* parent) {
    auto node = std::make_unique<Node>();
    node->file = &file;
    node->parent = parent;
    node->size = file.GetSize();
    node->time = file.GetTime() != 0 ? file.GetTime() : now;
    std::vector<const LAbstractBurnFile*> sorted;
    for (const auto& c : file.GetSubFiles()) sorted.push_back(c.get());
    // Stable, so that entries of equal name keep the tree's order and the suffixes from MakeUnique
    // come out the same each time.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](auto* a, auto* b) { return a->GetName() < b->GetName(); });
    for (const auto* c : sorted) node->children.push_back(Build(*c, node.get()));
    std::vector<std::u16string> iso, joliet, udf;
    std::vector<bool> folderFlags;
    for (const auto& c : node->children) {
      iso.push_back(IsoBaseName(*c->file));
      std::u16string name = LUTF16FromUTF8(c->file->GetName().c_str(), c->file->GetName().size());
      if (name.empty()) name = u"_";
      joliet.push_back(CutUnits(name, kJolietNameMax));
      // Either limit fills 255 bytes with the width byte: 1 + 2 * 127 or 1 + 254.
      udf.push_back(CutUnits(name, Needs16(name) ? 127 : 254));
      folderFlags.push_back(c->folder());
    }
    // Each set is made unique by itself, because names that differ in one can become equal in
    // another once they are cut or converted.
    MakeUnique(iso, folderFlags, kIsoNameMax);
    MakeUnique(joliet, folderFlags, kJolietNameMax);
    // The limit of 127 applies only to a name that gets a suffix; a first use keeps up to 254
    // narrow characters.
    MakeUnique(udf, folderFlags, 127);
    for (size_t i = 0; i < node->children.size(); ++i) {
      Node& c = *node->children[i];
      c.iso.assign(iso[i].begin(), iso[i].end());
      // Added after MakeUnique, so it is not counted in the 30 characters and no suffix lands
      // behind it.
      if (!c.folder()) c.iso += ";1";
      c.joliet = joliet[i];
      c.udf = udf[i];
      node->isoOrder.push_back(&c);
      node->jolietOrder.push_back(&c);
    }
    // Sorted only now, because conversion and suffixes can change the order that the original
    // names had.
    std::sort(node->isoOrder.begin(), node->isoOrder.end(), [](Node* a, Node* b) { return a->iso < b->iso; });
    std::sort(node->jolietOrder.begin(), node->jolietOrder.end(),
              [](Node* a, Node* b) { return a->joliet < b->joliet; });
    return node;
  }

  // Lists the folders level by level, parents before children, which is the order a path table
  // needs. out must start empty; it grows while it is walked, so the loop uses an index rather
  // than iterators.
  static void Breadth(Node* root, std::vector<Node*>& out, bool joliet) {
    out.push_back(root);
    for (size_t i = 0; i < out.size(); ++i) {
      for (Node* c : joliet ? out[i]->jolietOrder : out[i]->isoOrder) {
        if (c->folder()) out.push_back(c);
      }
    }
  }

  static uint32_t PathTableSize(const std::vector<Node*>& dirs, bool joliet) {
    uint32_t size = 0;
    for (Node* d : dirs) {
      size_t n = d->parent == nullptr ? 1 : IsoName(*d, joliet).size();
      // Eight fixed bytes, the name and a pad byte after an odd length: the root, with a name of 1
      // byte, takes 10.
      size += 8 + n + (n % 2);
    }
    return size;
  }

  // Collects the files below n depth first. skip is compared only with direct children of n, as
  // the recursion passes null.
  void Data(Node* n, std::vector<Node*>& out, Node* skip) {
    for (const auto& c : n->children) {
      if (c.get() == skip) continue;
      if (c->folder()) {
        Data(c.get(), out, nullptr);
      } else {
        out.push_back(c.get());
      }
    }
  }

  // Gives every structure its sector in the order WriteHead sends them. Sizes that depend only on
  // names and file lengths are worked out first, and a moving cursor then hands out the places. No
  // file is opened here.
  void Plan() {
    now = options.time != 0 ? options.time : time(nullptr);
    root = Build(tree.GetRoot(), nullptr);
    Breadth(root.get(), isoDirs, false);
    Breadth(root.get(), jolietDirs, true);
    for (size_t i = 0; i < isoDirs.size(); ++i) isoDirs[i]->isoNumber = static_cast<uint32_t>(i + 1);
    for (size_t i = 0; i < jolietDirs.size(); ++i) jolietDirs[i]->jolietNumber = static_cast<uint32_t>(i + 1);
    isoPathSize = PathTableSize(isoDirs, false);
    jolietPathSize = PathTableSize(jolietDirs, true);

    // blocks 0 and 1: the file set descriptor and its terminator, or the metadata file
    // and its mirror
    uint32_t cursor = kPartitionStart + 2;
    // Each path table is stored twice, L in little-endian and M in big-endian, both of the same
    // size.
    isoPathL = cursor;
    cursor += SectorsFor(isoPathSize);
    isoPathM = cursor;
    cursor += SectorsFor(isoPathSize);
    jolietPathL = cursor;
    cursor += SectorsFor(jolietPathSize);
    jolietPathM = cursor;
    cursor += SectorsFor(jolietPathSize);
    for (Node* d : isoDirs) {
      d->isoDirSize = DirectorySize(*d, false);
      d->isoDir = cursor;
      cursor += d->isoDirSize / kSector;
    }
    for (Node* d : jolietDirs) {
      d->jolietDirSize = DirectorySize(*d, true);
      d->jolietDir = cursor;
      cursor += d->jolietDirSize / kSector;
    }
    // UDF file entries, each folder's identifiers after its entry
    if (metadata()) {
      // Rounds the offset within the partition, not the sector number, up to a multiple of 32:
      // offset 70 becomes 96.
      cursor = kPartitionStart + (cursor - kPartitionStart + kMetadataUnit - 1) / kMetadataUnit * kMetadataUnit;
      metadataStart = cursor;
      cursor += 2;  // the file set descriptor and its terminator
    }
    auto udfBlock = [&](uint32_t sector) { return sector - udfBase(); };
    // A stack of its own walks the tree depth first. Children are pushed in reverse, so they come
    // off in name order, and all ends up in ascending order of fe, as WriteHead needs.
    std::vector<Node*> stack{root.get()};
    // The root has id 0, and the others count up from 16 because UDF reserves the values between.
    uint64_t uniqueId = 16;
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      all.push_back(n);
      n->uniqueId = n->parent == nullptr ? 0 : uniqueId++;
      n->fe = udfBlock(cursor++);
      if (n->folder()) {
        ++folders;
        // The parent's identifier has an empty name: 38 bytes, rounded up to 40.
        n->udfDirSize = 40;
        for (const auto& c : n->children) n->udfDirSize += static_cast<uint32_t>(FidLength(*c));
        // The identifiers start in the sector after the entry, which lets WriteHead write the two
        // as one buffer.
        n->udfDir = udfBlock(cursor);
        cursor += SectorsFor(n->udfDirSize);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
      } else {
        ++files;
      }
    }
    if (metadata()) {
      // The metadata partition is rounded up to whole units of 32 blocks; the file data starts
      // after the unused rest.
      metadataLength = (cursor - metadataStart + kMetadataUnit - 1) / kMetadataUnit * kMetadataUnit;
      cursor = metadataStart + metadataLength;
    }
    firstData = cursor;
    Node* first = nullptr;
    if (options.firstFolder != nullptr) {
      for (const auto& c : root->children) {
        // Compared with the name in the tree, not with a cut or converted one, and only for
        // folders directly below the root.
        if (c->folder() && c->file->GetName() == options.firstFolder) first = c.get();
      }
    }
    if (first != nullptr) Data(first, dataOrder, nullptr);
    if (first != nullptr && first->file->GetName() == "VIDEO_TS")
      std::stable_sort(dataOrder.begin(), dataOrder.end(),
                       [](Node* a, Node* b) { return VideoTsKey(*a) < VideoTsKey(*b); });
    // first has its files in dataOrder already, so it is skipped here; when it is null, this call
    // collects every file.
    Data(root.get(), dataOrder, first);
    uint64_t position = cursor;
    for (Node* n : dataOrder) {
      // An empty file takes no sectors and gets the same number as the file after it.
      n->data = static_cast<uint32_t>(position);
      // each extent of a multi-extent file starts on a sector; kIsoExtentMax is whole sectors
      position += SectorsFor(n->size);
    }
    // The cap leaves room for the closing anchor, so total cannot wrap round to a small number.
    partitionEnd = static_cast<uint32_t>(std::min<uint64_t>(position, 0xFFFFFFF0u));
    total = partitionEnd + 1;  // the closing anchor
  }

  // ---- the sectors before the file data

  void PutIsoDescriptor(uint8_t* p, bool joliet) {
    p[0] = joliet ? 2 : 1;
    memcpy(p + 1, "CD001", 5);
    p[6] = 1;
    if (joliet) {
      std::u16string id = CutUnits(LUTF16FromUTF8(tree.GetVolumeLabel().c_str(), tree.GetVolumeLabel().size()), 16);
      while (id.size() < 16) id.push_back(u' ');
      std::string be = Ucs2Be(id);
      memcpy(p + 40, be.data(), 32);
      std::string sys = Ucs2Be(std::u16string(16, u' '));
      memcpy(p + 8, sys.data(), 32);
      // This escape sequence marks the descriptor as Joliet, with names in 16-bit units.
      memcpy(p + 88, "%/E", 3);
    } else {
      memset(p + 8, ' ', 32);
      LCopyToISO9660(reinterpret_cast<char*>(p + 40), tree.GetVolumeLabel().c_str(), 32, true, false);
    }
    Both32(p + 80, total);
    Both16(p + 120, 1);
    Both16(p + 124, 1);
    Both16(p + 128, kSector);
    Both32(p + 132, joliet ? jolietPathSize : isoPathSize);
    // Unlike most numbers here, the path table places have one byte order each: L little-endian, M
    // big-endian.
    Le32(p + 140, joliet ? jolietPathL : isoPathL);
    Be32(p + 148, joliet ? jolietPathM : isoPathM);
    auto rootRecord = Record(std::string(1, '\0'), joliet ? root->jolietDir : root->isoDir,
                             joliet ? root->jolietDirSize : root->isoDirSize, now, 2);
    // The root's record has a name of 1 byte, so it fills the 34 bytes reserved for it.
    memcpy(p + 156, rootRecord.data(), 34);
    if (joliet) {
      std::string blank = Ucs2Be(std::u16string(64, u' '));
      for (int offset : {190, 318, 446, 574}) memcpy(p + offset, blank.data(), 128);
      // These fields have 37 bytes, an odd number: 18 units fill 36 and the last byte stays zero.
      std::string blank37 = Ucs2Be(std::u16string(18, u' '));
      for (int offset : {702, 739, 776}) memcpy(p + offset, blank37.data(), 36);
      std::string app = Ucs2Be(u"QUMARA VIDEO EDITOR");
      // Written after the blanks, which would otherwise cover it.
      memcpy(p + 574, app.data(), app.size());
    } else {
      for (int offset : {190, 318, 446, 574}) memset(p + offset, ' ', 128);
      for (int offset : {702, 739, 776}) memset(p + offset, ' ', 37);
      memcpy(p + 574, "QUMARA VIDEO EDITOR", 19);
    }
    IsoTime17(p + 813, now);
    IsoTime17(p + 830, now);
    // Sixteen zero digits mean that no expiry or effective date is given.
    memcpy(p + 847, "0000000000000000", 16);
    memcpy(p + 864, "0000000000000000", 16);
    p[881] = 1;
  }

  void PutPathTable(uint8_t* p, const std::vector<Node*>& dirs, bool joliet, bool bigEndian) {
    for (Node* d : dirs) {
      std::string name = d->parent == nullptr ? std::string(1, '\0') : IsoName(*d, joliet);
      p[0] = static_cast<uint8_t>(name.size());
      uint32_t extent = joliet ? d->jolietDir : d->isoDir;
      // The root names itself, number 1, as its parent.
      uint32_t parent = d->parent == nullptr ? 1 : (joliet ? d->parent->jolietNumber : d->parent->isoNumber);
      if (bigEndian) {
        Be32(p + 2, extent);
        Be16(p + 6, parent);
      } else {
        Le32(p + 2, extent);
        Le16(p + 6, parent);
      }
      memcpy(p + 8, name.data(), name.size());
      p += 8 + name.size() + name.size() % 2;
    }
  }

  // Writes the six descriptors of one sequence, one per sector. The main and the reserve copy say
  // the same, but each tag holds its own sector, so the bytes of one cannot simply be copied to
  // the other.
  void PutVolumeDescriptors(uint8_t* p, uint32_t sector) {
    uint16_t v = udfVersion();
    std::u16string label = LUTF16FromUTF8(tree.GetVolumeLabel().c_str(), tree.GetVolumeLabel().size());
    if (label.empty()) label = u"DISC";
    // The closing anchor at partitionEnd is not part of the partition.
    uint32_t partitionLength = partitionEnd - kPartitionStart;
    // primary volume descriptor
    uint8_t* d = p;
    Le32(d + 16, 0);
    DString(d + 24, 32, label);
    Le16(d + 56, 1);
    Le16(d + 58, 1);
    Le16(d + 60, 2);
    Le16(d + 62, 2);
    Le32(d + 64, 1);
    Le32(d + 68, 1);
    char set[32];
    snprintf(set, sizeof set, "%016llX", static_cast<unsigned long long>(now) * 2654435761ull);
    // The set name starts with exactly 16 hexadecimal digits made from the time, then the label.
    // Images with the same time and label get the same name.
    DString(d + 72, 128, std::u16string(set, set + 16) + u" " + label);
    CharSpec(d + 200);
    CharSpec(d + 264);
    RegId(d + 344, "*Qumara Video Editor");
    UdfTime(d + 376, now);
    ImplId(d + 388);
    Tag(d, 1, v, sector, 512);
    // implementation use volume descriptor
    d = p + kSector;
    Le32(d + 16, 1);
    RegId(d + 20, "*UDF LV Info", options.udfRevision);
    CharSpec(d + 52);
    DString(d + 116, 128, label);
    ImplId(d + 352);
    Tag(d, 4, v, sector + 1, 512);
    // partition descriptor
    d = p + 2 * kSector;
    Le32(d + 16, 2);
    Le16(d + 20, 1);
    Le16(d + 22, 0);
    RegId(d + 24, v == 3 ? "+NSR03" : "+NSR02");
    Le32(d + 184, 1);  // read only
    Le32(d + 188, kPartitionStart);
    Le32(d + 192, partitionLength);
    ImplId(d + 196);
    Tag(d, 5, v, sector + 2, 512);
    // logical volume descriptor with one type 1 partition map
    d = p + 3 * kSector;
    Le32(d + 16, 3);
    CharSpec(d + 20);
    DString(d + 84, 128, label);
    Le32(d + 212, kSector);
    RegId(d + 216, "*OSTA UDF Compliant", options.udfRevision, true);
    // The file set is at block 0 of the partition that holds the entries, which PutFileSet's tags
    // repeat.
    LongAd(d + 248, kSector, 0, udfPartition());
    // The length of the partition maps: 6 bytes for the physical one and 64 more for the metadata
    // partition.
    Le32(d + 264, metadata() ? 6 + 64 : 6);
    Le32(d + 268, metadata() ? 2 : 1);
    ImplId(d + 272);
    // Two sectors: the integrity descriptor and the terminator after it.
    Le32(d + 432, 2 * kSector);
    Le32(d + 436, kIntegrity);
    d[440] = 1;
    d[441] = 6;
    Le16(d + 442, 1);
    Le16(d + 444, 0);
    if (metadata()) {
      uint8_t* m = d + 446;
      m[0] = 2;
      m[1] = 64;
      RegId(m + 4, "*UDF Metadata Partition", options.udfRevision);
      Le16(m + 36, 1);
      Le16(m + 38, 0);
      Le32(m + 40, 0);            // the metadata file
      Le32(m + 44, 1);            // its mirror, sharing its blocks
      Le32(m + 48, 0xFFFFFFFFu);  // no bitmap on a read-only medium
      Le32(m + 52, kMetadataUnit);
      Le16(m + 56, 1);
    }
    // The length takes in the maps, 446 or 510 bytes, so that the CRC covers them too.
    Tag(d, 6, v, sector + 3, metadata() ? 446 + 64 : 446);
    // unallocated space descriptor: none
    d = p + 4 * kSector;
    Le32(d + 16, 4);
    Tag(d, 7, v, sector + 4, 24);
    d = p + 5 * kSector;
    Tag(d, 8, v, sector + 5, 512);
  }

  void PutIntegrity(uint8_t* p) {
    uint16_t v = udfVersion();
    UdfTime(p + 16, now);
    Le32(p + 28, 1);  // closed
    Le64(p + 40, all.size() + 16);  // the next unique id
    uint32_t partitions = metadata() ? 2 : 1;
    Le32(p + 72, partitions);
    // The bytes used at iu: 32 for the identifier, 4 each for files and folders, 2 for each of
    // three revisions.
    Le32(p + 76, 46);
    // free space 0 in each partition; then the sizes
    Le32(p + 80 + 4 * partitions, partitionEnd - kPartitionStart);
    if (metadata()) Le32(p + 80 + 4 * partitions + 4, metadataLength);
    // The tables before this hold 4 bytes per partition for free space and 4 for size, so iu is at
    // byte 88 with one partition and at 96 with two.
    uint8_t* iu = p + 80 + 8 * partitions;
    ImplId(iu);
    Le32(iu + 32, files);
    Le32(iu + 36, folders);
    Le16(iu + 40, options.udfRevision);
    Le16(iu + 42, options.udfRevision);
    Le16(iu + 44, options.udfRevision);
    Tag(p, 9, v, kIntegrity, 80 + 8 * partitions + 46);
    Tag(p + kSector, 8, v, kIntegrity + 1, 512);
  }

  // Written at sector 256 and again at partitionEnd. The two differ only in the sector in the tag
  // and the checksum that depends on it.
  void PutAnchor(uint8_t* p, uint32_t sector) {
    Le32(p + 16, kVdsLength * kSector);
    Le32(p + 20, kMainVds);
    Le32(p + 24, kVdsLength * kSector);
    Le32(p + 28, kReserveVds);
    Tag(p, 2, udfVersion(), sector, 512);
  }

  void PutFileSet(uint8_t* p) {
    uint16_t v = udfVersion();
    std::u16string label = LUTF16FromUTF8(tree.GetVolumeLabel().c_str(), tree.GetVolumeLabel().size());
    if (label.empty()) label = u"DISC";
    UdfTime(p + 16, now);
    Le16(p + 28, 3);
    Le16(p + 30, 3);
    Le32(p + 32, 1);
    Le32(p + 36, 1);
    CharSpec(p + 48);
    DString(p + 112, 128, label);
    CharSpec(p + 240);
    DString(p + 304, 32, label);
    LongAd(p + 400, kSector, root->fe, udfPartition());
    RegId(p + 416, "*OSTA UDF Compliant", options.udfRevision, true);
    // The tags name blocks 0 and 1, as these two sectors come first in whichever partition holds
    // them.
    Tag(p, 256, v, 0, 512);
    Tag(p + kSector, 8, v, 1, 512);
  }

  void PutFileEntry(uint8_t* p, const Node& n) {
    uint16_t v = udfVersion();
    Le16(p + 16 + 4, 4);       // strategy 4
    Le16(p + 16 + 8, 1);       // one entry
    // File type 4 is a directory, 5 an ordinary file.
    p[16 + 11] = n.folder() ? 4 : 5;
    Le16(p + 16 + 18, 0);      // short allocation descriptors
    // All bits set in user and group mean that no owner is given.
    Le32(p + 36, 0xFFFFFFFFu);
    Le32(p + 40, 0xFFFFFFFFu);
    Le32(p + 44, n.folder() ? 0x14A5 : 0x1084);  // read (and search) for all
    // One link for the entry itself and one more for each subfolder, whose parent identifier
    // points back here.
    uint32_t links = 1;
    if (n.folder()) {
      for (const auto& c : n.children) links += c->folder() ? 1 : 0;
    }
    Le16(p + 48, links);
    uint64_t length = n.folder() ? n.udfDirSize : n.size;
    Le64(p + 56, length);
    Le64(p + 64, SectorsFor(length));
    UdfTime(p + 72, n.time);
    UdfTime(p + 84, n.time);
    UdfTime(p + 96, n.time);
    Le32(p + 108, 1);
    ImplId(p + 128);
    Le64(p + 160, n.uniqueId);
    uint8_t* ad = p + 176;
    if (n.folder()) {
      Le32(ad, n.udfDirSize);
      Le32(ad + 4, n.udfDir);
      ad += 8;
    } else {
      // in a metadata partition the data lie in another partition: long descriptors
      uint64_t left = n.size;
      // An empty file has no data block, and the loop below adds no descriptor for it.
      uint32_t block = n.size > 0 ? Block(n.data) : 0;
      if (metadata()) Le16(p + 16 + 18, 1);
      while (left > 0) {
        // A file of 5368709120 bytes needs six descriptors, five of 1073739776 bytes and one of
        // 10240; they take 96 bytes as long ones and 48 as short ones.
        uint64_t part = std::min(left, kUdfExtentMax);
        if (metadata()) {
          LongAd(ad, static_cast<uint32_t>(part), block, 0);
          ad += 16;
        } else {
          Le32(ad, static_cast<uint32_t>(part));
          Le32(ad + 4, block);
          ad += 8;
        }
        block += SectorsFor(part);
        left -= part;
      }
    }
    uint32_t adLength = static_cast<uint32_t>(ad - (p + 176));
    Le32(p + 172, adLength);
    // The entry's length varies with its descriptors, so the tag can only be made at the end.
    Tag(p, 261, v, n.fe, 176 + adLength);
  }

  // The metadata file (type 250) or its mirror (251): one extent, the metadata partition.
  void PutMetadataFile(uint8_t* p, uint8_t type, uint32_t block) {
    Le16(p + 16 + 4, 4);
    Le16(p + 16 + 8, 1);
    p[16 + 11] = type;
    Le32(p + 36, 0xFFFFFFFFu);
    Le32(p + 40, 0xFFFFFFFFu);
    Le16(p + 48, 1);
    Le64(p + 56, static_cast<uint64_t>(metadataLength) * kSector);
    Le64(p + 64, metadataLength);
    UdfTime(p + 72, now);
    UdfTime(p + 84, now);
    UdfTime(p + 96, now);
    Le32(p + 108, 1);
    ImplId(p + 128);
    Le32(p + 172, 8);
    Le32(p + 176, metadataLength * kSector);
    // Both files name the same extent, so the metadata is on the disc once. The address is a block
    // of the physical partition, where these two entries are themselves.
    Le32(p + 180, Block(metadataStart));
    Tag(p, 261, udfVersion(), block, 184);
  }

  void PutIdentifiers(uint8_t* base, const Node& dir) {
    uint16_t v = udfVersion();
    std::vector<uint8_t> bytes;
    auto add = [&](const Node& target, uint8_t characteristics, const std::string& name) {
      size_t length = (38 + name.size() + 3) / 4 * 4;
      size_t at = bytes.size();
      bytes.resize(at + length, 0);
      // Taken after the resize, which can move the buffer.
      uint8_t* f = &bytes[at];
      Le16(f + 16, 1);
      f[18] = characteristics;
      f[19] = static_cast<uint8_t>(name.size());
      LongAd(f + 20, kSector, target.fe, udfPartition(), target.uniqueId);
      memcpy(f + 38, name.data(), name.size());
      // The tag names the block in which the identifier starts. Unlike ISO records, identifiers
      // may run on from one sector into the next.
      Tag(f, 257, v, dir.udfDir + static_cast<uint32_t>(at / kSector), length);
    };
    // The first identifier is the parent's, with an empty name; the root names itself.
    add(dir.parent ? *dir.parent : dir, 0x0A, "");
    for (const auto& c : dir.children) add(*c, c->folder() ? 0x02 : 0x00, Compressed(c->udf, 255));
    memcpy(base, bytes.data(), bytes.size());
  }

  // The sectors before the file data, in order, one structure at a time so that a tree
  // of many files never needs all of them in memory.
  bool WriteHead(LDiscSectorSink& sink) {
    uint32_t next = 0;
    const std::vector<uint8_t> zeros(64 * kSector, 0);
    // Fills the gap up to sector with zeros, at most 64 sectors a time, then writes bytes. The
    // sink can only go forward, so calls must come in ascending order of sector, and bytes must be
    // whole sectors.
    auto put = [&](uint32_t sector, const std::vector<uint8_t>& bytes) {
      while (next < sector) {
        uint32_t n = std::min<uint32_t>(sector - next, 64);
        if (!sink.WriteSectors(zeros.data(), n)) return false;
        next += n;
      }
      size_t count = bytes.size() / kSector;
      if (count > 0 && !sink.WriteSectors(bytes.data(), count)) return false;
      next += static_cast<uint32_t>(count);
      return true;
    };
    auto sectors = [](size_t n) { return std::vector<uint8_t>(n * kSector, 0); };

    // Sectors 0 to 258 have places that do not depend on the tree, so they are built in one
    // buffer.
    std::vector<uint8_t> fixed = sectors(kPartitionStart + 2);
    auto at = [&](uint32_t sector) { return fixed.data() + static_cast<size_t>(sector) * kSector; };
    PutIsoDescriptor(at(16), false);
    PutIsoDescriptor(at(17), true);
    uint8_t* end = at(18);
    end[0] = 255;
    memcpy(end + 1, "CD001", 5);
    end[6] = 1;
    const char* vrs[] = {"BEA01", udfVersion() == 3 ? "NSR03" : "NSR02", "TEA01"};
    for (int i = 0; i < 3; ++i) {
      memcpy(at(19 + i) + 1, vrs[i], 5);
      at(19 + i)[6] = 1;
    }
    PutVolumeDescriptors(at(kMainVds), kMainVds);
    PutVolumeDescriptors(at(kReserveVds), kReserveVds);
    PutIntegrity(at(kIntegrity));
    PutAnchor(at(256), 256);
    if (metadata()) {
      PutMetadataFile(at(kPartitionStart), 250, 0);
      PutMetadataFile(at(kPartitionStart + 1), 251, 1);
    } else {
      PutFileSet(at(kPartitionStart));
    }
    if (!put(0, fixed)) return false;
    fixed = {};

    struct Table {
      uint32_t sector;
      const std::vector<Node*>* dirs;
      bool joliet, bigEndian;
    };
    // The same order in which Plan placed the tables.
    for (const Table& t : {Table{isoPathL, &isoDirs, false, false}, Table{isoPathM, &isoDirs, false, true},
                           Table{jolietPathL, &jolietDirs, true, false}, Table{jolietPathM, &jolietDirs, true, true}}) {
      std::vector<uint8_t> table = sectors(SectorsFor(t.joliet ? jolietPathSize : isoPathSize));
      PutPathTable(table.data(), *t.dirs, t.joliet, t.bigEndian);
      if (!put(t.sector, table)) return false;
    }
    for (Node* d : isoDirs) {
      if (!put(d->isoDir, Directory(*d, false))) return false;
    }
    for (Node* d : jolietDirs) {
      if (!put(d->jolietDir, Directory(*d, true))) return false;
    }
    if (metadata()) {
      std::vector<uint8_t> fileSet = sectors(2);
      PutFileSet(fileSet.data());
      if (!put(metadataStart, fileSet)) return false;
    }
    for (Node* n : all) {
      std::vector<uint8_t> entry = sectors(1 + (n->folder() ? SectorsFor(n->udfDirSize) : 0));
      PutFileEntry(entry.data(), *n);
      if (n->folder()) PutIdentifiers(entry.data() + kSector, *n);
      // fe counts from udfBase, so adding it gives the sector again.
      if (!put(udfBase() + n->fe, entry)) return false;
    }
    // Writes nothing itself but fills up to the first data sector, which the rounding of the
    // metadata partition can leave some way off.
    return put(firstData, {});
  }
};

LDiscImageWriter::LDiscImageWriter(const LAbstractFileSystem& tree, const LDiscImageOptions& options)
  : layout_(std::make_unique<Layout>(tree, options)) {
  layout_->Plan();
}

LDiscImageWriter::~LDiscImageWriter() = default;

uint64_t LDiscImageWriter::GetTotalSectors() const { return layout_->total; }

// Sends the whole image to sink once, front to back. A failure or a stop returns at once, with the
// sectors sent so far left in the sink for the caller to commit or abandon.
LProcessResult LDiscImageWriter::Write(LDiscSectorSink& sink, LProcessInterface& process) {
  Layout& l = *layout_;
  const double total = l.total;
  if (!l.WriteHead(sink)) {
    process.SetError("The disc image could not be written.");
    return kLProcessFailed;
  }
  std::vector<uint8_t> buffer(kCopyChunk);
  uint64_t done = l.firstData;
  for (Node* n : l.dataOrder) {
    // An empty file has no sectors in the plan and is not even opened.
    if (n->size == 0) continue;
    LReadFile source;
    const char* path = n->file->GetPath().c_str();
    if (!source.Open(path)) {
      process.SetErrorF("The file \"%s\" could not be read.", path);
      return kLProcessFailed;
    }
    uint64_t left = n->size;
    while (left > 0) {
      if (process.IsToStop()) return kLProcessStopped;
      size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
      size_t got = 0;
      // A read may give less than asked for, so it is repeated until the chunk is full or nothing
      // more comes.
      while (got < want) {
        size_t r = source.Read(buffer.data() + got, want - got);
        if (r == 0) break;
        got += r;
      }
      // The sectors of later files are fixed already, so a file that became shorter since Plan
      // ends the burn. Of one that grew, only the planned size is read.
      if (got < want) {
        process.SetErrorF("The file \"%s\" could not be read in full.", path);
        return kLProcessFailed;
      }
      size_t padded = SectorsFor(got) * kSector;
      // The buffer still holds bytes of an earlier chunk, which must not end up in the padding.
      std::fill(buffer.begin() + got, buffer.begin() + padded, 0);
      if (!sink.WriteSectors(buffer.data(), padded / kSector)) {
        process.SetError("The disc image could not be written.");
        return kLProcessFailed;
      }
      left -= got;
      // done starts at firstData, so progress counts the sectors before the data as well.
      done += padded / kSector;
      process.SetProgress(done / total);
    }
  }
  std::vector<uint8_t> anchor(kSector, 0);
  l.PutAnchor(anchor.data(), l.partitionEnd);
  if (!sink.WriteSectors(anchor.data(), 1)) {
    process.SetError("The disc image could not be written.");
    return kLProcessFailed;
  }
  process.SetProgress(1.0);
  return kLProcessCompleted;
}

struct LDiscImageFileSink::File {
  LAtomicFileWriter writer;
  int64_t position = 0;
};

LDiscImageFileSink::LDiscImageFileSink() : file_(std::make_unique<File>()) {}
LDiscImageFileSink::~LDiscImageFileSink() = default;

bool LDiscImageFileSink::Open(const char* path) {
  file_->position = 0;
  return file_->writer.Open(path);
}

// Splits the sectors into runs that are all zero or all not, and writes just the latter. An image
// ends with an anchor, which is not zero, so the last write takes the file to its full length.
bool LDiscImageFileSink::WriteSectors(const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < count;) {
    // runs of zero sectors are skipped, leaving holes
    size_t j = i;
    auto zero = [&](size_t s) {
      const uint8_t* q = p + s * kSector;
      // Once the first byte is zero, comparing the sector with itself moved by one byte proves
      // that each byte equals the one before.
      return q[0] == 0 && memcmp(q, q + 1, kSector - 1) == 0;
    };
    bool zeros = zero(i);
    while (j < count && zero(j) == zeros) ++j;
    size_t bytes = (j - i) * kSector;
    if (!zeros && file_->writer._WriteAt(file_->position, p + i * kSector, bytes) != bytes) {
      file_->writer.NoteWriteFailed();
      return false;
    }
    // Moves on for skipped runs too, which is what leaves the hole.
    file_->position += static_cast<int64_t>(bytes);
    i = j;
  }
  return true;
}

bool LDiscImageFileSink::Commit() { return file_->writer.Commit(); }
void LDiscImageFileSink::Abandon() { file_->writer.Abandon(); }
bool LDiscImageFileSink::HasFailed() const { return file_->writer.HasFailed(); }
