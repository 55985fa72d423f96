// The illustrated pack's sounds: each effect made for its use (a click, a door, a drawer, the
// chime of a gained item, the organ's pitches, the clock) and music loops of one mood each.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "game/exploration/events_table.h"
#include "game/exploration/puzzles.h"
#include "tools/assetgen/illustrate.h"
#include "tools/assetgen/make.h"

namespace assetgen::illustrated {

namespace {

// Synthesizes the pack's audio as 16-bit samples from sine waves and filtered noise, without
// reading recordings. An asset enters through saveSound, which sends music to loop and the rest to
// effect, then hands the samples to the encoder. For an effect, the name without its extension
// chooses a recipe, and render evaluates that recipe's formula once per sample. Noise is seeded
// from the same name, so a name yields the same samples on each run. The noise generator and its
// filter carry state from sample to sample, so formulas must be evaluated in time order.
constexpr double kTau = 2 * std::numbers::pi;
// A double, so that dividing an integer sample index by it gives fractional seconds.
constexpr double kRate = kSampleRate;

enum class Recipe : std::uint8_t { Click, Organ, Chime, Bells, Tick, Creak, Slide, Grind, Knock };

struct SoundRow {
    // Stored without an extension, because it is compared with the stripped name.
    const char* name;
    Recipe recipe;
};
// Names the game plays for one purpose; the rest are knocks of their own pitch.
constexpr SoundRow kSounds[] = {
    {"se_button", Recipe::Click},    {"se_button2", Recipe::Click},
    {"se_button3", Recipe::Click},   {"se_EscapeTitleSceneSe1", Recipe::Bells},
    {"se_riddle103", Recipe::Chime}, {"se_riddle102", Recipe::Bells},
    {"se_riddle101", Recipe::Tick},  {"se_riddle105", Recipe::Creak},
    {"se_riddle129", Recipe::Creak}, {"se_riddle133", Recipe::Slide},
    {"se_riddle127", Recipe::Slide}, {"se_riddle124", Recipe::Slide},
    {"se_riddle221", Recipe::Grind}, {"se_riddle111", Recipe::Knock},
};

// White keys C4 … C5 are 1 … 8; the black keys follow their lower neighbour ("1a" is C#4).
double organPitch(std::string_view stem) {
    // Semitones above C4 for keys 1 to 8. "se_riddle107_1a" gives key 1, so 0 + 1 = 1 semitone and
    // about 277.2 Hz; key 8 gives 12 semitones, double the base pitch.
    static constexpr int kWhite[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const size_t u = stem.rfind('_');
    // A pitch of 0 makes every organ sine zero, so a name without a usable key renders as silence.
    if (u == std::string_view::npos || u + 1 >= stem.size()) return 0;
    const int k = stem[u + 1] - '0';
    if (k < 1 || k > 8) return 0;
    const int semis = kWhite[k - 1] + (stem.back() == 'a' ? 1 : 0);
    return 261.63 * std::pow(2.0, semis / 12.0);
}

std::int16_t sample(double v) {
    // Values beyond ±1 clip instead of wrapping round; the range is symmetric, so -32768 is never
    // produced.
    return static_cast<std::int16_t>(std::clamp(std::lround(v * 32767.0), -32767L, 32767L));
}

// A xorshift generator. Its state must not start at zero, since zero would stay zero for good.
struct Noise {
    std::uint64_t s;
    double next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // Keeps the top 53 bits, which a double holds exactly, and divides by 2^52, giving a value
        // from -1 up to but not including 1.
        return static_cast<double>(s >> 11) / 4503599627370496.0 - 1.0;
    }
};

// Calls f once per sample with rising time, which the stateful noise filters rely on.
std::vector<std::int16_t> render(double seconds, auto&& f) {
    const int n = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> out(static_cast<size_t>(n));
    const int fade = static_cast<int>(kRate / 100);
    for (int i = 0; i < n; ++i) {
        double v = f(i / kRate);
        // The last 10 ms fall linearly to exactly zero at the final sample, so a sound still
        // ringing doesn't end in a click.
        if (i >= n - fade) v *= static_cast<double>(n - 1 - i) / fade;
        out[static_cast<size_t>(i)] = sample(v);
    }
    return out;
}

// The order decides: organ prefix first, then the table, then the dials, so a table entry wins
// over a dial's use of the same sound.
Recipe recipeOf(std::string_view stem) {
    if (stem.starts_with("se_riddle107_")) return Recipe::Organ;
    for (const SoundRow& r : kSounds) {
        if (stem == r.name) return r.recipe;
    }
    // The sound of a dial's confirmed stage ticks.
    for (const puzzles::Dial& d : puzzles::table().dials) {
        for (const steps::Step& s : d.confirmed) {
            if (s.op != steps::Op::Sound || !s.text) continue;
            const std::string_view confirm = s.text;
            if (confirm.substr(0, confirm.rfind('.')) == stem) return Recipe::Tick;
        }
    }
    return Recipe::Knock;
}

}  // namespace

std::vector<std::int16_t> effect(std::string_view name) {
    const std::string_view stem = name.substr(0, name.rfind('.'));
    // Setting the lowest bit keeps the seed from being zero.
    Noise noise{fnv1a(stem) | 1};
    // State of a one-pole low-pass filter. Each recipe moves it a fraction of the way to new
    // noise: 0.3 leaves a bright hiss, 0.02 a low rumble.
    double lp = 0;
    switch (recipeOf(stem)) {
        case Recipe::Click:
            return render(0.12, [&](double t) {
                lp += 0.3 * (noise.next() - lp);
                const double f = stem == "se_button2"     ? 900
                                 : stem == "se_button3"   ? 500
                                 : stem == "se_riddle118" ? 420
                                                          : 700;
                return std::exp(-t * 60) * (0.5 * lp + 0.5 * std::sin(kTau * f * t));
            });
        case Recipe::Organ: {
            const double f = organPitch(stem);
            return render(0.7, [&](double t) {
                // Rises over 40 ms, holds, then falls from 0.55 s to the end at 0.7 s; at 0.625 s
                // the gain is 0.5. The 0.7 must match the rendered length.
                const double env = std::min(1.0, t / 0.04) * (t > 0.55 ? (0.7 - t) / 0.15 : 1.0);
                const double trem = 1 + 0.04 * std::sin(kTau * 5.5 * t);
                double v = 0;
                static constexpr double kHarm[] = {1.0, 0.5, 0.35, 0.2, 0.12, 0.08};
                // The harmonic weights add up to 2.25, so with the 0.3 gain and the tremolo the
                // peak stays below about 0.71.
                for (int h = 0; h < 6; ++h) v += kHarm[h] * std::sin(kTau * f * (h + 1) * t);
                return 0.3 * env * trem * v;
            });
        }
        case Recipe::Chime:
            return render(1.2, [&](double t) {
                double v = 0;
                static constexpr double kNotes[] = {1046.5, 1318.5, 1568.0};
                for (int k = 0; k < 3; ++k) {
                    const double s = t - k * 0.09;
                    // Before its start a note must be skipped: negative time would make the decay
                    // grow above 1.
                    if (s < 0) continue;
                    v += std::exp(-s * 4) * (std::sin(kTau * kNotes[k] * s) +
                                             0.3 * std::sin(kTau * kNotes[k] * 2.76 * s));
                }
                return 0.22 * v;
            });
        case Recipe::Bells:
            // Four strikes 0.9 s apart begin at 0, 0.9, 1.8 and 2.7 s, leaving the last 1.3 s to
            // ring. Length and strike count must change together.
            return render(stem == "se_riddle102" ? 4.0 : 2.5, [&](double t) {
                double v = 0;
                const int strikes = stem == "se_riddle102" ? 4 : 1;
                for (int k = 0; k < strikes; ++k) {
                    const double s = t - k * 0.9;
                    if (s < 0) continue;
                    static constexpr double kPartials[] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.74};
                    for (int p = 0; p < 6; ++p) {
                        // Higher partials are weaker and die sooner: the first is 110 Hz with
                        // decay rate 1.2, the sixth about 603 Hz at a sixth of the level with rate
                        // 4.2.
                        v += std::exp(-s * (1.2 + p * 0.6)) / (p + 1) *
                             std::sin(kTau * 220 * kPartials[p] * s);
                    }
                }
                return 0.35 * v;
            });
        case Recipe::Tick:
            // The clock's hand, a counter's wheel: a tick and its tock.
            return render(0.25, [&](double t) {
                const double a = std::exp(-t * 250) * std::sin(kTau * 2400 * t);
                const double b =
                    t > 0.12 ? std::exp(-(t - 0.12) * 250) * std::sin(kTau * 1800 * (t - 0.12)) : 0;
                return 0.5 * (a + 0.7 * b);
            });
        case Recipe::Creak:
            return render(0.9, [&](double t) {
                // A hinge that groans, then the door's weight.
                const double f = 140 + 60 * std::sin(kTau * 1.3 * t) + 40 * t;
                lp += 0.05 * (noise.next() - lp);
                // The inner 31 Hz sine shifts the phase by up to 2 radians, which roughens the
                // tone. The groan stops at 0.7 s, where the thud takes over.
                const double groan =
                    (t < 0.7 ? 1 : 0) * 0.25 * std::sin(kTau * f * t + 2 * std::sin(kTau * 31 * t));
                const double thud =
                    t > 0.7 ? std::exp(-(t - 0.7) * 25) * std::sin(kTau * 70 * (t - 0.7)) : 0;
                return groan * std::min(1.0, t * 10) + 0.6 * thud + 0.3 * lp;
            });
        case Recipe::Slide:
            return render(0.5, [&](double t) {
                lp += 0.08 * (noise.next() - lp);
                // Half a sine over 0.42 s. After that the argument stays at pi, so the noise is
                // gone and only the stop's thump is heard.
                const double env = std::sin(std::numbers::pi * std::min(1.0, t / 0.42));
                const double stop =
                    t > 0.42 ? std::exp(-(t - 0.42) * 40) * std::sin(kTau * 110 * (t - 0.42)) : 0;
                return 1.6 * lp * std::max(0.0, env) + 0.5 * stop;
            });
        case Recipe::Grind:
            return render(0.8, [&](double t) {
                lp += 0.02 * (noise.next() - lp);
                // The swell returns to zero at 0.8 s, the rendered length, while the 9 Hz factor
                // moves the level between 0.4 and 1.
                return 2.5 * lp * std::sin(std::numbers::pi * t / 0.8) *
                       (0.7 + 0.3 * std::sin(kTau * 9 * t));
            });
        case Recipe::Knock:
            break;
    }
    // A knock on wood or stone at the name's own pitch.
    const double f = 90 + static_cast<double>(fnv1a(stem) % 200);
    // The pitch lies between 90 and 289 Hz. The noise decays much faster than the tones, so it
    // colours only the impact.
    return render(0.3, [&](double t) {
        lp += 0.2 * (noise.next() - lp);
        return std::exp(-t * 22) *
                   (0.6 * std::sin(kTau * f * t) + 0.25 * std::sin(kTau * f * 2.3 * t)) +
               std::exp(-t * 80) * 0.3 * lp;
    });
}

std::vector<std::int16_t> loop(std::string_view name) {
    // One mood a track: a chord progression played as slow arpeggios over a drone, every note a
    // whole number of periods so the loop joins without a click.
    struct Mood {
        const char* name;
        double root;
        // Semitones from the root, one row per chord.
        int chords[4][3];
        double noteSeconds;
        // Level of the second harmonic; the third gets half of it.
        double brightness;
    };
    static constexpr Mood kMoods[] = {
        // The title: a lament in A minor.
        {"bgm_riddle5", 220.0, {{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-5, -1, 2}}, 0.5, 0.3},
        // The house at night: uneasy, half-steps.
        {"bgm_riddle2", 196.0, {{0, 3, 6}, {1, 4, 7}, {0, 3, 6}, {-1, 2, 5}}, 0.6, 0.2},
        // A puzzle: a ticking pulse in D minor.
        {"bgm_riddle6", 146.8, {{0, 7, 12}, {0, 5, 12}, {0, 7, 10}, {0, 5, 8}}, 0.25, 0.5},
        // The other half of the house: wide and hollow.
        {"bgm_riddle7", 164.8, {{0, 7, 14}, {-2, 5, 12}, {-4, 3, 10}, {-5, 2, 9}}, 0.7, 0.15},
        // The ending: tender, in F major.
        {"bgm_ending3", 174.6, {{0, 4, 7}, {5, 9, 12}, {-3, 0, 4}, {7, 11, 14}}, 0.45, 0.4},
    };
    const std::string_view stem = name.substr(0, name.rfind('.'));
    // An unlisted name still gets a mood, chosen by its hash and so the same each time; an exact
    // match below replaces it.
    const Mood* mood = &kMoods[fnv1a(stem) % std::size(kMoods)];
    for (const Mood& m : kMoods) {
        if (stem == m.name) mood = &m;
    }
    const int noteLen = static_cast<int>(mood->noteSeconds * kRate);
    const int perChord = 4;
    // Built from the truncated note length, so the sixteen notes fill the buffer exactly.
    const int n = noteLen * perChord * 4;
    std::vector<std::int16_t> out(static_cast<size_t>(n));
    // The drone sounds an octave below the root, rounded to whole cycles over the full loop: 110
    // Hz for 8 s is 880 cycles.
    const int droneCycles = static_cast<int>(std::lround(mood->root / 2 * n / kRate));
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < perChord; ++k) {
            static constexpr int kPattern[] = {0, 1, 2, 1};
            const int semis = mood->chords[c][kPattern[k]];
            const double f = mood->root * std::pow(2.0, semis / 12.0);
            // The pitch bends slightly to fit: 261.6 Hz for 0.5 s is 130.8 cycles, rounded to 131,
            // or 262 Hz.
            const int cycles = std::max(1, static_cast<int>(std::lround(f * noteLen / kRate)));
            for (int j = 0; j < noteLen; ++j) {
                // Position in the whole loop. The drone runs on it unbroken, while each note
                // restarts its phase from j.
                const int i = (c * perChord + k) * noteLen + j;
                const double p = kTau * cycles * j / noteLen;
                // Ramps of 200 samples at both ends hide the joins between notes, as the decay
                // alone still leaves about 5% at the end.
                const double env = std::exp(-3.0 * j / noteLen) * std::min(1.0, j / 200.0) *
                                   std::min(1.0, (noteLen - j) / 200.0);
                const double note = std::sin(p) + mood->brightness * std::sin(2 * p) +
                                    0.5 * mood->brightness * std::sin(3 * p);
                const double drone = 0.12 * std::sin(kTau * droneCycles * i / n) +
                                     0.05 * std::sin(2 * kTau * droneCycles * i / n);
                // Even at the highest brightness, 0.5, the sum stays below about 0.73, so the mix
                // doesn't clip.
                out[static_cast<size_t>(i)] = sample(0.32 * env * note + drone);
            }
        }
    }
    return out;
}

bool saveSound(const Asset& asset, const std::string& lame, const std::string& path,
               std::string& error) {
    // Decides both the generator and the flag given to the encoder, so the two can't disagree.
    const bool music = asset.kind == Kind::Music;
    return assetgen::detail::encodeSound(music ? loop(asset.name) : effect(asset.name), music, lame,
                                         path, error);
}

}  // namespace assetgen::illustrated
