/*
 * Drives the process-wide audio object through its public calls and checks the state it reports,
 * first on the silent backend and then on SDL_mixer with a dummy device. A fixture writes short
 * silent sounds to a temporary folder, points the asset search there and collects log lines, so a
 * test can tell whether a call complained as well as what it changed. The music table is shared,
 * so both backends must pass through the same states. Asset settings, tracing and the audio object
 * outlive a test, which is why teardown puts them back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

using State = pf::Audio::MusicState;

// Tenths of a second (one by default) of 16-bit stereo silence: a sound SDL_mixer can load as
// music or effect.
std::string silentWav(std::uint32_t tenths = 1) {
    // Four bytes make a frame: two channels of 16 bits. One tenth gives 4410 frames and 17640
    // bytes; 20 tenths give 88200 frames and 352800 bytes.
    const std::uint32_t rate = 44100, frames = rate / 10 * tenths, bytes = frames * 4;
    std::string w;
    // WAV numbers are little-endian, so the lowest byte is written first whatever the host's byte
    // order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        w += char(v & 0xff);
        w += char(v >> 8);
    };
    w += "RIFF";
    // The RIFF size leaves out its own eight-byte head: 36 bytes of remaining header plus the
    // samples.
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    w += "data";
    u32(bytes);
    // Zero samples are silence in signed 16-bit sound. Appending by count is needed since a
    // literal of NULs would end at its first.
    w.append(bytes, '\0');
    return w;
}

// Each test starts on the silent backend with an empty list of log lines. A test that wants the
// mixer must close the audio and open it again itself.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tollmere-audio-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so the string must be writable, and
        // it holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // SDL_mixer picks the music decoder by extension: .wav copies for the mixer backend.
        for (const char* name : {"bgm_a", "bgm_b", "se_button", "se_door"}) {
            for (const char* ext : {".mp3", ".wav"}) {
                std::ofstream(dir_ / (std::string(name) + ext), std::ios::binary) << silentWav();
            }
        }
        pf::Assets::get().setSearchPaths({dir_.string()});
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        listener_ = pf::addLogListener([this](std::string_view l) { lines_.emplace_back(l); });
        audio.open(true);
    }
    void TearDown() override {
        // The audio is closed while its files still exist; the folder goes last.
        audio.close();
        pf::setTracing(false);
        pf::removeLogListener(listener_);
        pf::Assets::get().setSearchPaths({});
        pf::Assets::get().setStrict(false);
        pf::Assets::get().clearFailures();
        fs::remove_all(dir_);
    }

    pf::Audio& audio = pf::Audio::get();
    fs::path dir_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

// One row of a music table: the call to make, then the state and the current music expected right
// after it.
struct Step {
    std::string call;
    State state;
    std::string music;
};

// Runs the music calls of a table against the open backend, checking the state after each.
void runMusicSteps(pf::Audio& audio, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        const std::string& call = s.call;
        // The file name follows the five characters of "play ", so "play bgm_a.mp3" plays
        // bgm_a.mp3. A call that matches none of these branches does nothing, and the state is
        // still checked.
        if (call.rfind("play ", 0) == 0) audio.playBackgroundMusic(call.substr(5));
        if (call == "pause") audio.pauseBackgroundMusic();
        if (call == "resume") audio.resumeBackgroundMusic();
        if (call == "stop") audio.stopBackgroundMusic();
        EXPECT_EQ(audio.musicState(), s.state);
        EXPECT_EQ(audio.currentMusic(), s.music);
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), s.state == State::Playing);
    }
}

// The rows depend on their order, each starting from the state the last one left. They cover calls
// that must change nothing (resume or pause while stopped, a second pause), a new piece replacing
// one that plays or is paused, and a stop that forgets the name, so that a later resume has
// nothing to bring back.
std::vector<Step> musicSteps(const std::string& ext) {
    const std::string a = "bgm_a" + ext, b = "bgm_b" + ext;
    return {
        {"resume", State::Stopped, ""},   {"pause", State::Stopped, ""},
        {"play " + a, State::Playing, a}, {"resume", State::Playing, a},
        {"pause", State::Paused, a},      {"pause", State::Paused, a},
        {"resume", State::Playing, a},    {"play " + b, State::Playing, b},
        {"pause", State::Paused, b},      {"play " + a, State::Playing, a},
        {"stop", State::Stopped, ""},     {"resume", State::Stopped, ""},
    };
}

TEST_F(AudioTest, MusicStatesThroughPlayPauseResumeStop) {
    EXPECT_TRUE(audio.isSilent());
    runMusicSteps(audio, musicSteps(".mp3"));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(AudioTest, EffectsAreCountedAndDoNotTouchTheMusic) {
    audio.playBackgroundMusic("bgm_a.mp3");
    audio.pauseBackgroundMusic();
    audio.preloadEffect("se_door.mp3");
    // Preloading does not count as playing.
    EXPECT_EQ(audio.effectCount(), 0u);
    for (const char* e : {"se_button.mp3", "se_door.mp3", "se_button.mp3"}) audio.playEffect(e);
    audio.stopAllEffects();
    // Repeats count, and stopping the effects does not reset the count.
    EXPECT_EQ(audio.effectCount(), 3u);
    EXPECT_EQ(audio.lastEffect(), "se_button.mp3");
    EXPECT_EQ(audio.musicState(), State::Paused);
}

TEST_F(AudioTest, MissingFileIsReportedAndStateStillChanges) {
    pf::Assets::get().setStrict(true);
    audio.playBackgroundMusic("bgm_missing.mp3");
    audio.playEffect("se_missing.mp3");
    audio.preloadEffect("se_gone.mp3");
    EXPECT_EQ(audio.musicState(), State::Playing);
    EXPECT_EQ(audio.currentMusic(), "bgm_missing.mp3");
    EXPECT_EQ(audio.lastEffect(), "se_missing.mp3");
    // Only the effect that was played counts, though the missing preload is reported too.
    EXPECT_EQ(audio.effectCount(), 1u);
    std::vector<std::string> want = {"bgm_missing.mp3: not found", "se_missing.mp3: not found",
                                     "se_gone.mp3: not found"};
    EXPECT_EQ(pf::Assets::get().failures(), want);
    EXPECT_EQ(lines_.size(), 3u);
}

TEST_F(AudioTest, EveryCallIsTraced) {
    // Tracing starts after the fixture opened the audio, and the whole list is compared, so one
    // extra line from any call would fail the test.
    pf::setTracing(true);
    audio.playBackgroundMusic("bgm_a.mp3");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    audio.preloadEffect("se_door.mp3");
    audio.playEffect("se_button.mp3");
    audio.stopAllEffects();
    std::vector<std::string> want = {
        "trace: audio playBackgroundMusic bgm_a.mp3",
        "trace: audio pauseBackgroundMusic",
        "trace: audio resumeBackgroundMusic",
        "trace: audio stopBackgroundMusic",
        "trace: audio preloadEffect se_door.mp3",
        "trace: audio playEffect se_button.mp3",
        "trace: audio stopAllEffects",
    };
    EXPECT_EQ(lines_, want);
}

// Sounds SDL_mixer cannot decode, as a broken download or a damaged pack would leave them.
std::vector<std::pair<const char*, std::string>> corruptMp3s() {
    // The text with NULs inside needs its length of 10 given, or the string would end at the first
    // of them.
    std::string zeros(2000, '\0');
    return {
        {"se_text.mp3", "not a sound at all"},
        {"se_id3_then_zeros.mp3", std::string("ID3\x03\0\0\0\0\0\x0a", 10) + zeros},
        {"se_frame_sync_then_zeros.mp3", "\xff\xfb\x90" + zeros},
        {"se_empty.mp3", ""},
    };
}

// Without a device nothing is decoded to be heard; strict mode decodes each sound all the same.
TEST_F(AudioTest, StrictModeWithoutADeviceStillDecodesEverySound) {
    for (const auto& [name, bytes] : corruptMp3s()) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // The same calls run twice: without strict mode the damaged sounds pass without a log line,
    // with it each use is a failure. Failures and lines are cleared first so that the passes don't
    // mix.
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict);
        pf::Assets::get().setStrict(strict);
        pf::Assets::get().clearFailures();
        lines_.clear();
        audio.playBackgroundMusic("bgm_a.wav");
        audio.preloadEffect("se_door.wav");
        audio.playEffect("se_button.wav");
        // The sound files leave no failure, so those counted below come from the damaged ones
        // alone.
        EXPECT_TRUE(pf::Assets::get().failures().empty());
        for (const auto& [name, bytes] : corruptMp3s()) {
            audio.playEffect(name);
            audio.playBackgroundMusic(name);
        }
        EXPECT_TRUE(audio.isSilent());
        // Music that could not be decoded still counts as playing.
        EXPECT_EQ(audio.musicState(), State::Playing);
        if (!strict) {
            EXPECT_TRUE(lines_.empty()) << lines_.front();
            continue;
        }
        const auto& failures = pf::Assets::get().failures();
        // Each sound was used twice, as effect and then as music, so sound i has failures 2i and
        // 2i + 1: the second sound's are at 2 and 3.
        ASSERT_EQ(failures.size(), 2 * corruptMp3s().size());
        for (std::size_t i = 0; i < corruptMp3s().size(); ++i) {
            const std::string name = corruptMp3s()[i].first;
            EXPECT_TRUE(failures[2 * i].starts_with(name + ": cannot be played"))
                << failures[2 * i];
            EXPECT_TRUE(failures[2 * i + 1].starts_with(name + ": ")) << failures[2 * i + 1];
        }
    }
}

// The mixer backend on SDL's dummy driver (no sound card needed) keeps the same state.
TEST_F(AudioTest, MixerBackendKeepsTheSameState) {
    audio.close();
    // SDL reads the driver's name when audio is opened, so it must be set before open. It stays
    // set for the rest of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio.open(false);
    if (audio.isSilent()) GTEST_SKIP() << "no SDL dummy audio driver";
    runMusicSteps(audio, musicSteps(".wav"));
    audio.preloadEffect("se_door.wav");
    audio.playEffect("se_door.wav");
    audio.playEffect("se_button.wav");
    audio.stopAllEffects();
    EXPECT_EQ(audio.effectCount(), 2u);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

// Decoded effects stay within their limit: past it those played least lately go, but never one
// still playing, and one that went plays again, decoded anew, without a complaint.
TEST_F(AudioTest, DecodedEffectsStayWithinTheirLimit) {
    audio.close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio.open(false);
    if (audio.isSilent()) GTEST_SKIP() << "no SDL dummy audio driver";
    // Two seconds each, in the device's own format: three pass the limit.
    const std::size_t bytes = 44100 * 2 * 4;
    // The trace below holds only if two sounds fit the limit and three do not: 705600 bytes must
    // fit and 1058400 must not.
    ASSERT_GT(3 * bytes, pf::Audio::kKeptEffectBytes);
    ASSERT_LE(2 * bytes, pf::Audio::kKeptEffectBytes);
    for (const char* name : {"se_a", "se_b", "se_c", "se_d", "se_e"}) {
        std::ofstream(dir_ / (std::string(name) + ".wav"), std::ios::binary) << silentWav(20);
    }
    for (const char* name : {"se_a.wav", "se_b.wav", "se_c.wav", "se_d.wav"})
        audio.playEffect(name);
    EXPECT_EQ(audio.decodedEffectBytes(), 4 * bytes);  // all four still playing

    // Once stopped, the four may be dropped. Playing e then leaves room for one more, and d was
    // played last.
    audio.stopAllEffects();
    audio.playEffect("se_e.wav");
    EXPECT_EQ(audio.decodedEffectBytes(), 2 * bytes);  // d and e, the latest
    audio.playEffect("se_d.wav");
    audio.playEffect("se_a.wav");
    EXPECT_EQ(audio.decodedEffectBytes(), 3 * bytes);  // d and e play on, a is decoded again
    audio.stopAllEffects();
    // With nothing playing, adding b makes four again; e and d were played before a, so they go.
    audio.playEffect("se_b.wav");
    EXPECT_EQ(audio.decodedEffectBytes(), 2 * bytes);  // a and b
    audio.stopAllEffects();
    // Plays are counted, not sounds: a, b, c, d, e, d, a and b.
    EXPECT_EQ(audio.effectCount(), 8u);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

}  // namespace
