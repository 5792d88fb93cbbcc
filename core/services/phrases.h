// Phrases many of the system's texts are made of, Shift-JIS, as string literals so that a text
// is written as its phrases side by side and keeps its bytes. Each comment shows the phrase.
#pragma once

// ■ＥＲＲ：
#define TXT_ERR     \
  "\x81\xa1\x82"    \
  "d\x82q\x82q\x81" \
  "F"
// ●FileErr：
#define TXT_FILE_ERR \
  "\x81\x9c"         \
  "FileErr\x81"      \
  "F"
// のファイルが見つかりません。
#define TXT_FILE_NOT_FOUND                                                        \
  "\x82\xcc\x83t\x83@\x83"                                                        \
  "C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" \
  "B"
// セットアップの必要性があるデータがＣＤＤＡ用のドライブに
#define TXT_SETUP_DATA_ON_CDDA                                   \
  "\x83Z\x83"                                                    \
  "b\x83g\x83"                                                   \
  "A\x83"                                                        \
  "b\x83v\x82\xcc\x95K\x97v\x90\xab\x82\xaa\x82\xa0\x82\xe9\x83" \
  "f\x81[\x83^\x82\xaa\x82"                                      \
  "b\x82"                                                        \
  "c\x82"                                                        \
  "c\x82`\x97p\x82\xcc\x83h\x83\x89\x83"                         \
  "C\x83u\x82\xc9"
// 再生中にデータアクセスした場合、音飛びするのでＣＤＤＡは再生しません
#define TXT_CDDA_SKIPS_WHILE_READING                              \
  "\x8d\xc4\x90\xb6\x92\x86\x82\xc9\x83"                          \
  "f\x81[\x83^\x83"                                               \
  "A\x83N\x83Z\x83X\x82\xb5\x82\xbd\x8f\xea\x8d\x87\x81"          \
  "A\x89\xb9\x94\xf2\x82\xd1\x82\xb7\x82\xe9\x82\xcc\x82\xc5\x82" \
  "b\x82"                                                         \
  "c\x82"                                                         \
  "c\x82`\x82\xcd\x8d\xc4\x90\xb6\x82\xb5\x82\xdc\x82\xb9\x82\xf1"
// ファイルエラー: the caption of the boxes about files that cannot be used
#define TXT_FILE_ERROR_CAPTION \
  "\x83t\x83@\x83"             \
  "C\x83\x8b\x83G\x83\x89\x81["
// %s が見つかりません。
#define TXT_NAME_NOT_FOUND                                                  \
  "%s \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" \
  "B"
