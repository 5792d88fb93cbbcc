// What the benchmark programs share: the timed loop (one step an iteration, memory clobbered
// after each), memcpy as the peer that copying bounds, the console reporter that keeps each run's
// figures by name, and the ratio line, which names the peer, the data and the vector form.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The form of code without vector lanes of its own (the compiler's choice for plain loops).
inline constexpr const char* kScalar = "scalar";

// Runs step once per iteration, clobbering memory after each.
template <typename Step>
void Loop(benchmark::State& state, Step step) {
  for (auto _ : state) {
    step();
    benchmark::ClobberMemory();
  }
}

// The loop, each iteration handling `items` items (pixels, samples...).
template <typename Step>
void Measure(benchmark::State& state, int64_t items, Step step) {
  Loop(state, step);
  state.SetItemsProcessed(state.iterations() * items);
}

// The loop, counting `bytes` bytes an iteration.
template <typename Step>
void MeasureBytes(benchmark::State& state, int64_t bytes, Step step) {
  Loop(state, step);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// memcpy of `bytes` bytes an iteration, counted as `items` items (0: as bytes).
inline void Copy(benchmark::State& state, size_t bytes, int64_t items = 0) {
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  const auto step = [&] {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  };
  if (items > 0)
    Measure(state, items, step);
  else
    MeasureBytes(state, static_cast<int64_t>(bytes), step);
}

// Keeps every run's throughput (items a second, else bytes a second) and time in milliseconds,
// by the run's name and arguments ("BM_frame/30"); with repetitions, the median's.
class Reporter : public benchmark::ConsoleReporter {
 public:
  explicit Reporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (r.error_occurred || (aggregate && r.aggregate_name != "median") ||
          (!aggregate && r.repetitions > 1))
        continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name.append("/").append(r.run_name.args);
      for (const char* counter : {"items_per_second", "bytes_per_second"}) {
        const auto it = r.counters.find(counter);
        if (it == r.counters.end()) continue;
        rate_[name] = it->second;
        break;
      }
      ms_[name] = r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
  }
  bool Ran(const std::string& name) const { return ms_.count(name) != 0; }
  // 0 when the run did not take place or counted nothing.
  double Rate(const std::string& name) const {
    const auto it = rate_.find(name);
    return it == rate_.end() ? 0 : it->second;
  }
  const std::map<std::string, double>& Rates() const { return rate_; }
  double Ms(const std::string& name) const {
    const auto it = ms_.find(name);
    return it == ms_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> rate_, ms_;
};

// What a ratio compares: the peer, the data both ran on and our vector form.
struct Against {
  std::string peer, data, form;
};

// "ratio LABEL VALUE  (peer: ...; data: ...; form: ...; NOTE)". Above 1 is better unless the
// label says otherwise.
inline void PrintRatio(const std::string& label, double value, const Against& a,
                       const std::string& note = "") {
  std::printf("ratio %s %.4g  (peer: %s; data: %s; form: %s%s%s)\n", label.c_str(), value,
              a.peer.c_str(), a.data.c_str(), a.form.c_str(), note.empty() ? "" : "; ",
              note.c_str());
}

// Our throughput over the peer's run, as "ratio LABEL VALUE (...)"; nothing when either did not
// run.
inline void PrintRatio(const Reporter& r, const std::string& label, const std::string& ours,
                       const std::string& peer, const Against& a, const std::string& note = "") {
  if (r.Rate(ours) > 0 && r.Rate(peer) > 0) PrintRatio(label, r.Rate(ours) / r.Rate(peer), a, note);
}

}  // namespace bench
