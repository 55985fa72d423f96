// The asset search path and strict mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Assets {
  public:
    static Assets& get();
    void setSearchPaths(std::vector<std::string> dirs) { dirs_ = std::move(dirs); }
    const std::vector<std::string>& searchPaths() const { return dirs_; }
    // The full path of an asset, or empty when no search directory has it. Names that climb out
    // of the search directories ("..", absolute paths) are refused.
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
    std::vector<std::string> dirs_;
    std::vector<std::string> failures_;
    bool strict_ = false;
};

}  // namespace pf
