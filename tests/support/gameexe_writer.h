// Builds Gameexe.ini texts from keys and writes them into a temporary game folder mounted as the
// program folder "C:\GAME", so tests can run the configuration reader on them. Texts are bytes
// (Shift-JIS where a test needs Japanese); lists are written with commas, since the reader drops
// blanks.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

enum class IniLineEnd { kCrLf, kLf, kCr };

class GameexeWriter {
 public:
  explicit GameexeWriter(IniLineEnd lineEnd = IniLineEnd::kCrLf) : lineEnd_(lineEnd) {}

  // Bytes as given, without a line end.
  GameexeWriter& Raw(std::string_view bytes);
  // Bytes followed by the line end.
  GameexeWriter& Line(std::string_view bytes);
  // key=v, key=a,b,c and key="text"; the key is written as given ("#SAVE_CNT").
  GameexeWriter& Int(std::string_view key, int32_t v);
  GameexeWriter& List(std::string_view key, std::initializer_list<int32_t> values);
  GameexeWriter& Text(std::string_view key, std::string_view text);

  // The key families whose values have their own syntax.
  GameexeWriter& FoldName(std::string_view kind, std::string_view folder, int32_t mode,
                          std::string_view pack);
  GameexeWriter& WindowPos(int32_t window, int32_t mode, int32_t x, int32_t y);
  GameexeWriter& WindowKey(int32_t window, std::string_view subKey,
                           std::initializer_list<int32_t> values);
  GameexeWriter& SysCom(int32_t entry, char modeLetter, std::string_view text);
  GameexeWriter& SysComSub(int32_t entry, int32_t item, std::string_view text);
  // #SEL. (rect false) or #SELR. with the 16 values in the key's order.
  GameexeWriter& Sel(bool widthHeight, int32_t preset, const std::vector<int32_t>& values);
  // #SHAKE.n= or #SHAKEZOOM.n= followed by one tuple per step.
  GameexeWriter& Shake(bool zoom, int32_t table,
                       std::initializer_list<std::initializer_list<int32_t>> steps);
  GameexeWriter& DsTrack(int32_t start, int32_t end, int32_t loop, std::string_view file,
                         std::string_view name);
  // Three CD times of four numbers each.
  GameexeWriter& CdTrack(std::initializer_list<int32_t> start, std::initializer_list<int32_t> end,
                         std::initializer_list<int32_t> loop, std::string_view name);
  GameexeWriter& KoeOnOff(int32_t position, bool on, std::string_view name);
  // #A[i]=v, #AB[i]=v ... view is "", "B", "2B", "4B" or "8B".
  GameexeWriter& Var(char bank, std::string_view view, int32_t index, int32_t value);
  GameexeWriter& VarString(int32_t index, std::string_view text);
  GameexeWriter& Name(std::string_view letters, std::string_view text);

  const std::string& Bytes() const { return text_; }

 private:
  std::string_view End() const;
  IniLineEnd lineEnd_;
  std::string text_;
};

// A temporary host folder mounted as "C:\GAME", with the program folder (base 0) pointing at it.
// Removed, and the mounts dropped, when the object goes.
class IniGameFolder {
 public:
  IniGameFolder();
  ~IniGameFolder();
  IniGameFolder(const IniGameFolder&) = delete;
  IniGameFolder& operator=(const IniGameFolder&) = delete;

  // Writes a file (host name, any letter case, folders made as needed) into the folder.
  void Write(const std::string& name, std::string_view bytes) const;
  void WriteGameexe(const GameexeWriter& writer) const { Write("gameexe.ini", writer.Bytes()); }
  const std::string& HostPath() const { return host_; }

 private:
  std::string host_;
};
