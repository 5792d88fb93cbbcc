// The fuzz targets' seeds, made by the project's own record writers, and the longest input each
// target is given (one that fits the file it reads). fuzzseeds DIR writes DIR/corpus/<target>/
// seed-<n> and DIR/maxlen/<target> for every target named here.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/services/mem.h"
#include "graphics/sprite.h"
#include "platform/plat_media_writer.h"
#include "script/wait.h"
#include "state/saveblock.h"
#include "state/saved/message.h"
#include "tests/support/core_archives.h"
#include "tests/support/gameexe_writer.h"
#include "tests/support/graphics_files.h"
#include "tests/support/picture_writer.h"
#include "tests/support/png_file.h"
#include "tests/support/save_records.h"
#include "tests/support/sound_writers.h"
#include "tools/lib/sceneasm.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path gOut;

Bytes Of(std::string_view s) { return Bytes(s.begin(), s.end()); }

void Target(const char* name, size_t maxLen, const std::vector<Bytes>& seeds) {
  const fs::path corpus = gOut / "corpus" / name;
  fs::create_directories(corpus);
  fs::create_directories(gOut / "maxlen");
  for (size_t i = 0; i < seeds.size(); ++i)
    std::ofstream(corpus / ("seed-" + std::to_string(i)), std::ios::binary)
        .write(reinterpret_cast<const char*>(seeds[i].data()),
               static_cast<std::streamsize>(seeds[i].size()));
  std::ofstream(gOut / "maxlen" / name) << maxLen << "\n";
}

Bytes Scene(const std::string& source) {
  SceneAsmOutput out;
  if (!SceneAssemble(source, &out)) std::abort();
  return out.image;
}

// A record of the save-load target: offset, length, bytes.
Bytes Patch(uint32_t offset, std::string_view bytes) {
  Bytes out(6);
  std::memcpy(out.data(), &offset, 4);
  const uint16_t n = static_cast<uint16_t>(bytes.size());
  std::memcpy(out.data() + 4, &n, 2);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}
std::string Le32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
Bytes Cat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes HostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<int16_t> Tone(int32_t frames, int32_t channels) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i * 997) % 20000 - 10000);
  return s;
}

// A disc track of half a second whose last two samples name the range the cdtrack target plays:
// from frame `start` of the track to frame `end` of track `endTrack` (2 or 3).
Bytes CdTrack(uint16_t start, uint16_t endTrack, uint16_t end) {
  std::vector<int16_t> samples = Tone(22050, 2);
  samples[samples.size() - 2] = static_cast<int16_t>(end << 1 | (endTrack - 2));
  samples[samples.size() - 1] = static_cast<int16_t>(start);
  return WavWrite({.rate = 44100, .data = SoundPcm16(samples)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzzseeds DIR\n");
    return 2;
  }
  gOut = argv[1];
  MemInit();
  gMemTracking = 0;

  // Settings, read flags, globals, save slots.
  Target("settings", settings_file::kSize, {Of(settings_file::Make().Bytes())});
  Target("readfile", 1 << 16,
         {Of(read_file::Make("FUZZ", {{1, 3, "\x05"}, {2, 20, "\xff\x0f\x01"}})),
          Bytes(global_file::kSize, 0)});
  // Patches of a slot file (header, then the unpacked block): the block as it is, calls, process
  // stacks and counts that the checks take or refuse, a header of another game.
  const size_t b = save_slot::kHeaderSize;
  const int32_t waitClick = ProcWaitClick;  // its arguments name variables
  Target(
      "saveslot", 1 << 12,
      {Bytes(),
       Cat({Patch(b + save_block::kCallCount, Le32(2)),
            Patch(b + save_block::kCallFrames, Le32(1) + Le32(0)),
            Patch(b + save_block::kCallFrames + save_block::kCallFrameSize, Le32(9999))}),
       Cat({Patch(b + save_block::kProc, Le32(waitClick) + Le32(0) + Le32(5) + Le32(1) + Le32(7)),
            Patch(b + save_block::kProcStack, Le32(1) + Le32(waitClick))}),
       Cat({Patch(b + save_block::kGrpStackCount, Le32(128)),
            Patch(b + save_block::kContext + save_block::kOffset, Le32(-1))}),
       Patch(save_slot::kCaption, "OTHER")});
  Target("mwstate", sizeof(MwState) * kMwWindowCount,
         {Bytes(sizeof(MwState) * kMwWindowCount, 0), Bytes(sizeof(MwState), 8)});
  // The graphics records to the stack's last entry (the target seeds its corpus itself).
  Target("grpstack",
         sizeof gSaveBlock.grpStackCount + sizeof gSaveBlock.area +
             sizeof gSaveBlock.imgCacheNames + sizeof gSaveBlock.grpStack,
         {});
  // A run's length limit grows from its longest seed, and only as inputs pass without new
  // coverage: the save-load target runs about a hundred inputs a second, so without seeds of a
  // real save's changes its inputs stay a few patches long. The long seeds change what a played
  // game changes: the variables and texts, the context and its calls, the timers and counters,
  // the play settings.
  std::string numbers, texts, counts;
  for (int32_t i = 0; i < 256; ++i) numbers += Le32(i * 37 % 1000 - 100);
  for (int32_t i = 0; i < 60; ++i)
    texts += "text " + std::to_string(i) + std::string(i % 9, '*') + '\0';
  for (int32_t i = 0; i < 200; ++i) counts += Le32(i % 3 == 0 ? -1 : i * 11);
  std::string calls;
  for (int32_t i = 0; i < 3; ++i)
    calls += Le32(1) + Le32(4 + i) + std::string(save_block::kCallFrameSize - 8, '\x01');
  Target(
      "saveload", 1 << 12,
      {Patch(save_block::kContext + save_block::kOffset, Le32(4)),
       Patch(save_block::kCallCount, Le32(1)), Patch(save_block::kGrpStackCount, Le32(2)), Bytes(),
       Cat({Patch(save_block::Var(0, 0), numbers), Patch(save_block::Var(5, 100), numbers),
            Patch(save_block::kStrPack, texts), Patch(save_block::kStore, Le32(7))}),
       Cat({Patch(save_block::kCallCount, Le32(3)), Patch(save_block::kCallFrames, calls),
            Patch(save_block::kTimers, counts), Patch(save_block::kCounters, counts),
            Patch(save_block::kPlay, std::string(240, '\x02')),
            Patch(save_block::kTitle, "a title of the save")})});

  // Configuration and registry.
  GameexeWriter ini;
  ini.Int("#SEEN_START", 1).List("#SCREENSIZE_MOD", {0}).WindowPos(0, 0, 8, 8);
  ini.CdTrack({2, 0, 0, 0}, {2, 1, 0, 0}, {2, 0, 0, 0}, "TITLE").Text("#SE.001", "CLICK");
  // Every key family, then files the reader refuses by their line: a quote left open in
  // Shift-JIS text and in text whose lead byte takes the closing quote, a comment never closed,
  // no settings at all, a window's key cursor of the old form.
  const std::string families =
      "#CAPTION=\"FUZZ\"\r\n#SEEN_START=1\r\n#SEEN_MENU=2\r\nFOLDNAME.TXT=\"DAT\"=1:\"SEEN.TXT\"\n"
      "FOLDNAME.BGM=\"BGM\"=0:\"\"\n#SAVE_USE=1\n#SAVE_FORMAT=2\n#SAVE_CNT=200\n"
      "#SAVE_TITLE=\"title\"\n#SAVE_NODATA=\"none\"\n#KOEONOFF_MENU_MOD=0\n"
      "#KOEONOFF.000.ON=\"KEN\"\n#KOEONOFF.001.OFF=\"MIRA\"\n#BGM_KOEFADE_USE=1\n"
      "#BGM_KOEFADE_VOL=300\n#BGM_KOEFADE_TIME=100,200,300\n#WINDOW_ATTR=1,2,3,4,5\n"
      "#WINDOW_MOVE_USE=1\n#WINDOW.000.POS=1:10,20\n#WINDOW.001.POS=3:0,0\n"
      "#WINDOW.000.NAME_MOD=1\n#WINDOW.000.NAME_POS=4,5\n#WINDOW.000.MOJI_SIZE=20\n"
      "#WINDOW.000.MOJI_CNT=30,4\n#WINDOW.000.MOJI_POS=1,2,3,4\n#WINDOW.000.KEYCUR_MOD=1:5,6\n"
      "#WINDOW.000.ANM_MOD=1\n#WINDOW.000.ANM_TIME=20000\n#WINDOW.000.WAKU_SETNO=-1\n"
      "#WINDOW.000.WAKU_NO=9\n#WINDOW.000.ATTR=1,2,3,4,5\n#WINDOW.000.SELCOM_USE=1\n"
      "#WINDOW.000.FACE.000=1,2,3,4,5\n#WINDOW.000.FACE.007=9,8\n#WAKU.000.TYPE=1\n"
      "#WAKU.001.TYPE=5\n#WAKU.000.000.NAME=\"WAKU\"\n#WAKU.001.000.BACK=\"WBACK\"\n"
      "#WAKU.000.000.AREA=1,2,3,4\n#WAKU.000.000.MOVE_BOX=1:1,2,3,4\n"
      "#WAKU.000.001.CLEAR_BOX=0:5,6,7,8\n#WAKU.000.002.MSGBK_BOX=2:1,1,2,2\n"
      "#MSGBK_WINDOW.NAME=\"PANEL\"\n#MSGBK_WINDOW.POS=10,20\n#MSGBK_WINDOW.SIZE=64,16\n"
      "#MSGBK_WINDOW.BASE_SIZE=1,2\n#MSGBK_WINDOW.LEFT_SIZE=3,4\n#MSGBK_WINDOW.RIGHT_SIZE=5,6\n"
      "#MSGBK_WINDOW.KAGE_POS=1,1\n#MSGBK_WINDOW.LEFT_POS=2,2\n#MSGBK_WINDOW.RIGHT_POS=3,3\n"
      "#MSGBK_WINDOW.MOVE_BOX=0,0,8,8\n#MSGBK_WINDOW.LEFT_BOX=1,1,4,4\n"
      "#MSGBK_WINDOW.RIGHT_BOX=5,5,9,9\n#KEYWAIT_R_CURSOR=1\n#KEYWAIT_P_CURSOR=40\n"
      "#E_MOJI.000=\"EMOJI\"\n#E_MOJI.001=\"EMOJI2\"\n#E_MOJI_KINSOKU=0\n"
      "#CURSOR.000.NAME=\"CUR\"\n#CURSOR.000.SPEED=100\n#CURSOR.000.CONT=40\n"
      "#CURSOR.000.SIZE=16,80\n#MOUSE_CURSOR.000.NAME=\"MCUR\"\n#MOUSE_CURSOR.000.SPEED=-1\n"
      "#MOUSE_CURSOR.001.CONT=2\n#COLOR_TABLE.000=255,0,0\n#COLOR_TABLE.255=1,2,3\n"
      "#SYSCOM_USE=1\n#SYSCOM_MOD=1\n#SYSCOM.000=U:\"Save\"\n#SYSCOM.001=G:\"Load\"\n"
      "#SYSCOM.001.000=\"sub\"\n#SYSCOM.002.BGM=0\n#SYSCOM.002.KOE=1\n#SYSCOM.002.PCM=0\n"
      "#SYSCOM.002.SE=0\n#MASK.000=\"MASK01\"\n#MASK.999=\"NONE\"\n"
      "#SEL.000=0,0,63,47,1,1,500,2,3,4,5,6,7,8,300,9\n#SELR.001=10,10,20,20,0,0,-1,0,0,0,0,0,0,0,"
      "0,3\n"
      "#OBJECT.000=2\n#OBJECT.001=9\n#DSTRACK=00000000-99999999-00000000=\"BGM01\"=\"TITLE\"\n"
      "#CDTRACK=02:00:00:00-02:01:00:00-02:00:00:00=\"DISC\"\n"
      "#CDTRACK=02:00:99:00-02:01:00:00-02:00:00:00=\"FAR\"\n#SE.000=\"CLICK\"\n"
      "#SHAKE.000=(0,5,50)(0,-5,50)(3,3,10)\n#SHAKEZOOM.001=(10,20,30,40,50)(1,2)\n"
      "#NAME.A=\"Ken\"\n#NAME.AB=\"Mira\"\n#A[0]=1\n#B[3]=-2\n#ZB[5]=1\n#A2B[7]=3\n"
      "#G8B[1]=255\n#S[0]=\"text\"\n#S[0]=\"again\"\n#DEMONSTRATION=1\n#MEMORY=0\n" +
      ini.Bytes();
  Target("ini", 1 << 14,
         {Of(families), Of("#CAPTION=\"FUZZ\"\r\n" + ini.Bytes()),
          Of("#SEEN_START=1\n#CAPTION=\"\x82\xa0\x82\xa2\n#SEEN_MENU=1\n"),
          Of("#SEEN_START=1\n#CAPTION=\"caf\x81\"\n#SEEN_MENU=1\n"),
          Of("#SEEN_START=1\n/* never closed\n#SEEN_MENU=1\n"), Of("// nothing\n\n"),
          Of("#WINDOW.001.KEYCUR_MOD=0\n#WINDOW.100.POS=0:0,0\n")});
  Target("registry", 1 << 12,
         {Of("[Software\\ZYV\\PRODUCT]\nSAV_FOLDER=\"C:\\GAME\"\nDAT_EXIST=dword:1\n"
             "N=raw:1:410042\n=4e3d=\"v\"\n")});

  // Pictures.
  const PicImage picture = SupportPicture(16, 8, 1, SupportAlpha::Varied);
  Target("g00_type0", 1 << 14, {PicWriteG00Type0(picture)});
  Target("g00_type1", 1 << 14, {PicWriteG00Type1(SupportPalettedPicture(16, 8, 12))});
  Target("g00_type2", 1 << 14, {PicWriteG00Type2(picture, {{0, 0, 7, 7}, {8, 0, 15, 7}})});
  Target("pdt10", 1 << 14, {PicWritePdt10(picture, true), PicWritePdt10(picture, false)});
  Target("pdt11", 1 << 14, {PicWritePdt11(SupportPalettedPicture(16, 8, 12))});
  MemHandle spriteHandle = nullptr;
  void* sprite = nullptr;
  int32_t spriteSize = 0;
  Bytes spriteSeed;
  if (ImgMakeSprite(picture.bgra.data(), 16, 8, 0, 0, 15, 7, 0, 0, &spriteHandle, &sprite,
                    &spriteSize))
    spriteSeed.assign(static_cast<uint8_t*>(sprite), static_cast<uint8_t*>(sprite) + spriteSize);
  MemFree(&spriteHandle, &sprite);
  Target("sprite", 1 << 14, {spriteSeed});
  // The pictures cut into parts: the reader, its counts and sizes, the format, the picture.
  const auto part = [](uint8_t reader, std::vector<int8_t> counts, uint8_t format,
                       const Bytes& picture) {
    Bytes out{reader};
    for (int8_t c : counts) out.push_back(static_cast<uint8_t>(c));
    out.push_back(format);
    out.insert(out.end(), picture.begin(), picture.end());
    return out;
  };
  const PicImage wide = SupportPicture(112, 80, 4, SupportAlpha::Varied);
  Target("parts", 1 << 16,
         {part(0, {0, 0, 0, 0}, 0, PicWriteG00Type0(SupportPicture(112, 64, 2))),
          part(1, {0, 0, 0, 0}, 2, PicWriteG00Type2(wide, {{0, 0, 63, 39}, {64, 0, 111, 79}})),
          part(2, {0, 0, 0, 0}, 3,
               PicWritePdt10(SupportPicture(168, 96, 5, SupportAlpha::Varied), true)),
          part(3, {0, 0, 0, 0}, 1, PicWriteG00Type1(SupportPalettedPicture(64, 32, 12))),
          part(4, {0, 0, 0, 0}, 3, PicWritePdt10(wide, false)),
          part(5, {0, 0, 0, 0}, 4, PicWritePdt11(SupportPalettedPicture(48, 32, 7))),
          part(6, {2, 10, 0, 0}, 0, PicWriteG00Type0(SupportPicture(104, 80, 6))),
          part(6, {1, 0, 0, 0}, 3,
               PicWritePdt10(SupportPicture(72, 80, 7, SupportAlpha::Varied), true)),
          part(7, {4, 16, 16, 100}, 2,
               PicWriteG00Type2(SupportPicture(64, 16, 8, SupportAlpha::Varied), {{0, 0, 63, 15}})),
          part(7, {40, -1, 70, -5}, 0, PicWriteG00Type0(SupportPicture(32, 8, 9))),
          part(8, {16, 3, 0, 0}, 0, PicWriteG00Type0(SupportPicture(80, 16, 10))),
          part(8, {20, 1, 0, 0}, 3,
               PicWritePdt10(SupportPicture(48, 24, 11, SupportAlpha::Varied), true)),
          part(9, {16, 16, 0, 0}, 0, PicWriteG00Type0(SupportPicture(64, 128, 12))),
          part(9, {-1, -3, 0, 0}, 3,
               PicWritePdt10(SupportPicture(80, 40, 13, SupportAlpha::Varied), true))});
  Target("cgtable", 1 << 14, {SupportCgTableFile({{"CG01", 0}, {"CG02", 1}})});
  Target("ard", 1 << 14,
         {SupportArdFile(SupportArdMap(4, 3, {0, 1, 2}, {0, 1, 1, 2, 0, 0, 1, 2, 2, 1, 0, 0}))});
  Target("pak", 1 << 14, {SupportPakArchive({{"A.TXT", Of("alpha")}, {"B.DAT", Of("beta")}})});
  Target("pack", 1 << 14, {SupportPackBlock(Of("a block of bytes, a block of bytes"))});
  Target("lzss", 1 << 14, {Of(LzLiteralContainer("some bytes, some bytes, some bytes"))});
  Target("lzss_pixels", 1 << 14, {Of(LzLiteralContainer(std::string(48, '\x11')))});

  // Sound.
  Target("wav", 1 << 16,
         {WavWrite({.data = SoundPcm16(Tone(400, 2))}),
          WavWrite({.channels = 1, .bits = 8, .data = Bytes(300, 0x80)})});
  Target("nwa", 1 << 16,
         {NwaWrite({.level = 2, .samples = Tone(1200, 2)}).bytes,
          NwaWrite({.channels = 1, .level = 0, .samples = Tone(600, 1)}).bytes});
  Target("koe", 1 << 16, {KoeWrite({{7, {std::vector<uint8_t>(1024, 3)}}}, 22050)});
  Target("lipsync", 1 << 14, {LipSyncWrite({{1, Bytes(8, 0x5a)}, {2, Bytes(3, 0xff)}})});
  // Half a second of the disc: 37 frames to play, more than the reader's first reads; its last
  // samples give the range played: across into the next track, and within the first.
  Target("cdtrack", 1 << 18, {CdTrack(2, 3, 10), CdTrack(0, 2, 30)});
  const fs::path scratch = gOut / "scratch";
  fs::create_directories(scratch);
  const std::vector<int16_t> music = Tone(2000, 2);
  Bytes mp3;
  if (PlatWriteMp3((scratch / "a.mp3").string().c_str(), music.data(), 2000, 2, 22050))
    mp3 = HostFile(scratch / "a.mp3");
  Target("mp3", 1 << 16, {mp3});
  std::vector<uint8_t> pixels(8 * 6 * 4, 0x40);
  const uint8_t* frames[2] = {pixels.data(), pixels.data()};
  const std::vector<int16_t> movieSound = Tone(1000, 2);
  Bytes movie;
  if (PlatWriteMovie((scratch / "a.avi").string().c_str(),
                     {8, 6, 25, 2, frames, movieSound.data(), 1000, 2, 22050}))
    movie = HostFile(scratch / "a.avi");
  Target("movie", 1 << 16, {movie});
  // The MP3 channels' requests (channel, passes, fade, volumes, section, later passes, fade
  // factor and its fade, stop fade) before the file: channel 0 playing a section twice, and the
  // first free channel of 32 to 63 looping a fade-in.
  Target("media", 1 << 16,
         {Cat({{6, 2, 0, 255, 255, 0, 8, 16, 1, 4, 128, 0}, mp3}),
          Cat({{5, 0, 20, 0, 255, 4, 0, 0, 2, 3, 0, 10}, mp3})});
  // The movie layer's requests (extension and loop, the rectangle) before the file: once over a
  // corner of the screen, and looping over more than the screen.
  Target("movieplay", 1 << 16,
         {Cat({{0, 0, 0, 0, 0, 63, 0, 47, 0}, movie}),
          Cat({{2, 246, 255, 0, 0, 0x80, 2, 0xE0, 1}, movie})});
  fs::remove_all(scratch);

  // Scenes, the scene pack and the input file.
  const Bytes one = Scene("#Z00:\nflag\ntext \"a\"\nflag\nset A[0] = 1\nend\n");
  const Bytes two = Scene("#Z00:\ntext \"b\"\ngoto @x\nx:\nend\n#Z01:\nend\n");
  Target("scene", 1 << 16, {one, two});
  Target("scenepack", 1 << 18, {ScenePackBuild({{1, one}, {2, two}})});
  Target("inputfile", 1 << 12,
         {Of("# a play\n30 key down enter\n31 key up enter\n40 move 10 20\n90 click 320 240 "
             "right\n100 dialog@104 click 1\n")});

  // The tools' readers: scene sources, PNG files, animation texts, region arguments.
  Target("sceneasm", 1 << 16,
         {Of(".scene 3\n.savepoints 1 2 0\n#Z00:\nflag\ntext \"【ケン】こんにちは、＊Ａ。\"\n"
             "quoted \"#$,@ \\x41\\t\"\nquote\ntext \"a\"\nquote\nset A[0] = 0\n"
             "loop: set A[0] += 1 * (B[2] - 3)\ngoto_if (A[0] < 3) @loop\n"
             "goto_on (A[1]) @loop @x\ngosub_case (A[2]) (1) @x () @loop\n"
             "cmd 1 10 100 0 count=2 (S[1], \"text\", bare:AB, 5, store, @x)\n"
             "cmd 0 2 0 0 (5)\nbytes 7b\nline 10\ntext \"one\"\nline 11\nbytes 28 32 29\n"
             "quoted \"two\"\nline 12\nbytes 7d\nx:\njump A[0]+1 2\nfarcall 4\nreturn\n"
             "sep\nend\n.entry -1 @x\n"),
          Of(".noend\n.version 9\n.headersize 440\nline 5\nflag 7\nset 010 0x10 i32:-4 "
             "op:0x0B kind:0x90 byte:0x28\ncmd 0 3 210 0\n")});
  std::vector<Bytes> pngs;
  for (const SupportPngForm& form :
       {SupportPngForm{}, SupportPngForm{9, 9, 0, 1, true, true}, SupportPngForm{6, 4, 0, 16},
        SupportPngForm{5, 5, 3, 4, false, true}, SupportPngForm{7, 2, 3, 8, true},
        SupportPngForm{3, 3, 4, 16}, SupportPngForm{4, 6, 6, 8, true},
        SupportPngForm{2, 2, 2, 16, false, true}})
    pngs.push_back(SupportPngFile(form));
  Target("png", 1 << 16, pngs);
  Target(
      "anmtext", 1 << 16,
      {Of("# two cells\npicture WALKPIC\nframe 0 0 15 15\nframe 16 0 31 15 4 -2 120\n"
          "set 0 1\nanimation 0 0\n"),
       Of("picture CELLS\n# the four cells\r\nframe 0 0 15 15 0 0 40\r\nframe 16 0 31 15 2 1 80\r\n"
          "frame 32 0 47 15\r\nframe 48 0 63 15 -3 0 10 # the last\r\nset 0 1 2 3\r\n"
          "set 3 2 1 0\r\nset 1\r\nanimation 0 1\r\nanimation 2\r\nanimation 1 0 2\r\n"),
       Of("picture CELLS\nframe 60 12 70 20\nframe -4 -4 4 4\nset 0 1\nanimation 0\n")});
  // Words after the bytes that say what they are for.
  const auto words = [](Bytes head, std::string_view text) { return Cat({head, Of(text)}); };
  // The regions: bytes 0 and 1 the picture's size less one (byte 1's top bit: transparent and
  // blended parts).
  Target("regions", 1 << 14,
         {words({31, 15}, "0,0,31,15"), words({31, 15}, "7,7,0,0 8,0,31,15"),
          words({31, 15}, "0,0,3,3 10,10,12,12 4,4,5,5"),
          words({31, 15}, "-1,8,7,15\n2147483647,0,0,0"), words({47, 0x97}, "0,0,47,23"),
          words({63, 0x9f}, "0,0,20,31 21,0,63,15 30,16,40,20"), words({0, 0x80}, "0,0,0,0"),
          words({11, 0x85}, "4,0,11,5 0,0,3,5")});
  // gamedata: byte 0 the kind (0 the CG table, 1 the click map).
  Target("gamedata", 1 << 12,
         {words({0}, "BG01=0 CG02=1999 ＣＧ３=5 A=B=7"), words({1}, "1=2 255=0 7=31 0=255"),
          words({0}, "BG=2000"), words({0}, "=5 X="), words({1}, "300=1"), words({1}, "1=x"),
          words({0}, "0123456789012345678901234567890123=1")});
  return 0;
}
