#include "resources/dialog.h"

#include <cstddef>

// Texts in Shift-JIS; the comment beside each gives it in UTF-8.
const char kResDialogFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

namespace {

using K = PlatCtl;

constexpr char kOk[] = "OK";
constexpr char kCancel[] = "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b";  // キャンセル

// The font dialog: the faces, the smoothing, shadow and bold, a sample line and how to judge it.
constexpr PlatCtlTemplate kFont[] = {
    {K::ListBox, 1002, nullptr, 6, 6, 100, 110, 0},
    {K::Group, -1, "\x95\x69\x8e\xbf", 112, 4, 102, 52, 0},  // 品質
    {K::Radio, 1020, "\x82\xc8\x82\xdf\x82\xe7\x82\xa9\x82\xc9\x82\xb5\x82\xc8\x82\xa2", 120, 16,
     90, 10, PlatCsGroup},  // なめらかにしない
    {K::Radio, 1021,
     "\x92\xe1\x95\x69\x8e\xbf\x82\xc8\x82\xdf\x82\xe7\x82\xa9\x81\x69\x92\x78\x82\xa2\x81\x6a",
     120, 28, 90, 10, 0},  // 低品質なめらか（遅い）
    {K::Radio, 1022,
     "\x8d\x82\x95\x69\x8e\xbf\x82\xc8\x82\xdf\x82\xe7\x82\xa9\x81\x69\x92\x78\x82\xa2\x81\x6a",
     120, 40, 90, 10, 0},  // 高品質なめらか（遅い）
    {K::Check, 1025, "\x89\x65\x82\xf0\x82\xc2\x82\xaf\x82\xe9", 114, 64, 100, 10,
     0},  // 影をつける
    {K::Check, 1253,
     "\x91\xbe\x8e\x9a\x81\x69\x8d\xd7\x82\xa2\x83\x74\x83\x48\x83\x93\x83\x67\x97\x70\x81\x6a",
     114, 78, 100, 10, 0},  // 太字（細いフォント用）
    {K::Static, 1015, "\x82\xa0WWWWWWWWWWWWW\x82\xa0\x81\x42", 6, 122, 208, 22,
     PlatCsSunken},  // あWWWWWWWWWWWWWあ。
    // サンプルの文字がすべて枠内に表示されるフォントを選んでください。
    // 最後の「。」が枠内に入らない場合、半角文字が正しく表示されないことがあります。
    {K::Static, 1300,
     "\x83\x54\x83\x93\x83\x76\x83\x8b\x82\xcc\x95\xb6\x8e\x9a\x82\xaa\x82\xb7\x82\xd7\x82\xc4\x98"
     "\x67\x93\xe0\x82\xc9\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xe9\x83\x74\x83\x48\x83\x93\x83\x67"
     "\x82\xf0\x91\x49\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42\n"
     "\x8d\xc5\x8c\xe3\x82\xcc\x81\x75\x81\x42\x81\x76\x82\xaa\x98\x67\x93\xe0\x82\xc9\x93\xfc\x82"
     "\xe7\x82\xc8\x82\xa2\x8f\xea\x8d\x87\x81\x41\x94\xbc\x8a\x70\x95\xb6\x8e\x9a\x82\xaa\x90\xb3"
     "\x82\xb5\x82\xad\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xc8\x82\xa2\x82\xb1\x82\xc6\x82\xaa\x82"
     "\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42",
     6, 148, 208, 26, 0},
    {K::Button, 1, kOk, 110, 178, 50, 14, PlatCsDefault},
    {K::Button, 2, kCancel, 164, 178, 50, 14, 0},
};

// The screen-saver settings: how the picture is laid out and how fast the machine is.
constexpr PlatCtlTemplate kScrSaver[] = {
    {K::Group, -1, "\x95\x5c\x8e\xa6\x95\xfb\x96\x40", 6, 4, 158, 40, 0},  // 表示方法
    {K::Radio, 1003, "\x89\xe6\x96\xca\x82\xcc\x92\x86\x89\x9b\x82\xc9\x95\x5c\x8e\xa6", 14, 16,
     140, 10, PlatCsGroup},  // 画面の中央に表示
    {K::Radio, 1004, "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93", 14, 28, 140, 10,
     0},  // フルスクリーン
    {K::Group, -1, "\x83\x7d\x83\x56\x83\x93\x82\xcc\x91\xac\x93\x78", 6, 48, 158, 76,
     0},  // マシンの速度
    {K::Radio, 1005, "\x82\xc6\x82\xc4\x82\xe0\x8a\x8a\x82\xe7\x82\xa9", 14, 60, 140, 10,
     PlatCsGroup},                                                             // とても滑らか
    {K::Radio, 1006, "\x8a\x8a\x82\xe7\x82\xa9", 14, 72, 140, 10, 0},          // 滑らか
    {K::Radio, 1007, "\x95\x81\x92\xca", 14, 84, 140, 10, 0},                  // 普通
    {K::Radio, 1008, "\x82\xe2\x82\xe2\x8f\x64\x82\xa2", 14, 96, 140, 10, 0},  // やや重い
    {K::Radio, 1009, "\x82\xc6\x82\xc4\x82\xe0\x8f\x64\x82\xa2", 14, 108, 140, 10,
     0},  // とても重い
    {K::Button, 1, kOk, 60, 130, 50, 14, PlatCsDefault},
    {K::Button, 2, kCancel, 114, 130, 50, 14, 0},
};

// The save progress dialog: a line of text and the bar the compressor fills.
constexpr PlatCtlTemplate kSaveProgress[] = {
    {K::Static, -1,
     "\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\x82\xb5\x82\xce\x82"
     "\xe7\x82\xad\x82\xa8\x91\xd2\x82\xbf\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42",
     6, 6, 168, 10, 0},  // セーブしています。しばらくお待ちください。
    {K::Picture, kResProgressBar, nullptr, 6, 20, 168, 12, PlatCsSunken},
};

template <std::size_t N>
constexpr int32_t Count(const PlatCtlTemplate (&)[N]) {
  return static_cast<int32_t>(N);
}

constexpr uint32_t kModal = PlatDsCaption | PlatDsCloseBox;

const PlatDialogTemplate kTemplates[] = {
    {kResDlgFont, "\x83\x74\x83\x48\x83\x93\x83\x67\x90\xdd\x92\xe8", 220, 198, kModal,
     kResDialogFace, kResDialogPoints, kFont, Count(kFont)},  // フォント設定
    {kResDlgScrSaver,
     "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a\x81\x5b\x83\x6f\x81\x5b\x82\xcc\x90\xdd\x92"
     "\xe8",
     170, 150, kModal, kResDialogFace, kResDialogPoints, kScrSaver,
     Count(kScrSaver)},  // スクリーンセーバーの設定
    {kResDlgSaveProgress, "\x83\x5a\x81\x5b\x83\x75\x92\x86", 180, 38, PlatDsCaption,
     kResDialogFace, kResDialogPoints, kSaveProgress, Count(kSaveProgress)},  // セーブ中
};

}  // namespace

const PlatDialogTemplate* ResDialogTemplate(int32_t id) {
  for (const PlatDialogTemplate& t : kTemplates)
    if (t.id == id) return &t;
  return nullptr;
}
