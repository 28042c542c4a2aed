// Wavefront OBJ import into the model builder. Only the files of two known
// exporters are read (their first line says which); every group line starts
// a builder group textured by its "usemtl" name. The whole file is parsed
// and checked before the builder is touched, so a refused file leaves it as
// it was.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/3d/FirstAppearance.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/Allocate.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Files.h"

namespace {

// The first line each accepted exporter writes, without its line ending.
constexpr std::string_view kExporterLines[] = {
    "# Exported from Lathe Modeller",
    "# OBJ Writer 1.4 by Hal Brenner",
};

constexpr size_t kMaxLineChars = kRawNameSize - 1;  // so a material name always fits a slot
constexpr i64 kMaxCornerNumber = 0xFFFF;            // a corner packs two 16-bit numbers

enum class ELine { eLine, eEnd, eTooLong };

// One line without its "\n" and a "\r" before it; room for the longest
// line accepted and the "\r" that may follow it.
struct ObjLine {
  char m_Text[kMaxLineChars + 1];
  size_t m_Size = 0;
  std::string_view View() const { return {m_Text, m_Size}; }
};

// A line longer than the limit is reported rather than split: its tail
// would be read as a line of its own.
ELine ReadLine(std::FILE* f, ObjLine* line) {
  line->m_Size = 0;
  int c = std::getc(f);
  if (c == EOF) return ELine::eEnd;
  while (c != EOF && c != '\n') {
    if (line->m_Size > kMaxLineChars) return ELine::eTooLong;  // room for a trailing "\r"
    line->m_Text[line->m_Size++] = static_cast<char>(c);
    c = std::getc(f);
  }
  if (line->m_Size != 0 && line->m_Text[line->m_Size - 1] == '\r') --line->m_Size;
  return line->m_Size > kMaxLineChars ? ELine::eTooLong : ELine::eLine;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The blank-separated words of one line; a line that fits holds at most
// one word in every two characters.
class ObjWords {
 public:
  explicit ObjWords(std::string_view line) {
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      const size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      if (i > start) m_Words[m_Count++] = line.substr(start, i - start);
    }
  }
  size_t size() const { return m_Count; }
  bool empty() const { return m_Count == 0; }
  std::string_view operator[](size_t i) const { return m_Words[i]; }

 private:
  std::string_view m_Words[(kMaxLineChars + 1) / 2];
  size_t m_Count = 0;
};

// A whole word as a finite number, in the C locale whatever the process's.
bool ParseFloat(std::string_view w, f32* out) {
  if (!w.empty() && w[0] == '+') w.remove_prefix(1);
  if (w.empty() || w[0] == '+') return false;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), *out);
  return ec == std::errc() && end == w.data() + w.size() && std::isfinite(*out);
}

// A whole word as a decimal integer; values past the 32-bit range saturate
// (they are out of range for a corner anyway).
bool ParseInt(std::string_view w, i64* out) {
  bool negative = false;
  if (!w.empty() && (w[0] == '+' || w[0] == '-')) {
    negative = w[0] == '-';
    w.remove_prefix(1);
  }
  if (w.empty()) return false;
  i64 v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    if (v < (i64{1} << 32)) v = v * 10 + (c - '0');
  }
  *out = negative ? -v : v;
  return true;
}

// "position/texture coordinate", both numbers present.
bool ParsePair(std::string_view w, i64* position, i64* texCoord) {
  const size_t slash = w.find('/');
  if (slash == std::string_view::npos) return false;
  return ParseInt(w.substr(0, slash), position) && ParseInt(w.substr(slash + 1), texCoord);
}

struct ObjGroup {
  size_t m_FirstCorner;  // corners read before its group line
  RawName m_Material;    // "usemtl" name, 8-bit as in the file, zero-filled
};

struct ObjScratch {
  std::vector<CVector3> m_Positions;
  std::vector<CVector2> m_TexCoords;  // u, v as in the file
  std::vector<ObjGroup> m_Groups;
  RawName m_LooseMaterial{};          // "usemtl" before the first group line
  std::vector<u32> m_Corners;         // texture-coordinate number << 16 | position number
};

// A word always fits: no line is longer than a name slot.
void SetName(RawName& name, std::string_view word) {
  name.fill(0);
  std::memcpy(name.data(), word.data(), word.size() < kRawNameSize ? word.size() : kRawNameSize - 1);
}

// Appends the corners of one face word list; eFailed for a corner that
// names no line read so far.
Result AddCorners(ObjScratch& s, const ObjWords& w) {
  i64 pos[4], tex[4];
  size_t pairs = 0;
  while (pairs < 4 && pairs + 1 < w.size() && ParsePair(w[pairs + 1], &pos[pairs], &tex[pairs])) {
    ++pairs;
  }
  if (pairs < 3) return eOK;  // not a face of the kind the exporters write: ignored
  const i64 positions = static_cast<i64>(s.m_Positions.size());
  const i64 texCoords = static_cast<i64>(s.m_TexCoords.size());
  u32 corner[4];
  for (size_t k = 0; k < pairs; ++k) {
    if (pos[k] < 1 || pos[k] > kMaxCornerNumber || pos[k] > positions) return eFailed;
    if (tex[k] < 1 || tex[k] > kMaxCornerNumber || tex[k] > texCoords) return eFailed;
    corner[k] = static_cast<u32>(tex[k]) << 16 | static_cast<u32>(pos[k]);
  }
  const u32 quad[6] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
  return VectorAppend(s.m_Corners, quad, pairs == 4 ? 6 : 3);
}

// Reads every line after the first; eFailed for a file to refuse.
Result ParseObj(std::FILE* f, ObjScratch& s) {
  ObjLine line;
  for (;;) {
    const ELine got = ReadLine(f, &line);
    if (got == ELine::eEnd) return eOK;
    if (got == ELine::eTooLong) return eFailed;
    const ObjWords w(line.View());
    if (w.empty()) continue;
    const std::string_view key = w[0];
    f32 x, y, z;
    Result r = eOK;
    if (key == "g") {
      // The group's own name is not kept; a bare "g" names no group.
      if (w.size() >= 2) r = VectorAppend(s.m_Groups, {s.m_Corners.size(), {}});
    } else if (key == "v") {
      if (w.size() >= 4 && ParseFloat(w[1], &x) && ParseFloat(w[2], &y) && ParseFloat(w[3], &z)) {
        r = VectorAppend(s.m_Positions, {x, y, z});
      }
    } else if (key == "vt") {
      // The third number is optional: skipping two-number lines would shift
      // the numbering every face refers to.
      if (w.size() >= 3 && ParseFloat(w[1], &x) && ParseFloat(w[2], &y)) {
        r = VectorAppend(s.m_TexCoords, {x, y});
      }
    } else if (key == "usemtl") {
      if (w.size() >= 2) SetName(s.m_Groups.empty() ? s.m_LooseMaterial : s.m_Groups.back().m_Material, w[1]);
    } else if (key == "f") {
      r = AddCorners(s, w);
    }
    if (Failed(r)) return r;
  }
}

// A file of a known exporter, all of it parsed; eFailed for one to refuse.
Result ReadObj(std::FILE* f, ObjScratch& s) {
  ObjLine first;
  if (ReadLine(f, &first) != ELine::eLine) return eFailed;
  bool known = false;
  for (std::string_view line : kExporterLines) known = known || first.View() == line;
  return known ? ParseObj(f, s) : eFailed;
}

// Each group gets its own vertices, de-duplicated within the group, so its
// vertex range is contiguous and every index stays inside it whatever order
// the file lists its positions and faces in. Corners before the first group
// line belong to no group and are dropped.
Result NumberGroups(const ObjScratch& s, std::vector<u32>& distinct, std::vector<u32>& indices,
                    std::vector<SubsetRecord>& records) {
  std::vector<u32> numbers, firsts;
  for (size_t g = 0; g < s.m_Groups.size(); ++g) {
    const size_t begin = s.m_Groups[g].m_FirstCorner;
    const size_t end = g + 1 < s.m_Groups.size() ? s.m_Groups[g + 1].m_FirstCorner : s.m_Corners.size();
    SubsetRecord r = {};
    r.m_Order = static_cast<u32>(g);
    r.m_BaseVertex = static_cast<u32>(distinct.size());
    r.m_FirstIndex = static_cast<u32>(indices.size());
    const u32* corners = s.m_Corners.data() + begin;
    if (Failed(NumberByFirstAppearance(corners, end - begin, numbers, firsts)) ||
        Failed(VectorAppend(indices, numbers.data(), numbers.size()))) {
      return eOutOfMemory;
    }
    for (const u32 first : firsts) {
      if (Failed(VectorAppend(distinct, corners[first]))) return eOutOfMemory;
    }
    r.m_VertexCount = static_cast<u32>(firsts.size());
    r.m_IndexCount = static_cast<u32>(end - begin);
    r.m_PrimitiveCount = r.m_IndexCount / 3;
    r.m_PrimitiveType = ePrimTriangleList;
    r.m_CullMode = 0;
    if (Failed(VectorAppend(records, r))) return eOutOfMemory;
  }
  return eOK;
}

}  // namespace

Result C3DObjectRaw::ImportObj(const char16_t* path) {
  std::FILE* f = path ? OsFileOpen(path, "rb") : nullptr;
  if (!f) {
    m_pSharedInfos->m_LastError = eCannotRead;
    return eCannotRead;
  }
  ObjScratch s;
  const Result read = ReadObj(f, s);
  std::fclose(f);
  std::vector<u32> distinct;  // packed corners, one per vertex
  std::vector<u32> indices;   // relative to the group's base vertex
  std::vector<SubsetRecord> records;
  const Result r = Succeeded(read) ? NumberGroups(s, distinct, indices, records) : read;
  if (r == eOutOfMemory) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  if (Failed(r)) return eFailed;
  if (distinct.size() > 0xFFFFFFFFu || indices.size() > 0xFFFFFFFFu) return eFailed;

  if (Failed(Create(static_cast<u32>(records.size()), static_cast<u32>(distinct.size()),
                    static_cast<u32>(indices.size())))) {
    return eFailed;
  }
  Model3dx& m = *m_pModel;
  m.m_Indices = std::move(indices);
  for (size_t i = 0; i < distinct.size(); ++i) {
    const u32 position = distinct[i] & 0xFFFF, texCoord = distinct[i] >> 16;
    const CVector2& t = s.m_TexCoords[texCoord - 1];
    m.m_Positions[i] = s.m_Positions[position - 1];
    m.m_TexCoords[i] = {t.x, 1.0f - t.y};
    m.m_Colors[i] = 0xFFFFFFFFu;
    m.m_SecondColors[i] = 0xFF000000u;
  }
  for (size_t g = 0; g < records.size(); ++g) {
    m.m_Groups[g] = records[g];
    m.m_TextureNames[g] = s.m_Groups[g].m_Material;
    m.m_TextureFlags[g] = 1;
    m.m_SamplerFlags[g] = 82;
  }
  return eOK;
}
