#include "run_suite.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "genuine_spec.h"
#include "parallel.h"
#include "pipeline.h"
#include "report.h"
#include "seeds.h"

namespace sarn::calibrate {
namespace {

struct Impression {
  ImpressionSpec spec;
  Extraction extraction;
};

struct Spread {
  double low = 1e300, high = -1e300;
  void Add(double v) { low = std::min(low, v), high = std::max(high, v); }
};

void PrintImpressionParameters(std::FILE* out, const std::vector<std::vector<Impression>>& fingers) {
  Spread turn, dx, dy, noise, detected, kept;
  double detectedSum = 0, keptSum = 0;
  size_t count = 0;
  for (const auto& finger : fingers)
    for (const Impression& i : finger) {
      turn.Add(i.spec.rotationDeg), dx.Add(i.spec.shiftX), dy.Add(i.spec.shiftY), noise.Add(i.spec.noise);
      detected.Add(i.extraction.detected), kept.Add(i.extraction.kept);
      detectedSum += i.extraction.detected, keptSum += i.extraction.kept, ++count;
    }
  std::fprintf(out, "impressions: %zu; turn %.1f..%.1f deg, shift x %.1f..%.1f px, y %.1f..%.1f px, noise %.1f..%.1f\n",
               count, turn.low, turn.high, dx.low, dx.high, dy.low, dy.high, noise.low, noise.high);
  std::fprintf(out, "minutiae detected: mean %.1f (%g..%g); kept (quality > 24): mean %.1f (%g..%g)\n",
               detectedSum / count, detected.low, detected.high, keptSum / count, kept.low, kept.high);
}


std::vector<std::vector<Impression>> TakeGenuineSet(const Suite& suite, const ImageSource& source) {
  std::vector<std::vector<Impression>> fingers(suite.fingers);
  ParallelFor(suite.fingers, WorkerThreads(), [&](int f) {
    for (int k = 0; k < suite.impressionsPerFinger; ++k) {
      ImpressionSpec spec = GenuineSpec(suite.seed, f, k);
      fingers[f].push_back(Impression{spec, Extract(source.Render(spec, MixSeed(suite.seed, f * 131 + k)))});
    }
  });
  return fingers;
}

ScoreTally ScoreGenuine(std::vector<std::vector<Impression>>& fingers) {
  ScoreTally tally;
  for (auto& finger : fingers)
    for (size_t a = 0; a < finger.size(); ++a) {
      xyt_struct* probe = finger[a].extraction.list.get();
      int length = probe ? bozorth_probe_init(probe) : 0;
      for (size_t b = a + 1; b < finger.size(); ++b) tally.Add(Score(probe, length, finger[b].extraction.list.get()));
    }
  return tally;
}

ScoreTally ScoreImpostors(const Suite& suite, std::vector<std::vector<Impression>>& fingers) {
  ScoreTally tally;
  const int per = std::min(suite.impostorImpressions, suite.impressionsPerFinger);
  for (size_t f = 0; f < fingers.size(); ++f)
    for (int a = 0; a < per; ++a) {
      xyt_struct* probe = fingers[f][a].extraction.list.get();
      int length = probe ? bozorth_probe_init(probe) : 0;
      for (size_t g = f + 1; g < fingers.size(); ++g)
        for (int b = 0; b < per; ++b) tally.Add(Score(probe, length, fingers[g][b].extraction.list.get()));
    }
  return tally;
}

// Mean NFIQ per level of one degradation; checks it never falls and ends at 4 or worse.
void RunSeries(const Suite& suite, const ImageSource& source, std::FILE* out, Targets& targets, const char* name,
               const std::vector<double>& levels, void (*apply)(ImpressionSpec&, double)) {
  std::vector<std::vector<int>> nfiq(suite.seriesFingers, std::vector<int>(levels.size()));
  ParallelFor(suite.seriesFingers, WorkerThreads(), [&](int f) {
    for (size_t l = 0; l < levels.size(); ++l) {
      ImpressionSpec spec;
      spec.finger = f;
      spec.degraded = true;
      apply(spec, levels[l]);
      nfiq[f][l] = Extract(source.Render(spec, MixSeed(suite.seed + 7, uint64_t(f)))).nfiq;
    }
  });
  std::vector<NfiqTally> tallies(levels.size());
  for (const std::vector<int>& finger : nfiq)
    for (size_t l = 0; l < levels.size(); ++l) tallies[l].Add(finger[l]);
  std::fprintf(out, "NFIQ along %s:\n", name);
  double previous = 0;
  bool neverFalls = true;
  for (size_t l = 0; l < levels.size(); ++l) {
    std::fprintf(out, "  %-6g %s\n", levels[l], tallies[l].Line().c_str());
    neverFalls = neverFalls && tallies[l].Mean() >= previous;
    previous = tallies[l].Mean();
  }
  targets.Check(out, neverFalls, std::string("mean NFIQ never falls along ") + name);
  char text[96];
  std::snprintf(text, sizeof text, "mean NFIQ at the end of %s %.2f >= %.0f", name, previous, kSeriesFinalNfiq);
  targets.Check(out, previous >= kSeriesFinalNfiq, text);
}

void RunBlanks(std::FILE* out, Targets& targets) {
  struct Blank {
    const char* name;
    uint8_t fill;
    double noise;
  };
  const Blank blanks[] = {{"white", 255, 0}, {"grey", 128, 0}, {"black", 0, 0}, {"white, noise 4", 255, 4},
                          {"grey, noise 15", 128, 15}, {"grey, noise 40", 128, 40}};
  for (const Blank& b : blanks) {
    fpgen::GreyImage image = fpgen::MakeGreyImage(kImageWidth, kImageHeight, b.fill);
    uint64_t state = 12345;
    for (uint8_t& p : image.pixels) {
      state = MixSeed(state, 1);
      double v = b.fill + b.noise * Signed(state) * 1.7320508;  // uniform noise of that standard deviation
      p = uint8_t(std::clamp(v, 0.0, 255.0));
    }
    int nfiq = Extract(image).nfiq;
    targets.Check(out, nfiq == 5, std::string("blank image (") + b.name + ") NFIQ " + std::to_string(nfiq));
  }
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", 100.0 * share);
  return text;
}

struct RealisticFinger {
  int fingerClass = 0;
  std::vector<Impression> impressions;
};

std::vector<RealisticFinger> TakeRealisticSet(const Suite& suite, const ImageSource& source) {
  std::vector<RealisticFinger> fingers(suite.realisticFingers);
  ParallelFor(suite.realisticFingers, WorkerThreads(), [&](int f) {
    const SensorSize size = kRealisticSizes[f % std::size(kRealisticSizes)];
    for (int k = 0; k < suite.realisticImpressions; ++k) {
      ImpressionSpec spec;
      spec.finger = f, spec.impression = k, spec.realistic = true, spec.width = size.width, spec.height = size.height;
      fingers[f].impressions.push_back(Impression{spec, Extract(source.Render(spec, 0))});
    }
    fingers[f].fingerClass = source.RealisticClass(f);
  });
  return fingers;
}

// Genuine pairs of realistic impressions, and impostors of the same and of different classes.
void RunRealistic(const Suite& suite, const ImageSource& source, std::FILE* out, Targets& targets) {
  if (!source.OffersRealistic() || suite.realisticFingers < 2) return;
  std::vector<RealisticFinger> fingers = TakeRealisticSet(suite, source);
  ScoreTally genuine, sameClass, otherClass, impostors;
  NfiqTally nfiq;
  Spread detected, kept;
  double keptSum = 0;
  size_t count = 0;
  for (RealisticFinger& finger : fingers) {
    for (size_t a = 0; a < finger.impressions.size(); ++a) {
      const Extraction& e = finger.impressions[a].extraction;
      detected.Add(e.detected), kept.Add(e.kept), keptSum += e.kept, ++count;
      nfiq.Add(e.nfiq);
      xyt_struct* probe = e.list.get();
      int length = probe ? bozorth_probe_init(probe) : 0;
      for (size_t b = a + 1; b < finger.impressions.size(); ++b)
        genuine.Add(Score(probe, length, finger.impressions[b].extraction.list.get()));
    }
  }
  const int per = std::min(kRealisticImpostorImpressions, suite.realisticImpressions);
  for (size_t f = 0; f < fingers.size(); ++f)
    for (int a = 0; a < per; ++a) {
      xyt_struct* probe = fingers[f].impressions[a].extraction.list.get();
      int length = probe ? bozorth_probe_init(probe) : 0;
      for (size_t g = f + 1; g < fingers.size(); ++g)
        for (int b = 0; b < per; ++b) {
          const int score = Score(probe, length, fingers[g].impressions[b].extraction.list.get());
          impostors.Add(score);
          (fingers[f].fingerClass == fingers[g].fingerClass ? sameClass : otherClass).Add(score);
        }
    }
  std::fprintf(out, "realistic series: %d fingers x %d impressions, sensor sizes 256 x 300 .. 640 x 480\n",
               suite.realisticFingers, suite.realisticImpressions);
  std::fprintf(out, "realistic minutiae detected %g..%g; kept mean %.1f (%g..%g)\n", detected.low, detected.high,
               count ? keptSum / count : 0.0, kept.low, kept.high);
  std::fprintf(out, "NFIQ of the realistic set: %s\n", nfiq.Line().c_str());
  genuine.Print(out, "realistic genuine scores");
  impostors.Print(out, "realistic impostor scores");
  std::fprintf(out, "realistic impostors of the same class: %zu pairs, highest %d; of other classes: %zu, highest %d\n",
               sameClass.Count(), sameClass.Highest(), otherClass.Count(), otherClass.Highest());
  std::fprintf(out, "realistic targets:\n");
  targets.Check(out, genuine.ShareAtLeast(kMatchScore) >= kGenuineMatchShare,
                "realistic genuine >= 35: " + Percent(genuine.ShareAtLeast(kMatchScore)) + " (>= 95 %)");
  targets.Check(out, impostors.ShareBelow(kMatchScore) >= kImpostorBelowMatchShare,
                "realistic impostor < 35: " + Percent(impostors.ShareBelow(kMatchScore)) + " (>= 99.99 %)");
  if (suite.name == "ci")
    targets.Check(out, impostors.Highest() < kMatchScore,
                  "every realistic impostor < 35: highest " + std::to_string(impostors.Highest()));
  targets.Check(out, impostors.ShareBelow(kPairScore + 1) >= kImpostorBelowPairShare,
                "realistic impostor < 25: " + Percent(impostors.ShareBelow(kPairScore + 1)) + " (>= 99.9 %)");
}

}  // namespace

bool RunSuite(const Suite& suite, const ImageSource& source, std::FILE* out) {
  std::fprintf(out, "suite %s on %s: %d fingers x %d impressions, seed %llu\n", suite.name.c_str(),
               source.Name().c_str(), suite.fingers, suite.impressionsPerFinger,
               static_cast<unsigned long long>(suite.seed));
  Targets targets;
  auto fingers = TakeGenuineSet(suite, source);
  PrintImpressionParameters(out, fingers);
  ScoreTally genuine = ScoreGenuine(fingers), impostors = ScoreImpostors(suite, fingers);
  genuine.Print(out, "genuine scores");
  impostors.Print(out, "impostor scores");
  NfiqTally genuineNfiq;
  for (const auto& finger : fingers)
    for (const Impression& i : finger) genuineNfiq.Add(i.extraction.nfiq);
  std::fprintf(out, "NFIQ of the genuine set: %s\n", genuineNfiq.Line().c_str());

  std::vector<Extraction> clean(suite.fingers);
  ParallelFor(suite.fingers, WorkerThreads(), [&](int f) {
    ImpressionSpec spec;
    spec.finger = f;
    clean[f] = Extract(source.Render(spec, MixSeed(suite.seed + 3, uint64_t(f))));
  });
  NfiqTally cleanNfiq;
  size_t cleanRich = 0;
  for (const Extraction& e : clean) {
    cleanNfiq.Add(e.nfiq);
    if (e.reliableForClean >= kCleanMinReliableMinutiae) ++cleanRich;
  }
  std::fprintf(out, "NFIQ of clean impressions: %s\n", cleanNfiq.Line().c_str());

  std::fprintf(out, "targets:\n");
  targets.Check(out, genuine.ShareAtLeast(kMatchScore) >= kGenuineMatchShare,
                "genuine >= 35: " + Percent(genuine.ShareAtLeast(kMatchScore)) + " (>= 95 %)");
  targets.Check(out, genuine.ShareAtLeast(kPairScore + 1) >= kGenuinePairShare,
                "genuine > 24: " + Percent(genuine.ShareAtLeast(kPairScore + 1)) + " (>= 98 %)");
  if (suite.name == "ci")
    targets.Check(out, impostors.Highest() < kMatchScore,
                  "every impostor < 35: highest " + std::to_string(impostors.Highest()));
  else
    std::fprintf(out, "  [info] impostors < 35: %s, highest %d\n", Percent(impostors.ShareBelow(kMatchScore)).c_str(),
                 impostors.Highest());
  targets.Check(out, impostors.ShareBelow(kPairScore + 1) >= kImpostorBelowPairShare,
                "impostor < 25: " + Percent(impostors.ShareBelow(kPairScore + 1)) + " (>= 99.9 %)");
  double cleanGood = cleanNfiq.Share(1) + cleanNfiq.Share(2);
  targets.Check(out, cleanGood >= kCleanGoodNfiqShare, "clean NFIQ 1 or 2: " + Percent(cleanGood) + " (>= 95 %)");
  double richShare = suite.fingers ? double(cleanRich) / suite.fingers : 0.0;
  targets.Check(out, richShare >= kCleanGoodNfiqShare,
                "clean with >= 20 minutiae of reliability >= 0.25: " + Percent(richShare) + " (>= 95 %)");
  targets.Check(out, genuineNfiq.Share(5) <= kGenuineNfiq5Share,
                "genuine set NFIQ 5: " + Percent(genuineNfiq.Share(5)) + " (<= 1 %)");
  const SeriesLevels series = source.Series();
  RunSeries(suite, source, out, targets, "noise", series.noise, [](ImpressionSpec& s, double v) { s.noise = v; });
  RunSeries(suite, source, out, targets, "blur", series.blur, [](ImpressionSpec& s, double v) { s.blur = v; });
  RunSeries(suite, source, out, targets, "partial contact", series.contact,
            [](ImpressionSpec& s, double v) { s.contact = v; });
  RunBlanks(out, targets);
  RunRealistic(suite, source, out, targets);
  std::fprintf(out, "%s: %d target(s) missed\n", suite.name.c_str(), targets.Missed());
  return targets.AllMet();
}

}  // namespace sarn::calibrate
