// Background music (looping) and sound effects. SDL_mixer when a device is there; a silent
// backend otherwise that keeps the same calls and state.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    virtual bool playEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;
    virtual std::size_t decodedEffectBytes() const = 0;
};

class Audio {
  public:
    static Audio& get();
    // Opens the SDL_mixer device; on failure (or when silent is asked) uses the silent backend.
    // Main thread; a device that cannot be opened is logged, never an error.
    void open(bool silent);
    // The same, done by the first call that plays or preloads a sound (or asks isSilent): a
    // device takes a hundredth of a second or more to open, which the first frame need not wait
    // for. Main thread.
    void openOnFirstUse(bool silent);
    void close();
    bool isSilent() {
        backend();
        return silent_;
    }

    enum class MusicState { Stopped, Playing, Paused };
    void playBackgroundMusic(std::string_view file, bool loop = true);
    // Stops and releases the track.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return state_ == MusicState::Playing; }
    MusicState musicState() const { return state_; }
    const std::string& currentMusic() const { return music_; }

    void preloadEffect(std::string_view file);
    void playEffect(std::string_view file);
    void stopAllEffects();
    // The last effect played and how many so far (tests).
    const std::string& lastEffect() const { return lastEffect_; }
    unsigned long effectCount() const { return effects_; }
    // Decoded effects are kept to play again, up to this many bytes together (a whole game's
    // come to about 6 MB); past it those played least lately go, never one still playing, and
    // are decoded again when next played.
    static constexpr std::size_t kKeptEffectBytes = std::size_t(1) << 20;
    // What the decoded effects kept hold now.
    std::size_t decodedEffectBytes() const;

  private:
    // The backend, opened now if it was left for the first use.
    AudioBackend& backend();

    std::unique_ptr<AudioBackend> backend_;
    std::optional<bool> openSilent_;  // set while the opening waits for the first use
    bool silent_ = true;
    MusicState state_ = MusicState::Stopped;
    std::string music_;
    std::string lastEffect_;
    unsigned long effects_ = 0;
};

}  // namespace pf
