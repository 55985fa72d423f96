// The asset source and strict mode. Assets are found by name in a source: folders on the
// desktop, or SDL's file streams, which on Android read the APK's assets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Where asset files come from. Every reader of asset bytes opens what location() gives with
// SDL's file streams (SDL_RWFromFile), so a source only decides which names exist and where
// they are. Main thread only.
class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // What SDL_RWFromFile opens for the asset; empty when the source has no such file.
    virtual std::string location(const std::string& name) const = 0;
    // Whether the source can be read at all (its folder exists, its stream opens), with why not.
    virtual bool usable(std::string* why) const = 0;
};

// Folders, searched in order; a location is a path of the file system.
class DirectoryAssets : public AssetSource {
  public:
    explicit DirectoryAssets(std::vector<std::string> dirs) : dirs_(std::move(dirs)) {}
    std::string location(const std::string& name) const override;
    bool usable(std::string* why) const override;
    const std::vector<std::string>& dirs() const { return dirs_; }

  private:
    std::vector<std::string> dirs_;
};

// Whatever SDL's file streams open under a prefix: on Android, with an empty prefix, the assets
// packed in the APK (SDL reads them through the asset manager); elsewhere a folder given as
// "DIR/". A name exists when its stream opens. `probe` is a name that must open for the source
// to be usable (the pack's manifest, say).
class StreamAssets : public AssetSource {
  public:
    StreamAssets(std::string prefix, std::string probe)
        : prefix_(std::move(prefix)), probe_(std::move(probe)) {}
    std::string location(const std::string& name) const override;
    bool usable(std::string* why) const override;

  private:
    std::string prefix_;
    std::string probe_;
};

// Names that come from tables and downloads never climb out of a source: empty, absolute and
// ".." names are refused.
bool isSafeAssetName(std::string_view name);

// The list a pack may hold of every file in it, a line each ("picture NAME WxH", "sound NAME",
// "music NAME", "font NAME"; '#' starts a comment). The generator writes it before it draws
// the files, so a pack whose drawing stopped part way lacks some of what it lists.
inline constexpr const char kPackList[] = "pack-manifest.txt";

// Why a pack folder cannot be played from, naming it, or empty when it can: it is missing, holds
// no file, or lists its files in kPackList and lacks some. A pack without the list is taken as
// it is (a missing file is then one asset that fails when loaded). Any thread; never throws.
std::string packFolderProblem(const std::string& dir);

class Assets {
  public:
    static Assets& get();
    // Folders, searched in order (a DirectoryAssets).
    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& searchPaths() const { return dirs_; }
    // Any other source; null for none (nothing is found).
    void setSource(std::unique_ptr<AssetSource> source);
    // For a run in which the pack does not change (the explorer's thousands of scenes): a
    // location found once is remembered instead of looked up again.
    void setPackFixed(bool fixed) {
        fixed_ = fixed;
        found_.clear();
    }
    const AssetSource* source() const { return source_.get(); }
    // Where an asset's stream opens (SDL_RWFromFile), or empty when the source has no such
    // file or the name is not safe.
    std::string fullPath(std::string_view name) const;

    // Strict mode: a missing or undecodable asset is recorded as a failure of the run.
    void setStrict(bool strict) { strict_ = strict; }
    bool isStrict() const { return strict_; }
    // Records a missing or bad asset (logs; in strict mode keeps it for the host).
    void reportFailure(std::string_view name, std::string_view why);
    // The failures so far, with those of picture checks that have finished off the main thread.
    const std::vector<std::string>& failures() const;
    // The same once every picture check queued so far has finished.
    const std::vector<std::string>& allFailures() const;
    void clearFailures() { failures_.clear(); }

  private:
    std::unique_ptr<AssetSource> source_;
    std::vector<std::string> dirs_;
    std::vector<std::string> failures_;
    bool strict_ = false;
    bool fixed_ = false;
    mutable std::map<std::string, std::string, std::less<>> found_;
};

// The whole of a file that SDL's streams open (an asset's location), at most maxBytes; false
// with why in *why. Any thread.
bool readStream(const std::string& location, std::size_t maxBytes,
                std::vector<unsigned char>* bytes, std::string* why);

}  // namespace pf
