// nfiq-train: trains the NFIQ model on synthetic fingers and writes it as the C++ source the kit compiles.
//
// Each finger gives reference impressions and probes: today's fingers the genuine set's motion, some probes
// degraded along the source's noise, blur and contact series; the realistic fingers realistic impressions at the
// realistic series' sensor sizes. Each impression's utility is its mean genuine score against the finger's
// references, less the mean of the training set's impostor scores, in their deviations. Bounds on the utility
// give the five classes NIST's shares on the realistic impressions; a monotone cumulative logistic model learns
// the class from the features, its class bounds giving its classes the same shares there.
//
//   nfiq-train [--out FILE] [--seed N] [--fingers N] [--held-out N] [--realistic-fingers N]
//              [--held-out-realistic N] [--references N] [--probes N] [--impostor-fingers N]
//              [--genuine-share X] [--degrade noise,blur,contact] [--mild-reach X] [--tail-share X]
//              [--source fpgen|patterns] [--threads N] [--iterations N] [--samples FILE]
//
// The kit's model comes from the defaults (2,000 training and 500 held-out fingers and 1,000 and 250 realistic
// ones, 12 impressions each):
//   build/bin/nfiq-train --out platform/nbis/src/nfiq/nfiq_weights.cpp
// The same options give the same file on any number of threads. A further impression family (another source,
// or another degradation series) comes in through --source and --degrade.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/UsableCores.h"
#include "evaluation.h"
#include "model_source.h"
#include "training.h"

namespace {

using namespace sarn::nfiqtrain;

struct Options {
  TrainingPlan plan;
  std::string out;
  std::string source = "fpgen";
  std::string samples;  // one line per impression, for looking at the set
  std::string command;
};

int Usage() {
  std::fprintf(stderr,
               "usage: nfiq-train [--out FILE] [--seed N] [--fingers N] [--held-out N] [--realistic-fingers N]\n"
               "                  [--held-out-realistic N] [--references N] [--probes N] [--impostor-fingers N]\n"
               "                  [--genuine-share X] [--degrade noise,blur,contact] [--mild-reach X] [--tail-share X]\n"
               "                  [--source fpgen|patterns] [--threads N] [--iterations N] [--samples FILE]\n");
  return 2;
}

bool ParseDegradations(const std::string& list, std::vector<Family>& families) {
  families.clear();
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) {
    Family f;
    if (!ParseFamily(name, f) || f == Family::Genuine || f == Family::Realistic) return false;
    families.push_back(f);
  }
  return true;
}

bool Parse(int argc, char** argv, Options& o) {
  SetPlan& set = o.plan.set;
  set.seed = 20261229;
  set.fingers = 2000;
  set.realisticFingers = 1000;
  o.plan.heldOutFingers = 500;
  o.plan.heldOutRealisticFingers = 250;
  set.threads = int(sarn::core::UsableCores());
  o.command = "build/bin/nfiq-train";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg != "--threads" && arg != "--samples") o.command += " " + arg + " " + value;
    char* end = nullptr;
    if (arg == "--out") o.out = value;
    else if (arg == "--samples") o.samples = value;
    else if (arg == "--source") o.source = value;
    else if (arg == "--degrade") {
      if (!ParseDegradations(value, set.degradations)) return false;
    } else if (arg == "--genuine-share") set.genuineShare = std::strtod(value.c_str(), &end);
    else if (arg == "--mild-reach") set.mildReach = std::strtod(value.c_str(), &end);
    else if (arg == "--tail-share") set.tailShare = std::strtod(value.c_str(), &end);
    else {
      long n = std::strtol(value.c_str(), &end, 10);
      if (*end || n < 0) return false;
      if (arg == "--seed") set.seed = uint64_t(n);
      else if (arg == "--fingers") set.fingers = int(n);
      else if (arg == "--held-out") o.plan.heldOutFingers = int(n);
      else if (arg == "--realistic-fingers") set.realisticFingers = int(n);
      else if (arg == "--held-out-realistic") o.plan.heldOutRealisticFingers = int(n);
      else if (arg == "--references") set.references = int(n);
      else if (arg == "--probes") set.probes = int(n);
      else if (arg == "--impostor-fingers") set.impostorFingers = int(n);
      else if (arg == "--threads") set.threads = int(n);
      else if (arg == "--iterations") o.plan.fit.iterations = int(n);
      else return false;
    }
    if (end && *end) return false;
  }
  return set.fingers >= 2 && set.references >= 2 && set.genuineShare >= 0 && set.genuineShare <= 1 &&
         set.mildReach >= 0 && set.mildReach <= 1 && set.tailShare >= 0 && set.tailShare <= 1;
}

void WriteSamples(const std::string& path, const TrainingRun& run) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return;
  std::fprintf(out, "set finger impression family level rated utility genuine_mean nfiq utility_class "
                    "foreground minutiae r50 r60 r75 r80 r90 l1 l2 l3 l4\n");
  for (const auto* set : {&run.training, &run.heldOut})
    for (const Sample& s : *set) {
      double mean = 0;
      for (int g : s.genuine) mean += g;
      mean /= double(std::max<size_t>(s.genuine.size(), 1));
      const auto& f = s.features;
      std::fprintf(out, "%s %d %d %s %g %d %g %g %d %d %d %d", set == &run.training ? "train" : "held", s.finger,
                   s.impression, FamilyName(s.family), s.level, int(s.rated), s.utility, mean,
                   PredictedNfiq(s, run.model), UtilityClass(s.utility, run.bounds), f.foregroundBlocks, f.minutiae);
      for (int r : f.reliableAbove) std::fprintf(out, " %d", r);
      for (double l : f.levelShares) std::fprintf(out, " %.4f", l);
      std::fprintf(out, "\n");
    }
  std::fclose(out);
}

void PrintUtilityBounds(std::FILE* out, const TrainingRun& run) {
  std::fprintf(out, "utility bounds of NFIQ 1..4:");
  for (double b : run.bounds) std::fprintf(out, " %.3f", b);
  std::fprintf(out, "\nlatent class bounds of NFIQ 1..4:");
  for (double b : run.model.classBounds) std::fprintf(out, " %.4g", b);
  std::fprintf(out, "\nlatent probability bounds of NFIQ 1..4:");
  for (double b : run.model.bounds) std::fprintf(out, " %.3f", b);
  std::fprintf(out, "\nsupport: foreground >= %.1f blocks, mean level >= %.3f", run.model.leastForeground,
               run.model.leastMeanLevel);
  std::fprintf(out, "\nweights:");
  for (double w : run.model.weight) std::fprintf(out, " %.3f", w);
  std::fprintf(out, "\n");
}

std::vector<Sample> OfFamily(const std::vector<Sample>& samples, bool realistic) {
  std::vector<Sample> chosen;
  for (const Sample& s : samples)
    if ((s.family == Family::Realistic) == realistic) chosen.push_back(s);
  return chosen;
}

// The whole set, then its realistic impressions and the others apart.
void PrintSet(std::FILE* out, const std::string& title, const std::vector<Sample>& samples, const TrainingRun& run) {
  Print(out, title.c_str(), Evaluate(samples, run.bounds, run.model));
  const std::vector<Sample> realistic = OfFamily(samples, true), others = OfFamily(samples, false);
  if (realistic.empty() || others.empty()) return;
  Print(out, (title + ", realistic impressions").c_str(), Evaluate(realistic, run.bounds, run.model));
  Print(out, (title + ", other impressions").c_str(), Evaluate(others, run.bounds, run.model));
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return Usage();
  std::unique_ptr<sarn::calibrate::ImageSource> source;
  if (o.source == "fpgen") source = sarn::calibrate::MakeFingerSource();
  if (o.source == "patterns") source = sarn::calibrate::MakePatternSource();
  if (!source) return Usage();
  if (o.source != "fpgen") o.command += " --source " + o.source;
  const auto start = std::chrono::steady_clock::now();
  TrainingRun run = Train(o.plan, *source);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("trained in %.0f s on %d threads\n", seconds, o.plan.set.threads);
  PrintUtilityBounds(stdout, run);
  if (!o.samples.empty()) WriteSamples(o.samples, run);
  PrintSet(stdout, "training fingers", run.training, run);
  if (!run.heldOut.empty()) PrintSet(stdout, "held-out fingers", run.heldOut, run);
  if (o.out.empty()) return 0;
  std::ofstream file(o.out, std::ios::binary | std::ios::trunc);
  file << ModelSource(run.model, {o.command, "(the same bytes on any number of threads)"});
  file.close();
  if (!file) {
    std::fprintf(stderr, "nfiq-train: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}
