/*
 * Formats configuration keys as text lines and serves the result from a mounted temporary folder.
 * The key methods build one line as a string and hand it to Line, which appends it to text_ with
 * the chosen line end; Raw appends bytes without one. They return the writer itself, so calls can
 * be chained, and the lines stand in call order. IniGameFolder mounts its folder when constructed
 * and unmounts it when destroyed, so it has to be alive while the configuration is read.
 */
#include "tests/support/gameexe_writer.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "core/services/file.h"
#include "core/services/sjis.h"
#include "platform/plat_file.h"

namespace {

// The comma goes before an item once out has text, so {1,2,3} gives "1,2,3" and an empty list
// gives "".
template <class Values>
std::string Join(const Values& values) {
  std::string out;
  for (int32_t v : values) {
    if (!out.empty()) out += ',';
    out += std::to_string(v);
  }
  return out;
}

// Nothing is escaped: a quote inside the text is written as it is.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Indexed(std::string_view key, int32_t index) {
  return std::string(key) + std::to_string(index);
}

}  // namespace

std::string_view GameexeWriter::End() const {
  switch (lineEnd_) {
    case IniLineEnd::kLf:
      return "\n";
    case IniLineEnd::kCr:
      return "\r";
    case IniLineEnd::kCrLf:
      break;
  }
  // Reached by kCrLf through the break; standing after the switch, it also gives a return value on
  // every path.
  return "\r\n";
}

GameexeWriter& GameexeWriter::Raw(std::string_view bytes) {
  text_ += bytes;
  return *this;
}

GameexeWriter& GameexeWriter::Line(std::string_view bytes) {
  text_ += bytes;
  text_ += End();
  return *this;
}

GameexeWriter& GameexeWriter::Int(std::string_view key, int32_t v) {
  return Line(std::string(key) + "=" + std::to_string(v));
}

GameexeWriter& GameexeWriter::List(std::string_view key, std::initializer_list<int32_t> values) {
  return Line(std::string(key) + "=" + Join(values));
}

GameexeWriter& GameexeWriter::Text(std::string_view key, std::string_view text) {
  return Line(std::string(key) + "=" + Quoted(text));
}

// FoldName("G00", "G00", 1, "A.PAK") writes #FOLDNAME.G00="G00"=1:"A.PAK".
GameexeWriter& GameexeWriter::FoldName(std::string_view kind, std::string_view folder, int32_t mode,
                                       std::string_view pack) {
  return Line("#FOLDNAME." + std::string(kind) + "=" + Quoted(folder) + "=" + std::to_string(mode) +
              ":" + Quoted(pack));
}

// WindowPos(0, 1, 20, 30) writes #WINDOW.0.POS=1:20,30; the mode is set off by a colon, the
// coordinates by a comma.
GameexeWriter& GameexeWriter::WindowPos(int32_t window, int32_t mode, int32_t x, int32_t y) {
  return Line(Indexed("#WINDOW.", window) + ".POS=" + std::to_string(mode) + ":" +
              Join(std::vector<int32_t>{x, y}));
}

// The sub-key is given without its leading dot, which is added here.
GameexeWriter& GameexeWriter::WindowKey(int32_t window, std::string_view subKey,
                                        std::initializer_list<int32_t> values) {
  return Line(Indexed("#WINDOW.", window) + "." + std::string(subKey) + "=" + Join(values));
}

// SysCom(3, 'U', "Save") writes #SYSCOM.3=U:"Save".
GameexeWriter& GameexeWriter::SysCom(int32_t entry, char modeLetter, std::string_view text) {
  return Line(Indexed("#SYSCOM.", entry) + "=" + std::string(1, modeLetter) + ":" + Quoted(text));
}

// An item line has a second index and no mode letter: SysComSub(3, 1, "Save") writes
// #SYSCOM.3.1="Save".
GameexeWriter& GameexeWriter::SysComSub(int32_t entry, int32_t item, std::string_view text) {
  return Line(Indexed("#SYSCOM.", entry) + "." + std::to_string(item) + "=" + Quoted(text));
}

// The number of values is not checked, so a test can also write a list that is too short or too
// long.
GameexeWriter& GameexeWriter::Sel(bool widthHeight, int32_t preset,
                                  const std::vector<int32_t>& values) {
  return Line(Indexed(widthHeight ? "#SELR." : "#SEL.", preset) + "=" + Join(values));
}

// The tuples follow one another without a separator: table 0 with {{1,2},{3,4}} writes
// #SHAKE.0=(1,2)(3,4).
GameexeWriter& GameexeWriter::Shake(bool zoom, int32_t table,
                                    std::initializer_list<std::initializer_list<int32_t>> steps) {
  std::string line = Indexed(zoom ? "#SHAKEZOOM." : "#SHAKE.", table) + "=";
  for (const auto& step : steps) line += "(" + Join(step) + ")";
  return Line(line);
}

// DsTrack(0, 900, 100, "BGM01", "Theme") writes #DSTRACK=0-900-100="BGM01"="Theme".
GameexeWriter& GameexeWriter::DsTrack(int32_t start, int32_t end, int32_t loop,
                                      std::string_view file, std::string_view name) {
  return Line("#DSTRACK=" + std::to_string(start) + "-" + std::to_string(end) + "-" +
              std::to_string(loop) + "=" + Quoted(file) + "=" + Quoted(name));
}

GameexeWriter& GameexeWriter::CdTrack(std::initializer_list<int32_t> start,
                                      std::initializer_list<int32_t> end,
                                      std::initializer_list<int32_t> loop, std::string_view name) {
  // Joins one time with colons and no zero padding: {0,2,5,0} becomes 0:2:5:0. Dashes then
  // separate the three times.
  auto time = [](std::initializer_list<int32_t> t) {
    std::string out;
    for (int32_t v : t) {
      if (!out.empty()) out += ':';
      out += std::to_string(v);
    }
    return out;
  };
  return Line("#CDTRACK=" + time(start) + "-" + time(end) + "-" + time(loop) + "=" + Quoted(name));
}

GameexeWriter& GameexeWriter::KoeOnOff(int32_t position, bool on, std::string_view name) {
  return Line(Indexed("#KOEONOFF.", position) + (on ? ".ON=" : ".OFF=") + Quoted(name));
}

// The view goes between the bank letter and the index: Var('A', "4B", 7, 1) writes #A4B[7]=1, and
// an empty view gives #A[7]=1.
GameexeWriter& GameexeWriter::Var(char bank, std::string_view view, int32_t index, int32_t value) {
  return Line("#" + std::string(1, bank) + std::string(view) + "[" + std::to_string(index) +
              "]=" + std::to_string(value));
}

GameexeWriter& GameexeWriter::VarString(int32_t index, std::string_view text) {
  return Line("#S[" + std::to_string(index) + "]=" + Quoted(text));
}

GameexeWriter& GameexeWriter::Name(std::string_view letters, std::string_view text) {
  return Line("#NAME." + std::string(letters) + "=" + Quoted(text));
}

IniGameFolder::IniGameFolder() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("marrowline-ini-" + std::to_string(rd()));
    // False means that the folder already exists, so the loop tries another number and never
    // shares a folder.
    if (std::filesystem::create_directory(candidate)) {
      host_ = candidate.string();
      break;
    }
  }
  PlatUnmountAll();
  PlatMount("C:\\GAME", host_.c_str(), PlatDriveType::Fixed);
  // Just the program base is set; the other base folders keep whatever they held before.
  StrCopyLimit(gBaseDirs[kFileBaseProgram], "C:\\GAME", kFilePathSize);
}

IniGameFolder::~IniGameFolder() {
  PlatUnmountAll();
  // The overload with an error code does not throw on a failed removal, which matters because an
  // exception leaving a destructor ends the program.
  std::error_code ignored;
  std::filesystem::remove_all(host_, ignored);
}

void IniGameFolder::Write(const std::string& name, std::string_view bytes) const {
  const std::filesystem::path path = std::filesystem::path(host_) / name;
  std::filesystem::create_directories(path.parent_path());
  // Opening for output truncates, so writing the same name again replaces the file.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
