// The texts the shared state reports with, Shift-JIS. Each line comment shows the text.
#pragma once

#include "core/services/phrases.h"

// ■ＥＲＲ：ＰＲＯＣスタックが%!d回を超えました。
inline constexpr char kTxtProcOverflow[] = TXT_ERR
    "\x82o\x82q\x82n\x82"
    "b\x83X\x83^\x83"
    "b\x83N\x82\xaa%!d\x89\xf1\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";
