// Placeholder sounds: a tone per effect and a loop per music track, encoded to MP3 by lame.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "tools/assetgen/make.h"

// Synthesizes mono 16-bit sounds from asset names and has an outside encoder turn them into MP3.
// saveSound picks synthLoop for music and synthEffect otherwise; encodeSound then writes the
// samples through wavFile, runs the encoder with runProgram and removes the WAV. Pitch, length and
// tone come from Draws, seeded with a hash of the name, so a name gives the same samples on each
// run.
extern char** environ;

namespace assetgen {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Independent draws from one name.
class Draws {
  public:
    explicit Draws(std::string_view name) : state_(fnv1a(name)) {}
    std::uint64_t next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // The top 53 bits over 2^53, so the result is at least 0, below 1 and exact in a double.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t state_;
};

std::int16_t sample(double v) {
    return static_cast<std::int16_t>(std::clamp(std::lround(v * 32767.0), -32767L, 32767L));
}

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    // Read as unsigned, since a sign-extended byte above 127 would change the hash's upper bits
    // too.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The draws are taken in a fixed order, so adding, dropping or moving one changes the sound that a
// name gives.
std::vector<std::int16_t> synthEffect(std::string_view name) {
    Draws d(name);
    const double seconds = 0.15 + 0.45 * d.unit();
    const int n = static_cast<int>(seconds * kSampleRate);
    // Semitone steps 0 to 36, so 220 Hz up to 220 * 2^3 = 1760 Hz.
    const double f0 = 220.0 * std::pow(2.0, d.below(37) / 12.0);
    static constexpr double kGlides[] = {1.0, 1.5, 0.75, 2.0, 0.5};
    const double glide = kGlides[d.below(5)];
    const double attack = 0.003 + 0.02 * d.unit();
    const double decay = 2.0 + 6.0 * d.unit();  // e-folds over the whole sound
    const double h2 = 0.5 * d.unit(), h3 = 0.3 * d.unit();
    const int fade = kSampleRate / 100;  // the last 10 ms go to silence
    std::vector<std::int16_t> out(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = f0 * std::pow(glide, t / seconds);
        double env = std::min(1.0, t / attack) * std::exp(-decay * t / seconds);
        // The factor reaches exactly 0 on the last sample, so the sound does not end in a click.
        if (i >= n - fade) env *= static_cast<double>(n - 1 - i) / fade;
        const double v = std::sin(phase) + h2 * std::sin(2 * phase) + h3 * std::sin(3 * phase);
        out[static_cast<size_t>(i)] = sample(0.55 * env * v / (1 + h2 + h3));
        // The pitch glides, so the phase is summed sample by sample; taking it from t and the
        // current f alone would bend the pitch too far.
        phase = std::fmod(phase + kTau * f / kSampleRate, kTau);
    }
    return out;
}

std::vector<std::int16_t> synthLoop(std::string_view name) {
    Draws d(name);
    const int notes = 4 + d.below(5);
    const double seconds = 2.2 + 1.6 * d.unit();
    const int noteLen = static_cast<int>(std::lround(seconds * kSampleRate / notes));
    const int n = noteLen * notes;
    static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const double root = 196.0 * std::pow(2.0, d.below(7) / 12.0);
    // A drone an octave down, also a whole number of periods over the loop.
    const int droneCycles = std::max(1, static_cast<int>(std::lround(root / 2 * n / kSampleRate)));
    std::vector<std::int16_t> out(static_cast<size_t>(n));
    for (int k = 0; k < notes; ++k) {
        const double f = root * std::pow(2.0, kScale[d.below(8)] / 12.0);
        // Whole cycles make each note start and end at a zero crossing: 293.66 Hz for half a
        // second is 146.83 cycles, played as 147, or 294 Hz.
        const int cycles = std::max(1, static_cast<int>(std::lround(f * noteLen / kSampleRate)));
        for (int j = 0; j < noteLen; ++j) {
            const double p = kTau * cycles * j / noteLen;
            // A swell that starts and ends at the same level, so note joins are smooth.
            const double a = 0.3 + 0.12 * (1 - std::cos(kTau * j / noteLen)) / 2;
            const int i = k * noteLen + j;
            const double drone = 0.15 * std::sin(kTau * droneCycles * i / n);
            // Peaks stay within 0.42 for the note plus 0.15 for the drone, 0.57 of full scale, so
            // nothing is clipped.
            out[static_cast<size_t>(i)] =
                sample(a * (std::sin(p) + 0.3 * std::sin(2 * p)) / 1.3 + drone);
        }
    }
    return out;
}

std::string wavFile(const std::vector<std::int16_t>& samples) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, bytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// Gives the exit code, or -1 when the program could not be started or waited for, or was ended by
// a signal. No shell is involved, so arguments with spaces arrive whole.
int runProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still has to be collected, so EINTR tries
    // again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace detail {

bool encodeSound(const std::vector<std::int16_t>& samples, bool music, const std::string& lame,
                 const std::string& path, std::string& error) {
    const std::string wav = path + ".wav";
    {
        // The enclosing braces close the file, which writes out its buffer before the encoder
        // reads it.
        std::ofstream f(wav, std::ios::binary | std::ios::trunc);
        f << wavFile(samples);
        if (!f) {
            error = "cannot write " + wav;
            return false;
        }
    }
    const int rc = runProgram(
        {lame, "--quiet", "--noreplaygain", "-m", "m", "-b", music ? "96" : "64", wav, path});
    // Done before rc is looked at, so a failed encoding does not leave the WAV behind.
    std::remove(wav.c_str());
    if (rc != 0) {
        error = rc < 0 ? "cannot run " + lame : lame + " failed with " + std::to_string(rc);
        return false;
    }
    return true;
}

bool saveSound(const Asset& asset, const std::string& lame, const std::string& path,
               std::string& error) {
    const bool music = asset.kind == Kind::Music;
    return encodeSound(music ? synthLoop(asset.name) : synthEffect(asset.name), music, lame, path,
                       error);
}

}  // namespace detail

}  // namespace assetgen
