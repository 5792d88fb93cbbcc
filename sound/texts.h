// The sound logic's own texts, Shift-JIS. Each line comment shows the text.
#pragma once

#include "core/services/phrases.h"

// ファイルエラー
inline constexpr char kTxtSndFileError[] = TXT_FILE_ERROR_CAPTION;
// %s が見つかりません。
inline constexpr char kTxtSndNotFound[] = TXT_NAME_NOT_FOUND;
// %s データが異常です。
inline constexpr char kTxtSndBadData[] =
    "%s \x83"
    "f\x81[\x83^\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
    "B";
// %s 圧縮されたウェーブデータです。再生できません。
inline constexpr char kTxtSndCompressed[] =
    "%s \x88\xb3\x8fk\x82\xb3\x82\xea\x82\xbd\x83"
    "E\x83"
    "F\x81[\x83u\x83"
    "f\x81[\x83^\x82\xc5\x82\xb7\x81"
    "B\x8d\xc4\x90\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";
// すでに再生されている曲なので再生しませんでした。
inline constexpr char kTxtBgmAlreadyPlaying[] =
    "\x82\xb7\x82\xc5\x82\xc9\x8d\xc4\x90\xb6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x8b\xc8\x82"
    "\xc8\x82\xcc\x82\xc5\x8d\xc4\x90\xb6\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"
    "\x81"
    "B";
// ●FileErr：MPLAY(%s)
inline constexpr char kTxtBgmFileErr[] = TXT_FILE_ERR "MPLAY(%s)";
// ＢＧＭの設定に登録名が見つかりませんでした。
inline constexpr char kTxtBgmNoName[] =
    "\x82"
    "a\x82"
    "f\x82l\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x93o\x98^"
    "\x96\xbc\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
    "\xbd\x81"
    "B";
// %s ファイルが見つかりませんでした。
inline constexpr char kTxtSndFileMissing[] =
    "%s \x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
    "\xbd\x81"
    "B";
// セットアップの必要性があるデータがＣＤＤＡ用のドライブにあるので、ＣＤＤＡを再生しません。
inline constexpr char kTxtBgmCdSetup[] = TXT_SETUP_DATA_ON_CDDA
    "\x82\xa0\x82\xe9\x82\xcc\x82\xc5\x81"
    "A\x82"
    "b\x82"
    "c\x82"
    "c\x82`\x82\xf0\x8d\xc4\x90\xb6\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";
// ●FileErr：PCMPLAY
inline constexpr char kTxtPcmFileErr[] = TXT_FILE_ERR "PCMPLAY";
// ●FileErr：KOE
inline constexpr char kTxtKoeFileErr[] = TXT_FILE_ERR "KOE";
// %03d-%04d 声が見つかりませんでした。
inline constexpr char kTxtKoeMissing0[] =
    "%03d-%04d "
    "\x90\xba\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
    "\xbd\x81"
    "B";
// %03d-%05d 声が見つかりませんでした。
inline constexpr char kTxtKoeMissing1[] =
    "%03d-%05d "
    "\x90\xba\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
    "\xbd\x81"
    "B";
// %04d-%05d 声が見つかりませんでした。
inline constexpr char kTxtKoeMissing2[] =
    "%04d-%05d "
    "\x90\xba\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
    "\xbd\x81"
    "B";
// Takes exactly one string for %s; kTxtBgmFileErr ends in the same words after its error prefix.
// Its bytes are all ASCII, so it needs no escapes. The Shift-JIS texts before it are cut into
// pieces for a reason: a \x escape takes in every hex digit that follows, so where the next byte
// is a digit or a letter from A to F in either case, the literal has to end first. The closing
// full stop, for one, is the bytes 0x81 and 0x42, and the second is the letter B; written in one
// piece they would form a single escape too large for a char.
inline constexpr char kTxtBgmMplay[] = "MPLAY(%s)";
