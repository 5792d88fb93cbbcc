#include "resources/menu.h"

namespace {

using E = PlatMenuEntry;

// Texts in Shift-JIS; the comment beside each gives it in UTF-8.
constexpr PlatMenuTemplate kMenu105[] = {
    {E::Popup, 0, "\x8a\xc2\x8b\xab\x90\xdd\x92\xe8(&E)", 0},  // 環境設定(&E)
    {E::Popup, 0, "\x83\x45\x83\x43\x83\x93\x83\x68\x83\x45\x83\x54\x83\x43\x83\x59",
     0},  // ウインドウサイズ
    {E::Item, 40023, "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93",
     0},  // フルスクリーン
    {E::Item, 40024, "640 x 480", 0},
    {E::Item, 40148, "480 x 360", 0},
    {E::Item, 40025, "320 x 240", 0},
    {E::Item, 40026, "\x83\x63\x81\x5b\x83\x8b\x83\x54\x83\x43\x83\x59", 0},  // ツールサイズ
    {E::End, 0, nullptr, 0},
    {E::Item, 40008, "\x83\x74\x83\x48\x83\x93\x83\x67\x95\xcf\x8d\x58", 0},  // フォント変更
    {E::Popup, 0, "\x83\x76\x83\x8d\x83\x5a\x83\x58\x97\x44\x90\xe6\x93\x78", 0},  // プロセス優先度
    {E::Item, 40164, "\x8d\xc5\x97\x44\x90\xe6", 0},                               // 最優先
    {E::Item, 40163, "\x8b\xa4\x91\xb6", 0},                                       // 共存
    {E::End, 0, nullptr, 0},
    {E::Popup, 0, "CPU\x95\x89\x89\xd7", 0},  // CPU負荷
    {E::Item, 40168, "\x82\xc8\x82\xb5", 0},  // なし
    {E::Item, 40169, "7/8", 0},
    {E::Item, 40170, "3/4", 0},
    {E::Item, 40171, "5/8", 0},
    {E::Item, 40172, "1/2", 0},
    {E::Item, 40173, "1/3", 0},
    {E::Item, 40174, "1/4", 0},
    {E::Item, 40175, "1/5", 0},
    {E::Item, 40176, "1/6", 0},
    {E::Item, 40177, "1/7", 0},
    {E::Item, 40179, "1/8", 0},
    {E::Item, 40180, "1/9", 0},
    {E::Item, 40181, "1/10", 0},
    {E::End, 0, nullptr, 0},
    {E::Popup, 0, "DirectSound", 0},
    {E::Item, 40114, "11025 Hz mono 8 bit", 0},
    {E::Item, 40115, "11025 Hz stereo 8 bit", 0},
    {E::Item, 40116, "11025 Hz mono 16 bit", 0},
    {E::Item, 40117, "11025 Hz stereo 16 bit", 0},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40118, "22050 Hz mono 8 bit", 0},
    {E::Item, 40119, "22050 Hz stereo 8 bit", 0},
    {E::Item, 40120, "22050 Hz mono 16 bit", 0},
    {E::Item, 40121, "22050 Hz stereo 16 bit", 0},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40122, "44100 Hz mono 8 bit", 0},
    {E::Item, 40123, "44100 Hz stereo 8 bit", 0},
    {E::Item, 40124, "44100 Hz mono 16 bit", 0},
    {E::Item, 40125, "44100 Hz stereo 16 bit", 0},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40126, "48000 Hz mono 8 bit", 0},
    {E::Item, 40127, "48000 Hz stereo 8 bit", 0},
    {E::Item, 40128, "48000 Hz mono 16 bit", 0},
    {E::Item, 40129, "48000 Hz stereo 16 bit", 0},
    {E::End, 0, nullptr, 0},
    {E::End, 0, nullptr, 0},
};

}  // namespace

const PlatMenuTemplate* ResMenuTemplate(int32_t id, int32_t* count) {
  if (id != 105) {
    *count = 0;
    return nullptr;
  }
  *count = static_cast<int32_t>(sizeof kMenu105 / sizeof kMenu105[0]);
  return kMenu105;
}
