#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/assets.h"
#include "platform/library.h"
#include "platform/log.h"

namespace pf {

namespace {

// SDL_mixer, opened the first time a sound is checked or a device opened. Each function is
// named once: its member takes the type of the declaration in SDL_mixer.h. Mix_LoadWAV and
// Mix_PlayChannel are macros over functions bound here.
struct Mixer {
    Library lib{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#define TOLLMERE_MIX(name) \
    decltype(&::Mix_##name) name = lib.function<decltype(&::Mix_##name)>("Mix_" #name)
    TOLLMERE_MIX(OpenAudio);
    TOLLMERE_MIX(CloseAudio);
    TOLLMERE_MIX(Init);
    TOLLMERE_MIX(Quit);
    TOLLMERE_MIX(AllocateChannels);
    TOLLMERE_MIX(LoadMUS);
    TOLLMERE_MIX(FreeMusic);
    TOLLMERE_MIX(PlayMusic);
    TOLLMERE_MIX(HaltMusic);
    TOLLMERE_MIX(PauseMusic);
    TOLLMERE_MIX(ResumeMusic);
    TOLLMERE_MIX(LoadWAV_RW);
    TOLLMERE_MIX(FreeChunk);
    TOLLMERE_MIX(PlayChannelTimed);
    TOLLMERE_MIX(HaltChannel);
    TOLLMERE_MIX(Playing);
    TOLLMERE_MIX(GetChunk);
#undef TOLLMERE_MIX

    bool ok() const {
        return lib.ok();
    }
    Mix_Chunk* LoadWAV(const char* path) const {
        return LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
    }
};

// Opened once, the first time it is needed.
const Mixer& mixer() {
    static const Mixer m;
    return m;
}

// SDL_mixer on SDL's "dummy" driver: no sound card is touched, but the decoders work, so strict
// runs without a device still find sounds that would not play. A sound is checked by opening it
// as SDL_mixer opens music, effects included: a file that is not a sound fails there, while a
// decoder skips damaged frames further in, so decoding every sample finds nothing more at about
// fifteen times the cost.
class Decoder {
  public:
    ~Decoder() {
        if (!opened_) return;
        mixer().CloseAudio();
        mixer().Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Whether the sound at path opens; the answer is kept per path.
    bool opens(const std::string& path) {
        if (auto it = known_.find(path); it != known_.end()) return it->second;
        bool ok = false;
        if (open()) {
            Mix_Music* m = mixer().LoadMUS(path.c_str());
            ok = m != nullptr;
            if (m) mixer().FreeMusic(m);
        }
        known_.emplace(path, ok);
        return ok;
    }

  private:
    bool open() {
        if (opened_ || failed_) return opened_;
        if (!mixer().ok()) return fail("no SDL_mixer", mixer().lib.error().c_str());
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            ownsSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!ownsSubsystem_) return fail("no audio subsystem for decoding", SDL_GetError());
        }
        // A tiny buffer: closing waits for two buffers to drain, real time even on the dummy
        // driver, and nothing here is ever heard.
        if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 64) != 0) {
            if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsSubsystem_ = false;
            return fail("cannot open the decoder", Mix_GetError());
        }
        mixer().Init(MIX_INIT_MP3);
        opened_ = true;
        return true;
    }
    bool fail(const char* what, const char* why) {
        pf::log("audio: %s (%s)", what, why);
        Mix_SetError("%s (%s)", what, why);
        failed_ = true;
        return false;
    }

    bool opened_ = false, failed_ = false, ownsSubsystem_ = false;
    std::unordered_map<std::string, bool> known_;
};

// No device (headless runs, tests): every call succeeds and nothing sounds. In strict mode each
// sound is still opened once, so a broken file fails the run as it would with a device.
class SilentBackend final : public AudioBackend {
  public:
    bool playMusic(const std::string& path, bool) override { return check(path); }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool preloadEffect(const std::string& path) override { return check(path); }
    bool playEffect(const std::string& path) override { return check(path); }
    void stopAllEffects() override {}
    std::size_t decodedEffectBytes() const override { return 0; }

  private:
    bool check(const std::string& path) {
        if (!Assets::get().isStrict()) return true;
        if (!decoder_) decoder_ = std::make_unique<Decoder>();
        return decoder_->opens(path);
    }
    std::unique_ptr<Decoder> decoder_;
};

class MixerBackend final : public AudioBackend {
  public:
    // Null when no device can be opened.
    static std::unique_ptr<MixerBackend> open() {
        if (!mixer().ok()) {
            pf::log("audio: no SDL_mixer (%s); sound is off", mixer().lib.error().c_str());
            return nullptr;
        }
        bool ownsSubsystem = false;
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                pf::log("audio: no audio subsystem (%s); sound is off", SDL_GetError());
                return nullptr;
            }
            ownsSubsystem = true;
        }
        if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            pf::log("audio: cannot open the device (%s); sound is off", Mix_GetError());
            // The subsystem stays up: stopping it waits out ALSA's device watcher (a tenth of a
            // second, before the first frame), and a later open uses it as it is.
            return nullptr;
        }
        if ((mixer().Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
            pf::log("audio: no MP3 decoder (%s)", Mix_GetError());
        }
        mixer().AllocateChannels(kChannels);
        return std::unique_ptr<MixerBackend>(new MixerBackend(ownsSubsystem));
    }

    ~MixerBackend() override {
        mixer().HaltChannel(-1);
        stopMusic();
        for (auto& [path, effect] : effects_) mixer().FreeChunk(effect.chunk);
        effects_.clear();
        mixer().CloseAudio();
        mixer().Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string& path, bool loop) override {
        stopMusic();
        music_ = mixer().LoadMUS(path.c_str());
        if (!music_) return false;
        // SDL_mixer counts plays: 1 is once, -1 for ever.
        return mixer().PlayMusic(music_, loop ? -1 : 1) == 0;
    }

    void stopMusic() override {
        if (!music_) return;
        mixer().HaltMusic();
        mixer().FreeMusic(music_);
        music_ = nullptr;
    }

    void pauseMusic() override {
        if (music_) mixer().PauseMusic();
    }

    void resumeMusic() override {
        if (music_) mixer().ResumeMusic();
    }

    bool preloadEffect(const std::string& path) override { return chunk(path) != nullptr; }

    bool playEffect(const std::string& path) override {
        Mix_Chunk* c = chunk(path);
        if (!c) return false;
        // No free channel: this one is skipped, as a busy mixer would.
        if (mixer().PlayChannelTimed(-1, c, 0, -1) < 0)
            pf::log("audio: no free channel for %s", path.c_str());
        return true;
    }

    void stopAllEffects() override { mixer().HaltChannel(-1); }
    std::size_t decodedEffectBytes() const override { return effectBytes_; }

  private:
    static constexpr int kChannels = 16;
    struct Effect {
        Mix_Chunk* chunk;
        std::uint64_t lastPlayed;
    };

    explicit MixerBackend(bool ownsSubsystem) : ownsSubsystem_(ownsSubsystem) {}

    Mix_Chunk* chunk(const std::string& path) {
        auto it = effects_.find(path);
        if (it != effects_.end()) {
            it->second.lastPlayed = ++plays_;
            return it->second.chunk;
        }
        Mix_Chunk* c = mixer().LoadWAV(path.c_str());
        if (!c) return nullptr;
        effects_.emplace(path, Effect{c, ++plays_});
        effectBytes_ += c->alen;
        keepWithinLimit(c);
        return c;
    }

    // Past Audio::kKeptEffectBytes the effects played least lately are freed, never `keep` nor one
    // still playing, and decoded again when next played.
    void keepWithinLimit(const Mix_Chunk* keep) {
        while (effectBytes_ > Audio::kKeptEffectBytes) {
            auto oldest = effects_.end();
            for (auto it = effects_.begin(); it != effects_.end(); ++it) {
                if (it->second.chunk == keep || playing(it->second.chunk)) continue;
                if (oldest == effects_.end() || it->second.lastPlayed < oldest->second.lastPlayed) {
                    oldest = it;
                }
            }
            if (oldest == effects_.end()) return;
            effectBytes_ -= oldest->second.chunk->alen;
            mixer().FreeChunk(oldest->second.chunk);
            effects_.erase(oldest);
        }
    }

    static bool playing(const Mix_Chunk* c) {
        for (int channel = 0; channel < kChannels; ++channel) {
            if (mixer().Playing(channel) && mixer().GetChunk(channel) == c) return true;
        }
        return false;
    }

    bool ownsSubsystem_;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Effect> effects_;
    std::size_t effectBytes_ = 0;
    std::uint64_t plays_ = 0;
};

// The full path of a sound, or empty after reporting it missing.
std::string resolve(std::string_view file) {
    std::string path = Assets::get().fullPath(file);
    if (path.empty()) Assets::get().reportFailure(file, "not found");
    return path;
}

void reportUndecodable(std::string_view file) {
    Assets::get().reportFailure(file, std::string("cannot be played: ") + Mix_GetError());
}

}  // namespace

Audio& Audio::get() {
    static Audio audio;
    return audio;
}

void Audio::open(bool silent) {
    // Opening again in the same mode keeps what is playing (the engine may start twice).
    if (backend_ && (silent ? silent_ : !silent_)) return;
    close();
    if (!silent) backend_ = MixerBackend::open();
    silent_ = backend_ == nullptr;
    if (silent_) backend_ = std::make_unique<SilentBackend>();
    effects_ = 0;
    lastEffect_.clear();
}

void Audio::openOnFirstUse(bool silent) {
    if (backend_ && (silent ? silent_ : !silent_)) return;
    close();
    openSilent_ = silent;
    effects_ = 0;
    lastEffect_.clear();
}

AudioBackend& Audio::backend() {
    if (openSilent_) {
        const bool silent = *openSilent_;
        openSilent_.reset();
        open(silent);
    }
    if (!backend_) open(true);
    return *backend_;
}

void Audio::close() {
    openSilent_.reset();
    backend_.reset();
    silent_ = true;
    state_ = MusicState::Stopped;
    music_.clear();
}

void Audio::playBackgroundMusic(std::string_view file, bool loop) {
    pf::trace("audio playBackgroundMusic %.*s", int(file.size()), file.data());
    AudioBackend& b = backend();
    b.stopMusic();
    music_ = file;
    state_ = MusicState::Playing;
    std::string path = resolve(file);
    if (!path.empty() && !b.playMusic(path, loop)) reportUndecodable(file);
}

void Audio::stopBackgroundMusic() {
    pf::trace("audio stopBackgroundMusic");
    if (backend_) backend_->stopMusic();
    state_ = MusicState::Stopped;
    music_.clear();
}

void Audio::pauseBackgroundMusic() {
    pf::trace("audio pauseBackgroundMusic");
    if (state_ != MusicState::Playing) return;
    backend().pauseMusic();
    state_ = MusicState::Paused;
}

void Audio::resumeBackgroundMusic() {
    pf::trace("audio resumeBackgroundMusic");
    if (state_ != MusicState::Paused) return;
    backend().resumeMusic();
    state_ = MusicState::Playing;
}

void Audio::preloadEffect(std::string_view file) {
    pf::trace("audio preloadEffect %.*s", int(file.size()), file.data());
    AudioBackend& b = backend();
    std::string path = resolve(file);
    if (!path.empty() && !b.preloadEffect(path)) reportUndecodable(file);
}

void Audio::playEffect(std::string_view file) {
    pf::trace("audio playEffect %.*s", int(file.size()), file.data());
    AudioBackend& b = backend();
    lastEffect_ = file;
    ++effects_;
    std::string path = resolve(file);
    if (!path.empty() && !b.playEffect(path)) reportUndecodable(file);
}

void Audio::stopAllEffects() {
    pf::trace("audio stopAllEffects");
    if (backend_) backend_->stopAllEffects();
}

std::size_t Audio::decodedEffectBytes() const {
    return backend_ ? backend_->decodedEffectBytes() : 0;
}

}  // namespace pf
