#include "script/intblock.h"

#include <algorithm>

#include "state/cmdargs.h"
#include "state/saveblock.h"
#include "state/var.h"

namespace {

// The index of element i of a stepped run, as 32-bit arithmetic gives it.
int32_t StepIndex(int32_t first, int32_t i, int32_t step) {
  return static_cast<int32_t>(static_cast<uint32_t>(first) +
                              static_cast<uint32_t>(i) * static_cast<uint32_t>(step));
}

// Elements a kind has (indexes 0..size - 1). The store register is one element whatever the
// index; kinds without integers have none.
int64_t KindSize(int32_t kind) {
  if (kind == kVarKindStore) return 1;
  if (kind < 0 || kind >= kVarKindCount || kind % 26 == kVarKindS) return 0;
  return gVarSizes[kind];
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The part of the steps 0..n-1 of a run whose indexes lie inside the kind: first..last, empty
// when last < first. Writing the same value to one index many times is writing it once, so a
// step of 0 keeps one step.
void StepsInside(int32_t kind, int32_t index, int32_t step, int32_t n, int64_t* first,
                 int64_t* last) {
  const int64_t size = KindSize(kind);
  *first = 0;
  *last = -1;
  if (n <= 0 || size == 0) return;
  const int64_t lo = 0 - int64_t{index}, hi = size - 1 - index;  // bounds of i x step
  if (step == 0) {
    if (lo <= 0 && 0 <= hi) *last = 0;
    return;
  }
  *first = std::max<int64_t>(0, step > 0 ? CeilDiv(lo, step) : CeilDiv(hi, step));
  *last = std::min<int64_t>(n - 1, step > 0 ? FloorDiv(hi, step) : FloorDiv(lo, step));
}

// The indexes from the smaller to the larger of two, kept inside the kind.
bool RangeInside(int32_t kind, int32_t a, int32_t b, int64_t* lo, int64_t* hi) {
  *lo = std::max<int64_t>(std::min(a, b), 0);
  *hi = std::min<int64_t>(std::max(a, b), KindSize(kind) - 1);
  return *lo <= *hi;
}

int32_t Get(int32_t kind, int32_t index) {
  int32_t v = 0;
  VarGet(kind, index, &v);
  return v;
}

// Op 1: a range of one kind set to one value.
void FillRange(ScriptState* state) {
  const int32_t form = gCmdOverload;
  if (form != 0 && form != 1) return;
  ScriptReadCmdArgs(state, form == 0 ? "%%" : "%%$");
  const ScriptArg& a = gCmdArgs[0];
  const ScriptArg& b = gCmdArgs[1];
  const int32_t value = form == 0 ? 0 : ScriptArgInt(2);
  int64_t lo, hi;
  if (a.kind != b.kind || !RangeInside(a.kind, a.index, b.index, &lo, &hi)) return;
  for (int64_t i = lo; i <= hi; ++i) VarSet(a.kind, static_cast<int32_t>(i), value);
}

// Ops 2 and 5: n values read from a stepped run, then written to another.
void CopyRun(int32_t srcKind, int32_t src, int32_t srcStep, int32_t dstKind, int32_t dst,
             int32_t dstStep, int32_t n) {
  const int32_t m = std::min(n, kIntBlockCopyMax);
  if (m <= 0) return;
  int32_t values[kIntBlockCopyMax];
  for (int32_t i = 0; i < m; ++i) values[i] = Get(srcKind, StepIndex(src, i, srcStep));
  for (int32_t i = 0; i < m; ++i) VarSet(dstKind, StepIndex(dst, i, dstStep), values[i]);
}

// Op 4: a stepped run of n set to one value.
void FillSteps(ScriptState* state) {
  const int32_t form = gCmdOverload;
  if (form != 0 && form != 1) return;
  ScriptReadCmdArgs(state, form == 0 ? "%$$" : "%$$$");
  const ScriptArg& first = gCmdArgs[0];
  const int32_t step = ScriptArgInt(1);
  const int32_t value = form == 0 ? 0 : ScriptArgInt(3);
  int64_t from, to;
  StepsInside(first.kind, first.index, step, ScriptArgInt(2), &from, &to);
  for (int64_t i = from; i <= to; ++i)
    VarSet(first.kind, static_cast<int32_t>(first.index + i * step), value);
}

}  // namespace

void ScriptCmdIntBlock(ScriptContext*, ScriptState* state) {
  switch (gCmdOpcode) {
    case 0:
    case 3: {
      // A list of values into a run (op 3: with a step).
      ScriptReadCmdArgs(state, gCmdOpcode == 0 ? "%@" : "%$@");
      const int32_t kind = gCmdArgs[0].kind, index = gCmdArgs[0].index;
      const int32_t step = gCmdOpcode == 0 ? 1 : ScriptArgInt(1);
      ScriptReadList(state, 0, "$@", 1, 2,
                     [&](int32_t i) { VarSet(kind, StepIndex(index, i, step), ScriptArgInt(2)); });
      return;
    }
    case 1:
      FillRange(state);
      return;
    case 2:
      ScriptReadCmdArgs(state, "%%$");
      CopyRun(gCmdArgs[0].kind, gCmdArgs[0].index, 1, gCmdArgs[1].kind, gCmdArgs[1].index, 1,
              ScriptArgInt(2));
      return;
    case 4:
      FillSteps(state);
      return;
    case 5:
      ScriptReadCmdArgs(state, "%$%$$");
      CopyRun(gCmdArgs[0].kind, gCmdArgs[0].index, ScriptArgInt(1), gCmdArgs[2].kind,
              gCmdArgs[2].index, ScriptArgInt(3), ScriptArgInt(4));
      return;
    case 6: {
      // Single variables gathered into a run.
      ScriptReadCmdArgs(state, "%$@");
      const int32_t kind = gCmdArgs[0].kind, index = gCmdArgs[0].index;
      const int32_t offset = ScriptArgInt(1);
      ScriptReadList(state, 0, "%@", 1, 2, [&](int32_t i) {
        const ScriptArg& item = gCmdArgs[2];
        VarSet(kind, StepIndex(index, i, 1), Get(item.kind, ScriptIndexAdd(item.index, offset)));
      });
      return;
    }
    case 100: {
      ScriptReadCmdArgs(state, "%%");
      const ScriptArg& a = gCmdArgs[0];
      const ScriptArg& b = gCmdArgs[1];
      uint32_t sum = 0;
      int64_t lo, hi;
      if (a.kind == b.kind && RangeInside(a.kind, a.index, b.index, &lo, &hi))
        for (int64_t i = lo; i <= hi; ++i)
          sum += static_cast<uint32_t>(Get(a.kind, static_cast<int32_t>(i)));
      gStore = static_cast<int32_t>(sum);
      return;
    }
    default:
      gCmdUnhandled = 1;
      return;
  }
}

void ScriptCmdEmpty(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
