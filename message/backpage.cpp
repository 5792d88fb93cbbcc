/*
 * Walks the text once, trying a picture-character code before a double-byte character, because the
 * code itself begins with a lead byte.
 */
#include "message/backpage.h"

#include "core/services/sjis.h"
#include "message/emoji.h"

int32_t MsgDisplayLength(const char* text) {
  if (text == nullptr) return 0;
  int32_t length = 0;
  for (const char* p = text; *p != '\0';) {
    if (MsgParseEmojiCode(p, nullptr)) {
      length += 2;
      p += kEmojiCodeSize;
      continue;
    }
    // A lead byte right before the terminator counts 1, so the scan never steps over the end.
    if (StrIsLead(static_cast<uint8_t>(*p)) && p[1] != '\0') {
      length += 2;
      p += 2;
    } else {
      length += 1;
      p += 1;
    }
  }
  return length;
}
