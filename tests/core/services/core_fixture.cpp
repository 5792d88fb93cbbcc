/*
 * Turns the headless platform's box log into plain strings and a count for the tests.
 */
#include "tests/core/services/core_fixture.h"

#include "platform/headless/box_host.h"

std::string CoreBox(int32_t index) {
  const PlatBoxRecord* r = PlatBoxLogGet(index);
  return r ? std::string(r->caption) + "|" + r->text : std::string();
}

int32_t CoreBoxCount() { return PlatBoxLogCount(); }
