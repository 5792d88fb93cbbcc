/*
 * Carries out the script's arithmetic, clock and small query commands. ScriptCmdArith picks the
 * case from the shared opcode and overload, reads the arguments by a signature string, and then
 * hands the values to the computing functions or answers directly. Results go to gStore or back
 * through the argument records. The arguments must be read before any ScriptArg call, since those
 * calls use what the reading left behind.
 */
#include "script/arith.h"

#include <cmath>

#include "core/services/file.h"
#include "core/services/math.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "message/message.h"
#include "script/texts.h"
#include "state/cmdargs.h"
#include "state/saveblock.h"

namespace {

constexpr int32_t kRandomDraw = 2;

// Sums and products go through unsigned numbers because signed overflow is undefined in C++, while
// unsigned arithmetic wraps; S turns the bits back into a signed value.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }
// abs as 32-bit arithmetic has it: the most negative number stays itself.
int32_t Abs32(int32_t v) { return v < 0 ? S(0u - U(v)) : v; }

// A floating-point result truncated toward zero; one outside the 32-bit range gives the most
// negative number, as the processor's conversion does.
int32_t Truncate(long double v) {
  // The lower bound is one below the minimum because -2147483648.5 still truncates to a value that
  // fits. Written as a negated test, the condition also catches NaN, for which both comparisons
  // are false.
  if (!(v > -2147483649.0L && v < 2147483648.0L)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t ScriptCheckFileName(const char* name) {
  // A null name counts as plain, which lets ScriptSetLastBgName clear the stored name with it.
  if (name == nullptr || FileIsPlainName(name)) return 1;
  DbgMessage(kTxtBadFileName, name, 0);
  return 0;
}

void ScriptGetLastBgName(char out[20]) {
  constexpr int32_t n = sizeof gSaveBlock.lastBgName;
  // The extra zeroed byte ends the text even when all 20 saved bytes are in use.
  char copy[n + 1] = {};
  MemCopy(copy, gSaveBlock.lastBgName, n);
  StrCopyLimit(out, copy, n);
}

void ScriptSetLastBgName(const char* name) {
  if (!ScriptCheckFileName(name)) return;
  StrCopyLimit(gSaveBlock.lastBgName, name != nullptr ? name : "", sizeof gSaveBlock.lastBgName);
}

int32_t ScriptRandomUpTo(int32_t n) {
  // The bound itself can be drawn: 5 gives a modulus of 6 and results from 0 to 5. A negative
  // bound counts as 0, so the modulus is never zero.
  const uint32_t m = U(n < 0 ? 0 : n) + 1u;
  return S(U(MathRandom(kRandomDraw)) % m);
}

int32_t ScriptRandomBetween(int32_t a, int32_t b) {
  const int32_t lo = a < b ? a : b;
  const int32_t hi = a < b ? b : a;
  // The width counts both ends and the bounds may come in either order: for 3 and -2 it is 6, and
  // a draw of 8 gives 8 % 6 - 2 = 0.
  const uint32_t w = U(hi) - U(lo) + 1u;
  const uint32_t r = U(MathRandom(kRandomDraw));
  // The whole 32-bit range has no width that fits in 32 bits: every value is in it.
  if (w == 0) return S(r);
  return S(r % w + U(lo));
}

int32_t ScriptPercent(int32_t part, int32_t whole) {
  if (part < 0) return 0;
  // This also protects the division below: past this line part is at least 0 and below whole, so
  // whole is positive.
  if (part >= whole) return 100;
  return S(U(part) * 100u) / whole;
}

int32_t ScriptPower(int32_t v, int32_t e) {
  // v to the power e modulo 2^32, as e - 1 wrapping multiplications give it, by squaring.
  if (e <= 2) return S(U(v) * U(v));
  uint32_t result = 1, base = U(v);
  // For an exponent of 5, binary 101, the result takes in v and then v to the 4th.
  for (uint32_t k = U(e); k != 0; k >>= 1) {
    if (k & 1u) result *= base;
    base *= base;
  }
  return S(result);
}

int32_t ScriptDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Both end points count, so 10 to 13 is 4 wide. From (0, 0) to (2, 3) the sides are 3 and 4 and
  // the distance is 5.
  const int32_t dx = S(U(Abs32(S(U(x2) - U(x1)))) + 1u);
  const int32_t dy = S(U(Abs32(S(U(y2) - U(y1)))) + 1u);
  if (x1 == x2) return dy;
  if (y1 == y2) return dx;
  const long double fx = dx, fy = dy;
  return Truncate(std::sqrt(fx * fx + fy * fy));
}

int32_t ScriptDirection(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 == x2 && y1 == y2) return 0;
  const int32_t dx = S(U(x2) - U(x1));
  const int32_t dy = S(U(y1) - U(y2));  // screen y grows downward
  const long double t = dx == 0 ? std::atan2(static_cast<long double>(dy), 0.0L)
                                : std::atan(static_cast<long double>(dy) / dx);
  // Degrees through 1 / 3.14 rather than 1 / pi, so straight up is slightly past 90.
  const long double deg = t * 180.0L * static_cast<long double>(0.3184713375796178);
  // The arctangent covers only half a circle, so the sign of dx picks the other half. Angles run
  // clockwise from straight up: a target 10 right and 10 down has about -45.02 degrees here and
  // gives 135.
  return Truncate(dx >= 0 ? 90.0L - deg : 270.0L - deg);
}

int32_t ScriptCmdArith(ScriptContext* context, ScriptState* state) {
  const int32_t op = gCmdOpcode;
  const int32_t form = gCmdOverload;
  switch (op) {
    case 1000:
      if (form == 0) {
        ScriptReadCmdArgs(state, "$");
        gStore = ScriptRandomUpTo(ScriptArgInt(0));
      } else if (form == 1) {
        ScriptReadCmdArgs(state, "$$");
        gStore = ScriptRandomBetween(ScriptArgInt(0), ScriptArgInt(1));
      }
      return 1;
    case 1001:
      ScriptReadCmdArgs(state, "$$");
      gStore = ScriptPercent(ScriptArgInt(0), ScriptArgInt(1));
      return 1;
    case 1002:
      ScriptReadCmdArgs(state, "$");
      gStore = Abs32(ScriptArgInt(0));
      return 1;
    case 1003:
      if (form == 0) {
        ScriptReadCmdArgs(state, "$");
        gStore = ScriptPower(ScriptArgInt(0), 2);
      } else if (form == 1) {
        ScriptReadCmdArgs(state, "$$");
        gStore = ScriptPower(ScriptArgInt(0), ScriptArgInt(1));
      }
      return 1;
    case 1004:
      // MathSin reads a negative angle as the same angle within 0..359.
      if (form == 0) {
        ScriptReadCmdArgs(state, "$");
        gStore = MathSin(ScriptArgInt(0));
      } else if (form == 1) {
        ScriptReadCmdArgs(state, "$$");
        const int32_t d = ScriptArgInt(1);
        // Only a positive divisor is applied, which keeps zero out of the division.
        gStore = d > 0 ? MathSin(ScriptArgInt(0)) / d : MathSin(ScriptArgInt(0));
      }
      return 1;
    case 1005:
    case 1006:
      ScriptReadCmdArgs(state, "$$$$");
      gStore = (op == 1005 ? ScriptDistance : ScriptDirection)(ScriptArgInt(0), ScriptArgInt(1),
                                                               ScriptArgInt(2), ScriptArgInt(3));
      return 1;
    case 1007:
    case 1008: {
      ScriptReadCmdArgs(state, "$$");
      const int32_t a = ScriptArgInt(0), b = ScriptArgInt(1);
      gStore = op == 1007 ? (a < b ? a : b) : (a > b ? a : b);
      return 1;
    }
    case 1009: {
      ScriptReadCmdArgs(state, "$$$");
      const int32_t a = ScriptArgInt(0), v = ScriptArgInt(1), b = ScriptArgInt(2);
      // The limits may come in either order: with 10 and 0, a value of 15 gives 10.
      const int32_t lo = a < b ? a : b, hi = a < b ? b : a;
      gStore = v <= lo ? lo : v >= hi ? hi : v;
      return 1;
    }
    default:
      break;
  }
  if ((op >= 1100 && op <= 1107) || (op >= 1110 && op <= 1112)) {
    // One reading of the clock per command: the values belong to one instant.
    int32_t t[8] = {};
    SysGetLocalTime(&t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7]);
    if (op <= 1107) {
      gStore = t[op - 1100];
      return 1;
    }
    // 1110 returns the first four clock values, 1111 the last four and 1112 all eight; the
    // signature must name as many variables as the loop sets.
    const int32_t first = op == 1111 ? 4 : 0;
    const int32_t count = op == 1112 ? 8 : 4;
    ScriptReadCmdArgs(state, op == 1112 ? "%%%%%%%%" : "%%%%");
    for (int32_t i = 0; i < count; ++i) ScriptArgSetInt(i, t[first + i]);
    return 1;
  }
  switch (op) {
    case 1120:
      gStore = context->scene;
      return 1;
    case 1130: {
      ScriptReadCmdArgs(state, "&");
      char name[sizeof gSaveBlock.lastBgName];
      ScriptGetLastBgName(name);
      ScriptArgSetStr(0, name);
      return 1;
    }
    case 1131:
      ScriptReadCmdArgs(state, "S");
      ScriptSetLastBgName(ScriptArgText(0));
      return 1;
    case 2001:
      gStore = gMwNoAnim;
      return 1;
    case 2003:
      gStore = gSaveConfirm;
      return 1;
    default:
      // An opcode outside the group, such as 1108, ends here with no arguments read and gStore
      // unchanged.
      return 0;
  }
}
